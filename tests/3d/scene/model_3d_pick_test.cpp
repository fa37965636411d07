// The world's picks and pointer tracking on a scripted world: depth decides
// between nodes and child order between equally deep ones, a filter is a
// case-sensitive name prefix, a move from one node to another leaves the
// first before it enters the second, and a node showing a picture with a
// link turns the cursor into the pointing hand while the pointer is over
// the link.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/3d/three_d_module.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/hotspots.h"
#include "engine/vector/vector_module.h"
#include "tests/vector/hotspot_test_support.h"

namespace model_3d_pick_test {
namespace {

constexpr EngineModule kPickTestModules[] = {kDrawingModule, kUiModule, kVectorModule, kFilesModule, k3DModule};

const std::string kFixtures = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/fixtures";

class WorldPick : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPickTestModules); }
  void SetUp() override {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    scene_ = LoadObjFromSpec((kFixtures + "/world_pick/scene.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
    ASSERT_NE(scene_, nullptr);
    world_ = dynamic_cast<Model3D*>(Child(scene_, "world"));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }
  static NamedObject* Child(NamedObject* parent, const std::string& name) {
    for (TreeNode* node : ChildrenOf(parent))
      if (auto* child = dynamic_cast<NamedObject*>(node); child && child->Name() && name == child->Name()) return child;
    return nullptr;
  }
  Shape3D* Node(const std::string& name) { return AsShape3D(Child(world_, name)); }
  // Where the world shows a point of its space, in window coordinates.
  XY Shown(XYZ point) { return world_->Get2DPos(point); }
  std::string Log() {
    TaggedValue value;
    std::string text;
    if (scene_->GetAttributeValue("log", value) && value.value.s) text = value.value.s;
    value.Clearance();
    return text;
  }
  void MoveTo(XY point) {
    hotspot_testing::PointEvent move(kEventPointerMove, point);
    world_->WhenEvent(nullptr, kEventPointerMove, &move);
  }

  hotspot_testing::LinkRecordingContext context_;
  NamedObject* root_ = nullptr;
  NamedObject* scene_ = nullptr;
  Model3D* world_ = nullptr;
};

TEST_F(WorldPick, TheNearestNodeWinsAndTheFirstInChildOrderOnEqualDepth) {
  // The twins lie in one place: the first of them is returned.
  EXPECT_EQ(world_->Pick(Shown({-5, 5, 0}), nullptr, 0), Node("twin_a"));
  EXPECT_NEAR(context_.pickInfo.point.x, 0, 1e-4) << "the hit in the node's own coordinates";
  const float twinDepth = context_.pickInfo.depth;
  // The near wall comes later in child order but lies nearer.
  EXPECT_EQ(world_->Pick(Shown({5, 5, 10}), nullptr, 0), Node("near"));
  EXPECT_GT(context_.pickInfo.depth, twinDepth);
  // A hidden or pick-disabled node is passed over; the one behind answers.
  for (const unsigned long style : {kDrawStyleHidden, kDrawStylePickDisable}) {
    Node("near")->draw_style |= style;
    EXPECT_EQ(world_->Pick(Shown({5, 5, 10}), nullptr, 0), Node("far"));
    Node("near")->draw_style &= ~style;
  }
  // Beside every wall nothing is hit and the pick record is reset.
  EXPECT_EQ(world_->Pick(Shown({9, -9, 0}), nullptr, 0), nullptr);
  EXPECT_EQ(context_.pickInfo.depth, PickStruct::kNone);
  EXPECT_EQ(context_.pickInfo.point.x, PickStruct::kNone);
}

TEST_F(WorldPick, AFilterIsACaseSensitivePrefixOfTheName) {
  const XY walls = Shown({-5, -5, 0});
  EXPECT_EQ(world_->Pick(walls, nullptr, 0), Node("Wall"));
  struct Case {
    const char* filter;
    const char* found;
  } cases[] = {{"wall", "wallA"}, {"Wall", "Wall"}, {"wallA", "wallA"}, {"WALL", nullptr}, {"wallAB", nullptr}};
  for (const Case& c : cases) {
    NamedDrawingObject* hit = world_->Pick(walls, c.filter, 0);
    EXPECT_EQ(hit, c.found ? Node(c.found) : nullptr) << c.filter;
  }
}

TEST_F(WorldPick, MovingFromOneNodeToAnotherLeavesTheFirstThenEntersTheSecond) {
  MoveTo(Shown({-5, 5, 0}));
  EXPECT_EQ(world_->hoverObject, Node("twin_a"));
  MoveTo(Shown({-4, 5, 0}));
  MoveTo(Shown({5, 5, 10}));
  EXPECT_EQ(world_->hoverObject, Node("near"));
  MoveTo(Shown({9, -9, 0}));
  EXPECT_EQ(world_->hoverObject, nullptr);
  EXPECT_EQ(Log(), "enter twin_a;leave twin_a;enter near;leave near;");
  // Only cursor-sensitive nodes are tracked: the walls below are not.
  MoveTo(Shown({-5, -5, 0}));
  EXPECT_EQ(world_->hoverObject, nullptr);
}

TEST_F(WorldPick, TheHoverObjectIsLetGoWhenItIsDeleted) {
  MoveTo(Shown({-5, 5, 0}));
  ASSERT_EQ(world_->hoverObject, Node("twin_a"));
  context_.DeleteObject(Node("twin_a"));
  context_.DeleteObjectInQueue();
  ASSERT_EQ(Node("twin_a"), nullptr);
  EXPECT_EQ(world_->hoverObject, nullptr);
}

// The near wall shows a drawing through its texture; a hotspot with a link
// covers the whole drawing.
TEST_F(WorldPick, APictureLinkOnANodeShowsThePointingHandUntilThePointerLeaves) {
  context_.LoadAppCursors();
  Shape3D* node = Node("near");
  auto* paint = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject("paint", node));
  ASSERT_NE(paint, nullptr);
  node->material = paint;
  paint->AddRefObject(node);
  auto* texture = dynamic_cast<TextureObject*>(context_.GetObjectClass("TextureObject")->NewObject("shown", paint));
  ASSERT_NE(texture, nullptr);
  paint->diffuse_map = texture;
  texture->AddRefObject(paint);
  auto* drawing = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Sizable")->NewObject("picture", texture));
  ASSERT_NE(drawing, nullptr);
  texture->obj = drawing;
  drawing->AddRefObject(texture);
  NamedObject* record = context_.GetObjectClass("Object")->NewObject("record", root_);
  auto* hotspot = dynamic_cast<HotSpot*>(context_.GetObjectClass("HotSpot")->NewObject("area", record));
  ASSERT_NE(hotspot, nullptr);
  auto* line = new OutlineCurveLine(nullptr, hotspot);
  const std::vector<XYZ> square{XYZ{0, 0, 0}, XYZ{1, 0, 0}, XYZ{1, 1, 0}, XYZ{0, 1, 0}, XYZ{0, 0, 0}};
  line->SetControlPoints(square);
  line->Initialize();
  hotspot->outline = line;
  line->AddRefObject(hotspot);
  hotspot->action = NewString("next.yobj");
  hotspot->Initialize();
  ASSERT_TRUE(CreateHotspotShape(drawing, record, RGBA{0, 0, 0, 255}, RGBA{0, 0, 0, 255}));

  NamedObject* hand = context_.StockCursor(kStockHandPoint);
  ASSERT_NE(hand, nullptr);
  MoveTo(Shown({5, 5, 10}));
  ASSERT_FALSE(context_.cursorChanges.empty());
  EXPECT_EQ(context_.cursorChanges.back().second, hand);
  EXPECT_TRUE(HotspotShapeCovers(world_->hoverObject, 0.5f, 0.5f)) << "the hotspot shape is under the pointer";
  MoveTo(Shown({9, -9, 0}));
  EXPECT_EQ(context_.cursorChanges.back().first, world_);
  EXPECT_EQ(context_.cursorChanges.back().second, world_->GetCursor());
  EXPECT_NE(world_->GetCursor(), hand);
}

