/*
 * Checks the group of class units behind the 2D classes from two sides: the list TwoDClassUnits
 * answers, and the class table that an AppContext builds while it is constructed. The expected
 * orders, base chains and titles stand in the tables below, and the tests compare them with what
 * the script context and the catalogue hold. Modules have to be registered before a context is
 * made, because the context runs the units that are registered at that moment. Tests that look
 * classes up therefore make a context of their own on top of the registration the suite shares.
 * One test swaps that registration for a recording module and has to put the engine's own back
 * before it ends.
 */
#include "engine/app/two_d_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/classified_catalogue.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_tuple.h"

namespace {

// The group's units in their fixed order; the 3D classes are the 20th.
const std::vector<std::string> kUnitOrder = {
    "InitializeVectorClasses",        "InitializeKPAnimationClasses",   "InitializeTransitionClasses",
    "InitializeCursorClasses",        "InitializePlayStationClasses",   "InitializeMovieClasses",
    "InitializeImageObjectClasses",   "InitializeLabelClasses",         "InitializeImageModifierBaseClass",
    "InitializeExifClass",            "InitializeButtonClasses",        "InitializeFrameClasses",
    "InitializeIconClasses",          "InitializeScaleClasses",         "InitializeTextInputClasses",
    "InitializeHyperTextClasses",     "InitializeSashClasses",          "InitializeThumbSpecClasses",
    "InitializeFileLoaderClasses",    "Initialize3DClasses",            "InitializeExtrusionClasses",
    "InitializeTransition3DClasses",  "InitializeScene3DClasses",       "InitializeImageWrapperClasses",
    "InitializeParticleClasses",      "InitializeGroupClasses",         "InitializeTextFlowClasses",
    "InitializeAnimationClasses",     "InitializeHeaderClasses",        "InitializeTableClasses",
    "InitializeInterfaceStyleClasses", "InitializeWorkspaceConfigTypes", "InitializeCaptionClasses",
    "InitializeDockingClasses",       "InitializeMenuClasses",          "InitializeDropListClass",
    "InitializeFormClasses",          "InitializeTabbedFrameClasses",   "InitializeUpDownInputClasses",
    "InitializeTextEditorClasses",    "InitializeFileDialogueClasses",  "InitializeValueInputClasses",
    "InitializeColorDialogueClasses", "InitializePickerClasses",        "InitializeThumbViewerClasses",
    "InitializeBranchSystemClasses",  "InitializeBookClasses",          "InitializeImageModifierClasses",
    "InitializeStandardLibraryClass",
};

// Classes made inside the group, in the order their units make them (those
// the levels before need are made there).
const std::vector<const char*> kClassesInOrder = {
    "HotSpot", "KPAnimation", "Transition", "CursorStock", "PlayStation", "Movie", "Label", "ImageModifierGroup", "Exif",
    // Buttons, frames, list entries, scales, text inputs, hypertexts, sashes.
    "ButtonStyle", "AbstractButton", "ButtonText", "Frame", "StringIcon", "Scale", "ScaleDispersal", "Caret", "TextInput", "HTPara",
    "Sash", "Object3D", "World3D", "TransitionWorld", "Transition3D", "Scene3D", "Group", "Flow", "Animation", "Header", "Ruler", "Table", "Calendar", "WorkspaceConfigSpec", "Caption",
    "CaptionTopLevel",
    "WorkSheet", "DockFrame", "DropSheet", "Menu",
    "DropList", "Form", "TabListStyle", "TabbedFrame", "UpDownInput", "MultilineText",
    // The value inputs.
    "SetValueInputName", "SetValueInput", "ValueDisplay", "ColorBox", "PaletteDisplay", "MultiThumbSlider",
    "ImageInput",
    // The colour field, pad and dialogue, then the colour widgets.
    "ColorInputMode", "ColorInput", "ColorPad", "ColorDialogSettings", "ColorDialog", "ColorSlider", "Gradient",
    "ColorSpectrumSlider", "ColorPickBox", "ColorScale",
    // The pickers.
    "ObjValueDropList", "ColorDropList", "ColorListDropList", "ColorEvolveDropList", "FileDropList",
    "FontDropList", "Chapter", "BookStyle", "Book", "ImageInvert"};

// Each class of the containers, the controls and the hypertext built so far
// with its bases, nearest first, up to "Drawable" or "Object".
const std::map<std::string, std::string>& BaseChains() {
  // Built on the first call and kept for the rest of the process, so the reference handed out
  // stays valid after the function returns.
  static const std::map<std::string, std::string> chains = {
      {"Label", "Drawable"},
      {"ImageModifier", "Object"},
      {"ImageModifierGroup", "ImageModifier Object"},
      {"ImageBrightContrast", "ImageModifier Object"},
      {"ImageModified", "Image Drawable"},
      {"AbstractButton", "Sizable Drawable"},
      {"Button", "AbstractButton Sizable Drawable"},
      {"ButtonIcon", "AbstractButton Sizable Drawable"},
      {"ButtonText", "ButtonIcon AbstractButton Sizable Drawable"},
      {"Frame", "Drawable"},
      {"BorderImage", "Image Drawable"},
      {"Scale", "Frame Drawable"},
      {"Caret", "Drawable"},
      {"TextInput", "Drawable"},
      {"HTTextStyle", "Object"},
      {"HTElement", "Drawable"},
      {"HTString", "HTElement Drawable"},
      {"HTVariable", "HTString HTElement Drawable"},
      {"HTObject", "HTElement Drawable"},
      {"HTBlank", "HTElement Drawable"},
      {"HTTab", "HTElement Drawable"},
      {"HTBreak", "HTElement Drawable"},
      {"HTTime", "HTElement Drawable"},
      {"HTDate", "HTElement Drawable"},
      {"HTCount", "HTElement Drawable"},
      {"HTAnchor", "HTElement Drawable"},
      {"HyperText", "Drawable"},
      {"HTParaStyle", "Object"},
      {"HTPara", "Drawable"},
      {"HyperTextFrame", "Frame Drawable"},
      {"Sash", "Frame Drawable"},
      {"Group", "Drawable"},
      {"AnimateGroup", "Group Drawable"},
      {"TransGroup", "Group Drawable"},
      {"FlowGroup", "Group Drawable"},
      {"ScrollingWindow", "Sizable Drawable"},
      {"LabelTF", "Label Drawable"},
      {"FlowBreak", "Drawable"},
      {"FlowElement", "Group Drawable"},
      {"Flow", "Group Drawable"},
      {"FlowOn", "FlowElement Group Drawable"},
      {"FlowIn", "FlowElement Group Drawable"},
      {"SlidingList", "Frame Drawable"},
      {"Header", "Frame Drawable"},
      {"Ruler", "Frame Drawable"},
      {"TCell", "Drawable"},
      {"TRow", "Drawable"},
      {"Table", "Frame Drawable"},
      {"Calendar", "Frame Drawable"},
      {"WorkspaceConfigSpec", "Object"},
      {"Caption", "Sash Frame Drawable"},
      {"CaptionTopLevel", "Caption Sash Frame Drawable"},
      {"WorkSheet", "Frame Drawable"},
      {"DockFrame", "Frame Drawable"},
      {"Divider", "Drawable"},
      {"DockSlot", "Drawable"},
      {"WorkSpace", "Frame Drawable"},
      {"DockableFrame", "Frame Drawable"},
      {"FloatingDock", "Composite Drawable"},
      {"DockableMenuBar", "DockableFrame Frame Drawable"},
      {"DropSheet", "Composite Drawable"},
      {"DropItem", "Sizable Drawable"},
      {"MenuItem", "DropItem Sizable Drawable"},
      {"MenuItemHistory", "MenuItem DropItem Sizable Drawable"},
      {"MenuItemClassified", "MenuItem DropItem Sizable Drawable"},
      {"MenuItemFileList", "MenuItem DropItem Sizable Drawable"},
      {"MenuItemEx", "MenuItem DropItem Sizable Drawable"},
      {"MenuBar", "Frame Drawable"},
      {"Menu", "DropSheet Composite Drawable"},
      {"DropList", "DropItem Sizable Drawable"},
      {"FCell", "Drawable"},
      {"FSlot", "Drawable"},
      {"Form", "Frame Drawable"},
      {"UpDownInput", "DropItem Sizable Drawable"},
      {"UpDownInputArray", "Sizable Drawable"},
      {"TESetting", "Object"},
      {"TECodeSetting", "TESetting Object"},
      {"MultilineText", "Drawable"},
      {"TextEditFrame", "Frame Drawable"},
      {"CodeEditFrame", "TextEditFrame Frame Drawable"},
      {"InputHistory", "DropList DropItem Sizable Drawable"},
      {"FindTemplate", "Frame Drawable"},
      {"FindDialog", "Dialogue Composite Drawable"},
      {"SetValueInput", "Frame Drawable"},
      {"ValueDisplay", "Frame Drawable"},
      {"ColorBox", "Sizable Drawable"},
      {"PaletteDisplay", "Frame Drawable"},
      {"MultiThumbSlider", "Sizable Drawable"},
      {"ImageInput", "Sizable Drawable"},
      {"ColorInput", "Sizable Drawable"},
      {"ColorPad", "Frame Drawable"},
      {"ColorDialogSettings", "CompositeSettings Object"},
      {"ColorDialog", "Frame Drawable"},
      {"ColorSlider", "MultiThumbSlider Sizable Drawable"},
      {"Gradient", "Sizable Drawable"},
      {"ColorSpectrumSlider", "ColorSlider MultiThumbSlider Sizable Drawable"},
      {"ColorPickBox", "Sizable Drawable"},
      {"ColorScale", "Scale Frame Drawable"},
      {"ObjValueDropList", "DropList DropItem Sizable Drawable"},
      {"ColorDropList", "DropList DropItem Sizable Drawable"},
      {"ColorListDropList", "ColorDropList DropList DropItem Sizable Drawable"},
      {"ColorEvolveDropList", "ColorDropList DropList DropItem Sizable Drawable"},
      {"FileDropList", "DropList DropItem Sizable Drawable"},
      {"FontDropList", "DropList DropItem Sizable Drawable"},
      {"ScaleDispersal", "Scale Frame Drawable"},
      {"TabbedFrame", "Frame Drawable"},
      {"Chapter", "Object"},
      {"Book", "Frame Drawable"},
      {"JoyController", "Object"},
      {"WinWrapper", "Composite Drawable"},
      {"Scene3D", "Perspective World3D Drawable"},
      {"TransitionWorld", "Perspective World3D Drawable"},
      {"Transition3D", "Transition Drawable"},
  };
  return chains;
}

// Joins the names of the bases with single spaces, starting at the direct base, so the class's own
// name is never part of the result. For "ButtonText" the walk adds "ButtonIcon", "AbstractButton",
// "Sizable" and "Drawable", then stops. A type without a base gives an empty string.
std::string BaseChain(ObjType* type) {
  std::string chain;
  // Follows the superClass pointers directly; a chain that meets neither of the two end names runs
  // on to the last base.
  for (ObjType* base = type->superClass; base; base = base->superClass) {
    if (!chain.empty()) chain += ' ';
    chain += base->Name();
    // The test looks at the end of the text built so far, not at a whole name, so a base whose
    // name merely ends in "Object" or "Drawable" would stop the walk too. Whatever lies above the
    // stopping base is left out, which is why the expected chains end there.
    if (chain.ends_with("Drawable") || chain.ends_with("Object")) break;
  }
  // The text has no trailing space, since a space is added only before a further name; the
  // expected strings must be written the same way to compare equal.
  return chain;
}

// The names of the class library, in the order they were made.
std::map<std::string, size_t> PlacesInClassLibrary() {
  // Maps each name to a running number, so two classes can be compared by when they were made
  // without walking the list again.
  std::map<std::string, size_t> places;
  NamedNode* first = g_scriptContext->ClassLibrary->FirstChild();
  size_t place = 0;
  // The siblings form a ring: the node after the last is the first again, and the step turns that
  // into null to end the loop. Without this check the walk would never stop. An empty library
  // gives a null first node and an empty map. Unnamed nodes take no number. A name met twice keeps
  // its first place, as emplace does not overwrite, though the number is still used up; the gap
  // does no harm because only the order of places counts.
  for (NamedNode* node = first; node; node = node->NextSibling() == first ? nullptr : node->NextSibling())
    if (node->Name()) places.emplace(node->Name(), place++);
  return places;
}

// Each test builds its own AppContext, so no class table carries over from one test to the next;
// only the module registration is shared.
class TwoDClasses : public testing::Test {
 protected:
  // Runs once, before the first test of the suite, not before each one. A test that registers
  // other modules must therefore restore these itself, or the tests after it would build their
  // contexts from the wrong set.
  static void SetUpTestSuite() { RegisterEngineModules(); }
};

// Needs no context, as the list of units can be read without building a class table. Comparing
// whole vectors catches a unit that is missing, added, repeated or moved.
TEST_F(TwoDClasses, TheUnitsStandInTheirFixedOrder) {
  std::vector<std::string> routines;
  for (const ClassUnit& unit : TwoDClassUnits()) routines.emplace_back(unit.routine);
  EXPECT_EQ(routines, kUnitOrder);
}

// A class that each unit made at another level of the class table makes.
const std::map<std::string, const char*> kMadeAtOtherLevels = {
    {"InitializeThumbSpecClasses", "ThumbSpec"},      {"InitializeFileLoaderClasses", "FileLoader"},
    {"InitializeImageWrapperClasses", "ImageDynamic"}, {"InitializeFileDialogueClasses", "FileDialog"},
    {"InitializeThumbViewerClasses", "ThumbViewer"},
};

// A unit the table takes from a module is handed in by one; a unit made at
// another level is handed in by none, and its classes stand once the class
// table is built.
TEST_F(TwoDClasses, EveryUnitHasItsRegistrationOrIsMadeAtAnotherLevel) {
  // Must stand before the loop: the units of other levels are judged by looking up a class they
  // make, and that needs a finished class table.
  AppContext context;
  std::vector<std::string> otherLevels;
  for (const ClassUnit& unit : TwoDClassUnits()) {
    // Each source is proved in a different way: by the pointer in the unit itself, by a lookup
    // under the routine's name, or by a class found in the table.
    switch (unit.source) {
      case ClassUnitSource::kEngine:
        EXPECT_NE(unit.registration, nullptr) << unit.routine;
        break;
      // The unit is found by the text of its routine name alone, so a module that hands it in
      // under another spelling counts as not having handed it in.
      case ClassUnitSource::kModule:
        EXPECT_NE(RegisteredClassUnit(unit.routine), nullptr) << unit.routine;
        break;
      case ClassUnitSource::kOtherLevel: {
        // Collected so that the count after the loop can show that the expected table holds no
        // entry too many.
        otherLevels.emplace_back(unit.routine);
        // A registration here would mean that a module claims a unit whose classes are made
        // elsewhere.
        EXPECT_EQ(RegisteredClassUnit(unit.routine), nullptr) << unit.routine;
        const auto made = kMadeAtOtherLevels.find(unit.routine);
        // Ends the test rather than going on, because the next line reads through the iterator.
        ASSERT_NE(made, kMadeAtOtherLevels.end()) << unit.routine;
        // A name that is not registered is answered with the kernel's void type, so the comparison
        // is with that type and not with null.
        EXPECT_NE(context.GetObjectClass(made->second), KernelType(kKernelVoid)) << made->second;
        break;
      }
    }
  }
  // The loop has shown that each unit of another level has an entry in the table. Equal counts
  // then show the reverse, that each entry belongs to such a unit, since the unit names are all
  // different.
  EXPECT_EQ(otherLevels.size(), kMadeAtOtherLevels.size());
}

// Only neighbours in the list are compared, which is enough to prove the whole order: if the first
// stands before the second and the second before the third, the first stands before the third.
TEST_F(TwoDClasses, TheUnitsMakeTheirClassesInOrder) {
  AppContext context;
  const std::map<std::string, size_t> places = PlacesInClassLibrary();
  // Null until the first name has been found, since that one has nothing before it to compare
  // with.
  const char* previous = nullptr;
  for (const char* name : kClassesInOrder) {
    const auto found = places.find(name);
    // Stops at the first missing name; past this point both the found entry and the later lookup
    // of previous rely on the name being in the map.
    ASSERT_NE(found, places.end()) << name;
    if (previous) {
      // Strictly less, but not by one: classes that the list does not name may stand between the
      // two. A name written twice in a row in the list would fail here.
      EXPECT_LT(places.at(previous), found->second) << previous << " before " << name;
    }
    previous = name;
  }
}

// A missing class ends the test, while a wrong chain is noted and the loop goes on, so one run
// shows all the chains that differ up to a missing class.
TEST_F(TwoDClasses, EveryClassHasItsBaseChain) {
  AppContext context;
  for (const auto& [name, chain] : BaseChains()) {
    ObjType* type = context.GetObjectClass(name.c_str());
    // Checked before the chain is read, as an unknown name would otherwise be reported as a wrong
    // chain of the void type instead of as a missing class.
    ASSERT_NE(type, KernelType(kKernelVoid)) << name;
    EXPECT_EQ(BaseChain(type), chain) << name;
  }
}

// The entries of a set-value input are made before the input, whose
// "input" attribute is a stream of them.
TEST_F(TwoDClasses, TheValueInputsEntriesAreATupleOfValAltNameAndOn) {
  AppContext context;
  ObjType* entries = context.GetObjectClass("SetValueInputName");
  // Proves that the type is a tuple before its elements are walked; the cast gives null for a type
  // of any other kind.
  ASSERT_NE(dynamic_cast<TypeTuple*>(entries), nullptr);
  std::vector<std::string> names;
  // The elements come in the order they are declared, and the walk ends when NextElement answers
  // null, so the comparison below covers order and number as well as names.
  for (ObjTupleEleName* e = entries->FirstElement(); e; e = entries->NextElement(e)) names.emplace_back(e->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"val", "alt_name", "on"}));
  auto* input = dynamic_cast<ObjFrozenName*>(context.GetObjectClass("SetValueInput")->SearchMember("input"));
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input->type, nullptr);
  // Compares pointers: the stream has to hold this very tuple type, and another tuple with the
  // same three elements would not do.
  EXPECT_EQ(input->type->ElementType(), entries);
}

