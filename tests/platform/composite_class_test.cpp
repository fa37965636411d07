#include "engine/platform/composite_class.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/composite_records.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/window_classes.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_set.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

ObjFrozenName* Field(ObjType* cls, const char* name) { return dynamic_cast<ObjFrozenName*>(cls->SearchMember(name)); }

std::vector<std::pair<std::string, unsigned short>> SetMembers(const char* name) {
  std::vector<std::pair<std::string, unsigned short>> members;
  auto* set = dynamic_cast<TypeSet*>(g_scriptContext->GetObjectClass(name));
  for (NameSetValue* m = set ? set->FirstMember() : nullptr; m; m = set->NextMember(m))
    members.emplace_back(m->Name(), m->bit);
  return members;
}

// The fields a class registers itself. A member it declares again only to
// give it a default of its own stays its base's field.
std::vector<std::string> FieldNames(ObjType* cls) {
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(cls))
    if (auto* field = dynamic_cast<ObjFrozenName*>(NamedObjectOf(node)))
      if (!cls->superClass || !cls->superClass->SearchMember(field->Name())) names.push_back(field->Name());
  return names;
}

// The drawable classes, the window classes (for "WinStyle") and the
// composite's.
class CompositeClassTest : public ::testing::Test {
 protected:
  CompositeClassTest() {
    InitializeWindowClasses();
    InitializeCompositeSettingsClass();
    InitializeCompositeClasses();
  }
  ObjType* Composite() { return KernelType(kKernelComposite); }
  DrawableScriptHost host;
};

using Members = std::vector<std::pair<std::string, unsigned short>>;

TEST_F(CompositeClassTest, RegistersTheClassUnderDrawableWithItsSixFields) {
  ASSERT_NE(Composite(), nullptr);
  EXPECT_EQ(g_scriptContext->GetObjectClass("Composite"), Composite());
  EXPECT_EQ(Composite()->superClass, KernelType(kKernelDrawable));
  EXPECT_THAT(FieldNames(Composite()),
              ElementsAre("win_width", "win_height", "win_style", "win_x", "win_y", "bkg_color"));
  EXPECT_FLOAT_EQ(Field(Composite(), "win_x")->defaultValue.f, 100000.0f);
  EXPECT_FLOAT_EQ(Field(Composite(), "win_width")->defaultValue.f, 0.0f);
  EXPECT_EQ(Field(Composite(), "win_style")->type, KernelType(kKernelWinStyle));
  // A second registration changes nothing.
  InitializeCompositeClasses();
  EXPECT_EQ(g_scriptContext->GetObjectClass("Composite"), Composite());
}

TEST_F(CompositeClassTest, RegistersTheTwentyEightMethodsInOrderAndTheDialogueClassAfterThem) {
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(Composite()))
    if (auto* method = dynamic_cast<ObjFrozenClass*>(NamedObjectOf(node))) names.push_back(method->Name());
  EXPECT_THAT(names, ElementsAre("MoveWindow", "MoveWindowR", "ResizeWindow", "ResizeWindowR", "IconizeWindow",
                                 "RestoreWindow", "MaximizeWindow", "RaiseWindow", "LowerWindow", "OpenWindow",
                                 "GetWindowStatus", "CloseWindow", "GetWindowRect", "ShowWindowClip", "AddAccScript",
                                 "DeleteAcc", "DispatchMessage", "DispatchTimer", "SetDragStyle", "CreateDialog",
                                 "LoadDialog", "OpenBrowser", "FirstTimeMessage", "MessageBox", "StartRecord",
                                 "StopRecord", "StartPlayRecord", "StopPlayRecord"));
  auto method = [&](const char* name) {
    return dynamic_cast<ObjFrozenClass*>(static_cast<ObjType*>(Composite()->SearchMember(name)));
  };
  // The message pump and the timer declare no parameter list.
  EXPECT_EQ(method("DispatchMessage")->FirstIO(), nullptr);
  EXPECT_EQ(method("DispatchTimer")->FirstIO(), nullptr);
  EXPECT_EQ(method("GetWindowStatus")->SuperClass(), g_scriptContext->GetObjectClass("WinStatus"));
  EXPECT_EQ(method("CreateDialog")->SuperClass(), g_scriptContext->GetObjectClass("CloseReason"));
  ObjType* dialogue = g_scriptContext->GetObjectClass("Dialogue");
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(dialogue->superClass, Composite());
}

TEST_F(CompositeClassTest, ScriptObjectsOfTheClassAreCompositesWithTheirAttributes) {
  ASSERT_EQ(host.Compile("object w: Composite { win_x = 12; win_width = 300; win_style = (Popup); }"
                         " object m: ObjectMapSpec { pre = \"tile\"; rows = 3; block_width = 2.5; }"
                         " object s: CompositeSettings { xywh = (1, 2, 3, 4); }"),
            0);
  auto* w = dynamic_cast<DrawingComposite*>(host.Drawable("w"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsObjectOf("Composite"));
  EXPECT_FLOAT_EQ(w->win_x, 12);
  EXPECT_FLOAT_EQ(w->win_y, kCompositeUnset);
  EXPECT_FLOAT_EQ(w->win_width, 300);
  EXPECT_EQ(w->win_style, kCompositeStylePopup);
  auto* spec = dynamic_cast<ObjectMapSpec*>(NamedObjectOf(host.Root()->MyChild("m")));
  ASSERT_NE(spec, nullptr);
  EXPECT_STREQ(spec->pre, "tile");
  EXPECT_EQ(spec->rows, 3);
  EXPECT_EQ(spec->cols, 0);
  EXPECT_FLOAT_EQ(spec->block_width, 2.5f);
  auto* settings = dynamic_cast<CompositeSettings*>(NamedObjectOf(host.Root()->MyChild("s")));
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(settings->xywh.w, 3);
}

TEST_F(CompositeClassTest, DeclaresTheStatusMapAndThumbViewerSets) {
  EXPECT_EQ(SetMembers("WinStatus"), (Members{{"Open", 0},
                                              {"Iconized", 1},
                                              {"Fullscreen", 2},
                                              {"GrabMouse", 3},
                                              {"GrabKeyboard", 4},
                                              {"Active", 5},
                                              {"Destroyed", 6}}));
  EXPECT_EQ(SetMembers("ObjectMapStyle"), (Members{{"XLoop", 0}, {"YLoop", 1}, {"Cache", 2}}));
  const Members thumb = SetMembers("ThumbViewerStyle");
  ASSERT_EQ(thumb.size(), 21u);
  // "NoInfoFrame" (bit 8) is listed before "AllowDragDrop" (bit 7).
  EXPECT_EQ(thumb[7], (std::pair<std::string, unsigned short>{"NoInfoFrame", 8}));
  EXPECT_EQ(thumb[8], (std::pair<std::string, unsigned short>{"AllowDragDrop", 7}));
  EXPECT_EQ(thumb[20], (std::pair<std::string, unsigned short>{"ImageFileOnly", 20}));
}

TEST_F(CompositeClassTest, AMapSpecIsAControlNodeOfItsDrawableParent) {
  std::unique_ptr<DrawingComposite, NodeFree> window(new DrawingComposite("w", nullptr));
  auto* spec = new ObjectMapSpec("map", window.get());
  EXPECT_TRUE(spec->flags & kObjControlNode);
  ASSERT_NE(window->controlNodes, nullptr);
  EXPECT_EQ(spec->parent, window->controlNodes);
  std::unique_ptr<ObjectMapSpec, NodeFree> alone(new ObjectMapSpec("alone", nullptr));
  EXPECT_TRUE(alone->flags & kObjControlNode);
}

}  // namespace