// ---- Navigation

TEST_F(WorldPick, ZoomingMovesThePerspectiveEyeAlongItsLineOfSight) {
  auto* world = dynamic_cast<Model3D*>(context_.GetObjectClass("Perspective")->NewObject("eyes", root_));
  ASSERT_NE(world, nullptr);
  world->eye = XYZ{0, 0, 10};
  world->ZoomWorld(1);
  EXPECT_NEAR(world->eye.z, 10 / std::exp(1.0), 1e-4);
  world->ZoomWorld(0);
  EXPECT_NEAR(world->eye.z, 10 / std::exp(1.0), 1e-4);
  world->ZoomWorld(100);
  EXPECT_NEAR(world->eye.z, 0.1f, 1e-6) << "the eye stops short of the centre";
  world->eye = world->centre;
  world->ZoomWorld(1);
  EXPECT_EQ(world->eye.z, world->centre.z) << "an eye on the centre stays";
}

TEST_F(WorldPick, ZoomingAnOrthogonalWorldScalesItsViewVolume) {
  world_->ZoomWorld(std::log(2.0f));
  EXPECT_NEAR(world_->viewRight, 5, 1e-4);
  EXPECT_NEAR(world_->viewBottom, -5, 1e-4);
  world_->ZoomWorld(-100);
  EXPECT_NEAR(world_->viewRight, 5 * std::exp(6.0f), 1e-1) << "zooming out is limited per step";
}

TEST_F(WorldPick, RotatingTurnsTheEyeAndUpVectorAboutTheCentre) {
  world_->RotateWorld(1.5707963f, 1);
  EXPECT_NEAR(world_->eye.x, 100, 1e-3);
  EXPECT_NEAR(world_->eye.z, 0, 1e-3);
  EXPECT_NEAR(world_->up.y, 1, 1e-6);
  world_->RotateWorld(1.5707963f, 0);
  EXPECT_NEAR(std::fabs(world_->eye.y), 100, 1e-3) << "about the side axis the eye goes over the top";
  EXPECT_NEAR(std::fabs(world_->up.x), 1, 1e-5);
  const XYZ before = world_->eye;
  world_->RotateWorld(1, 3);
  world_->RotateWorld(0, 1);
  EXPECT_EQ(world_->eye.x, before.x);
  EXPECT_EQ(world_->eye.y, before.y);
}

TEST_F(WorldPick, MovingByADragShiftsCentreAndEyeAlongTheChosenAxes) {
  // The scene follows the pointer: a drag toward (-5, 5) moves the viewer
  // the other way.
  XY a = Shown({0, 0, 0});
  XY b = Shown({-5, 5, 0});
  world_->MoveWorld(a, b, 4);
  EXPECT_NEAR(world_->centre.x, 5, 1e-3);
  EXPECT_NEAR(world_->centre.y, 0, 1e-3);
  EXPECT_NEAR(world_->eye.x, 5, 1e-3);
  world_->MoveWorld(a, b, 0);
  EXPECT_NEAR(world_->centre.x, 10, 1e-3);
  EXPECT_NEAR(world_->centre.y, -5, 1e-3);
  EXPECT_NEAR(world_->eye.y, -5, 1e-3);
  EXPECT_NEAR(world_->eye.z, 100, 1e-3);
}

}  // namespace
}  // namespace model_3d_pick_test
