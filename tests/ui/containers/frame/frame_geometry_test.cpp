// Frame geometry: sizes from the attributes, margins and borders, the
// client area, the layout queries and the turn.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

namespace {

// Checks the lengths a Frame reports about itself. The tests build one or two frames through the
// "Frame" class object of the fixture's context, write the attributes straight into the fields and
// compare the answers of the size, margin, layout and turn queries. Attributes hold coded scalars,
// such as a pixel count or a share of the parent, while the queries answer real lengths, so an
// expected pixel count is multiplied by U(). A layout pass is not run; where a test calls
// Initialize, it does so before the queries it compares.
constexpr EngineModule kFrameTestModules[] = {kDrawingModule, kUiModule};

// Codes n pixels as an offset from kGeoPixelZero; a bare number in the same field is read as a
// plain length instead.
float Pixels(float n) { return kGeoPixelZero + n; }

class FrameGeometry : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFrameTestModules); }
  // Runs before context_ is destroyed, so the tree goes while the context that made it still
  // exists.
  void TearDown() override {
    if (root_) TreeNode::Free(root_);
  }

  Frame* Make(const char* name, Frame* parent) {
    ObjType* cls = context_.GetObjectClass("Frame");
    auto* frame = dynamic_cast<Frame*>(cls->NewObject(name, parent));
    // Only a frame without a parent is kept for TearDown. A test that frees such a frame itself
    // must set root_ back to null.
    if (!parent) root_ = frame;
    return frame;
  }
  float U() const { return GetScreenMetrics().pixelUnit[0]; }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(FrameGeometry, AFullShareTakesTheClientWidthOfItsParent) {
  Frame* outer = Make("outer", nullptr);
  outer->width = Pixels(320);
  outer->height = Pixels(100);
  outer->hmargin = Pixels(10);
  outer->Initialize();
  Frame* inner = Make("inner", outer);
  inner->width = kGeoRelativeFull;
  inner->height = Pixels(50);
  inner->Initialize();
  // The horizontal margin counts on both sides: 320 - 2 * 10 = 300. The full share of the inner
  // frame then resolves against this client width, not against the 320.
  EXPECT_FLOAT_EQ(outer->ClientSize().w, 300 * U());
  EXPECT_FLOAT_EQ(inner->RawSize().w, 300 * U());
  EXPECT_FLOAT_EQ(inner->RawSize().h, 50 * U());
  // The display width code ignores the parent, so the answer is no longer tied to the 300.
  inner->width = kGeoScreenWidth;
  EXPECT_FLOAT_EQ(inner->RawSize().w, DisplayWidth());
}

TEST_F(FrameGeometry, ASizeFromTheChildrenNeedsBothAttributesMissingOneKeepsTheOther) {
  Frame* outer = Make("outer", nullptr);
  outer->width = 0.5f;
  Frame* piece = Make("piece", outer);
  piece->x = 0;
  piece->y = 0;
  piece->width = 0.25f;
  piece->height = 0.75f;
  // The query itself writes an attribute. The answer is the extent of the children, 0.25 by 0.75,
  // but only the missing height is stored; the given width of 0.5 stays although the answer
  // differs from it.
  const WH s = outer->RawSize();
  EXPECT_FLOAT_EQ(s.w, 0.25f);
  EXPECT_FLOAT_EQ(s.h, 0.75f);
  EXPECT_FLOAT_EQ(outer->width, 0.5f);
  EXPECT_FLOAT_EQ(outer->height, 0.75f);
}

TEST_F(FrameGeometry, BorderStylesTakeTheirLineWidths) {
  Frame* f = Make("f", nullptr);
  f->width = 1;
  f->height = 1;
  f->border_width = Pixels(10);
  // With a border_width of 10 pixels, none, simple and plain keep fixed widths of 0, 2 and 1,
  // while the others follow the attribute. The number 9 shows that a style outside the named ones
  // in this table follows it too.
  const struct {
    unsigned short style;
    float width;
  } cases[] = {{kBorderNone, 0},
               {kBorderSimple, 2},
               {kBorderExtrude, 10},
               {kBorderThick, 10},
               {kBorderPlain, 1},
               {kBorderCustomSash, 10},
               {9, 10}};
  for (const auto& c : cases) {
    f->border_style = c.style;
    EXPECT_FLOAT_EQ(f->FrameWidth(), c.width * U()) << c.style;
  }
  // The thick style has a lower limit: an attribute of 1 pixel still gives 4.
  f->border_width = Pixels(1);
  f->border_style = kBorderThick;
  EXPECT_FLOAT_EQ(f->FrameWidth(), 4 * U());
}

