// ObjectBool: the combined face set it builds from two box face sets, what
// it draws when it has no result, and which changes drop the result.
#include "engine/3d/objects/solids/object_bool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

// Combines two solids with ObjectBool in an off-screen world and checks the resulting faces, the
// drawn pixels and the material. The background is pure blue, so after DrawFrame a blue pixel
// means that nothing covers that point. A node finds its source among its children, while source1
// has to be assigned and reported through WhenAttributeChanged. GetModified then builds the result
// on demand and keeps it in modified, until a change that affects the faces clears it.
class ObjectBoolFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    world_->bkgColor = RGBA{0, 0, 255, 255};
    auto* sun = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
    ASSERT_NE(sun, nullptr);
    // The light travels towards -z and so falls on the faces turned to +z, which the pixel checks
    // look at.
    sun->direction = XYZ{0, 0, -1};
  }

  // An axis-aligned box of the given side about `centre` as a face set.
  static FaceSet* NewBox(NamedObject* parent, XYZ centre, float side) {
    auto* box = new FaceSet(nullptr, parent);
    box->points = NewXYZStream(8);
    // The bits of k choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
    // 101) is at +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
      (*box->points)[k] = XYZ{centre.x + (k & 1 ? side : -side) / 2, centre.y + (k & 2 ? side : -side) / 2,
                              centre.z + (k & 4 ? side : -side) / 2};
    }
    // Six faces of four corner numbers, each closed by -1. The corners run counterclockwise seen
    // from outside, so the normals point outwards; keep that order when editing, as it tells
    // inside from outside.
    const int32_t faces[] = {0, 2, 3, 1, -1, 4, 5, 7, 6, -1, 0, 1, 5, 4, -1,
                             2, 6, 7, 3, -1, 0, 4, 6, 2, -1, 1, 3, 7, 5, -1};
    box->index = NewIntegerStream(int(std::size(faces)));
    std::copy(std::begin(faces), std::end(faces), box->index->Elements());
    box->WriteScriptArrays();
    box->Initialize();
    return box;
  }

  // A combination of two boxes below the world; without `second` it has no
  // source1.
  ObjectBool* NewCombination(XYZ first, XYZ second, int16_t operation, bool withSecond = true) {
    auto* node = new ObjectBool("solid", world_);
    NewBox(node, first, 10);
    // The second box is made as a child even when withSecond is false; only the source1 link is
    // then missing.
    FaceSet* other = NewBox(node, second, 10);
    node->operation = operation;
    node->Initialize();
    if (withSecond) {
      // A plain assignment tells the node nothing, so the reference is registered and the change
      // reported by hand.
      node->source1 = other;
      other->AddRefObject(node);
      node->WhenAttributeChanged(&node->source1);
    }
    return node;
  }

  template <class Kind, class Setup>
  void NewShape(NamedObject* parent, const char* kind, XYZ centre, Setup setup) {
    auto* shape = new Shape3D(nullptr, parent);
    // The surface is made without a parent and set up before SetSurface hands it to the shape, so
    // Initialize already finds its final size.
    auto* surface = dynamic_cast<Kind*>(context_.GetObjectClass(kind)->NewObject("surface", nullptr));
    setup(*surface);
    shape->SetSurface(surface);
    shape->center = centre;
    shape->Initialize();
  }

  // Projects a world point to its pixel. Depth plays no part: anything drawn in front of or behind
  // the point on that pixel also makes this false.
  bool Blue(XYZ at) {
    const XY p = world_->Get2DPos(at);
    return At(int(gc_.PixelX(p.x)), int(gc_.PixelY(p.y))) == os::Color32::FromRGB(0, 0, 255);
  }

  static XYZWHD BoxOfResult(ObjectBool* node) {
    // Stays all zero when there is no result, so a missing one fails the size checks instead of
    // crashing.
    XYZWHD box{0, 0, 0, 0, 0, 0};
    Object3D* result = node->GetModified();
    if (result) result->BoundBoxBeforeTransform(box, 0);
    return box;
  }
};

