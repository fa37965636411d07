// Flows built natively: the split of a "LabelTF" text into one-character
// labels that follow it in child order with its font and spacing, the
// decoding of a label's space and offset, how the offset shifts a
// character across the path with "Above" and "Below", areas measured and
// filled row by row (rows that grow and narrow, items without size, far
// distances), references, the flow's outline, flips, shear and centre.
#include "engine/text/flow/text_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline_group.h"
#include "engine/platform/outline_primitive.h"
#include "engine/platform/outline_text.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/key_point_stand_ins.h"

namespace {

// A primitive whose basic shape is the unit square about the origin.
class SquarePrimitive : public OutlinePrimitive {
 public:
  explicit SquarePrimitive(NamedObject* parent) : OutlinePrimitive(nullptr, parent) {}

 protected:
  OwnedGeoStream GetBasicPoints() override {
    const XYZ corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
    return GeoStreamOfPoints(corners, 2);
  }
};

class TextFlowTree : public testing::Test {
 protected:
  static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule, kTextModule};
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
    stage_ = Make<Sizable>("Sizable", "stage", nullptr);
    stage_->width = 1;
    stage_->height = 1;
    stage_->Initialize();
    path_ = new OutlineCurveLine("path", stage_);
    const XYZ ends[] = {{0, 50, 0}, {100, 50, 0}};
    path_->SetControlPoints(ends);
    flow_ = Make<VTextFlow>("Flow", "flow", stage_);
    element_ = Make<FlowOn>("FlowOn", "along", flow_);
    element_->outline = path_;
    path_->AddRefObject(element_);
  }
  void TearDown() override { TreeNode::Free(stage_); }

  template <typename T>
  T* Make(const char* className, const char* name, NamedObject* parent) {
    return dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(name, parent));
  }
  LabelTF* Letters(const char* name, const char* text) {
    auto* label = Make<LabelTF>("LabelTF", name, flow_);
    label->SetText(text, 0);
    return label;
  }
  static void Discard(TreeNode* node) {
    node->Remove();
    TreeNode::Free(node);
  }
  Sizable* Box(const char* name, NamedObject* parent, float w, float h) {
    auto* box = Make<Sizable>("Sizable", name, parent);
    box->width = w;
    box->height = h;
    return box;
  }
  // A closed outline through the points, held by a new "FlowIn" of the flow.
  FlowIn* AreaElement(const char* name, std::vector<XYZ> corners) {
    auto* area = new OutlineCurveLine(nullptr, stage_);
    corners.push_back(corners.front());
    area->SetControlPoints(corners);
    area->Initialize();
    auto* element = Make<FlowIn>("FlowIn", name, flow_);
    element->outline = area;
    area->AddRefObject(element);
    return element;
  }
  std::vector<std::string> LabelTexts() {
    std::vector<std::string> texts;
    for (NamedDrawingObject* item = NextFlowItem(flow_, nullptr); item; item = NextFlowItem(flow_, item))
      texts.emplace_back(item->GetText() ? item->GetText() : "?");
    return texts;
  }

  AppContext context_;
  Sizable* stage_ = nullptr;
  OutlineCurveLine* path_ = nullptr;
  VTextFlow* flow_ = nullptr;
  FlowOn* element_ = nullptr;
};

TEST_F(TextFlowTree, ALabelTextBecomesOneLabelPerCharacterInChildOrder) {
  LabelTF* word = Letters("word", "abc");
  word->text.font_size = 20;
  word->color = 0x123456;
  word->space = 3;
  word->offset = 2;
  Letters("tail", "z");
  Letters("empty", "");
  flow_->Initialize();
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"a", "b", "c", "z", ""}));
  auto* b = dynamic_cast<LabelTF*>(NextFlowItem(flow_, word));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsAnonymous());
  EXPECT_EQ(b->text.font_size, 20);
  EXPECT_EQ(b->color, 0x123456u);
  EXPECT_EQ(b->space, 3);
  EXPECT_EQ(b->offset, 2);
}

TEST_F(TextFlowTree, SpaceAndOffsetAreDecodedAsLengths) {
  LabelTF* label = Letters("m", "m");
  const WH size = label->SizeBeforeTransform();
  ASSERT_GT(size.w, 0);
  const struct {
    float space;
    float offset;
    XY expected;
  } cases[] = {
      {605000, 4, {size.w / 2, 4}},            // a share of the width
      {120005, 100000, {5 * drawable_clip::PixelLength(1), 0}},  // five pixels; unset
      {0, 610000, {0, size.h}},                 // the whole height
  };
  for (const auto& c : cases) {
    label->space = c.space;
    label->offset = c.offset;
    const XY got = GetLabelTFSpacing(label);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.space;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.offset;
  }
  EXPECT_EQ(GetLabelTFSpacing(stage_), zeroPoint) << "only labels carry spacing";
}

