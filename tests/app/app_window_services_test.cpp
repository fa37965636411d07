// The application context's window-level services: the default window
// style, menu events and the samples folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/compile_body.h"
#include "tests/support/temp_folder.h"

namespace {

// Compiles small scripts into a root object and reads their attributes back. The context is
// declared before the root because the root's initialiser uses its NameTable. TearDown frees the
// root while the context still lives, and with it whatever a test hung below the root.
class WindowServicesTest : public ::testing::Test {
 protected:
  void TearDown() override { TreeNode::Free(root); }

  // Compiles `body` into the root object (a closing brace is added).
  int Compile(const std::string& body) { return CompileBodyInto(root, body, text); }
  // A missing attribute answers -1, so a misspelt name cannot pass for a counter that is still 0.
  int IntOf(NamedObject* object, const char* name) {
    TaggedValue value;
    return object->GetAttributeValue(name, value) ? value.value.i : -1;
  }

  AppContext context;
  NamedObject* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  std::string text;
};

TEST_F(WindowServicesTest, MenusHearOfCheckedAndEnabledItems) {
  // The handlers react only when both the item and the flag are the expected ones. "checks" is
  // counted up, so a call delivered twice would show as 2, while "enables" jumps to 7 only for a
  // disabled "Open".
  ASSERT_EQ(
      Compile("object File: Object {\n"
              "  checks: Int = 0; enables: Int = 0;\n"
              "  func CheckMenu(item: String, check: Bool) { if (item == \"Save\" && check) checks = checks + 1; }\n"
              "  func EnableMenu(item: String, enable: Bool) { if (item == \"Open\" && !enable) enables = 7; }\n"
              "}"),
      0);
  NamedObject* file = NamedObjectOf(root->MyChild("File"));
  ASSERT_NE(file, nullptr);
  context.CheckMenu("File", "Save", true);
  EXPECT_EQ(IntOf(file, "checks"), 0) << "no menu bar: nothing is told";
  // From here the root serves as the menu bar and its children are looked up as menus by name. Of
  // the three CheckMenu calls one counts: the first had no menu bar and the third names "Edit",
  // which the root does not have, so "checks" ends at 1.
  context.menuBar = root;
  context.CheckMenu("File", "Save", true);
  context.CheckMenu("Edit", "Save", true);
  context.EnableMenu("File", "Open", false);
  EXPECT_EQ(IntOf(file, "checks"), 1);
  EXPECT_EQ(IntOf(file, "enables"), 7);
}

// A window wrapper that keeps the object it shows.
class Wrapper : public DrawingComposite {
 public:
  using DrawingComposite::DrawingComposite;
  // Overrides the hook through which CreateObject hands over the wrapped object, so that the test
  // can compare the pointer.
  void SetWrappedObject(NamedObject* object) override { wrapped = object; }
  NamedObject* wrapped = nullptr;
};

// Wrapping needs several things at once: the wrapper style on the application object, a drawable
// that is not itself a wrapper, and the application object as the requested parent. The test first
// gets a wrapper with all of them met and then drops one condition at a time.
TEST_F(WindowServicesTest, DrawablesUnderAWrappingApplicationGetAWrapperEach) {
  ObjType* drawable = KernelType(kKernelDrawable);
  ASSERT_NE(drawable, nullptr);
  auto* frame = new MakingClass<NamedDrawingObject>("Frame", drawable);
  auto* wrapperClass = new MakingClass<Wrapper>("WinWrapper", drawable);
  auto* model = new DrawingComposite("WYM", root);
  context.appModel = model;
  const unsigned long style = kCompositeStyleWinWrapper | kCompositeStyleCenter;

  NamedObject* plain = context.CreateObject(frame, "plain", model);
  EXPECT_EQ(plain->parent, model) << "no wrapper style: made in place";
  // The style is read when an object is created, so setting it now affects the objects made from
  // here on, and "plain" keeps the model as its parent.
  model->win_style = style;
  NamedObject* wrapped = context.CreateObject(frame, "shown", model);
  // CreateObject returns the drawable and not its wrapper. The wrapper is found as the drawable's
  // parent, and the cast also proves that it was made from the WinWrapper class.
  auto* wrapper = dynamic_cast<Wrapper*>(NamedObjectOf(wrapped->parent));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_STREQ(wrapper->Name(), "shown");
  EXPECT_EQ(wrapper->parent, model);
  EXPECT_EQ(wrapper->wrapped, wrapped);
  // The wrapper takes over the model's whole style, the centring bit included, and not just the
  // bit that asked for it.
  EXPECT_EQ(wrapper->win_style, style);

  NamedObject* direct = context.CreateObject(wrapperClass, "direct", model);
  EXPECT_EQ(direct->parent, model) << "a wrapper is not wrapped again";
  NamedObject* inner = context.CreateObject(frame, "inner", wrapper);
  EXPECT_EQ(inner->parent, wrapper) << "only children of the application object";
  NamedObject* value = context.CreateObject(KernelType(kKernelObject), "value", model);
  EXPECT_EQ(value->parent, model) << "objects that are not drawables stay in place";
  // The model is a child of the root and is freed in TearDown, before the context is destroyed, so
  // the context must not keep pointing to it.
  context.appModel = nullptr;
}

TEST_F(WindowServicesTest, TheWrapperStyleIsOnlyEverAdded) {
  auto* model = new DrawingComposite("WYM", root);
  context.appModel = model;
  // The first false only shows that nothing is added to a fresh model. The false after the true is
  // the call that shows the bit staying set.
  context.SetDefaultWinStyle(false);
  EXPECT_FALSE(model->win_style & kCompositeStyleWinWrapper);
  context.SetDefaultWinStyle(true);
  EXPECT_TRUE(model->win_style & kCompositeStyleWinWrapper);
  context.SetDefaultWinStyle(false);
  EXPECT_TRUE(model->win_style & kCompositeStyleWinWrapper) << "never cleared";
  context.appModel = nullptr;
}

TEST_F(WindowServicesTest, TheSamplesFolderIsAnsweredOnlyWhenItExists) {
  TempFolder folder;
  context.workingPath = folder.Path();
  // This makes "samples/paint" and its "brushes" subfolder and nothing else, so "music" and "inks"
  // stand for an absent sample and an absent subfolder.
  std::filesystem::create_directories(folder.Path() + "/samples/paint/brushes");
  EXPECT_EQ(context.GetDefaultOpenDirectory("paint", nullptr), folder.Path() + "/samples/paint");
  EXPECT_EQ(context.GetDefaultOpenDirectory("paint", "brushes"), folder.Path() + "/samples/paint/brushes");
  EXPECT_EQ(context.GetDefaultOpenDirectory("music", nullptr), std::nullopt);
  EXPECT_EQ(context.GetDefaultOpenDirectory("paint", "inks"), std::nullopt);
}

}  // namespace
