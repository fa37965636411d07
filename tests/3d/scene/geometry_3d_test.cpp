// Geometry holders: the material found up the tree, the pointer events that
// a texture showing a 2D object passes to it, the box of the geometry
// children and the render list dropped by a changed modifier.
#include "engine/3d/scene/geometry_3d.h"

#include <gtest/gtest.h>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/ui/ui_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/stub_event.h"
#include "tests/vector/hotspot_test_support.h"

namespace {

constexpr EngineModule kGeometryTestModules[] = {kDrawingModule, kUiModule, k3DModule, kFilesModule};

// A 200 x 100 drawing that takes every hit and remembers the events.
class PressProbe : public NamedDrawingObject {
 public:
  PressProbe(unsigned long classId, NamedObject* parent) : NamedDrawingObject(classId, "obj", parent) {}
  WH SizeBeforeTransform() override { return WH{200, 100}; }
  NamedDrawingObject* LHitTest(float, float, unsigned long&, unsigned long) override { return this; }
  int WhenEvent(WinObject*, int code, WinEventStruct* event) override {
    codes.push_back(code);
    reached = event->Position();
    return 1;
  }
  std::vector<int> codes;
  XY reached{-1, -1};
};

class GeometryHolders : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kGeometryTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  Geometry3D* NewGeometry(NamedObject* parent, const char* name) {
    auto* node = dynamic_cast<Geometry3D*>(context_.GetObjectClass("Geometry")->NewObject(name, parent));
    if (node) node->Initialize();
    return node;
  }
  Material* NewMaterial(NamedObject* parent, const char* name) {
    return dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject(name, parent));
  }
  void Hold(Geometry3D* node, Material* paint) {
    node->material = paint;
    paint->AddRefObject(node);
  }

  // Records the links a press follows.
  hotspot_testing::LinkRecordingContext context_;
  Model3D* world_ = nullptr;
};

TEST_F(GeometryHolders, MaterialComesFromTheNearestHolderThenTheWorld) {
  Geometry3D* group = NewGeometry(world_, "group");
  Geometry3D* leaf = NewGeometry(group, "leaf");
  EXPECT_EQ(leaf->GetMaterial(), nullptr);
  Material* worldPaint = NewMaterial(world_, "world_paint");
  world_->material = worldPaint;
  worldPaint->AddRefObject(world_);
  EXPECT_EQ(leaf->GetMaterial(), worldPaint);
  Material* groupPaint = NewMaterial(group, "group_paint");
  Hold(group, groupPaint);
  EXPECT_EQ(leaf->GetMaterial(), groupPaint);
  // A deleted material lets go of the holder's field.
  EXPECT_EQ(group->RefObjectDeleted(groupPaint), &group->material);
  EXPECT_EQ(group->material, nullptr);
  EXPECT_EQ(leaf->GetMaterial(), worldPaint);
}

TEST_F(GeometryHolders, Wrapper2DPassesPressesToTheShownDrawing) {
  Geometry3D* node = NewGeometry(world_, "panel");
  Material* paint = NewMaterial(node, "paint");
  Hold(node, paint);
  auto* texture = dynamic_cast<TextureObject*>(context_.GetObjectClass("TextureObject")->NewObject("shown", paint));
  ASSERT_NE(texture, nullptr);
  auto* probe = new PressProbe(context_.GetObjectClass("Drawable")->ClassID(), texture);
  texture->obj = probe;
  probe->AddRefObject(texture);
  paint->diffuse_map = texture;
  texture->AddRefObject(paint);

  testing_support::StubEvent press(kEventButtonPress, XY{3, 3});
  // Without Wrapper2D the drawing hears nothing.
  context_.pickInfo.u = 0.25f;
  context_.pickInfo.v = 0.25f;
  node->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_TRUE(probe->codes.empty());

  node->style |= kFaceWrapper2D;
  EXPECT_EQ(node->WhenEvent(nullptr, kEventButtonPress, &press), 1);
  ASSERT_EQ(probe->codes.size(), 1u);
  EXPECT_FLOAT_EQ(probe->reached.x, 50);
  EXPECT_FLOAT_EQ(probe->reached.y, 75);
  // The pick is used up; other codes are taken without reaching it.
  EXPECT_EQ(context_.pickInfo.u, PickStruct::kNone);
  EXPECT_EQ(node->WhenEvent(nullptr, kEventButtonPress, &press), 1);
  EXPECT_EQ(node->WhenEvent(nullptr, kEventKeyDown, &press), 1);
  EXPECT_EQ(probe->codes.size(), 1u);
}