TEST_F(TextFlowTree, AnOffsetMovesACharacterDownAcrossThePath) {
  LabelTF* plain = Letters("plain", "x");
  LabelTF* shifted = Letters("shifted", "x");
  flow_->Initialize();
  for (uint32_t side : {kTextFlowAbove, kTextFlowBelow}) {
    element_->flow_style = side;
    shifted->offset = 0;
    flow_->FlowFrom(0);
    const float unshifted = shifted->PositionBeforeTransform().y;
    EXPECT_EQ(unshifted, plain->PositionBeforeTransform().y);
    shifted->offset = 2;
    flow_->FlowFrom(0);
    EXPECT_FLOAT_EQ(shifted->PositionBeforeTransform().y, unshifted + 2) << side;
  }
}

TEST_F(TextFlowTree, TheStyleSetsWhereAnItemTouchesThePath) {
  auto* box = Make<Sizable>("Sizable", "box", flow_);
  box->width = 10;
  box->height = 10;
  flow_->Initialize();
  const struct {
    uint32_t style;
    XY at;
  } cases[] = {
      {kTextFlowAbove, {0, 40}},
      {kTextFlowBelow, {0, 50}},
      {kTextFlowThrough, {0, 45}},
      {kTextFlowThrough | kTextFlowBelow, {0, 45}},  // Through wins
      {kTextFlowVertical, {5, 45}},
      {kTextFlowVertical | kTextFlowThrough, {0, 45}},
      {kTextFlowVertical | kTextFlowBelow, {-5, 45}},
  };
  for (const auto& c : cases) {
    element_->flow_style = c.style;
    flow_->FlowFrom(0);
    EXPECT_NEAR(box->x, c.at.x, 1e-4) << c.style;
    EXPECT_NEAR(box->y, c.at.y, 1e-4) << c.style;
  }
}

TEST_F(TextFlowTree, TheRegionIsThatOfThePlacedItemsAndHitsNeedAnOutline) {
  os::Region region;
  auto* empty = Make<VTextFlow>("Flow", "empty", stage_);
  EXPECT_FALSE(empty->GetThisClipRegion(false, region)) << "no children, no region";
  EXPECT_TRUE(flow_->GetThisClipRegion(false, region));
  EXPECT_TRUE(region.IsEmpty()) << "nothing placed yet";
  auto* box = Make<Sizable>("Sizable", "box", flow_);
  box->width = 10;
  box->height = 10;
  flow_->Initialize();
  flow_->FlowFrom(0);
  os::Region own;
  ASSERT_TRUE(box->GetThisClipRegion(false, own));
  EXPECT_TRUE(flow_->GetThisClipRegion(false, region));
  EXPECT_FALSE(region.IsEmpty());
  EXPECT_EQ(region.Box().left, own.Box().left);
  EXPECT_EQ(region.Box().bottom, own.Box().bottom);

  unsigned long code = 0;
  NamedDrawingObject* hit = box;
  EXPECT_EQ(element_->CheckHitState(0, 0, code, hit, nullptr, 0), 0.0f);
  EXPECT_EQ(hit, nullptr);
  EXPECT_EQ(code, 0xC000u);
  auto* bare = Make<FlowOn>("FlowOn", "bare", flow_);
  EXPECT_EQ(bare->CheckHitState(0, 0, code, hit, nullptr, 0), 100000.0f);
}

TEST_F(TextFlowTree, TurningTheFlowLaysTheItemsOutOnTheTurnedPath) {
  auto* box = Make<Sizable>("Sizable", "box", flow_);
  box->width = 10;
  box->height = 10;
  auto* next = Make<Sizable>("Sizable", "next", flow_);
  next->width = 10;
  next->height = 10;
  flow_->Initialize();
  flow_->FlowFrom(0);
  ASSERT_FLOAT_EQ(box->x, 0);
  ASSERT_FLOAT_EQ(next->x, 10);
  flow_->SetRotation(XYZ{0, 50, 0}, 1.5707964);
  EXPECT_NEAR(box->x, -5, 1e-4) << "centred on the upright path";
  EXPECT_NEAR(next->x, -5, 1e-4);
  EXPECT_NEAR(std::fabs(next->y - box->y), 10, 1e-4) << "one after the other along it";
}

TEST_F(TextFlowTree, AnElementMovesItsOutlineButAFlowStaysPut) {
  EXPECT_TRUE(element_->PositionConfigure(10, 20, 1));
  const XYWH moved = element_->GetOutlineRect();
  EXPECT_FLOAT_EQ(moved.x, 10);
  EXPECT_FLOAT_EQ(moved.y, 20);
  EXPECT_FALSE(element_->PositionConfigure(200000, 0, 1)) << "a percentage is refused";
  EXPECT_FALSE(element_->PositionConfigure(0, 0, 0));
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().x, 10);
  EXPECT_FALSE(flow_->PositionConfigure(5, 5, 1));
}

