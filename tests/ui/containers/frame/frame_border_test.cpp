// A frame's border styles, title strip, border zones and enabling, drawn
// on a small bitmap device and read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/containers/frame/frame_tree_test.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Checks a frame's border from two sides: what it reports (zone flags, hit codes, margins, title
// place, corner reach) and what it paints. Sized makes a frame under the root inherited from the
// tree fixture and lays it out; a test then sets the border width, colour or title on it directly.
// Draw paints the frame from the origin, and the test reads single pixels from its PaintSurface.
// Lengths go in as multiples of PixelLength(1), so the expected numbers can be read as pixels of
// the surface.
class FrameBorder : public FrameTreeTest {
 protected:
  // A frame of w x h units with the border style, laid out.
  Frame* Sized(float w, float h, unsigned short style) {
    Frame* frame = New("boxed", root_);
    // The style goes in before the size, so the frame is configured with its border already in
    // place.
    frame->border_style = style;
    frame->SizeConfigure(w * PixelLength(1), h * PixelLength(1), 1);
    return frame;
  }
  // Callers pass the same w and h as to Sized, since DrawSelf is handed its size; the checks count
  // back from the far edges with those numbers.
  void Draw(Frame* frame, int w, int h) {
    XY at{0, 0};
    WH size{Px(float(w)), Px(float(h))};
    frame->DrawSelf(at, size);
  }
};

// Sized measures with PixelLength and Draw with Px. The pixel positions in the other tests hold
// only while the two agree on this device.
TEST_F(FrameBorder, UnitsAreScreenPixelsOfTheTestDevice) {
  PaintSurface s(4, 4);
  ASSERT_FLOAT_EQ(PixelLength(1), Px(1));
}

TEST_F(FrameBorder, ZonesOfASimpleFrameAtItsEdges) {
  PaintSurface s(4, 4);
  Frame* frame = Sized(100, 100, kBorderSimple);
  const float u = PixelLength(1);
  // The six masks share 0x8001, which is the whole value for the inside point. The middles of the
  // left and right edges, 0x8017 and 0x8013, differ only in 0x4. The far corner is given as 100,
  // the size itself, so the end coordinate still counts as on the frame.
  const struct {
    float x, y;
    unsigned long flags;
  } cases[] = {
      {0, 0, 0x806F},      // left, top, corner, top edge
      {50, 0, 0x803B},     // the middle of the top edge
      {0, 50, 0x8017},     // the middle of the left edge
      {100, 100, 0x8063},  // bottom-right corner
      {50, 50, 0x8001},    // inside: on the frame only
      {99, 50, 0x8013},    // the right edge's middle
  };
  for (const auto& c : cases) {
    // Starting from zero for each point keeps bits of the previous case out of the exact
    // comparison.
    unsigned long flags = 0;
    frame->CheckFrameBorder(c.x * u, c.y * u, flags);
    EXPECT_EQ(flags, c.flags) << "at " << c.x << ", " << c.y;
  }
}

TEST_F(FrameBorder, HitStateMarksBorderZonesOfABorderedFrame) {
  PaintSurface s(4, 4);
  Frame* frame = Sized(100, 100, kBorderSimple);
  frame->x = 0;
  frame->y = 0;
  unsigned long code = 0;
  NamedDrawingObject* hit = nullptr;
  XY local{0, 0};
  EXPECT_EQ(frame->CheckHitState(0, 50 * PixelLength(1), code, hit, &local, 1), 0.0f);
  // Only these two bits are picked out, as a border hit may carry others too; the checks inside
  // the frame compare the whole code.
  EXPECT_EQ(code & (kFrameHitZone | kFrameHitBorder), unsigned(kFrameHitZone | kFrameHitBorder));
  // Inside a frame without colour or picture the background lets hits through.
  frame->CheckHitState(50 * PixelLength(1), 50 * PixelLength(1), code, hit, &local, 1);
  // The code still held the border bits when it was passed in, so equality here also shows that
  // CheckHitState replaces the old value.
  EXPECT_EQ(code, unsigned(kFrameHitFrame | kFrameHitOn | kFrameHitSeeThrough));
  frame->bkg_color = AllocColor(1, 2, 3);
  frame->CheckHitState(50 * PixelLength(1), 50 * PixelLength(1), code, hit, &local, 1);
  EXPECT_EQ(code, unsigned(kFrameHitFrame | kFrameHitOn));
  // The colour is still set, so the permeable style alone has to bring the see-through bit back.
  frame->bkg_style = kBkgPermeable;
  frame->CheckHitState(50 * PixelLength(1), 50 * PixelLength(1), code, hit, &local, 1);
  EXPECT_TRUE(code & kFrameHitSeeThrough);
}

