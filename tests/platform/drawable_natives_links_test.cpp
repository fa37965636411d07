#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

class DrawableNativesLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(host.Compile("object d: Drawable {} object hand: Object {}"), 0);
    d = host.Drawable("d");
    ASSERT_NE(d, nullptr);
  }
  void Call(const char* method, Arguments& args) {
    TaggedValue result;
    EXPECT_TRUE(CallNative(d, method, args.Get(), result)) << method;
    result.Clearance();
  }
  DrawableScriptHost host;
  NamedDrawingObject* d = nullptr;
};

TEST_F(DrawableNativesLinksTest, CursorFilesAreSearchedOnlyByPlainBoundedNames) {
  for (const char* bad : {"../secret.cur", "a/b.cur", "a\\b.cur", "..", ""}) {
    Arguments args;
    args.Text("resource", bad);
    Call("ChangeCursorRes", args);
  }
  const std::string tooLong(300, 'c');
  Arguments longName;
  longName.Text("resource", tooLong.c_str());
  Call("ChangeCursorRes", longName);
  EXPECT_TRUE(host.Context().calls.empty());
  Arguments plain;
  plain.Text("resource", "hand.cur");
  Call("ChangeCursorRes", plain);
  EXPECT_THAT(host.Context().calls, ElementsAre("search cursor hand.cur"));
}

TEST_F(DrawableNativesLinksTest, ChangeCursorKeepsTheCursorAndShowCursorOnlyShowsIt) {
  NamedObject* hand = NamedObjectOf(host.Root()->MyChild("hand"));
  host.Context().cursors["hand"] = hand;
  Arguments named;
  named.Text("name", "hand");
  Call("ChangeCursor", named);
  EXPECT_EQ(d->user_cursor, hand);
  EXPECT_EQ(host.Context().cursorOwner, d);

  // "Wait" exactly shows the wait cursor; "wait" is a cursor name.
  Arguments wait;
  wait.Text("cursor", "Wait");
  Call("ShowCursor", wait);
  Arguments lower;
  lower.Text("cursor", "wait");
  Call("ShowCursor", lower);
  Arguments none;
  Call("ShowCursor", none);
  EXPECT_THAT(host.Context().calls, ElementsAre("cursor hand", "wait", "cursor wait", "no wait"));
  EXPECT_EQ(d->user_cursor, hand);
  d->user_cursor->SubRefObject(d);
  d->user_cursor = nullptr;
}

TEST_F(DrawableNativesLinksTest, WithoutAHolderReleaseKeyboardAnswersFalseAndLinksAnswerAnEmptyDrawable) {
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(d, "ReleaseKeyboard", none.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelBool));
  EXPECT_EQ(result.value.w, 0);
  Arguments link;
  link.Text("link", "page.yobj");
  ASSERT_TRUE(CallNative(d, "LoadHyperLink", link.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelDrawable));
  EXPECT_EQ(result.value.p, nullptr);
  EXPECT_THAT(host.Context().links, ElementsAre("page.yobj"));
}

}  // namespace
