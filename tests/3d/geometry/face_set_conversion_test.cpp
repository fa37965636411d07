// Scene nodes turned into face sets: a shape's draw grid with its seams and
// poles joined and its colours kept with their points, the shape hints,
// groups joined into one face set, matrices baked in, and the modified copy
// that showed a shape showing its face set instead.
#include "engine/3d/geometry/face_set_conversion.h"

#include <memory>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/motion/animation.h"
#include "engine/geometry/matrix.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;

// Turns shapes, groups and modified copies into face sets and checks points, faces, colours,
// placement, names and parents, and also tests the grid collection step on bare grids. A result is
// placed in the scene beside its source, so a test must detach and free it, which Owned does,
// before counting or converting the same branch again. The first ToFaceSet argument moves
// references from the source over to the face set, and the last is a matrix to bake into the
// points.
class FaceSetConversion : public FaceSetWorld {
 protected:
  // The animation classes too, for the control nodes the face sets copy.
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kAnimationModule, k3DModule};
    RegisterModules(modules);
  }
  // The surface is made without a parent, ready to be given to a shape. The kind must be a
  // registered class name, since the class found is used at once; a class that is not a Surface
  // gives null.
  Surface* NewSurface(const char* kind) {
    return dynamic_cast<Surface*>(context_.GetObjectClass(kind)->NewObject("surface", nullptr));
  }
  // The surface is set before Initialize, so that the shape is initialised with its geometry in
  // place. The parent holds the shape, so tests do not free it.
  Shape3D* NewShape(const char* kind, NamedObject* parent, const char* name = "shape") {
    auto* shape = new Shape3D(name, parent);
    shape->SetSurface(NewSurface(kind));
    shape->Initialize();
    return shape;
  }
  // A converted set hangs under its source's parent, so it is taken out of the tree before it is
  // freed; otherwise the parent would keep a pointer to freed memory.
  struct Deleter {
    void operator()(FaceSet* faces) const {
      faces->RemoveForDelete();
      TreeNode::Free(faces);
    }
  };
  using Owned = std::unique_ptr<FaceSet, Deleter>;
};

// A grid of rows x columns points (x = column, y = row); the last column
// repeats the first when closed.
XYZMatrix* SeamGrid(int rows, int columns, bool closedColumns) {
  XYZMatrix* grid = NewXYZMatrix(rows, columns, 0, closedColumns ? 1 : 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // With five closed columns the x values run 0, 1, 2, 3, 0.
      const int column = closedColumns && c == columns - 1 ? 0 : c;
      grid->Points()[r * columns + c] = XYZ{float(column), float(r), 0};
    }
  return grid;
}

TEST(GridCollection, ClosedColumnsShareTheSeamAndPolesGiveTriangles) {
  OwnedBlock<XYZMatrix> grid(SeamGrid(3, 5, true));
  // Row 0 a pole: all its points in one place.
  for (int c = 0; c < 5; ++c) grid->Points()[c] = XYZ{0, -1, 0};
  GridCollection collected;
  const GridRange range{0, 0, 3, 5};
  CollectGridPoints(*grid, range, false, true, collected);
  EXPECT_EQ(collected.points.size(), 3u * 4u);
  // Colour indices count cells of the full grid, five a row, so the seam cells 4, 9 and 14 are
  // skipped and the numbering has gaps that the point numbers do not.
  EXPECT_EQ(collected.colourIndices, (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13}));
  CollectGridFaces(*grid, range, collected);
  // Closed columns need no map: a seam corner's point follows from its row, unlike the closed rows
  // tested below.
  EXPECT_TRUE(collected.vertexMap.empty());
  // (3 - 1) x (5 - 1) faces; the pole row's faces are triangles and the
  // seam faces end on each row's first point.
  std::vector<std::vector<int32_t>> faces(1);
  // A negative entry ends a face and opens the next list, so the last end mark leaves one empty
  // list to be removed after the loop.
  for (int32_t entry : collected.faces) {
    if (entry < 0) faces.emplace_back();
    else faces.back().push_back(entry);
  }
  faces.pop_back();
  ASSERT_EQ(faces.size(), 8u);
  // Four points a row are kept, so row 0 holds points 0 to 3 and row 1 points 4 to 7. The
  // quadrangle 0, 1, 5, 4 loses corner 1, which lies at the pole with corner 0.
  EXPECT_EQ(faces[0], (std::vector<int32_t>{0, 5, 4}));
  // The last column's face wraps to point 4, the first of row 1, instead of a fifth point.
  EXPECT_EQ(faces[3], (std::vector<int32_t>{3, 4, 7}));
  // Away from the pole the seam face keeps four corners, with 4 and 8 as the first points of rows
  // 1 and 2.
  EXPECT_EQ(faces[7], (std::vector<int32_t>{7, 4, 8, 11}));
}