// What the group ran of a recording module's units.
std::vector<std::string> g_ran;

// A unit's registration takes no argument that says which unit is run, so the number is a template
// parameter and each value makes a function of its own.
template <int kUnit>
void RecordUnit() {
  // The entries must stand in the same order as the numbers used in RegisterRecordingUnits, and
  // kUnit must lie between 0 and 3.
  static constexpr const char* kNames[] = {"InitializePickerClasses", "InitializeTableClasses",
                                           "InitializeVectorClasses", "InitializeNoSuchClasses"};
  // Only notes that it ran and makes no class, which is why the record has to live outside any
  // object.
  g_ran.emplace_back(kNames[kUnit]);
}

// Hands the three known units in against the group's order: the pickers are its 44th unit, the
// tables its 30th and the vector classes its first. If the group ran units as they were handed in,
// the record would come out reversed. The fourth name is not in the group at all.
void RegisterRecordingUnits(ModuleRegistrar& registrar) {
  registrar.ClassUnit("InitializePickerClasses", RecordUnit<0>);
  registrar.ClassUnit("InitializeTableClasses", RecordUnit<1>);
  registrar.ClassUnit("InitializeVectorClasses", RecordUnit<2>);
  registrar.ClassUnit("InitializeNoSuchClasses", RecordUnit<3>);
}

