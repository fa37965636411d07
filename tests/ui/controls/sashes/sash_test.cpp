// Sashes: where a sash sits on each anchor of its object, the offset a
// moved sash keeps when the object changes, a drag that resizes the
// object, a deleted object, and the sash's own detach beside the tree's.
#include "engine/ui/controls/sashes/sash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kSashTestModules[] = {kDrawingModule, kUiModule};

float U() { return frame_scalars::Unit(); }
float UnitCode(float n) { return kGeoPixelZero + n; }

// A frame that records the starts and ends of the user's moves and resizes.
class DraggedFrame : public Frame {
 public:
  using Frame::Frame;
  void WhenMoveStart() override { heard.push_back("move start"); }
  void WhenResizeStart() override { heard.push_back("resize start"); }
  void WhenMoveEnd() override { heard.push_back("move end"); }
  void WhenResizeEnd() override { heard.push_back("resize end"); }
  std::vector<std::string> heard;
};

class SashPlacement : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSashTestModules); }
  void SetUp() override {
    // A window holds the tree: a press on a sash needs a view holder.
    window_ = context_.GetObjectClass("Composite")->NewObject("window", nullptr);
    root_ = NewFrame("root", window_, 0, 0, 400, 300);
    box_ = NewFrame("box", root_, 100, 50, 200, 80);
    root_->Initialize();
    box_->Initialize();
    root_->ConfigureChildren(nullptr);
    box_->ConfigureChildren(nullptr);
    sash_ = dynamic_cast<Sash*>(context_.GetObjectClass("Sash")->NewObject("grip", root_));
    ASSERT_NE(sash_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  Frame* NewFrame(const char* name, NamedObject* parent, float x, float y, float w, float h) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->x = x * U();
    frame->y = y * U();
    frame->width = UnitCode(w);
    frame->height = UnitCode(h);
    return frame;
  }
  void Place(unsigned short anchor) {
    sash_->sash_pos = anchor;
    sash_->Attach(box_);
    sash_->Initialize();
    sash_->ResetPosition();
    sash_->PositionBeforeTransform();  // as its first drawing asks
  }

  AppContext context_;
  NamedObject* window_ = nullptr;
  Frame* root_ = nullptr;
  Frame* box_ = nullptr;
  Sash* sash_ = nullptr;
};

TEST_F(SashPlacement, ASizeSashSitsCentredOnItsAnchor) {
  struct Case {
    unsigned short anchor;
    float x;
    float y;
  } cases[] = {
      {kSashTopLeft, 95, 45},        {kSashTopCenter, 195, 45},    {kSashTopRight, 295, 45},
      {kSashLeftCenter, 95, 85},     {kSashRightCenter, 295, 85},  {kSashBottomLeft, 95, 124},
      {kSashBottomCenter, 195, 124}, {kSashBottomRight, 295, 124}, {kSashCenter, 195, 85},
  };
  for (const Case& c : cases) {
    Place(c.anchor);
    EXPECT_NEAR(sash_->x, c.x * U(), 1e-4) << "anchor " << c.anchor;
    EXPECT_NEAR(sash_->y, c.y * U(), 1e-4) << "anchor " << c.anchor;
  }
}

TEST_F(SashPlacement, AMovedSashKeepsItsNewOffsetWhenTheObjectGrows) {
  Place(kSashBottomRight);
  sash_->x += 5 * U();
  sash_->WhenAttributeChanged(&sash_->x);
  EXPECT_NEAR(sash_->offset.x, -5 * U(), 1e-4);
  box_->SizeConfigure(220 * U(), 80 * U(), 1);
  box_->WhenResized(true);
  EXPECT_NEAR(sash_->x, 320 * U(), 1e-4) << "still 5u outside the right edge";
}

TEST_F(SashPlacement, AUnitOffsetCountsItsUnitsAndAnUnsetOneNothing) {
  sash_->offset = XY{UnitCode(10), kGeoUnset};
  Place(kSashTopLeft);
  EXPECT_NEAR(sash_->x, 105 * U(), 1e-4);
  EXPECT_NEAR(sash_->y, 45 * U(), 1e-4);
}