TEST_F(FrameGeometry, ASashBorderTakesRoomOnlyOnTheSidesWithASash) {
  Frame* f = Make("f", nullptr);
  f->width = 1;
  f->height = 1;
  f->border_style = kBorderSizeSash;
  // Only the right side has a sash, so it alone gets the 4 units. The left side answers just its
  // own margin of 3, and the top nothing.
  f->sash_pos = kEdgeRight;
  f->left_margin = Pixels(3);
  EXPECT_FLOAT_EQ(f->LeftFrameMargin(), 3 * U());
  EXPECT_FLOAT_EQ(f->RightFrameMargin(), 4 * U());
  EXPECT_FLOAT_EQ(f->TopFrameMargin(), 0);
}

TEST_F(FrameGeometry, TheClientAreaNeverGoesBelowZero) {
  Frame* f = Make("f", nullptr);
  f->width = Pixels(10);
  f->height = Pixels(10);
  f->Initialize();
  // Twice the margin is more than the side: 10 - 2 * 8 and 10 - 2 * 30 are both negative, and each
  // axis is held at zero.
  f->hmargin = Pixels(8);
  f->vmargin = Pixels(30);
  EXPECT_EQ(f->ClientSize(), (WH{0, 0}));
  EXPECT_EQ(f->ScrolllessClientSize(), (WH{0, 0}));
}

TEST_F(FrameGeometry, SizeHintsTellHowTheSizeDependsOnTheParent) {
  Frame* f = Make("f", nullptr);
  f->layout = kLayHorizontal | kLayWrap;
  EXPECT_EQ(f->SizeHint(), 0x93ul);
  // A full share as the stored width turns the low digit of the hint from 3 to 8 and leaves the
  // 0x90 part as it was.
  f->stored_size.w = kGeoRelativeFull;
  EXPECT_EQ(f->SizeHint(), 0x98ul);
  f->layout = kLayAttachLeft | kLayAttachRight;
  // The stored width is a plain length again, so the new hint comes from the attachment to both
  // sides.
  f->stored_size.w = 1;
  EXPECT_EQ(f->SizeHint(), 0x5ul);
}

TEST_F(FrameGeometry, AnglesFoldOnceAndATinyTurnBuildsNoMatrix) {
  Frame* f = Make("f", nullptr);
  f->width = 1;
  f->height = 1;
  f->x = 0;
  f->y = 0;
  f->Initialize();
  f->SetAngle(7.0);
  // One full turn is taken off: 7.0 becomes about 0.7168. The comparison allows only a few units
  // in the last place, so the frame must fold with this same rounded constant.
  EXPECT_DOUBLE_EQ(f->GetAngle(), 7.0 - 6.2831852);
  f->SetAngle(-7.0);
  EXPECT_DOUBLE_EQ(f->GetAngle(), -7.0 + 6.2831852);
  f->SetAngle(0.00005);
  // A stale offset is planted here so that SetTransformMatrix has to clear it even though the
  // angle is too small for a matrix.
  f->turned_offset = XY{3, 3};
  EXPECT_EQ(f->GetSelfTransformMatrix(), nullptr);
  f->SetTransformMatrix(XY{0, 0});
  EXPECT_EQ(f->turned_offset, (XY{0, 0}));
  EXPECT_EQ(f->GetSelfTransformMatrix(), nullptr);
  f->SetAngle(1.5707963);
  // A quarter turn of a 1 by 1 frame about its middle maps the square onto itself, so the offset
  // must come out as zero, apart from float rounding.
  f->center = XY{0.5f, 0.5f};
  ASSERT_NE(f->GetSelfTransformMatrix(), nullptr);
  EXPECT_NEAR(f->turned_offset.x, 0, 1e-5);
  EXPECT_NEAR(f->turned_offset.y, 0, 1e-5);
}