// One position and one size serve all three axes, so this fits only cubes placed on the diagonal x
// = y = z.
void ExpectBox(const XYZWHD& box, float x, float w) {
  EXPECT_NEAR(box.x, x, 1e-4);
  EXPECT_NEAR(box.y, x, 1e-4);
  EXPECT_NEAR(box.z, x, 1e-4);
  EXPECT_NEAR(box.w, w, 1e-4);
  EXPECT_NEAR(box.h, w, 1e-4);
  EXPECT_NEAR(box.d, w, 1e-4);
}

TEST_F(ObjectBoolFrame, UnionAndIntersectionOfOverlappingBoxes) {
  ObjectBool* node = NewCombination(XYZ{0, 0, 0}, XYZ{5, 5, 5}, kBoolOr);
  // Set before the first GetModified, to show that the result takes over the node's style and
  // crease angle.
  node->style = 0x10;
  node->crease_angle = 0.5;
  Object3D* united = node->GetModified();
  ASSERT_NE(AsFaceSet(united), nullptr);
  EXPECT_TRUE(united->flags & kObjInternal);
  EXPECT_FALSE(united->draw_style & kDrawStyleHidden);
  EXPECT_EQ(AsFaceSet(united)->style, 0x10u);
  EXPECT_EQ(AsFaceSet(united)->crease_angle, 0.5);
  // The boxes span -5 to 5 and 0 to 10 on each axis: the union runs from -5 to 10, size 15, and
  // the intersection from 0 to 5, size 5.
  ExpectBox(BoxOfResult(node), -5, 15);
  // A new operation combines anew.
  node->operation = kBoolAnd;
  node->WhenAttributeChanged(&node->operation);
  EXPECT_EQ(node->modified, nullptr);
  ExpectBox(BoxOfResult(node), 0, 5);
  // A new crease angle keeps the faces.
  Object3D* kept = node->GetModified();
  node->crease_angle = 1.0;
  node->WhenAttributeChanged(&node->crease_angle);
  // The same object with a new angle: the value is passed on to the existing result without
  // combining again.
  EXPECT_EQ(node->modified, kept);
  EXPECT_EQ(AsFaceSet(kept)->crease_angle, 1.0);
}

// The cells around a sphere's pole repeat the pole; here the pole lies on
// an edge of the box, and no piece of the ball outside the box is kept.
TEST_F(ObjectBoolFrame, ShapesAreCombinedUpToThePolesOfTheirSurfaces) {
  // The operation keeps its default, which the bounds below need to be the intersection; a union
  // would keep box corners at -5.
  auto* node = new ObjectBool("solid", world_);
  NewShape<Box>(node, "Box", XYZ{0, 0, 0}, [](Box&) {});
  NewShape<Sphere>(node, "Sphere", XYZ{5, 5, 5}, [](Sphere& ball) { ball.r = 6; });
  node->Initialize();
  // The node has already taken one child as source, so the other 3D child becomes source1.
  for (TreeNode* child : ChildrenOf(node))
    if (Object3D* ball = AsObject3D(child); ball && ball != node->source) node->source1 = ball;
  node->source1->AddRefObject(node);
  node->WhenAttributeChanged(&node->source1);
  FaceSet* common = AsFaceSet(node->GetModified());
  ASSERT_NE(common, nullptr);
  for (int32_t k = 0; k < ElementCount(common->points); ++k) {
    const XYZ& p = (*common->points)[k];
    // The box ends at 5 and the ball, centred at 5 with radius 6, starts at -1, so each coordinate
    // of the common part lies between them.
    EXPECT_LE(std::max({p.x, p.y, p.z}), 5.0001f) << k;
    EXPECT_GE(std::min({p.x, p.y, p.z}), -1.0001f) << k;
  }
}

