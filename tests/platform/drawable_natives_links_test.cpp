/*
 * Checks the natives that change a drawable's cursor, release the keyboard and follow links, and
 * the cursor object that draws itself with another drawable. The first fixture calls natives by
 * name and reads the host context, which logs cursor requests as text in `calls` and opened links
 * in `links`. The second registers the cursor classes and looks at the tree that results: which
 * object hangs under the cursor, and with which style and state bits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/wym_cursor.h"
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
  // Names with a slash, a backslash or a parent step, and the empty name, are dropped before any
  // search. The call itself still succeeds, so the untouched log is the evidence.
  for (const char* bad : {"../secret.cur", "a/b.cur", "a\\b.cur", "..", ""}) {
    Arguments args;
    args.Text("resource", bad);
    Call("ChangeCursorRes", args);
  }
  // 300 plain characters: nothing is wrong with this name but its length.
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
  // Makes the context find the object hand under the name "hand", so ChangeCursor has something to
  // keep.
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
  // ShowCursor without a name ends the wait cursor, logged as "no wait".
  Arguments none;
  Call("ShowCursor", none);
  // One entry per call, in order, the first from ChangeCursor. The three ShowCursor calls leave
  // user_cursor as it was.
  EXPECT_THAT(host.Context().calls, ElementsAre("cursor hand", "wait", "cursor wait", "no wait"));
  EXPECT_EQ(d->user_cursor, hand);
  // The drawable's reference on hand is given back before the pointer is cleared; after that the
  // object could no longer be reached through user_cursor.
  d->user_cursor->SubRefObject(d);
  d->user_cursor = nullptr;
}

TEST_F(DrawableNativesLinksTest, WithoutAHolderReleaseKeyboardAnswersFalseAndLinksAnswerAnEmptyDrawable) {
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(d, "ReleaseKeyboard", none.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelBool));
  // A plain false is a typed Bool holding 0, not an untyped empty value.
  EXPECT_EQ(result.value.w, 0);
  Arguments link;
  // The link is passed on to the context even though no object comes back; the answer is then a
  // null pointer that still has the Drawable type.
  link.Text("link", "page.yobj");
  ASSERT_TRUE(CallNative(d, "LoadHyperLink", link.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelDrawable));
  EXPECT_EQ(result.value.p, nullptr);
  EXPECT_THAT(host.Context().links, ElementsAre("page.yobj"));
}

}  // namespace

namespace {

class CursorObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base class is registered before the classes built on it, and both before the script that
    // needs them is compiled.
    InitializeCursorBaseClass();
    InitializeCursorClasses();
    // The script passes the class Drawable, not an object, so the native has to create the object
    // to draw with; 2 and 3 become the hot spot.
    ASSERT_EQ(host.Compile("object d: Drawable {} object far: Drawable {}"
                           " func run(): Int { d.ChangeCursorObject(Drawable, 2, 3); return 1; }"),
              0);
    d = host.Drawable("d");
    far = host.Drawable("far");
  }
  DrawableScriptHost host;
  NamedDrawingObject* d = nullptr;
  NamedDrawingObject* far = nullptr;
};

TEST_F(CursorObjectTest, ChangeCursorObjectDrawsTheCursorWithANewHiddenObject) {
  ASSERT_EQ(host.RunInt(), 1);
  auto* cursor = dynamic_cast<CursorObject*>(d->user_cursor);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->kind, kCursorKindObject);
  EXPECT_TRUE(d->IsAncestorOf(cursor, nullptr)) << "among the object's control nodes";
  ASSERT_NE(cursor->object, nullptr);
  EXPECT_EQ(cursor->object->parent, cursor);
  // Hidden and closed to picking, the new object neither shows among d's children nor catches the
  // mouse; the state bit marks it as part of a cursor.
  EXPECT_TRUE(cursor->object->IsHidden());
  EXPECT_TRUE(cursor->object->draw_style & kDrawStylePickDisable);
  EXPECT_TRUE(cursor->object->state & kDrawStateInCursor);
  EXPECT_FLOAT_EQ(cursor->xHot, 2);
  EXPECT_FLOAT_EQ(cursor->yHot, 3);
}

TEST_F(CursorObjectTest, AnObjectFromElsewhereIsCopiedInAndAnAncestorIsRefused) {
  auto* cursor = new CursorObject("c", d);
  // far hangs under the root and not under the cursor, so the cursor takes a copy. The style
  // changes land on the copy and must not reach far itself.
  cursor->SetObject(far);
  ASSERT_NE(cursor->object, nullptr);
  EXPECT_NE(cursor->object, far);
  EXPECT_EQ(cursor->object->parent, cursor);
  EXPECT_TRUE(cursor->object->flags & kObjSharedReference);
  EXPECT_TRUE(cursor->object->draw_style & kDrawStylePickDisable);
  EXPECT_EQ(far->parent, host.Root()) << "the assigned object stays where it was";
  EXPECT_FALSE(far->draw_style & kDrawStylePickDisable);
  // Taking its own parent would close a loop in the tree. The refusal also lets go of the copy set
  // before, so `object` ends null.
  cursor->SetObject(d);
  EXPECT_EQ(cursor->object, nullptr) << "the cursor's own parent is refused";
}

}  // namespace
