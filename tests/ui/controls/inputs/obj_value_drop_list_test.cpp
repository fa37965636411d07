// Object-value drop lists: a font size typed into the head becomes the
// value even when the list does not offer it, a text that is no constant of
// the type leaves 0, and only font sizes may be typed.
#include "engine/ui/controls/inputs/obj_value_drop_list.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

// Drives an ObjValueDropList whose value has a kernel type and checks that head text, stored value
// and registry text agree. Make sets the typed value first and initialises the list afterwards;
// the tests then change it through SetHeadText, ShowValue or SetRegiterString and read val and
// GetText back. Window and context are made anew for each test.
constexpr EngineModule kValueListTestModules[] = {kDrawingModule, kUiModule};

class ObjValueDropListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kValueListTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  // The type and the number must be in val before Initialize, which builds the head from them. The
  // list is a child of window_ and goes with it in TearDown.
  ObjValueDropList* Make(int slot, int value) {
    auto* drop = new ObjValueDropList(ClassIdByName("ObjValueDropList"), "value", window_);
    drop->val = TaggedValue(KernelTag(slot), ZeroValue());
    drop->val.value.i = value;
    drop->Initialize();
    return drop;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
};

TEST_F(ObjValueDropListTest, AFontSizeTypedIntoTheHeadBecomesTheValue) {
  ObjValueDropList* size = Make(kKernelFontSize, 16);
  EXPECT_STREQ(size->GetText(), "16");
  EXPECT_FALSE(TextLineOf(size->list_head)->style & kTextLineDisplayOnly) << "font sizes may be typed";
  size->SetHeadText("13", false, false);
  EXPECT_EQ(size->val.value.i, 13) << "a size the list does not offer";
  size->SetHeadText("big", false, false);
  EXPECT_EQ(size->val.value.i, 0) << "no constant of the type";
  // The other direction: a value put in from outside must change both the head's text and val.
  Value value = ZeroValue();
  value.i = 24;
  size->ShowValue(value, false);
  EXPECT_STREQ(size->GetText(), "24");
  EXPECT_EQ(size->val.value.i, 24);
}

TEST_F(ObjValueDropListTest, OtherTypesCannotBeTypedIntoTheHead) {
  ObjValueDropList* weight = Make(kKernelFontWeight, 700);
  EXPECT_TRUE(TextLineOf(weight->list_head)->style & kTextLineDisplayOnly);
  EXPECT_EQ(weight->val.value.i, 700);
}

TEST_F(ObjValueDropListTest, TheRegistryTextIsTheValueInItsType) {
  ObjValueDropList* weight = Make(kKernelFontWeight, 700);
  char* text = weight->GetRegiterString();
  EXPECT_STREQ(text, "Bold");
  // The caller owns the returned text and must release it with MemFree.
  MemFree(text);
  // A number is accepted as well as a name, and the head then shows the name of the constant, here
  // "Light" for 300.
  weight->SetRegiterString("300", 1);
  EXPECT_EQ(weight->val.value.i, 300);
  EXPECT_STREQ(weight->GetText(), "Light");
  // Unlike text typed into a font size head, which turns an unreadable value into 0, an unreadable
  // registry text keeps the old one.
  weight->SetRegiterString("Heavy Rain", 1);
  EXPECT_EQ(weight->val.value.i, 300) << "a text the type does not read leaves the value";

  // Without a type there is nothing to show or keep.
  auto* bare = new ObjValueDropList(ClassIdByName("ObjValueDropList"), "bare", window_);
  bare->Initialize();
  // Without a type the registry text is a null pointer, not an empty string, so callers have to
  // check for it.
  EXPECT_EQ(bare->GetRegiterString(), nullptr);
  bare->SetRegiterString("12", 1);
  EXPECT_EQ(bare->val.value.i, 0);
}

}  // namespace
