// Modified copies: the copy a shape makes through its modifier, chained
// copies composing their placements, the in-between of a group modified,
// invalidation and flipping.
#include "engine/3d/scene/object_modified.h"

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/deformers/lattice.h"
#include "engine/animation/deformers/liquid_motion.h"
#include "engine/animation/deformers/page_curl.h"
#include "engine/geometry/collision/collision.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;

// Moves every point up by 1.
class LiftModifier : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  // Overriding one overload would hide the others of the base class, which is why they are brought
  // in by the using declaration above. The points are changed in place, so a caller that must keep
  // its grid has to pass a copy.
  void Modify(XYZMatrix* grid) override {
    for (int64_t k = 0; k < grid->PointCount(); ++k) grid->Points()[k].y += 1;
  }
};

class ModifiedCopies : public FaceSetWorld {
 protected:
  // The surface is created without a parent and handed to the shape by SetSurface. Surface and
  // centre are both set before Initialize runs.
  Shape3D* NewSphere(NamedObject* parent, const char* name, XYZ centre) {
    auto* shape = new Shape3D(name, parent);
    shape->SetSurface(dynamic_cast<Surface*>(context_.GetObjectClass("Sphere")->NewObject("surface", nullptr)));
    shape->center = centre;
    shape->Initialize();
    return shape;
  }
  // LiftModifier exists only in this test and has no class name of its own to look up, so it is
  // built with the id of Modifier.
  static Modifier* NewLift(NamedObject* parent) { return new LiftModifier(ClassIdByName("Modifier"), "lift", parent); }
  // The box is the one before the node's own transform, so the node's centre does not enter the
  // result, while the placement of what lies below it does.
  static float MiddleX(Object3D* node) {
    XYZWHD box{0, 0, 0, 0, 0, 0};
    node->BoundBoxBeforeTransform(box, 0);
    return box.x + box.w / 2;
  }
  // The middle of a sphere's box about its centre: its columns are not
  // symmetric in x.
  float SphereBias() {
    // The probe stands at the origin, so the middle of its box is the bias itself. Tests subtract
    // it from MiddleX to get the x of the centre: a sphere at x = 3 measures 3 + bias.
    Shape3D* probe = NewSphere(world_, "probe", XYZ{0, 0, 0});
    const float bias = MiddleX(probe);
    // The probe is taken out of the world before it is freed, so that it does not stay behind as a
    // child of world_ in the test that asked for the bias.
    probe->RemoveForDelete();
    TreeNode::Free(probe);
    return bias;
  }
};

TEST_F(ModifiedCopies, CopyShowsTheModifiedSourceWhichStaysAsItWas) {
  auto* node = new ObjectModified("copy", world_);
  Shape3D* shape = NewSphere(node, "ball", XYZ{0, 0, 0});
  node->modifier = NewLift(node);
  node->Initialize();
  EXPECT_EQ(node->source, shape);
  // The source is hidden because the copy is shown in its place. The copy must not inherit that
  // flag, or neither of them would be seen.
  EXPECT_TRUE(shape->draw_style & kDrawStyleHidden);
  auto* copy = dynamic_cast<Shape3D*>(node->GetModified());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentObject(), node);
  EXPECT_TRUE(copy->flags & kObjInternal);
  EXPECT_FALSE(copy->draw_style & kDrawStyleHidden);
  const XYZMatrix* before = shape->surface->GetDrawPoints();
  const XYZMatrix* after = copy->surface->GetDrawPoints();
  // The loop below indexes both grids with the same k, so unequal counts have to end the test
  // here.
  ASSERT_EQ(after->PointCount(), before->PointCount());
  for (int64_t k = 0; k < before->PointCount(); ++k)
    EXPECT_TRUE(Near(after->Points()[k], XYZ{before->Points()[k].x, before->Points()[k].y + 1, before->Points()[k].z}));
  // Asking again gives the same object: the copy is kept in the node until a change drops it, and
  // is not rebuilt by each call.
  EXPECT_EQ(node->GetModified(), copy);
  // The node answers for its copy in picking and collisions.
  EXPECT_EQ(static_cast<Object3DInterface*>(node)->GetModified(), copy);
  EXPECT_EQ(node->ModifiedCopy(), copy);
}