TEST_F(SashPlacement, DraggingTheCornerResizesTheObject) {
  Place(kSashBottomRight);
  const XY at = sash_->ActualDrawPosition();
  StubEvent press(kEventButtonPress, XY{at.x + 5 * U(), at.y + 5 * U()});
  sash_->WhenEvent(nullptr, kEventButtonPress, &press);
  StubEvent drag(kEventDrag, XY{at.x + 25 * U(), at.y + 15 * U()});
  sash_->WhenEvent(nullptr, kEventDrag, &drag);
  EXPECT_NEAR(box_->SizeBeforeTransform().w, 220 * U(), 1.01 * U()) << "the corner follows the pointer";
  EXPECT_NEAR(box_->SizeBeforeTransform().h, 90 * U(), 1e-3);
  StubEvent release(kEventButtonRelease, drag.at);
  sash_->WhenEvent(nullptr, kEventButtonRelease, &release);
  EXPECT_EQ(sash_->drag_state, 0);
  EXPECT_EQ(box_->state & kDrawStateSashDrag, 0u);
}

TEST_F(SashPlacement, TheObjectHearsWhenADragStartsAndEndsAndAClickAloneSaysNothing) {
  auto* dragged = new DraggedFrame("dragged", root_);
  dragged->x = 100 * U();
  dragged->y = 50 * U();
  dragged->width = UnitCode(200);
  dragged->height = UnitCode(80);
  dragged->Initialize();
  dragged->ConfigureChildren(nullptr);
  using Heard = std::vector<std::string>;
  for (unsigned short style : {kSizeSash, kMoveSash}) {
    sash_->style = style;
    sash_->sash_pos = kSashBottomRight;
    sash_->Attach(dragged);
    sash_->Initialize();
    sash_->ResetPosition();
    dragged->heard.clear();
    const XY at = sash_->ActualDrawPosition();
    StubEvent press(kEventButtonPress, XY{at.x + 5 * U(), at.y + 5 * U()});
    StubEvent release(kEventButtonRelease, press.at);
    sash_->WhenEvent(nullptr, kEventButtonPress, &press);
    sash_->WhenEvent(nullptr, kEventButtonRelease, &release);
    EXPECT_EQ(dragged->heard, Heard{}) << "style " << style;
    sash_->WhenEvent(nullptr, kEventButtonPress, &press);
    for (float step : {10.0f, 20.0f}) {
      StubEvent drag(kEventDrag, XY{at.x + step * U(), at.y + step * U()});
      sash_->WhenEvent(nullptr, kEventDrag, &drag);
    }
    sash_->WhenEvent(nullptr, kEventButtonRelease, &release);
    const Heard expected = style == kMoveSash ? Heard{"move start", "move end"} : Heard{"resize start", "resize end"};
    EXPECT_EQ(dragged->heard, expected) << "style " << style;
  }
}

TEST_F(SashPlacement, AnEmbeddedApplicationsMainWindowKeepsItsObjectsWhereTheyAre) {
  Place(kSashBottomRight);
  context_.appModel = root_;
  const XY at = sash_->ActualDrawPosition();
  StubEvent press(kEventButtonPress, XY{at.x + 5 * U(), at.y + 5 * U()});
  StubEvent drag(kEventDrag, XY{at.x + 25 * U(), at.y + 15 * U()});
  for (int16_t mode : {4, 5}) {
    context_.appMode = mode;
    sash_->WhenEvent(nullptr, kEventButtonPress, &press);
    EXPECT_FALSE(sash_->MotionMoveSash(drag.at)) << "mode " << mode;
    EXPECT_NEAR(box_->SizeBeforeTransform().w, 200 * U(), 1e-3) << "mode " << mode;
  }
  context_.appMode = 1;
  EXPECT_TRUE(sash_->MotionMoveSash(drag.at));
  EXPECT_NEAR(box_->SizeBeforeTransform().w, 220 * U(), 1.01 * U());
  context_.appModel = nullptr;
}

TEST_F(SashPlacement, ADeletedObjectLeavesAPlainSashAndTheTreeDetachStillWorks) {
  Place(kSashBottomRight);
  const float kept = sash_->x;
  box_->RemoveForDelete();
  TreeNode::Free(box_);
  EXPECT_EQ(sash_->attached_to, nullptr);
  sash_->ResetPosition();
  EXPECT_EQ(sash_->x, kept);
  Frame* other = NewFrame("other", root_, 10, 10, 20, 20);
  other->Initialize();
  other->ConfigureChildren(nullptr);
  sash_->Attach(other);
  sash_->DetachFromObject();
  EXPECT_EQ(sash_->attached_to, nullptr);
  EXPECT_EQ(sash_->parent, root_) << "the sash's own detach keeps it in the tree";
  const unsigned long children = root_->ChildNumber();
  sash_->Detach();
  EXPECT_EQ(root_->ChildNumber(), children - 1) << "the tree's detach still takes it out";
  sash_->Attach(static_cast<TreeNode*>(root_));
  EXPECT_EQ(root_->ChildNumber(), children);
}

}  // namespace