TEST_F(TextFlowTree, APrimitivePathIsPlacedByItsOwnCentreAngleAndShear) {
  auto* square = new SquarePrimitive(stage_);
  square->scale = XY{100, 100};
  square->center = XY{50, 50};
  square->Initialize();
  path_->SubRefObject(element_);
  element_->outline = square;
  square->AddRefObject(element_);
  EXPECT_TRUE(element_->PositionConfigure(10, 20, 1));
  EXPECT_FLOAT_EQ(square->center.x, 60);
  EXPECT_FLOAT_EQ(square->center.y, 70);
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().x, 10);
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().y, 20);
  element_->SetAngle(0.5);
  EXPECT_DOUBLE_EQ(square->angle, 0.5);
  EXPECT_DOUBLE_EQ(element_->GetAngle(), 0.5);
  element_->SetShear(XY{0.25f, 0});
  EXPECT_FLOAT_EQ(element_->GetShear().x, 0.25f);
  EXPECT_FLOAT_EQ(square->center.x, 60) << "the shape turns and shears about its own centre";

  testing_support::StandInSection section;
  testing_support::StandInInterpolator move(kInterpolatePosition, XYZ{0, 0, 0});
  const XYWH before = element_->GetOutlineRect();
  flow_->StepKPAnimation(&section, &move);
  EXPECT_NEAR(square->center.x, before.w / 2, 1e-3) << "the centre follows the bounds";
  EXPECT_NEAR(element_->GetOutlineRect().x, 0, 1e-3);
}

TEST_F(TextFlowTree, AMotionStepMovesThePathsAndTheItemsWithThem) {
  auto* box = Make<Sizable>("Sizable", "box", flow_);
  box->width = 10;
  box->height = 10;
  flow_->Initialize();
  flow_->FlowFrom(0);
  testing_support::StandInSection section;
  testing_support::StandInInterpolator unset(kInterpolatePosition, kUnsetPoint);
  flow_->StepKPAnimation(&section, &unset);
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().y, 50) << "an unset point moves nothing";
  testing_support::StandInInterpolator down(kInterpolatePosition, XYZ{20, 80, 0});
  flow_->StepKPAnimation(&section, &down);
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().x, 20);
  EXPECT_FLOAT_EQ(element_->GetOutlineRect().y, 80);
  EXPECT_FLOAT_EQ(box->x, 20);
  EXPECT_FLOAT_EQ(box->y, 70) << "standing on the moved path";
  EXPECT_TRUE(flow_->state & kDrawStateChanged);
}

TEST_F(TextFlowTree, AnAreaIsMeasuredLineByLineAndOneWithoutAreaHoldsNothing) {
  const struct {
    std::vector<XYZ> corners;
    float measure;
  } cases[] = {
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 9999 * 100.0f},  // rows 0.01 apart
      {{{0, 10, 0}, {100, 10, 0}}, 0},                                       // a line has no area
      {{{5, 5, 0}}, 0},                                                      // nor a point
  };
  for (const auto& c : cases) {
    FlowIn* element = AreaElement("area", c.corners);
    EXPECT_NEAR(element->AreaMeasure(), c.measure, c.measure * 0.001f) << c.corners.size();
    Discard(element);
  }
  // A huge area is measured with fewer, wider rows, and still takes items.
  Discard(element_);
  FlowIn* huge = AreaElement("huge", {{0, 0, 0}, {1e6f, 0, 0}, {1e6f, 1e6f, 0}, {0, 1e6f, 0}});
  EXPECT_NEAR(huge->AreaMeasure(), FlowIn::kMaxAreaLines * 1e6f, FlowIn::kMaxAreaLines * 1e3f);
  Sizable* box = Box("box", flow_, 10, 10);
  flow_->Initialize();
  flow_->FlowFrom(0);
  EXPECT_FALSE(box->draw_style & kDrawStyleHidden);
  EXPECT_NEAR(box->x, 0, 1e-3);
}