TEST_F(ModifiedCopies, WithoutModifierThereIsNoCopyAndTheSourceIsMeasured) {
  auto* node = new ObjectModified("copy", world_);
  NewSphere(node, "ball", XYZ{3, 0, 0});
  node->Initialize();
  EXPECT_EQ(node->GetModified(), nullptr);
  // With no copy to measure, the node falls back on its source, whose centre at x = 3 shows up
  // once the bias is taken off.
  EXPECT_NEAR(MiddleX(node) - SphereBias(), 3, 1e-4);
}

TEST_F(ModifiedCopies, ChangesDropTheCopy) {
  auto* node = new ObjectModified("copy", world_);
  NewSphere(node, "ball", XYZ{0, 0, 0});
  node->modifier = NewLift(node);
  node->Initialize();
  ASSERT_NE(node->GetModified(), nullptr);
  node->Reset();
  // The field is read directly, because GetModified would build a new copy and hide that the old
  // one was dropped. For the same reason a copy is made again before each of the next two changes.
  EXPECT_EQ(node->modified, nullptr);
  ASSERT_NE(node->GetModified(), nullptr);
  // Marked as evolving, the modifier may give a different result on each frame, so moving to
  // another frame has to invalidate the copy.
  node->modifier->aniStyle |= kAnimateEvolving;
  node->SetFrame(1, false);
  EXPECT_EQ(node->modified, nullptr);
  ASSERT_NE(node->GetModified(), nullptr);
  node->WhenAttributeChanged(&node->modifier);
  EXPECT_EQ(node->modified, nullptr);
}

TEST_F(ModifiedCopies, ChainedCopiesAddCentresAndMultiplyScales) {
  auto* outer = new ObjectModified("outer", world_);
  outer->center = XYZ{1, 0, 0};
  outer->scale = XYZ{2, 2, 2};
  auto* inner = new ObjectModified("inner", outer);
  inner->center = XYZ{0, 1, 0};
  inner->scale = XYZ{1, 3, 1};
  NewSphere(inner, "ball", XYZ{0, 0, 2});
  inner->modifier = NewLift(inner);
  outer->modifier = NewLift(outer);
  inner->Initialize();
  outer->Initialize();
  ASSERT_EQ(outer->source, inner);
  Object3D* copy = outer->GetModified();
  ASSERT_NE(copy, nullptr);
  // The centre adds up inner (0, 1, 0) and ball (0, 0, 2). The centre (1, 0, 0) and scale 2 of
  // outer are absent, because the copy lies below outer and gets them from there; including them
  // would apply them twice.
  EXPECT_TRUE(Near(copy->center, XYZ{0, 1, 2}));
  EXPECT_TRUE(Near(copy->scale, XYZ{1, 3, 1}));
  // Clearing below drops every consecutive modified copy above.
  Object3D* innerCopy = inner->GetModified();
  ASSERT_NE(innerCopy, nullptr);
  // The call is made on the copy and returns the node that owned it. That node's copy is gone
  // afterwards, so innerCopy and copy must not be used from here on.
  EXPECT_EQ(innerCopy->ClearParModified(), inner);
  EXPECT_EQ(inner->modified, nullptr);
  EXPECT_EQ(outer->modified, nullptr);
}

