/*
 * Checks what a drawable shows and says about itself: hiding and showing, the colours derived from
 * its background, its texts, and flags that spread through its subtree. Each test builds a small
 * tree, calls the method on the root or a child and reads the state bits, handler log or answer.
 * Style bits hold what an object asks for itself, while the hidden mark in its state comes from an
 * ancestor. The tests free the roots they made.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/draw/color.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A drawable with a background and a colour of its own.
class PaintedDrawable : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // A stored zero means no background of its own and hands the question to the base class, which
  // can then ask the parent.
  unsigned long GetBackgroundColor(unsigned char inherit) override {
    return background ? background : RecordingDrawable::GetBackgroundColor(inherit);
  }
  RGBA GetRGBA() override { return own; }
  unsigned long background = 0;
  RGBA own{1, 2, 3, 255};
};

class DrawableVisibilityTest : public DrawableTest {
 protected:
  PaintedDrawable* MakePainted(const char* name, NamedObject* parentObject) {
    return new PaintedDrawable(drawableClass->ClassID(), name, parentObject);
  }
};

TEST_F(DrawableVisibilityTest, HideAndShowRunTheirHandlersOnceAndSpareSelfHiddenChildren) {
  RecordingDrawable* holder = Make("holder", nullptr);
  holder->handlers = {{"OnHide", 0}, {"OnShow", 0}};
  RecordingDrawable* child = Make("child", holder);
  RecordingDrawable* own = Make("own", holder);
  RecordingDrawable* inner = Make("inner", own);
  own->draw_style |= kDrawStyleHidden;

  holder->Hide(1);
  // The second call finds the holder hidden already and must not run OnHide again.
  holder->Hide(1);
  EXPECT_THAT(holder->CalledHandlers(), ElementsAre("OnHide"));
  EXPECT_TRUE(child->state & kDrawStateHiddenMark);
  // The self-hidden child still gets the mark, although the walk does not go on to its own
  // children.
  EXPECT_TRUE(own->state & kDrawStateHiddenMark);
  // The recursion stops below a child that hides itself.
  EXPECT_FALSE(inner->state & kDrawStateHiddenMark);

  holder->Show(1);
  EXPECT_THAT(holder->CalledHandlers(), ElementsAre("OnHide", "OnShow"));
  EXPECT_FALSE(holder->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(child->state & kDrawStateHiddenMark);
  // Showing the holder takes back the marks it spread but not a child's own wish to be hidden.
  EXPECT_TRUE(own->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(child->IsHidden());  // its parent has no drawable parent
  EXPECT_TRUE(holder->IsHidden());
  TreeNode::Free(holder);
}

TEST_F(DrawableVisibilityTest, TheForegroundContrastsWithTheBackground) {
  PaintedDrawable* yellow = MakePainted("yellow", nullptr);
  yellow->background = AllocColor(255, 255, 0);
  // Yellow is bright and gets black; blue is dark and gets white below.
  EXPECT_EQ(yellow->GetForegroundColor(0), AllocColor(0, 0, 0));
  PaintedDrawable* blue = MakePainted("blue", nullptr);
  blue->background = AllocColor(0, 0, 255);
  EXPECT_EQ(blue->GetForegroundColor(0), AllocColor(255, 255, 255));
  // A child inherits its parent's background.
  RecordingDrawable* child = Make("child", yellow);
  EXPECT_EQ(child->GetBackgroundColor(1), AllocColor(255, 255, 0));
  EXPECT_EQ(child->GetForegroundColor(0), AllocColor(0, 0, 0));
  TreeNode::Free(yellow);
  TreeNode::Free(blue);
}

TEST_F(DrawableVisibilityTest, AnObjectInItsBackgroundColourGetsTheComplementAsTransparentColour) {
  PaintedDrawable* item = MakePainted("item", nullptr);
  item->background = AllocColor(10, 20, 30);
  EXPECT_EQ(item->GetTransparentColor(), AllocColor(10, 20, 30));
  item->own = RGBA{10, 20, 30, 255};
  // When the object's own colour equals its background, that colour cannot serve as transparent.
  // Each channel is taken from 255 instead: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225.
  EXPECT_EQ(item->GetTransparentColor(), AllocColor(245, 235, 225));
  TreeNode::Free(item);
}

TEST_F(DrawableVisibilityTest, TextsNameTheObjectOrItsClass) {
  RecordingDrawable* holder = Make("holder", nullptr);
  RecordingDrawable* anonymous = Make(nullptr, holder);
  context.translations["Drawable"] = "Zeichnung";
  FontNode* font = nullptr;
  char buffer[32];
  EXPECT_TRUE(anonymous->GetFontText(font, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "[Zeichnung]");
  char small[6];
  anonymous->GetFontText(font, small, sizeof small);
  // Six bytes hold five characters and the terminator. Both brackets are kept, so the class name
  // is cut to three letters.
  EXPECT_STREQ(small, "[Zei]");
  EXPECT_STREQ(anonymous->IndexName(), "holder");
  EXPECT_EQ(anonymous->GetInfoText(), nullptr);
  EXPECT_STREQ(holder->GetInfoText(), "@holder");
  holder->draw_style |= kDrawStylePopHint;
  RecordingDrawable* named = Make("named", holder);
  // With the pop hint style on the parent, even a named child answers the parent's hint instead of
  // its own name.
  EXPECT_STREQ(named->GetInfoText(), "@holder");
  TreeNode::Free(holder);
}

TEST_F(DrawableVisibilityTest, SubtreeFlagsReachEveryDescendant) {
  RecordingDrawable* holder = Make("holder", nullptr);
  RecordingDrawable* child = Make("child", holder);
  RecordingDrawable* grandchild = Make("grandchild", child);
  holder->SetNonClientStatus();
  // The argument is the wanted state of self drawing, so 0 sets the NotSelfDraw bit, whereas the 1
  // below sets its bit directly.
  holder->SetSelfDrawFlag(0);
  holder->SetUseTempDCFlag(1);
  EXPECT_TRUE(grandchild->draw_style & kDrawStyleNonClient);
  EXPECT_TRUE(grandchild->draw_style & kDrawStyleNotSelfDraw);
  EXPECT_TRUE(grandchild->state & kDrawStateTempDevice);
  holder->Disable(0);
  EXPECT_TRUE(holder->state & kDrawStateDisabled);
  holder->Enable(0);
  EXPECT_FALSE(holder->state & kDrawStateDisabled);
  TreeNode::Free(holder);
}

}  // namespace