TEST_F(TextFlowTree, AreaLayoutsEndOnItemsWithoutSizeAndDistancesPastTheArea) {
  Discard(element_);
  AreaElement("square", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  Sizable* flat = Box("flat", flow_, 0, 0);
  Sizable* odd = Box("odd", flow_, std::nanf(""), std::nanf(""));
  Sizable* box = Box("box", flow_, 10, 10);
  flow_->Initialize();
  flow_->FlowFrom(0);
  EXPECT_FALSE(flat->draw_style & kDrawStyleHidden) << "an item of no size takes a row step";
  EXPECT_FALSE(odd->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(box->draw_style & kDrawStyleHidden);
  for (float far : {1e30f, std::numeric_limits<float>::infinity()}) {
    flow_->FlowFrom(far);
    EXPECT_TRUE(box->draw_style & kDrawStyleHidden) << far;
  }
}

TEST_F(TextFlowTree, ATallItemNarrowsItsRowInANarrowingArea) {
  // A triangle on its point: the rows narrow downwards.
  Discard(element_);
  AreaElement("wedge", {{0, 0, 0}, {100, 0, 0}, {50, 100, 0}});
  Sizable* small = Box("small", flow_, 10, 10);
  Sizable* tall = Box("tall", flow_, 10, 40);
  Sizable* next = Box("next", flow_, 10, 10);
  flow_->Initialize();
  flow_->FlowFrom(0);
  EXPECT_NEAR(small->x, 20.005f, 1e-3) << "the row 40 high starts where its bottom line enters";
  EXPECT_NEAR(tall->x, 30.005f, 1e-3);
  EXPECT_NEAR(small->y + small->height, tall->y + tall->height, 1e-3) << "both stand on the row's bottom";
  EXPECT_NEAR(next->x, 40.005f, 1e-3) << "the short one after them joins the tall row";
  const XYWH bounds = flow_->GetFlowBoundRect();
  EXPECT_NEAR(bounds.x, 20.005f, 1e-3);
  EXPECT_NEAR(bounds.w, 30, 1e-3);
  EXPECT_NEAR(bounds.h, 40, 1e-3);
}

TEST_F(TextFlowTree, OnlyReferencesBesidesTheElementsMakeALetterReferred) {
  LabelTF* word = Letters("word", "a");
  flow_->Initialize();
  flow_->FlowFrom(0);
  ASSERT_EQ(element_->FirstItem(), word);
  EXPECT_FALSE(word->IsReferred(nullptr));
  EXPECT_FALSE(word->IsReferred(stage_));
  Sizable* other = Box("other", stage_, 1, 1);
  word->AddRefObject(other);
  EXPECT_TRUE(word->IsReferred(nullptr));
  EXPECT_TRUE(word->IsReferred(stage_));
  EXPECT_FALSE(word->IsReferred(flow_)) << "the referrer lies outside";
  word->SubRefObject(other);
}

TEST_F(TextFlowTree, TheFlowsOutlineHoldsOneOutlinePerLetter) {
  Letters("word", "ab");
  flow_->Initialize();
  flow_->FlowFrom(0);
  OutlineGroup* group = GetTextFlowOutline(flow_, XY{0, 0}, WH{1, 1});
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ParentObject(), flow_);
  EXPECT_EQ(OutlineChildren(group).size(), 2u);
  Discard(group);
}

TEST_F(TextFlowTree, FlipsAndShearsGoToTheElementsOutlines) {
  Sizable* box = Box("box", flow_, 10, 10);
  flow_->Initialize();
  flow_->FlowFrom(0);
  ASSERT_FLOAT_EQ(box->x, 0);
  flow_->HFlip(50, false);
  EXPECT_NEAR(box->x, 90, 1e-3) << "the flipped path runs from the right";
  EXPECT_EQ(flow_->GetShear(), zeroPoint);

  auto* text = new OutlineText("letters", stage_);
  text->Initialize();
  auto* lettered = Make<FlowOn>("FlowOn", "lettered", flow_);
  lettered->outline = text;
  text->AddRefObject(lettered);
  lettered->SetShear(XY{0.25f, 0});
  EXPECT_EQ(text->shear, (XY{0.25f, 0}));
  EXPECT_EQ(lettered->GetShear(), (XY{0.25f, 0}));
  lettered->SetAngle(0.5);
  EXPECT_DOUBLE_EQ(lettered->GetAngle(), 0.5) << "a text outline keeps its angle";
}

TEST_F(TextFlowTree, TheCentreIsAShareOfTheOutlinesRectangle) {
  XYZ centre{};
  element_->GetCenterPosition(centre);
  EXPECT_NEAR(centre.x, 50, 1e-3) << "unset: the middle of the path";
  EXPECT_NEAR(centre.y, 50, 1e-3);
  element_->SetCenterPosition(XYZ{0.25f, 0.5f, 0});
  element_->GetCenterPosition(centre);
  EXPECT_EQ(centre, (XYZ{0.25f, 0.5f, 0}));
  EXPECT_NEAR(element_->GetElementCentre().x, 25, 1e-3);
  auto* bare = Make<FlowIn>("FlowIn", "bare", flow_);
  EXPECT_EQ(bare->GetElementCentre(), (XY{0.5f, 0.5f})) << "sides without extent give 0.5";
}

}  // namespace