TEST_F(ModifiedCopies, WaterRisesOnTheCopyAndLightsTheUnderwaterShape) {
  auto* node = new ObjectModified("pool", world_);
  auto* shape = new Shape3D("water", node);
  shape->SetSurface(dynamic_cast<Surface*>(context_.GetObjectClass("Plane")->NewObject("surface", nullptr)));
  shape->Initialize();
  // The floor hangs below the water's shape, not beside it. Its colours are written while the copy
  // of the water is made, which is why the test looks at floor itself and not at a copy of it.
  auto* floor = new Shape3D("underwater", shape);
  floor->SetSurface(dynamic_cast<Surface*>(context_.GetObjectClass("Plane")->NewObject("surface", nullptr)));
  floor->Initialize();
  auto* water = new LiquidMotion(ClassIdByName("Modifier"), "waves", node);
  water->depth = 1;
  node->modifier = water;
  node->Initialize();
  const XYZMatrix* still = shape->surface->GetDrawPoints();
  // At least 4 rows and 4 columns keep the middle point and its right-hand neighbour, both read
  // below, inside the grid.
  ASSERT_TRUE(still && still->rows >= 4 && still->columns >= 4);
  // Points are stored row by row, so with 8 rows and 8 columns the middle is 4 * 8 + 4 = 36.
  const int middle = (still->rows / 2) * still->columns + still->columns / 2;
  auto* first = dynamic_cast<Shape3D*>(node->GetModified());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->surface->GetDrawPoints()->Points()[middle].y, still->Points()[middle].y) << "a still pool";
  ASSERT_NE(first->colors, nullptr) << "white colours were made to shade";
  ASSERT_NE(floor->colors, nullptr);
  // The value is copied, because the floor's colours are written again by the second GetModified.
  // It is taken one column beside the middle, where the ruffled water slopes.
  const RGBA floorBefore = floor->colors->Colors()[middle + 1];
  EXPECT_LT(floorBefore.red, 255) << "white water light darkens the floor";
  // Ruffling alone does not change a copy that was already made; Reset drops it, so that the next
  // GetModified runs the modifier over the new heights. After that, first must no longer be used.
  water->Ruffle(0.5f, 0.5f, 1);
  node->Reset();
  auto* second = dynamic_cast<Shape3D*>(node->GetModified());
  ASSERT_NE(second, nullptr);
  const XYZ risen = second->surface->GetDrawPoints()->Points()[middle];
  EXPECT_NE(risen.y, still->Points()[middle].y);
  // HeightAt takes a row and a column of the same grid that middle indexes, and the height is
  // added to the source's y, not put in its place.
  EXPECT_FLOAT_EQ(risen.y, still->Points()[middle].y + water->HeightAt(still->rows / 2, still->columns / 2));
  EXPECT_EQ(shape->surface->GetDrawPoints()->Points()[middle], still->Points()[middle]) << "the source stays";
  EXPECT_NE(floor->colors->Colors()[middle + 1], floorBefore) << "the slope beside the ruffle lights the floor anew";
  EXPECT_LT(second->colors->Colors()[middle].red, 255) << "shaded";
}

// A page curls on a plane; a sphere under the same curl keeps its points.
TEST_F(ModifiedCopies, APageCurlsOnAPlaneOnly) {
  struct Case {
    const char* surface;
    bool curls;
  };
  for (const Case& c : {Case{"Plane", true}, Case{"Sphere", false}}) {
    SCOPED_TRACE(c.surface);
    auto* node = new ObjectModified("page", world_);
    auto* shape = new Shape3D("sheet", node);
    auto* surface = dynamic_cast<Surface*>(context_.GetObjectClass(c.surface)->NewObject("surface", nullptr));
    // The grid size is set before the surface goes to the shape and its points are asked for, so
    // both surfaces are compared on grids of the same chosen density.
    surface->i_num = surface->j_num = 8;
    shape->SetSurface(surface);
    shape->Initialize();
    auto* curl = new PageCurl(ClassIdByName("Modifier"), "curl", node);
    curl->angle = 0;
    curl->level = 0.5f;
    node->modifier = curl;
    node->Initialize();
    const XYZMatrix* flat = shape->surface->GetDrawPoints();
    auto* copy = dynamic_cast<Shape3D*>(node->GetModified());
    ASSERT_TRUE(flat && copy && copy->surface);
    const XYZMatrix* shown = copy->surface->GetDrawPoints();
    ASSERT_EQ(shown->PointCount(), flat->PointCount());
    int moved = 0;
    // Near gives true for a point that stayed, so the negation adds 1 for each point that moved.
    // One moved point is enough for the plane; the sphere must have none.
    for (int64_t k = 0; k < flat->PointCount(); ++k) moved += !Near(shown->Points()[k], flat->Points()[k]);
    EXPECT_EQ(moved > 0, c.curls) << moved << " points moved";
  }
}