// The group runs a module's units in its own order, each once, and none it
// does not list.
TEST_F(TwoDClasses, AModulesUnitsRunInTheGroupsOrder) {
  const EngineModule recorder[] = {{"recorder", RegisterRecordingUnits}};
  RegisterModules(recorder);
  // Cleared just before the context is made, so the record holds only what this one context ran.
  g_ran.clear();
  {
    // Building the context is what runs the units. The inner block destroys it at once, so it is
    // gone before the engine's modules are registered again.
    AppContext context;
  }
  // Put before the check, so the shared registration is back for the following tests whatever the
  // comparison finds.
  RegisterEngineModules();
  // Equality with three names shows the order, that none ran twice, and that the fourth, unlisted
  // unit was left alone.
  EXPECT_EQ(g_ran, (std::vector<std::string>{"InitializeVectorClasses", "InitializeTableClasses",
                                             "InitializePickerClasses"}));
}

// Counts the classes filed directly in the category and, by recursion, those in all the categories
// under it. A category without children answers its own number, and a class filed in two places
// would be counted twice.
size_t ClassesBelow(const ClassifiedCategory& category) {
  size_t count = category.classes.size();
  for (const auto& child : category.children) count += ClassesBelow(*child);
  return count;
}

// The filter classes in their order of registration.
const std::vector<const char*> kFilterClassesInOrder = {
    "ImageInvert", "ImageColorBal", "ImageBrightContrast", "Lighten", "Darken", "Sponge", "ImageReplacement",
    "ImageHue", "Switch", "ImageWeld", "ImageAutoAdjust", "ImageBlend", "ImageCutoffColor", "ImageGaussianBlur",
    "EliminateObjectSmooth", "ImageEmboss", "ImageFindEdge", "ImageStamp", "ImageBorder", "Texturizer",
    "ImageEdgeMark", "OnePixelEdge", "ImageStandardEdge", "ImageMorphEdge", "ImageHalftone", "ImageWhirl",
    "ImageRipple", "ImageWave", "ImageRadialWave", "ImageWind", "ImageWhirlWind", "ImageFluffy", "ImageDeform",
    "ImageDisplace", "ImageShadow", "ImageBevel", "ImageFire", "ImagePaper", "ImageSquareFrame",
    "ImageSquareBorder", "ImagePaperMask", "ImageNonSquareFrame", "Vignette", "ImageNoise", "ImageRing",
    "ImageColorZone", "ImageColorRing", "ImageColorRay", "MaxFilter", "MinFilter", "MedianFilter", "Window3x3",
    "SpotLightEffect", "RadialLightEffect", "ImageTurbuMod"};