TEST_F(FrameBorder, ExtrudeDrawsItsBevelLinesEveryOtherPixel) {
  PaintSurface s(40, 40);
  s.Fill(kGreen);
  Frame* frame = Sized(40, 40, kBorderExtrude);
  frame->border_width = 10 * PixelLength(1);
  frame->bkg_color = AllocColor(0, 0, 200);
  Draw(frame, 40, 40);
  // The face differs from the green fill, so a gap that was never painted could not pass for face.
  const os::Color32 face = os::Color32::FromRGB(0, 0, 200);
  // Top lines at 2, 4, 6, 8; the rows between keep the face.
  for (int t : {2, 4, 6, 8}) EXPECT_EQ(s.At(20, t), kPaintWhite) << "top line " << t;
  for (int t : {3, 5, 7, 9}) EXPECT_EQ(s.At(20, t), face) << "top gap " << t;
  EXPECT_EQ(s.At(20, 10), face) << "no line at the width itself";
  // Bottom lines at 1, 3, 5, 7, 9 above the row two pixels in.
  for (int t : {1, 3, 5, 7, 9}) EXPECT_EQ(s.At(20, 40 - 2 - t), kPaintBlack) << "bottom line " << t;
  // Counted from the far side, the lines at 1 to 9 fall on rows 37, 35, 33, 31 and 29, and the
  // gaps at 2 to 8 on rows 36, 34, 32 and 30.
  for (int t : {2, 4, 6, 8}) EXPECT_EQ(s.At(20, 40 - 2 - t), face) << "bottom gap " << t;
  // Left lines light grey, right lines dark grey.
  for (int t : {2, 4, 6, 8}) EXPECT_EQ(s.At(t, 20), kPaintLightGrey) << "left line " << t;
  for (int t : {1, 3, 5, 7, 9}) EXPECT_EQ(s.At(40 - 2 - t, 20), kPaintDimGrey) << "right line " << t;
}

TEST_F(FrameBorder, ANarrowBevelDrawsOnlyTheFace) {
  PaintSurface s(30, 30);
  s.Fill(kGreen);
  Frame* frame = Sized(30, 30, kBorderEmboss);
  // At a width of 3 even row 2, where the wide bevel has its first line, keeps the face.
  frame->border_width = 3 * PixelLength(1);
  frame->bkg_color = AllocColor(0, 0, 200);
  Draw(frame, 30, 30);
  const os::Color32 face = os::Color32::FromRGB(0, 0, 200);
  for (int t = 2; t < 6; ++t) EXPECT_EQ(s.At(15, t), face) << t;
}

TEST_F(FrameBorder, SimpleBorderIsEtchedAndGreysWhenDisabled) {
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  Frame* frame = Sized(20, 20, kBorderSimple);
  Draw(frame, 20, 20);
  EXPECT_EQ(s.At(0, 10), kPaintDimGrey);
  EXPECT_EQ(s.At(1, 10), kPaintWhite);
  EXPECT_EQ(s.At(10, 0), kPaintDimGrey);
  EXPECT_EQ(s.At(10, 1), kPaintWhite);
  EXPECT_EQ(s.At(10, 10), kGreen) << "no background without a colour";
  Frame* child = New("inner", frame);
  frame->Disable(0);
  EXPECT_TRUE(child->state & kDrawStateDisabled) << "children are disabled first";
  Draw(frame, 20, 20);
  // The surface is not filled again, so the pixel still holds the dim grey of the first drawing
  // unless the disabled border paints over it.
  EXPECT_EQ(s.At(0, 10), Grey(168));
  frame->Enable(0);
  EXPECT_FALSE(child->state & kDrawStateDisabled);
}

TEST_F(FrameBorder, AStyleWithoutItsInterfaceImageDrawsAsExtrude) {
  PaintSurface a(30, 30);
  // Style 9 is one of those that take their picture from an interface style, and no such picture
  // is set up here.
  Frame* styled = Sized(30, 30, 9);
  styled->border_width = 6 * PixelLength(1);
  styled->bkg_color = AllocColor(0, 0, 200);
  // Draw names no surface, so order matters: this frame is drawn before the second surface exists.
  Draw(styled, 30, 30);
  PaintSurface b(30, 30);
  Frame* extrude = Sized(30, 30, kBorderExtrude);
  extrude->border_width = 6 * PixelLength(1);
  extrude->bkg_color = AllocColor(0, 0, 200);
  Draw(extrude, 30, 30);
  EXPECT_EQ(a.At(15, 2), kPaintWhite);
  EXPECT_TRUE(SamePixels(a.Bitmap(), b.Bitmap()));
}