TEST_F(ModifiedCopies, AnFFDOverAShapeTakesTheShapesBox) {
  auto* node = new ObjectModified("boxed", world_);
  auto* pair = new Group3D("pair", node);
  Shape3D* ball = NewSphere(pair, "ball", XYZ{0, 0, 0});
  Shape3D* shell = NewSphere(pair, "shell", XYZ{0, 0, 0});
  // NewSphere has already initialised the shape, so after changing the radius the stored points
  // are cleared; otherwise the shell could still be measured with its old size.
  dynamic_cast<Sphere*>(shell->surface)->r = 9;
  shell->surface->ClearInternalPoints();
  pair->Initialize();
  auto* ffd = new FFD(ClassIdByName("Modifier"), "ffd", node);
  ffd->xNum = ffd->yNum = ffd->zNum = 2;
  // The margin is a percentage added on both sides: for a box 18 wide starting at -9, the lattice
  // starts at -9 - 1.8 = -10.8 and is 18 * 1.2 = 21.6 wide.
  ffd->margin = 10;
  node->modifier = ffd;
  node->Initialize();
  ASSERT_EQ(node->source, pair);
  // The lattice spans the source's box, the shell's too, 10 % larger on
  // every side, though the smaller ball's points come first.
  auto* copy = dynamic_cast<Group3D*>(node->GetModified());
  ASSERT_NE(copy, nullptr);
  XYZWHD box{0, 0, 0, 0, 0, 0};
  pair->BoundBoxBeforeTransform(box, 0);
  ASSERT_GT(box.w, 17) << "the shell is in the box";
  EXPECT_NEAR(ffd->boxOrigin.x, box.x - box.w / 10, 1e-4);
  EXPECT_NEAR(ffd->boxOrigin.y, box.y - box.h / 10, 1e-4);
  EXPECT_NEAR(ffd->boxOrigin.z, box.z - box.d / 10, 1e-4);
  EXPECT_NEAR(ffd->boxSize.x, box.w * 1.2f, 1e-4);
  EXPECT_NEAR(ffd->boxSize.y, box.h * 1.2f, 1e-4);
  EXPECT_NEAR(ffd->boxSize.z, box.d * 1.2f, 1e-4);
  // An undeformed lattice leaves the ball as it is.
  auto* ballCopy = AsShape3D(copy->firstChild);
  // The copy's first child corresponds to ball, which was created in the group before shell, so
  // its points are compared with those of ball.
  ASSERT_TRUE(ballCopy && ballCopy->surface);
  const XYZMatrix* before = ball->surface->GetDrawPoints();
  const XYZMatrix* after = ballCopy->surface->GetDrawPoints();
  ASSERT_EQ(after->PointCount(), before->PointCount());
  for (int64_t k = 0; k < before->PointCount(); ++k) EXPECT_TRUE(Near(after->Points()[k], before->Points()[k]));
  // Without a modified object above it the box is fitted to the points.
  auto* loose = new FFD(ClassIdByName("Modifier"), "loose", world_);
  loose->xNum = loose->yNum = loose->zNum = 2;
  const XYZ line[] = {{0, 0, 0}, {2, 4, 6}};
  // The box runs from the smallest to the largest coordinate of the points on each axis, with no
  // margin added here because none was set on this modifier.
  loose->FitBox(line);
  EXPECT_EQ(loose->boxOrigin, (XYZ{0, 0, 0}));
  EXPECT_EQ(loose->boxSize, (XYZ{2, 4, 6}));
}