TEST_F(FrameGeometry, LayoutQueriesAnswerPlaceAndLength) {
  // All rows query a parent length of 300. A width of 50 gives 300 - 50 = 250 at the right, (300 -
  // 50) / 2 = 125 in the centre, and the whole 300 when attached to both sides. An attachment wins
  // over an own x of 20, and a floating x is answered as unset. A share of 5000 above
  // kGeoRelativeZero gives 150, so 10000 is the full length.
  const struct {
    unsigned long layout;
    float ownX;
    float stored;
    float x;
    float w;
  } cases[] = {
      {kLayAttachRight, kGeoUnset, 50, 250, 50},
      {kLayAttachLeft | kLayAttachRight, kGeoUnset, 50, 0, 300},
      {kLayAttachLeft, kGeoUnset, 50, 0, 50},
      {kLayAttachHCenter, kGeoUnset, 50, 125, 50},
      {kLayAttachRight, 20, 50, 250, 50},
      {0, 20, 50, 20, 50},
      {kLayFloatingX, 20, 50, kGeoUnset, 50},
      {kLayAttachLeft, kGeoUnset, kGeoRelativeZero + 5000, 0, 150},
      {kLayAttachRight | kLayFloatingW, kGeoUnset, 50, kGeoUnset, 0},
  };
  for (const auto& c : cases) {
    Frame* f = Make("f", nullptr);
    f->layout = c.layout;
    f->x = c.ownX;
    f->stored_size.w = c.stored;
    float x = 0;
    float w = 0;
    f->QueryHLayout(x, w, 300);
    EXPECT_FLOAT_EQ(x, c.x) << c.layout << " " << c.ownX;
    EXPECT_FLOAT_EQ(w, c.w) << c.layout << " " << c.ownX;
    // Each round frees its own frame, and root_ is cleared so that TearDown does not free the last
    // one again.
    TreeNode::Free(f);
    root_ = nullptr;
  }
}

TEST_F(FrameGeometry, AQueryLeavesTheSizeAttributesAlone) {
  Frame* f = Make("f", nullptr);
  Frame* piece = Make("piece", f);
  piece->x = 0;
  piece->y = 0;
  piece->width = 0.5f;
  piece->height = 0.25f;
  float x = 0;
  float w = 0;
  // Both size attributes are unset, so the width comes from the child. Unlike RawSize with one
  // attribute missing, this query must not write the result back.
  f->QueryHLayout(x, w, 3);
  EXPECT_FLOAT_EQ(w, 0.5f);
  EXPECT_FLOAT_EQ(f->width, -1.0f);
  EXPECT_FLOAT_EQ(f->height, -1.0f);
}

TEST_F(FrameGeometry, ARelativeStoredWidthGivenNothingBecomesZeroPercent) {
  Frame* outer = Make("outer", nullptr);
  outer->width = Pixels(600);
  outer->height = Pixels(100);
  outer->Initialize();
  Frame* inner = Make("inner", outer);
  inner->width = kGeoRelativeFull;
  inner->height = 0.5f;
  inner->Initialize();
  // With 0 as the last argument only the stored size changes; the attribute keeps its full share.
  inner->SizeConfigure(0, 0.5f, 0);
  EXPECT_FLOAT_EQ(inner->stored_size.w, kGeoRelativeZero);
  EXPECT_FLOAT_EQ(inner->width, kGeoRelativeFull);
  // With 1 as the last argument the attribute is written too. 300 of the parent's 600 pixels is
  // one half, stored as 5000 above kGeoRelativeZero, which makes 605000.
  inner->SizeConfigure(300 * U(), 0.5f, 1);
  EXPECT_NEAR(inner->stored_size.w, 605000, 0.5);
  EXPECT_NEAR(inner->width, 605000, 0.5);
}

TEST_F(FrameGeometry, TheObjectTagMarksATopLevelLayout) {
  Frame* f = Make("f", nullptr);
  EXPECT_EQ(f->ObjTag(), 0x21001ul);
  // The top-level layout bit adds 0x40000 to the tag and leaves the other bits alone.
  f->layout = kLayTopLevel;
  EXPECT_EQ(f->ObjTag(), 0x61001ul);
}

}  // namespace