// A press of the given mouse button.
class ButtonPress : public testing_support::StubEvent {
 public:
  explicit ButtonPress(int button) : StubEvent(kEventButtonPress, XY{3, 3}), button_(button) {}
  int Button() override { return button_; }

 private:
  int button_;
};

// A left press within the area of the picture its texture shows follows
// the link of the picture's record, with the record as "ActionImageSpec";
// a press beside that area, or with another button, follows nothing.
TEST_F(GeometryHolders, ALeftPressOnAPictureWithALinkFollowsIt) {
  Geometry3D* node = NewGeometry(world_, "poster");
  Material* paint = NewMaterial(node, "paint");
  Hold(node, paint);
  auto* texture = dynamic_cast<TextureImage*>(context_.GetObjectClass("TextureImage")->NewObject("picture", paint));
  ASSERT_NE(texture, nullptr);
  paint->diffuse_map = texture;
  texture->AddRefObject(paint);
  texture->start_xy = XY{0, 0};
  texture->end_xy = XY{0.5f, 0.5f};
  auto* record = dynamic_cast<ThumbSpec*>(context_.GetObjectClass("ThumbSpec")->NewObject("record", world_));
  ASSERT_NE(record, nullptr);
  auto* values = new MapDictionary("description", record);
  (new MapNode("ImgLink", values))->value = NewString("next.yobj");
  record->description = values;
  values->AddRefObject(record);
  texture->SetSpec(record);
  context_.answer = world_;

  struct Case {
    XY pick;
    int button;
    bool follows;
  } cases[] = {{{0.25f, 0.25f}, 1, true}, {{0.75f, 0.25f}, 1, false}, {{0.25f, 0.25f}, 2, false}};
  for (const Case& c : cases) {
    context_.links.clear();
    context_.pickInfo.u = c.pick.x;
    context_.pickInfo.v = c.pick.y;
    ButtonPress press(c.button);
    const int answer = node->WhenEvent(nullptr, kEventButtonPress, &press);
    EXPECT_EQ(context_.links, c.follows ? std::vector<std::string>{"next.yobj"} : std::vector<std::string>{});
    if (c.follows) {
      EXPECT_EQ(answer, 1);
      ASSERT_EQ(context_.specs.size(), 1u);
      EXPECT_EQ(context_.specs[0], texture->GetImageSpec());
    }
    context_.specs.clear();
  }
}

TEST_F(GeometryHolders, BoxMergesTheChildrenUnderTheirPlacements) {
  // Two empty geometries keep the empty box.
  Geometry3D* group = NewGeometry(world_, "group");
  Geometry3D* child = NewGeometry(group, "child");
  XYZWHD box{};
  group->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box.w, 0);
  // A child with a cached box, moved by (10, 0, 0) and scaled by 2.
  child->boxBeforeTransform = XYZWHD{0, 0, 0, 1, 2, 3};
  child->center = XYZ{10, 0, 0};
  child->scale = XYZ{2, 2, 2};
  child->PlacementChanged();
  group->BoundBoxBeforeTransform(box, 0);
  EXPECT_FLOAT_EQ(box.x, 10);
  EXPECT_FLOAT_EQ(box.w, 2);
  EXPECT_FLOAT_EQ(box.h, 4);
  EXPECT_FLOAT_EQ(box.d, 6);
}

TEST_F(GeometryHolders, ChangedModifierDropsTheRenderList) {
  Geometry3D* node = NewGeometry(world_, "node");
  Geometry3D* other = NewGeometry(world_, "other");
  node->renderList = std::make_unique<VDrawList>();
  // Another object that is no modifier changes nothing.
  node->ActionNotify(other, kNotifyModifierChanged, other);
  EXPECT_NE(node->renderList, nullptr);
  node->style |= kFaceDrawWire;
  node->WhenAttributeChanged(&node->style);
  EXPECT_EQ(node->renderList, nullptr);
}

}  // namespace