TEST_F(ModifiedCopies, TheSurfaceInBetweenAnswersBothEndsAndTheMiddle) {
  Shape3D* small = NewSphere(world_, "small", XYZ{0, 0, 0});
  Shape3D* large = NewSphere(world_, "large", XYZ{0, 0, 0});
  dynamic_cast<Sphere*>(large->surface)->r = 9;
  large->surface->ClearInternalPoints();
  auto* between = new InBetween(ClassIdByName("InBetween"), "between", world_);
  const XYZMatrix* a = small->surface->GetDrawPoints();
  const XYZMatrix* b = large->surface->GetDrawPoints();
  ASSERT_TRUE(a && b && a->PointCount() == b->PointCount());
  // A blend needs both surfaces; with one missing the answer is null, and nothing is built.
  EXPECT_EQ(MakeSurfaceInBetween(*between, small->surface, nullptr), nullptr);
  for (const float delta : {0.0f, 0.5f, 1.0f}) {
    between->delta = delta;
    Surface* made = AsSurface(MakeSurfaceInBetween(*between, small->surface, large->surface));
    ASSERT_NE(made, nullptr) << delta;
    const XYZMatrix* grid = made->GetDrawPoints();
    ASSERT_TRUE(grid && grid->PointCount() == a->PointCount()) << delta;
    // Every seventh point is enough as a sample. Each coordinate must lie on the straight line
    // between its two sources: from 4 to 8, a delta of 0.5 gives 6.
    for (int64_t k = 0; k < grid->PointCount(); k += 7) {
      const XYZ& p = a->Points()[k];
      const XYZ& q = b->Points()[k];
      EXPECT_TRUE(Near(grid->Points()[k], XYZ{p.x + delta * (q.x - p.x), p.y + delta * (q.y - p.y),
                                              p.z + delta * (q.z - p.z)}))
          << "delta " << delta << ", point " << k;
    }
  }
  // The blend is kept as a child of the modifier. Three successful calls leave one behind, so a
  // surface returned earlier must not be used after the next call.
  int blends = 0;
  for (TreeNode* node : ChildrenOf(between)) blends += dynamic_cast<SurfaceBetween*>(NamedObjectOf(node)) ? 1 : 0;
  EXPECT_EQ(blends, 1) << "each call replaces the blend the last one made";
  // Comparing the pointers, not the points, shows that the source still holds the same grid and
  // did not have to rebuild it.
  EXPECT_EQ(small->surface->GetDrawPoints(), a) << "the sources stay";
}

TEST_F(ModifiedCopies, GroupModifiedDrawsTheInBetweenAtDelta) {
  auto* node = new GroupModified("blend", world_);
  Shape3D* first = NewSphere(node, "first", XYZ{0, 0, 0});
  Shape3D* second = NewSphere(node, "second", XYZ{4, 0, 0});
  auto* between = new InBetween(ClassIdByName("InBetween"), "between", node);
  between->delta = 0.25f;
  node->modifier = between;
  node->Initialize();
  // Initialize has made the first shape the source; the second end of the blend is named here by
  // the test. Without it there would be nothing to blend towards.
  node->source1 = second;
  ASSERT_EQ(node->source, first);
  Object3D* copy = node->GetModified();
  ASSERT_NE(copy, nullptr);
  // The centres are blended like the points: 0 + 0.25 * (4 - 0) = 1.
  EXPECT_TRUE(Near(copy->center, XYZ{1, 0, 0}));
  EXPECT_TRUE(node->IsAttribute(second));
  // Its box is where it is drawn.
  EXPECT_NEAR(MiddleX(node) - SphereBias(), 1, 1e-3);
}

TEST_F(ModifiedCopies, GroupModifiedWithAnotherModifierHasNoInBetween) {
  auto* node = new GroupModified("blend", world_);
  NewSphere(node, "first", XYZ{0, 0, 0});
  Shape3D* second = NewSphere(node, "second", XYZ{4, 0, 0});
  node->modifier = NewLift(node);
  node->Initialize();
  node->source1 = second;
  EXPECT_EQ(node->GetModified(), nullptr);
  // Both sources are measured: their boxes joined.
  XYZWHD box{0, 0, 0, 0, 0, 0};
  node->BoundBoxBeforeTransform(box, 0);
  // The two boxes have the same width and their middles are 4 apart, so the joined box has its
  // middle halfway, at 2 plus the bias.
  EXPECT_NEAR(box.x + box.w / 2 - SphereBias(), 2, 1e-3);
}

TEST_F(ModifiedCopies, GroupCopiesItsChildren) {
  auto* node = new ObjectModified("copy", world_);
  auto* group = new Group3D("group", node);
  NewSphere(group, "a", XYZ{0, 0, 0});
  NewSphere(group, "b", XYZ{2, 0, 0});
  group->center = XYZ{0, 0, 5};
  node->modifier = NewLift(node);
  node->Initialize();
  auto* copy = dynamic_cast<Group3D*>(node->GetModified());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(Near(copy->center, XYZ{0, 0, 5}));
  auto shapesBelow = [](Object3D* node) {
    int shapes = 0;
    for (TreeNode* child : ChildrenOf(node)) shapes += AsShape3D(child) ? 1 : 0;
    return shapes;
  };
  EXPECT_EQ(shapesBelow(copy), 2);
  // Asked for a tree: a shape's children are copied below its copy, a
  // group's once.
  Shape3D* outer = NewSphere(world_, "outer", XYZ{0, 0, 0});
  NewSphere(outer, "inner", XYZ{1, 0, 0});
  auto* holder = new Group3D("holder", world_);
  // This overload copies the given object below the given holder, and does not touch the copy that
  // the node keeps for itself.
  Object3D* tree = node->GetModified(outer, holder);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(shapesBelow(tree), 1);
  Object3D* groupCopy = node->GetModified(group, holder);
  ASSERT_NE(groupCopy, nullptr);
  // A count of 4 would mean that the children were copied twice, once with the group and once more
  // by the walk down the tree.
  EXPECT_EQ(shapesBelow(groupCopy), 2);
}