TEST_F(ObjectBoolFrame, TheResultIsDrawnInsteadOfTheSources) {
  // The difference cuts the corner nearest the eye out of the first box.
  ObjectBool* node = NewCombination(XYZ{0, 0, 0}, XYZ{5, 5, 5}, kBoolDiff);
  DrawFrame();
  ASSERT_NE(node->modified, nullptr);
  // On the front face of the first box, away from the cut, which takes 0 to 5 on each axis.
  EXPECT_FALSE(Blue(XYZ{-3, -3, 5}));
  // On the floor of the notch, which the cut leaves at z = 0.
  EXPECT_FALSE(Blue(XYZ{3, 3, 0}));
  // On the second box alone: blue here shows that the subtracted source is not drawn itself.
  EXPECT_TRUE(Blue(XYZ{8, 8, 10}));
}

TEST_F(ObjectBoolFrame, SourcesWithBoxesApartAreBothDrawn) {
  for (int16_t operation : {kBoolAnd, kBoolOr, kBoolDiff}) {
    SCOPED_TRACE(operation);
    // The boxes span -25 to -15 and 15 to 25 in x and never touch, so even an intersection leaves
    // modified null and both sources visible.
    ObjectBool* node = NewCombination(XYZ{-20, 0, 0}, XYZ{20, 0, 0}, operation);
    DrawFrame();
    EXPECT_EQ(node->modified, nullptr);
    EXPECT_FALSE(node->source->draw_style & kDrawStyleHidden);
    EXPECT_FALSE(node->source1->draw_style & kDrawStyleHidden);
    EXPECT_FALSE(Blue(XYZ{-20, 0, 5}));
    EXPECT_FALSE(Blue(XYZ{20, 0, 5}));
    // Removes this pass's node and its pixels, so the next operation is judged by its own drawing.
    node->RemoveForDelete();
    TreeNode::Free(node);
    FillPicture(kWhite);
  }
}

TEST_F(ObjectBoolFrame, TheDifferenceOfIdenticalBoxesShowsBothBoxes) {
  // Nothing remains of a box minus itself; without a result the node falls back to drawing its
  // sources.
  ObjectBool* node = NewCombination(XYZ{0, 0, 0}, XYZ{0, 0, 0}, kBoolDiff);
  DrawFrame();
  EXPECT_EQ(node->modified, nullptr);
  EXPECT_FALSE(Blue(XYZ{0, 0, 5}));
}

TEST_F(ObjectBoolFrame, WithoutSource1NothingIsDrawn) {
  ObjectBool* node = NewCombination(XYZ{0, 0, 0}, XYZ{5, 5, 5}, kBoolOr, false);
  DrawFrame();
  EXPECT_EQ(node->GetModified(), nullptr);
  // The centre of the first box's front face: a lone source is not drawn either.
  EXPECT_TRUE(Blue(XYZ{0, 0, 5}));
}

TEST_F(ObjectBoolFrame, MaterialComesFromTheFirstSourceWithOne) {
  ObjectBool* node = NewCombination(XYZ{0, 0, 0}, XYZ{5, 5, 5}, kBoolOr);
  auto* paint = context_.GetObjectClass("Material")->NewObject("paint", world_);
  AsGeometry3D(node->source1)->material = paint;
  // Only source1 has a material so far. The order is the node's own, then source, then source1,
  // and last the world's, as the steps below show one by one.
  EXPECT_EQ(node->GetMaterial(), paint);
  auto* own = context_.GetObjectClass("Material")->NewObject("own", world_);
  AsGeometry3D(node->source)->material = own;
  EXPECT_EQ(node->GetMaterial(), own);
  node->material = paint;
  EXPECT_EQ(node->GetMaterial(), paint);
  AsGeometry3D(node->source)->material = nullptr;
  AsGeometry3D(node->source1)->material = nullptr;
  node->material = nullptr;
  EXPECT_EQ(node->GetMaterial(), world_->GetMaterial());
}

}  // namespace
