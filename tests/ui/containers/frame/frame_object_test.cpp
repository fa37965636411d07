// The frame as an object: its background and references, what it accepts
// when something is dropped on it, its colours, its title and the
// attribute values a script may give it.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/containers/frame/frame_tree_test.h"

namespace {

// Checks how a frame treats the objects and values handed to it, on the tree that the base fixture
// provides through root_ and New. SetObjectAttribute and the size test go through
// SetAttributeValue, so the frame can refuse, copy or correct a value. Other tests write fields
// directly and then call the method that reacts to them. A refused object leaves the attribute
// null, while a refused size leaves it unset.
class FrameObject : public FrameTreeTest {
 protected:
  // Assigns an object to an attribute as a script does.
  void SetObjectAttribute(Frame* frame, const char* name, NamedObject* value) {
    // The tag says drawable whatever the object is; only the pointer goes into the value.
    TaggedValue v(KernelType(kKernelDrawable), ZeroValue());
    v.value.p = value;
    frame->SetAttributeValue(name, v);
  }
};

TEST_F(FrameObject, AFrameCannotTakeItselfOrItsEncloserAsBackground) {
  Frame* inner = New("inner", root_);
  SetObjectAttribute(inner, "background", inner);
  EXPECT_EQ(inner->background, nullptr);
  // The root encloses the inner frame, so this would put the frame inside its own background. It
  // is refused like the frame itself, and the attribute stays null.
  SetObjectAttribute(inner, "background", root_);
  EXPECT_EQ(inner->background, nullptr);
}

TEST_F(FrameObject, ABackgroundFromElsewhereIsCopiedAndDrawnAsTheFramesOwn) {
  Frame* picture = New("picture", root_);
  Frame* holder = New("holder", root_);
  SetObjectAttribute(holder, "background", picture);
  ASSERT_NE(holder->background, nullptr);
  // The picture is a sibling, neither the holder nor its encloser, so it is accepted. The holder
  // gets a different object under itself, and the attribute points at that one.
  EXPECT_NE(holder->background, picture);
  EXPECT_EQ(holder->background->parent, holder);
  auto* shown = DrawableOf(holder->background);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(shown->draw_style & kDrawStyleNonClient);
  // The copy is the frame's background, not a client child.
  EXPECT_EQ(holder->FirstClientChildInType(0), nullptr);
}

TEST_F(FrameObject, ADeletedReferenceIsForgotten) {
  Frame* holder = New("holder", root_);
  Frame* bar = New("bar", root_);
  holder->hscroll = bar;
  // The answer is the address of the field that held the object, and the field is cleared in the
  // same call.
  EXPECT_EQ(holder->RefObjectDeleted(bar), &holder->hscroll);
  EXPECT_EQ(holder->hscroll, nullptr);
  Frame* other = New("other", root_);
  other->AddRefObject(holder);
  holder->client_clip = bar;
  // A changed reference is replaced, not cleared: client_clip goes from bar to other in one step.
  holder->RefObjectChanged(bar, other);
  EXPECT_EQ(holder->client_clip, other);
}

TEST_F(FrameObject, DropsAreTakenOnlyWhereTheStyleAndTheChildTypeAllow) {
  Frame* target = New("target", root_);
  Frame* item = New("item", root_);
  EXPECT_FALSE(target->AcceptAtNormal(item));
  target->drag_style = kFrameDragAcceptDropped;
  EXPECT_TRUE(target->AcceptAtNormal(item));
  // The drag style alone is not enough once a child type is set. A Frame is turned away for
  // "Sizable" and taken for "Drawable".
  target->child_type = context_.GetObjectClass("Sizable");
  EXPECT_FALSE(target->AcceptAtNormal(item));
  target->child_type = context_.GetObjectClass("Drawable");
  EXPECT_TRUE(target->AcceptAtNormal(item));
  // A drag reason of 2 refuses an item that style and type would allow. The record is reached
  // through a global pointer, so it is put back to 0 afterwards.
  g_platformContext->drag.reason = 2;
  EXPECT_FALSE(target->AcceptAtNormal(item));
  g_platformContext->drag.reason = 0;
}

TEST_F(FrameObject, TheFillColourIsTheBackgroundColour) {
  root_->SetFillColor(RGBA{10, 20, 30, 255}, true);
  EXPECT_EQ(root_->bkg_color, AllocColor(10, 20, 30));
  EXPECT_EQ(root_->GetRGBA(), (RGBA{10, 20, 30, 255}));
  // With an alpha of zero the colour is stored as 0, whatever its red, green and blue are.
  root_->SetFillColor(RGBA{10, 20, 30, 0}, true);
  EXPECT_EQ(root_->bkg_color, 0u);
}

TEST_F(FrameObject, TheTitleIsTheText) {
  root_->SetTitle("Shelf");
  EXPECT_STREQ(root_->GetText(), "Shelf");
  EXPECT_STREQ(root_->GetInfoText(), "Shelf");
  // A null title is ignored and the old text stays.
  root_->SetTitle(nullptr);
  EXPECT_STREQ(root_->GetText(), "Shelf");
}

TEST_F(FrameObject, TheTopChildIsTheLastClientChild) {
  Frame* a = New("a", root_);
  Frame* b = New("b", root_);
  Frame* side = New("side", root_);
  // The frame added last is now outside the client area, so b counts as the last client child. The
  // side frame itself still answers true.
  side->draw_style |= kDrawStyleNonClient;
  EXPECT_TRUE(root_->IsTopChild(b));
  EXPECT_FALSE(root_->IsTopChild(a));
  EXPECT_TRUE(root_->IsTopChild(side));
  // In a row the order does not matter for this question: the first child answers true as well.
  root_->layout = kLayHorizontal;
  EXPECT_TRUE(root_->IsTopChild(a));
}

TEST_F(FrameObject, ASizeOutOfRangeIsTakenAsNotGiven) {
  // Both negative values end as -1, the mark for a size not given, in the attribute and in the
  // stored size alike.
  for (float bad : {-5.0f, -0.5f}) {
    TaggedValue v(KernelType(kKernelGeoDimension), ZeroValue());
    v.value.f = bad;
    root_->SetAttributeValue("width", v);
    EXPECT_FLOAT_EQ(root_->width, -1.0f) << bad;
    EXPECT_FLOAT_EQ(root_->stored_size.w, -1.0f) << bad;
  }
  TaggedValue fine(KernelType(kKernelGeoDimension), ZeroValue());
  fine.value.f = 2.5f;
  root_->SetAttributeValue("width", fine);
  EXPECT_FLOAT_EQ(root_->width, 2.5f);
  EXPECT_FLOAT_EQ(root_->stored_size.w, 2.5f);
}

}  // namespace