TEST(GridCollection, ClosedRowsTakeTheFirstRowsPoints) {
  OwnedBlock<XYZMatrix> grid(SeamGrid(4, 3, false));
  GridCollection collected;
  CollectGridPoints(*grid, GridRange{0, 0, 4, 3}, true, false, collected);
  // Three of the four rows keep their points, 3 * 3 = 9; the last row's three map entries lead
  // back to points 0, 1 and 2.
  EXPECT_EQ(collected.points.size(), 9u);
  EXPECT_EQ(std::vector<int32_t>(collected.vertexMap.end() - 3, collected.vertexMap.end()),
            (std::vector<int32_t>{0, 1, 2}));
  // A range that does not reach the last row does not wrap.
  GridCollection part;
  // Row 0 is outside this range, so row 3 has nothing to fold onto and rows 1 to 3 keep three
  // points each.
  CollectGridPoints(*grid, GridRange{1, 0, 4, 3}, true, false, part);
  EXPECT_EQ(part.points.size(), 9u);
}

TEST_F(FaceSetConversion, ShapeHintsFollowTheSurfaceKind) {
  const std::pair<const char*, uint16_t> cases[] = {
      {"Cone", kShapeHintCylinder},     {"Cylinder", kShapeHintCylinder}, {"Sphere", kShapeHintSphere},
      {"Box", kShapeHintBox},           {"Plane", kShapeHintDefault},
  };
  for (auto [kind, hint] : cases) {
    Shape3D* shape = NewShape(kind, world_, kind);
    // Freed at the end of each pass, so the face sets do not gather in the world.
    Owned faces(shape->ToFaceSet(false, nullptr, nullptr));
    ASSERT_TRUE(faces) << kind;
    EXPECT_EQ(faces->shape_hint, hint) << kind;
    EXPECT_EQ(faces->ParentObject(), world_) << kind;
    EXPECT_STREQ(faces->Name(), kind);
  }
}

TEST_F(FaceSetConversion, ColouredSphereKeepsEveryColourWithItsPoint) {
  Shape3D* shape = NewShape("Sphere", world_);
  const XYZMatrix* grid = shape->surface->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  // The point count expected below leaves out one column, which holds only when the sphere's grid
  // closes on itself.
  ASSERT_TRUE(grid->closedColumns);
  const int rows = grid->rows, columns = grid->columns;
  shape->colors = NewColorMatrix(rows, columns);
  // Red and green together spell the cell number, so colours do not repeat below 65536 cells: cell
  // 300 gets red 44 and green 1.
  for (int k = 0; k < rows * columns; ++k)
    shape->colors->Colors()[k] = RGBA{uint8_t(k % 256), uint8_t(k / 256), 128, 255};
  // The colours were written directly, so any derived colours are cleared before they are asked
  // for again.
  shape->ClearInternalColor();
  ColorMatrix* internal = shape->GetInternalColors();
  ASSERT_NE(internal, nullptr);
  Owned faces(shape->ToFaceSet(false, nullptr, nullptr));
  ASSERT_TRUE(faces);
  const int points = ElementCount(faces->points);
  // Only the seam column is dropped. Pole points stay separate even though they share a place,
  // because each has its own colour.
  EXPECT_EQ(points, rows * (columns - 1));
  ASSERT_EQ(ElementCount(faces->colors), points);
  for (int k = 0; k < points; ++k) {
    bool found = false;
    // Place and colour must match in the same grid cell. Several cells share a place at the poles
    // and the seam, so the search goes on until one has the right colour as well.
    for (int g = 0; g < rows * columns && !found; ++g)
      found = Near(grid->Points()[g], (*faces->points)[k]) && internal->Colors()[g] == (*faces->colors)[k];
    EXPECT_TRUE(found) << "point " << k;
  }
}

