/*
 * Checks the natives that switch a drawable's erase and layout bits and those that answer hit and
 * holder queries. The bit changes are run from a compiled script, the queries by direct native
 * calls. The queries have two kinds of empty answer: no value at all, or a null pointer that still
 * carries a type.
 */
#include <gtest/gtest.h>

#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;

class DrawableStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(host.Compile("object d: Drawable {}"
                           " func run(): Int { d.DisableErase(); d.EnableErase(); d.ConfigureChildren(); return 1; }"),
              0);
    d = host.Drawable("d");
    ASSERT_NE(d, nullptr);
  }
  DrawableScriptHost host;
  NamedDrawingObject* d = nullptr;
};

TEST_F(DrawableStateTest, EraseBitEndsClearedAndTheLayoutBitEndsSet) {
  // Both bits start opposite to the expected end, so the test cannot pass on values that were
  // there already.
  d->draw_style |= kDrawStyleNoErase;
  d->flags &= ~static_cast<unsigned long>(kObjStatementRun);
  ASSERT_EQ(host.RunInt(), 1);
  EXPECT_FALSE(d->draw_style & kDrawStyleNoErase);
  EXPECT_TRUE(d->flags & kObjStatementRun);
}

TEST_F(DrawableStateTest, HitAtNeedsBothCoordinates) {
  TaggedValue result;
  Arguments onlyX;
  onlyX.Number("x", 1.0f);
  ASSERT_TRUE(CallNative(d, "HitAt", onlyX.Get(), result));
  // With y missing no value is made at all, so even the type tag stays null; with both coordinates
  // the answer is a Bool.
  EXPECT_EQ(result.tag, nullptr);
  Arguments both;
  both.Number("x", 1.0f).Number("y", 1.0f);
  ASSERT_TRUE(CallNative(d, "HitAt", both.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelBool));
  result.Clearance();
}

TEST_F(DrawableStateTest, WithoutAHolderGetViewHolderAnswersAnEmptyDrawable) {
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(d, "GetViewHolder", none.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelDrawable));
  EXPECT_EQ(result.value.p, nullptr);
  // "HitIn" without a container answers an empty "Object".
  ASSERT_TRUE(CallNative(d, "HitIn", none.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelObject));
  EXPECT_EQ(result.value.p, nullptr);
}

}  // namespace