TEST_F(FrameBorder, TitleGroupsAndPlaces) {
  Frame* frame = Sized(100, 40, kBorderSimple);
  // The mask is read as a whole, not bit by bit: Bottom with Center puts the title at the bottom,
  // but adding Left to the two moves it to the top.
  const struct {
    unsigned long mask;
    bool top, bottom;
  } cases[] = {{0, false, false},
               {kTitleTop, true, false},
               {kTitleLeft | kTitleTop, true, false},
               {kTitleLeft | kTitleBottom, false, true},
               {kTitleBottom | kTitleCenter, false, true},
               {kTitleBottom | kTitleCenter | kTitleLeft, true, false}};
  for (const auto& c : cases) {
    frame->title_pos = c.mask;
    EXPECT_EQ(frame->TitleAtTop(), c.top) << c.mask;
    EXPECT_EQ(frame->TitleAtBottom(), c.bottom) << c.mask;
  }
  frame->SetTitle("A very long title that is wider than the frame");
  frame->title_pos = kTitleTop;
  PaintSurface s(4, 4);
  // Centring a title of, say, 260 units in a frame of 100 would start it at -80; the left margin
  // is the lower limit.
  EXPECT_FLOAT_EQ(frame->TitlePosition().x, frame->LeftMargin()) << "a wide title is not centred off the frame";
}

TEST_F(FrameBorder, ATitleTakesRoomOnItsSideSoTheChildrenStandClearOfIt) {
  PaintSurface s(4, 4);
  const float u = PixelLength(1);
  const struct {
    unsigned short style;
    unsigned long titlePos;
    float border;
    bool atTop, atBottom;
  } cases[] = {
      {kBorderSimple, kTitleLeft | kTitleTop, 2, true, false},
      {kBorderSimple, kTitleBottom, 2, false, true},
      {kBorderPlain, kTitleTop, 1, true, false},
      {kBorderExtrude, kTitleTop | kTitleCenter, 2, true, false},
      {kBorderSizeSash, kTitleTop, 0, true, false},
      {kBorderSimple, 0, 2, false, false},
  };
  for (const auto& c : cases) {
    Frame* frame = Sized(200, 100, c.style);
    frame->title_pos = c.titlePos;
    frame->SetTitle("Titled");
    const float title = frame->TitleHeight();
    // With a height of zero the top and bottom expectations would be equal, and the table would
    // prove nothing.
    ASSERT_GT(title, 0);
    EXPECT_FLOAT_EQ(frame->TopFrameMargin(), c.border * u + (c.atTop ? title : 0)) << c.style << " " << c.titlePos;
    EXPECT_FLOAT_EQ(frame->BottomFrameMargin(), c.border * u + (c.atBottom ? title : 0))
        << c.style << " " << c.titlePos;
    EXPECT_FLOAT_EQ(frame->LeftFrameMargin(), c.border * u) << "the sides keep the border alone";
  }
  // A thick border's well holds part of the title.
  Frame* thick = Sized(200, 100, kBorderThick);
  thick->title_pos = kTitleTop;
  thick->SetTitle("Titled");
  // With a title 12 units high this comes to max(4, 21) = 21 units.
  EXPECT_FLOAT_EQ(thick->TopFrameMargin(), std::max(4 * u, thick->TitleHeight() + 9 * u));
  // Without a border no title is drawn, and none takes room.
  Frame* bare = Sized(200, 100, kBorderNone);
  bare->title_pos = kTitleTop;
  bare->SetTitle("Titled");
  EXPECT_FLOAT_EQ(bare->TopFrameMargin(), 0);
}

TEST_F(FrameBorder, AFrameWithoutBorderDrawsNoTitle) {
  PaintSurface s(60, 30);
  s.Fill(kGreen);
  Frame* frame = Sized(60, 30, kBorderNone);
  frame->SetTitle("Hi");
  frame->title_pos = kTitleTop;
  Draw(frame, 60, 30);
  EXPECT_EQ(CountNotWhite(s.Bitmap()), 60 * 30) << "all green still";
  // The count above would accept a title painted in any colour but white, so each pixel is
  // compared as well; ASSERT stops at the first difference.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(s.At(x, y), kGreen);
}

TEST_F(FrameBorder, CornerZonesFollowTheBorderWidth) {
  PaintSurface s(4, 4);
  const float u = PixelLength(1);
  // Simple and plain borders reach 2 and 1 units without a width being set, and a thick one
  // reaches 4 though its width is 1. An extruded border reaches just its width, while a sash
  // border reaches far beyond it: 16 for a width of 3.
  const struct {
    unsigned short style;
    float width;
    float zone;
  } cases[] = {{kBorderNone, 0, 0},  {kBorderSimple, 0, 2},    {kBorderExtrude, 6, 6},  {kBorderThick, 1, 4},
               {kBorderPlain, 0, 1}, {kBorderSizeSash, 3, 16}, {kBorderSizeSash, 8, 20}};
  for (const auto& c : cases) {
    Frame* frame = Sized(200, 200, c.style);
    frame->border_width = c.width * u;
    EXPECT_NEAR(frame->EdgeCornerSensitivity(), c.zone * u, 1e-6) << c.style << " " << c.width;
  }
  Frame* small = Sized(20, 20, kBorderSizeSash);
  // Four times 4 is 16, more than 10, the half of this frame, so the zone stays at 4.
  EXPECT_NEAR(small->EdgeCornerSensitivity(), 4 * u, 1e-6) << "four times would pass half the frame";
}

}  // namespace