TEST_F(FaceSetConversion, MatrixIsBakedIntoThePoints) {
  Shape3D* shape = NewShape("Plane", world_);
  shape->center = XYZ{1, 2, 3};
  shape->scale = XYZ{2, 2, 2};
  // Needed after writing centre and scale directly, so that the placement used by the conversion
  // follows them.
  shape->PlacementChanged();
  // Converted without a matrix, this set keeps the shape's own point coordinates and serves as the
  // reference for the baked one.
  Owned plain(shape->ToFaceSet(false, nullptr, nullptr));
  Matrix4 move;
  translation_3d(10, 0, 0, move);
  Owned baked(shape->ToFaceSet(false, nullptr, &move));
  ASSERT_TRUE(plain && baked);
  // The placement has gone into the points, so the face set's own must be neutral or it would be
  // applied twice.
  EXPECT_TRUE(Near(baked->center, XYZ{0, 0, 0}));
  EXPECT_TRUE(Near(baked->scale, XYZ{1, 1, 1}));
  EXPECT_EQ(baked->angle, 0);
  ASSERT_EQ(ElementCount(baked->points), ElementCount(plain->points));
  for (int k = 0; k < ElementCount(plain->points); ++k) {
    const XYZ p = (*plain->points)[k];
    // Scale comes first, then the shape's centre, then the given matrix: a point with x = 1 ends
    // at 1 * 2 + 1 + 10 = 13.
    EXPECT_TRUE(Near((*baked->points)[k], XYZ{p.x * 2 + 11, p.y * 2 + 2, p.z * 2 + 3})) << k;
  }
}

TEST_F(FaceSetConversion, GroupJoinsItsChildrenAndTakesItsPlacement) {
  auto* group = new Group3D("group", world_);
  group->center = XYZ{0, 5, 0};
  Shape3D* first = NewShape("Plane", group, "first");
  Shape3D* second = NewShape("Sphere", group, "second");
  Owned a(first->ToFaceSet(false, nullptr, nullptr));
  Owned b(second->ToFaceSet(false, nullptr, nullptr));
  const int expected = ElementCount(a->points) + ElementCount(b->points);
  // Both trial sets were placed under the group, so they must go before the group is converted or
  // their points would be joined in a second time.
  a.reset();
  b.reset();
  Owned joined(group->ToFaceSet(false, nullptr, nullptr));
  ASSERT_TRUE(joined);
  EXPECT_EQ(ElementCount(joined->points), expected);
  // Without a matrix the group's centre stays a placement on the joined set and is not added to
  // its points.
  EXPECT_TRUE(Near(joined->center, XYZ{0, 5, 0}));
  EXPECT_STREQ(joined->Name(), "group");
  EXPECT_EQ(joined->ParentObject(), world_);
  int faceSets = 0;
  for (TreeNode* node : ChildrenOf(group)) faceSets += AsFaceSet(node) ? 1 : 0;
  // The sets made for the children on the way must not remain in the group.
  EXPECT_EQ(faceSets, 0);
}

TEST_F(FaceSetConversion, NothingToConvertGivesNull) {
  auto* lights = new Group3D("lights", world_);
  context_.GetObjectClass("PointLight")->NewObject("lamp", lights);
  EXPECT_EQ(lights->ToFaceSet(false, nullptr, nullptr), nullptr);
  auto* empty = new Group3D("empty", world_);
  EXPECT_EQ(empty->ToFaceSet(false, nullptr, nullptr), nullptr);
  // A shape without a surface has no draw grid to convert.
  auto* bare = new Shape3D("bare", world_);
  EXPECT_EQ(bare->ToFaceSet(false, nullptr, nullptr), nullptr);
}

TEST_F(FaceSetConversion, ShapeChildrenBecomeSubMeshesOnTheParentPoints) {
  Shape3D* parent = NewShape("Plane", world_, "parent");
  Shape3D* child = NewShape("Box", parent, "child");
  Owned childAlone(child->ToFaceSet(false, nullptr, nullptr));
  const int childPoints = ElementCount(childAlone->points);
  // Freed before the parent is converted, since it would otherwise still hang under the parent as
  // one more child.
  childAlone.reset();
  // A plane has no seam to join, so every grid point counts.
  const int parentPoints = int(parent->surface->GetDrawPoints()->PointCount());
  Owned faces(parent->ToFaceSet(false, nullptr, nullptr));
  ASSERT_TRUE(faces);
  EXPECT_EQ(ElementCount(faces->points), parentPoints + childPoints);
  FaceSet* sub = nullptr;
  for (TreeNode* node : ChildrenOf(faces.get()))
    if (FaceSet* found = AsFaceSet(node)) sub = found;
  ASSERT_NE(sub, nullptr);
  // The child's points were appended to the parent's, so the sub-mesh has only an index into that
  // shared list.
  EXPECT_EQ(sub->points, nullptr);
  EXPECT_EQ(child->ParentObject(), parent);
  // Entries start after the parent's points; negative ones are the end marks of faces.
  for (int32_t entry : Entries(sub->index)) EXPECT_TRUE(entry < 0 || entry >= parentPoints) << entry;
}