// The fifty-five filters are made in their order; the forty-five listed
// ones are filed under "ImageFilter" and their menu category, shown by
// their titles.
TEST_F(TwoDClasses, TheFiltersAreMadeInOrderAndTheListedOnesFiled) {
  AppContext context;
  const std::map<std::string, size_t> places = PlacesInClassLibrary();
  // Guards the expected list itself: a name dropped from it by mistake would otherwise go
  // unnoticed, as the loop checks only the names it is given.
  ASSERT_EQ(kFilterClassesInOrder.size(), 55u);
  const char* previous = nullptr;
  for (const char* name : kFilterClassesInOrder) {
    const auto found = places.find(name);
    ASSERT_NE(found, places.end()) << name;
    if (previous) {
      // As with the units' classes, other names may lie between two filters; only their relative
      // order is fixed.
      EXPECT_LT(places.at(previous), found->second) << previous << " before " << name;
    }
    previous = name;
  }
  // The tree is reached through pointers at each level, so the root, the filter category and the
  // "Adjust" category are each checked before the next step reads through them.
  ASSERT_NE(context.classifiedClassRoot, nullptr);
  ClassifiedCategory* filters = context.classifiedClassRoot->Child("ImageFilter");
  ASSERT_NE(filters, nullptr);
  // Counts through all the subcategories. With 55 filters made and 45 filed, ten are usable by
  // name but appear nowhere in this tree.
  EXPECT_EQ(ClassesBelow(*filters), 45u);
  ClassifiedCategory* adjust = filters->Child("Adjust");
  ASSERT_NE(adjust, nullptr);
  std::vector<std::string> titles;
  // Keeps the category's own order, so the first title belongs to the first class filed there.
  for (ObjClass* cls : adjust->classes) titles.push_back(ClassifiedTitle(cls));
  EXPECT_EQ(titles.front(), "Invert");
  // Only the presence of this title is required, not its place; the first title is the one whose
  // position is fixed.
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Brightness-Contrast"), titles.end());
  // Child answers null for a category that does not exist, so this shows that no "Paper" category
  // was made, not merely that it is empty.
  EXPECT_EQ(filters->Child("Paper"), nullptr) << "the frames are not listed";
  // The lookup answers the general type, while the title is asked of a class, so the cast is
  // needed and gives null if the name stands for something else.
  auto* squareBorder = dynamic_cast<ObjClass*>(context.GetObjectClass("ImageSquareBorder"));
  ASSERT_NE(squareBorder, nullptr);
  EXPECT_EQ(ClassifiedTitle(squareBorder), "Image Sqaure Paper Border");
}

}  // namespace