TEST_F(ModifiedCopies, FlipAboutAPositionMovesTheCentre) {
  auto* node = new ObjectModified("copy", world_);
  NewSphere(node, "ball", XYZ{0, 0, 0});
  node->modifier = NewLift(node);
  node->center = XYZ{3, 0, 0};
  node->Initialize();
  // A copy has to exist before the flip, or the null check at the end would prove nothing.
  ASSERT_NE(node->GetModified(), nullptr);
  node->Flip(kAxisX, 1);
  // Mirroring x = 3 about x = 1 gives 2 * 1 - 3 = -1.
  EXPECT_NEAR(node->center.x, -1, 1e-5);
  EXPECT_EQ(node->modified, nullptr);
}

TEST_F(ModifiedCopies, TargetMaterialFollowsTheChainOfSources) {
  auto* outer = new ObjectModified("outer", world_);
  auto* inner = new ObjectModified("inner", outer);
  Shape3D* ball = NewSphere(inner, "ball", XYZ{0, 0, 0});
  auto* paint = context_.GetObjectClass("Material")->NewObject("paint", ball);
  ball->material = paint;
  inner->Initialize();
  outer->Initialize();
  // Neither node has a modifier or a material of its own; the answer is found by going from outer
  // to inner to ball.
  EXPECT_EQ(outer->GetTargetMat(), paint);
  EXPECT_EQ(outer->GetMaterial(), paint);
  ball->material = nullptr;
  // No Reset was called after the material was cleared, so the chain has to be followed anew on
  // each call and no earlier answer may be remembered.
  EXPECT_EQ(outer->GetTargetMat(), nullptr);
}

}  // namespace

namespace {

using namespace face_set_test;

TEST_F(ModifiedCopies, CollisionsMeetTheCopyWhereItIsDrawn) {
  auto* node = new ObjectModified("copy", world_);
  // A flat grid 0.9 x 0.9 in the z = 0 plane.
  auto* sheet = new Shape3D("sheet", node);
  sheet->SetSurface(new Surface("grid", nullptr));
  sheet->Initialize();
  node->modifier = NewLift(node);
  node->center = XYZ{10, 0, 0};
  node->Initialize();
  ASSERT_NE(node->GetModified(), nullptr);
  // The copy lies lifted by 1 and placed by the node: x 10..10.9, y 1..1.9.
  auto step = [&](float x, float y) {
    // A sphere of radius 0.5 travels straight down in z, from 5 to -5, through the plane of the
    // sheet. CollisionTest shortens the path by rewriting record.to, whose z tells where the
    // sphere stopped.
    CollisionStruct record;
    record.from = XYZ{x, y, 5};
    record.to = XYZ{x, y, -5};
    record.radius = 0.5f;
    const uint8_t hit = CollisionTest(record, node, nullptr);
    return std::pair{hit, record.to.z};
  };
  const auto [hit, stop] = step(10.45f, 1.45f);
  ASSERT_EQ(hit, 1);
  // The centre stops one radius in front of the sheet, at 0 + 0.5.
  EXPECT_NEAR(stop, 0.5f, 1e-3);
  // The copy begins at y = 1, which is 0.55 away from y = 0.45 and so just out of reach of the
  // radius 0.5. A larger radius or a higher y would make this step hit.
  EXPECT_EQ(step(10.45f, 0.45f).first, 0) << "where the unlifted source would be";
  EXPECT_EQ(step(0.45f, 1.45f).first, 0) << "without the node's placement";
}

}  // namespace