TEST_F(FaceSetConversion, RetargetMakesTheModifiedCopyShowTheFaceSet) {
  auto* node = new ObjectModified("copy", world_);
  Shape3D* shape = NewShape("Sphere", node);
  node->modifier = new Modifier(ClassIdByName("Modifier"), "bend", node);
  node->Initialize();
  ASSERT_EQ(node->source, shape);
  // Asking for the modified copy makes one exist, so finding it null later proves that the
  // conversion discarded it.
  ASSERT_NE(node->GetModified(), nullptr);
  // Not held in Owned, because the node refers to this face set as its source from here on.
  FaceSet* faces = shape->ToFaceSet(true, nullptr, nullptr);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(node->source, faces);
  EXPECT_EQ(node->modified, nullptr);
  EXPECT_TRUE(faces->flags & kObjSharedReference);
}

TEST_F(FaceSetConversion, ModifiedCopyAddsItsPlacement) {
  auto* node = new ObjectModified("copy", world_);
  node->center = XYZ{1, 0, 0};
  node->scale = XYZ{2, 2, 2};
  Shape3D* shape = NewShape("Sphere", node);
  shape->center = XYZ{0, 1, 0};
  shape->scale = XYZ{1, 3, 1};
  node->modifier = new Modifier(ClassIdByName("Modifier"), "bend", node);
  node->Initialize();
  Owned faces(node->ToFaceSet(false, nullptr, nullptr));
  ASSERT_TRUE(faces);
  // The centres are simply added: (1, 0, 0) and (0, 1, 0) give (1, 1, 0), with the shape's centre
  // not stretched by the node's scale of 2.
  EXPECT_TRUE(Near(faces->center, XYZ{1, 1, 0}));
  // Scales multiply axis by axis, so y becomes 2 * 3 = 6.
  EXPECT_TRUE(Near(faces->scale, XYZ{2, 6, 2}));
  EXPECT_EQ(faces->ParentObject(), world_);
  EXPECT_FALSE(faces->flags & kObjInternal);
  // Name and parent come from the modified copy, not from the shape inside it.
  EXPECT_STREQ(faces->Name(), "copy");
}

}  // namespace

namespace {

using namespace face_set_test;

TEST_F(FaceSetConversion, AnimationsOfTheShapeAnimateTheFaceSet) {
  ObjType* animationClass = context_.GetObjectClass("Animation");
  ASSERT_NE(animationClass, nullptr);
  Shape3D* shape = NewShape("Plane", world_);
  auto* spin = dynamic_cast<Animation*>(animationClass->NewObject("spin", nullptr));
  ASSERT_NE(spin, nullptr);
  // The animation is tied to the shape both ways, as its actor and through the shape's references,
  // and is also listed among its control nodes, which is where the conversion finds it.
  spin->actor = shape;
  shape->AddRefObject(spin);
  shape->AddControlNode(spin);
  auto* kept = dynamic_cast<Animation*>(animationClass->NewObject("kept", nullptr));
  // An animation marked as shared is not copied, which is why only one copy is expected below.
  kept->flags |= kObjSharedReference;
  shape->AddControlNode(kept);
  Owned faces(shape->ToFaceSet(false, nullptr, nullptr));
  ASSERT_TRUE(faces);
  ASSERT_NE(faces->controlNodes, nullptr);
  std::vector<Animation*> copies;
  for (TreeNode* node : ChildrenOf(faces->controlNodes))
    if (auto* copy = dynamic_cast<Animation*>(NamedObjectOf(node))) copies.push_back(copy);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_STREQ(copies[0]->Name(), "spin");
  // The copy acts on the face set while the original still acts on the shape, so converting does
  // not disturb the running scene.
  EXPECT_EQ(copies[0]->actor, faces.get());
  EXPECT_EQ(spin->actor, shape);
}

}  // namespace
