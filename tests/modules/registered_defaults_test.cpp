// The default every native attribute registers is the value a new object
// of its class holds: the object writer leaves out what equals the default
// and the reader gives a member it does not find the new object's value,
// so a default that differs loses the attribute on the way through a file
// (and the class reference shows a value no object has). Checked here for
// every class the engine and its modules register, over the attributes it
// declares and those it inherits.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_kind.h"
#include "engine/script/types/value_text.h"

namespace {

// A class a script can make, registered by the engine or one of its modules.
bool IsRegisteredClass(ObjType* type) {
  if (!type || !type->IsClass() || type->IsFrozenClass() || type->IsIOType() || type->IsMeltedClass()) return false;
  return ClassOriginOf(type) != nullptr;
}


struct Census {
  size_t made = 0;
  std::vector<std::string> unmade;     // abstract classes: NewObject makes nothing
  std::vector<std::string> differing;  // "Class.attribute: holds ..., registered ..."
  // Members that hold an object the new one made for itself, its own
  // child: no registered value can name it, so they are not compared.
  std::vector<std::string> ownChildren;
};

// Each saved attribute of `object`, declared by its class or inherited,
// whose value is not its registered default. An attribute a derived class
// declares again hides its base's, as in the writer.
void NoteDifferences(ObjType* cls, NamedObject* object, Census& census) {
  for (ObjType* declaring = cls; declaring; declaring = declaring->SuperClass()) {
    NamedNode* first = declaring->FirstChild();
    for (NamedNode* child = first; child; child = child->NextSibling() == first ? nullptr : child->NextSibling()) {
      auto* field = dynamic_cast<ObjFrozenName*>(child);
      if (!field || !field->type || (field->options & kFieldNotSaved)) continue;
      if (cls->MemberDisabled(declaring, field, nullptr, object)) continue;
      TaggedValue value;
      field->GetValue(object, value);
      const std::string name = std::string(cls->Name()) + "." + field->Name();
      auto* held = IsObjectType(field->type) ? static_cast<NamedObject*>(value.value.p) : nullptr;
      if (held && held != object && object->IsAncestorOf(held, nullptr))
        census.ownChildren.push_back(name);
      else if (!field->IsDefaultValue(value, object))
        census.differing.push_back(name + ": holds " + ValueText(value) + ", registered " +
                                   ValueText(TaggedValue(field->type, field->defaultValue)));
      if (!IsObjectType(field->type)) value.Clearance();
    }
  }
}

// Every class is made under a plain object, as a script's child would be;
// none needs a window to be made. The abstract bases make no object of
// their own: their attributes are those of the classes that derive from
// them, and each of these is made.
TEST(RegisteredDefaults, EveryAttributeOfANewObjectHoldsItsRegisteredDefault) {
  RegisterEngineModules();
  AppContext context;
  auto* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  Census census;
  for (unsigned long id = 0; id < g_scriptContext->ClassTableSize(); ++id) {
    ObjType* cls = g_scriptContext->ClassTableEntry(id);
    if (!IsRegisteredClass(cls)) continue;
    NamedObject* object = cls->NewObject("probe", root);
    if (!object) {
      census.unmade.push_back(cls->Name());
      continue;
    }
    ++census.made;
    NoteDifferences(cls, object, census);
    object->Detach();
    TreeNode::Free(object);
  }
  TreeNode::Free(root);
  context.DeleteObjectInQueue();
  EXPECT_GE(census.made, 460u) << "the registered classes were not made";
  const std::vector<std::string> abstract = {
      "AnyObject",          "FileFilter",    "ImageModifier",  "BitmapSpec",        "AnimateObject",
      "Modifier",           "AppModel",      "VLibrary",       "Outline",           "OutlinePrimitive",
      "OutlinePrimitive3D", "VFill",         "VStroke",        "AbstractButton",    "HTElement",
      "SurfaceCubic",       "PrimitiveFace", "BranchNodeSpec", "World3DFileFilter", "HyperTextFileFilter"};
  EXPECT_EQ(census.unmade, abstract);
  EXPECT_EQ(census.ownChildren, std::vector<std::string>{"ResourceManager.resource_dic"});
  // A branch kind's own default test counts its contour and scale as at
  // their start only with a style a new kind lacks, so its files always
  // hold them; they register the values a new kind holds all the same.
  // A type attribute that holds a type never counts as at its default
  // either: the data pool's and the menu items' item types are always
  // written, and read back as they were.
  const std::vector<std::string> alwaysWritten = {
      "DataPool.item_type: holds , registered none",
      "MenuItem.item_type: holds , registered none",
      "MenuItemHistory.item_type: holds , registered none",
      "MenuItemClassified.item_type: holds , registered none",
      "MenuItemFileList.item_type: holds , registered none",
      "MenuItemEx.item_type: holds , registered none",
      "BranchSpec.contour: holds ((),null,1,10,0), registered ((),null,1,10,0)",
      "BranchSpec.scale: holds ((),null,1,10,0), registered ((),null,1,10,0)"};
  std::string list;
  for (const std::string& name : census.differing) list += name + "\n";
  EXPECT_EQ(census.differing, alwaysWritten) << census.differing.size() << " attributes differ from their defaults:\n"
                                             << list;
}

// A derived class whose objects start with another value than its base's
// default: an object given the base's default keeps it through its saved
// text, which must write it, since the reader gives an attribute the text
// leaves out the derived class's own start value.
TEST(RegisteredDefaults, AValueEqualToTheBasesDefaultComesBackFromTheSavedText) {
  RegisterEngineModules();
  AppContext context;
  auto* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  struct Case {
    const char* cls;
    const char* attribute;
  };
  const Case cases[] = {{"SurfaceBSpline", "i_num"},         {"GeoBox", "shape_hint"},
                        {"ImageRipple", "amount"},           {"ImageColorRing", "amount"},
                        {"MenuItemHistory", "font_size"},    {"Caption", "style"},
                        {"OutlineChar", "center"},           {"SetValueInput", "border_style"},
                        {"ColorListDropList", "show_alpha"}, {"Motion3D", "frames"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + "." + c.attribute);
    ObjType* cls = g_scriptContext->GetObjectClass(c.cls);
    ASSERT_TRUE(cls && cls->SuperClass());
    auto* base = dynamic_cast<ObjFrozenName*>(cls->SuperClass()->SearchMember(c.attribute));
    ASSERT_NE(base, nullptr);
    const std::string baseDefault = ValueText(TaggedValue(base->type, base->defaultValue));
    const std::string made = std::string("object probe : ") + c.cls + " { " + c.attribute + " = " + baseDefault + "; }";
    std::vector<NamedObject*> written = LoadObjectsFromText(made.c_str(), root, kLoadNoScripts);
    ASSERT_EQ(written.size(), 1u) << made;
    TaggedValue value;
    ASSERT_TRUE(written[0]->GetAttributeValue(c.attribute, value));
    ASSERT_EQ(ValueText(value), baseDefault) << made;
    value.Clearance();
    const std::string text = ObjectText(written[0], kWriteHeader | kWriteChangedOnly);
    written[0]->Detach();
    TreeNode::Free(written[0]);
    std::vector<NamedObject*> read = LoadObjectsFromText(text.c_str(), root, kLoadNoScripts);
    ASSERT_EQ(read.size(), 1u) << text;
    ASSERT_TRUE(read[0]->GetAttributeValue(c.attribute, value));
    EXPECT_EQ(ValueText(value), baseDefault) << text;
    value.Clearance();
    read[0]->Detach();
    TreeNode::Free(read[0]);
  }
  TreeNode::Free(root);
  context.DeleteObjectInQueue();
}

}  // namespace
