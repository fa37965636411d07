// The world's picks and pointer tracking on a scripted world: depth decides
// between nodes and child order between equally deep ones, a filter is a
// case-sensitive name prefix, a move from one node to another leaves the
// first before it enters the second, and a node showing a picture with a
// link turns the cursor into the pointing hand while the pointer is over
// the link; an object cursor plays its move sound while it moves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
#include "engine/script/module_registry.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/hotspots.h"
#include "engine/vector/vector_module.h"
#include "tests/platform/stub_event.h"
#include "tests/vector/hotspot_test_support.h"

namespace model_3d_pick_test {
namespace {

constexpr EngineModule kPickTestModules[] = {kDrawingModule, kUiModule, kVectorModule, kFilesModule, k3DModule};

const std::string kFixtures = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/fixtures";

// A context with object groups that the test fills in.
class GroupContext : public hotspot_testing::LinkRecordingContext {
 public:
  std::vector<NamedObject*> ObjectGroupObjects(const char* name) override { return groups[name]; }
  std::map<std::string, std::vector<NamedObject*>> groups;
};

// A 2D child of the world over part of it that takes every press there.
class Panel : public NamedDrawingObject {
 public:
  Panel(unsigned long classId, NamedObject* parent, XYWH area)
      : NamedDrawingObject(classId, "panel", parent), area_(area) {}
  using NamedDrawingObject::HitTest;
  NamedDrawingObject* HitTest(float px, float py, unsigned long& code, unsigned long) override {
    const bool inside = px >= area_.x && py >= area_.y && px <= area_.x + area_.w && py <= area_.y + area_.h;
    code = inside ? static_cast<unsigned long>(kHitCodeHit) : 0ul;
    return inside ? this : nullptr;
  }
  int WhenEvent(WinObject*, int code, WinEventStruct*) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;

 private:
  XYWH area_;
};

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
  void MoveTo(XY point) { Send(kEventPointerMove, point); }
  void Send(int code, XY point) {
    testing_support::StubEvent event(code, point);
    world_->WhenEvent(nullptr, code, &event);
  }

  // A drawing shown on the node through its material's object texture.
  NamedDrawingObject* ShowDrawingOn(Shape3D* node) {
    auto* paint = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject("paint", node));
    if (!paint) return nullptr;
    node->material = paint;
    paint->AddRefObject(node);
    auto* texture = dynamic_cast<TextureObject*>(context_.GetObjectClass("TextureObject")->NewObject("shown", paint));
    if (!texture) return nullptr;
    paint->diffuse_map = texture;
    texture->AddRefObject(paint);
    auto* drawing =
        dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Sizable")->NewObject("picture", texture));
    if (!drawing) return nullptr;
    texture->obj = drawing;
    drawing->AddRefObject(texture);
    return drawing;
  }

  GroupContext context_;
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

TEST_F(WorldPick, ANodeTheEngineBuiltIsPickedLikeAScriptsNode) {
  // Loaded zones and their contents carry the built-in mark; a pick with a
  // filter and one without still reach them.
  Node("near")->flags |= kObjInternal;
  const XY nearWall = Shown({5, 5, 10});
  EXPECT_EQ(world_->Pick(nearWall, nullptr, 0), Node("near"));
  EXPECT_EQ(world_->Pick(nearWall, "ne", 0), Node("near"));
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

TEST_F(WorldPick, ThePointerLeavingTheWorldLeavesTheNodeUnderIt) {
  MoveTo(Shown({-5, 5, 0}));
  ASSERT_EQ(world_->hoverObject, Node("twin_a"));
  Send(kEventCursorLeave, Shown({-5, 5, 0}));
  EXPECT_EQ(world_->hoverObject, nullptr);
  EXPECT_EQ(Log(), "enter twin_a;leave twin_a;");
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
  NamedDrawingObject* drawing = ShowDrawingOn(Node("near"));
  ASSERT_NE(drawing, nullptr);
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

TEST_F(WorldPick, APressGoesToTheNodeUnderThePointerAndAGrabbingNodeHearsItsRelease) {
  Send(kEventButtonPress, Shown({-5, 5, 0}));
  Send(kEventButtonRelease, Shown({-5, 5, 0}));
  EXPECT_EQ(world_->pressedObject, nullptr);
  // The near wall grabs the mouse: its release reaches it off the wall.
  Send(kEventButtonPress, Shown({5, 5, 10}));
  EXPECT_EQ(world_->pressedObject, Node("near"));
  Send(kEventButtonRelease, Shown({-5, 5, 0}));
  EXPECT_EQ(world_->pressedObject, nullptr);
  EXPECT_EQ(Log(), "press twin_a;release twin_a;press near;release near;");
}

// Keys reach the node that took the world's keyboard first: a key it takes
// never reaches the world's own handler. A node offers its keys to the world.
TEST_F(WorldPick, TheNodeHoldingTheKeyboardIsOfferedTheWorldsKeysFirst) {
  EXPECT_TRUE(world_->WhenKey(66, "B"));
  Send(kEventButtonPress, Shown({5, -5, 0}));
  Send(kEventButtonRelease, Shown({5, -5, 0}));
  EXPECT_EQ(world_->focusObject, Node("keyboard"));
  EXPECT_TRUE(world_->WhenKey(65, "A"));
  EXPECT_TRUE(world_->WhenKey(66, "B"));
  EXPECT_TRUE(Node("keyboard")->WhenKey(66, "B"));
  EXPECT_EQ(Log(), "world key;keyboard key;keyboard key;world key;world key;");
}

TEST_F(WorldPick, APressOnA2DChildReachesItAndNotTheNodeBehind) {
  const XY over = Shown({-5, 5, 0});
  auto* panel = new Panel(context_.GetObjectClass("Drawable")->ClassID(), world_, XYWH{over.x - 5, over.y - 5, 10, 10});
  Send(kEventButtonPress, over);
  EXPECT_EQ(panel->codes, std::vector<int>{kEventButtonPress});
  EXPECT_EQ(Log(), "");
  // Moving over the panel makes it the hover object.
  MoveTo(over);
  EXPECT_EQ(world_->hoverObject, panel);
  EXPECT_EQ(panel->codes.back(), kEventCursorEnter);
}

TEST_F(WorldPick, GroupQueriesCountOnlyMembersInsideTheWorld) {
  auto* outsider = AsObject3D(context_.GetObjectClass("Shape3D")->NewObject("outsider", root_));
  ASSERT_NE(outsider, nullptr);
  outsider->center = XYZ{5, 5, 40};
  outsider->PlacementChanged();
  context_.groups["walls"] = {outsider, Node("far"), Node("near"), Node("twin_a")};
  // Down the z axis through the right-hand walls: the near one is met first.
  const std::array<float, 6> down{5, 5, 50, 0, 0, -1};
  EXPECT_EQ(world_->GetRayHit(down, "walls"), Node("near"));
  EXPECT_EQ(world_->GetRayHit(std::array<float, 6>{5, 5, 50, 0, 0, 0}, "walls"), nullptr) << "no direction";
  EXPECT_EQ(world_->GetRayHit(down, "none_such"), nullptr);
  EXPECT_FALSE(world_->GetRayHitPosition(std::array<float, 6>{5, 5, 50, 0, 0, 0}, Node("near")));
  // The outsider's centre is nearest, but it lies outside the world.
  EXPECT_EQ(world_->GetNearestObject(XYZ{5, 5, 40}, "walls"), Node("near"));
  // The first member hit, without comparing depths.
  EXPECT_EQ(world_->PickInGroup(world_->RectanglePoint(Shown({5, 5, 10})), "walls"), Node("far"));
  EXPECT_EQ(world_->PickInGroup(world_->RectanglePoint(Shown({-9, -9, 0})), "walls"), nullptr);
}

TEST_F(WorldPick, APointOnANodeMapsOntoTheDrawingItsTextureShows) {
  NamedDrawingObject* drawing = ShowDrawingOn(Node("near"));
  ASSERT_NE(drawing, nullptr);
  const WH size = drawing->SizeBeforeTransform();
  // The upper right quarter of the wall is the drawing's upper right.
  XY point = Shown({6, 6, 10});
  ASSERT_TRUE(Model3D::MapPointToObjectTexture(Node("near"), point));
  EXPECT_NEAR(point.x, 0.75f * size.w, 0.02f * size.w);
  EXPECT_NEAR(point.y, 0.25f * size.h, 0.02f * size.h);
  // Beside the wall, and on a node without such a texture, nothing maps.
  XY beside = Shown({9, -9, 0});
  EXPECT_FALSE(Model3D::MapPointToObjectTexture(Node("near"), beside));
  XY onTwin = Shown({-5, 5, 0});
  EXPECT_FALSE(Model3D::MapPointToObjectTexture(Node("twin_a"), onTwin));
  // The node's own pick in its world ignores its grab of the mouse.
  XY centre = Shown({5, 5, 10});
  EXPECT_EQ(Model3D::PickObjectInFrame(Node("near"), centre), Node("near"));
  EXPECT_TRUE(Node("near")->draw_style & kDrawStyleGrabMouse);
  EXPECT_NEAR(context_.pickInfo.u, 0.5f, 0.02f);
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

TEST_F(WorldPick, DragsTurnTheViewerByTwiceTheirLengthOrAboutTheMiddle) {
  XY from{0, 0};
  XY to{0, 0.7853981f};
  world_->RotateWorld(from, to, 4);
  EXPECT_NEAR(std::fabs(world_->eye.y), 100, 1e-3) << "a quarter turn about the side axis";
  world_->eye = XYZ{0, 0, 100};
  world_->up = XYZ{0, 1, 0};
  // Half way round the middle of the rectangle: a half turn about the line
  // of sight turns the up vector over.
  const WH size = world_->Size();
  XY left{0, size.h / 2};
  XY right{size.w, size.h / 2 + 0.001f};
  world_->RotateWorld(left, right, 6);
  EXPECT_NEAR(world_->up.y, -1, 1e-3);
  EXPECT_NEAR(world_->eye.z, 100, 1e-3);
}

TEST_F(WorldPick, ADragTurnsANodeAboutTheChosenAxisThroughItsCentre) {
  Shape3D* node = Node("twin_a");
  const XYZ before = [&] {
    XYZ c{};
    node->GetCenter(c);
    return c;
  }();
  // Across the node at its height: a turn about the vertical axis.
  const XY left = world_->RectanglePoint(Shown({-7, 5, 0}));
  const XY right = world_->RectanglePoint(Shown({-3, 5, 0}));
  world_->DragRotateObject(node, left.x, left.y, right.x, right.y, 5);
  EXPECT_NEAR(std::fabs(node->axis.y), 1, 1e-4);
  EXPECT_GT(std::fabs(node->angle), 0.01);
  XYZ after{};
  node->GetCenter(after);
  EXPECT_NEAR(after.x, before.x, 1e-4) << "the node turns in place";
  EXPECT_NEAR(after.y, before.y, 1e-4);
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

// The media calls an object cursor makes, noted; a sound plays until it is
// stopped.
std::vector<std::string> g_sounds;
bool g_soundPlaying = false;
bool PlayNoted(NamedObject* sound, const char*, unsigned char) {
  g_sounds.push_back(std::string("play ") + sound->Name());
  g_soundPlaying = true;
  return true;
}
void StopNoted(NamedObject* sound) {
  g_sounds.push_back(std::string("stop ") + sound->Name());
  g_soundPlaying = false;
}
bool NotedPlaying(NamedObject*) { return g_soundPlaying; }
void RegisterNotedSounds(ModuleRegistrar& registrar) {
  SoundHooks hooks;
  hooks.play = PlayNoted;
  hooks.stop = StopNoted;
  hooks.playing = NotedPlaying;
  registrar.Sounds(hooks);
}
constexpr EngineModule kCursorTestModules[] = {
    kDrawingModule, kUiModule, kVectorModule, kFilesModule, k3DModule, {"noted sounds", RegisterNotedSounds}};

// An object that notes the animation commands it is given.
class NotedAnimation : public NamedObject {
 public:
  using NamedObject::NamedObject;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override {
    codes.push_back(code);
    return -1;
  }
  std::vector<unsigned short> codes;
};

class WorldObjectCursor : public WorldPick {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCursorTestModules); }
};

// The move sound plays on while the object cursor moves, and stops with
// the move animation once the pointer rests.
TEST_F(WorldObjectCursor, TheMoveSoundAndAnimationRunWhileTheCursorMoves) {
  g_sounds.clear();
  g_soundPlaying = false;
  auto* cursor = dynamic_cast<CursorObject*>(context_.GetObjectClass("CursorObject")->NewObject("pointer", root_));
  ASSERT_NE(cursor, nullptr);
  cursor->SetObject(dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Group3D")->NewObject("marker", cursor)));
  NamedObject* ding = context_.GetObjectClass("Object")->NewObject("ding", root_);
  auto* spin = new NotedAnimation(context_.GetObjectClass("Object")->ClassID(), "spin", root_);
  cursor->moveSound = ding;
  ding->AddRefObject(cursor);
  cursor->moveAnimation = spin;
  spin->AddRefObject(cursor);
  cursor->cursorStyle = kCursorAnimateWhenMove;
  world_->user_cursor = cursor;
  cursor->AddRefObject(world_);
  MoveTo(Shown({9, -9, 0}));
  MoveTo(Shown({8, -8, 0}));
  EXPECT_EQ(g_sounds, (std::vector<std::string>{"play ding"}));
  MoveTo(Shown({8, -8, 0}));
  EXPECT_EQ(g_sounds, (std::vector<std::string>{"play ding", "stop ding"}));
  EXPECT_EQ(spin->codes, (std::vector<unsigned short>{kAnimatePlay, kAnimatePlay, kAnimateStop}));
  EXPECT_EQ(cursor->host, world_);
}

}  // namespace
}  // namespace model_3d_pick_test
