// Surface shapes: the colours of the grid from an image and a colour
// matrix, faded by the material, the two drawing passes of a back
// material, and two shapes that show one surface's internal points.
#include "engine/3d/scene/shape_3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Checks Shape3D through the results it builds from its surface, colours and materials, and
// through the draw calls it makes on a surface that records them. Every test gets a new world that
// parents its shapes and is freed in TearDown while the context still exists. Shapes keep their
// computed colours, so a test that changes an input after a query must clear them or report the
// changed field before it asks again.
constexpr EngineModule kShapeTestModules[] = {kDrawingModule, k3DModule};

// A surface that notes what each draw asked for instead of drawing.
class NotingSurface : public Surface {
 public:
  using Surface::Surface;
  struct Draw {
    uint32_t faceStyle;
    Material* material;
  };
  // Copies the two values at the moment of the call, because the shape restores its style after
  // drawing and the render struct need not outlive the call.
  void DrawSelf(SurfaceRenderStruct* render) override { draws.push_back({render->face_style, render->material}); }
  std::vector<Draw> draws;
};

class SurfaceShapes : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kShapeTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  // A surface made here has no parent until SetSurface attaches it. Initialize comes last so that
  // it runs with the surface in place.
  Shape3D* NewShape(const char* name, Surface* surface = nullptr) {
    auto* shape = new Shape3D(name, world_);
    if (!surface) surface = new Surface("surface", nullptr);
    shape->SetSurface(surface);
    shape->Initialize();
    return shape;
  }
  // The caller passes the address of the slot to fill, so the same helper serves material and
  // back_material. Storing the pointer registers nothing, hence the separate AddRefObject call.
  Material* NewMaterial(Shape3D* holder, NamedObject** field) {
    auto* paint = new Material("paint", holder);
    *field = paint;
    paint->AddRefObject(holder);
    return paint;
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

// Takes a node out of its tree and frees it.
void Delete(NamedObject* node) {
  // The node must leave the world's tree before it is freed, or TearDown would reach it again when
  // it frees the world.
  node->RemoveForDelete();
  TreeNode::Free(node);
}

ColorMatrix* Filled(int rows, int columns, RGBA colour) {
  ColorMatrix* m = NewColorMatrix(rows, columns);
  for (int k = 0; k < rows * columns; ++k) m->Colors()[k] = colour;
  return m;
}

TEST_F(SurfaceShapes, WithoutColoursThereIsNoColourMatrix) {
  Shape3D* shape = NewShape("plain");
  // Null stands for "no colours", so callers have to test the result before reading it.
  EXPECT_EQ(shape->GetInternalColors(), nullptr);
}

TEST_F(SurfaceShapes, ImageAndMatrixColoursBlendAndTheMaterialFadesThem) {
  Shape3D* shape = NewShape("mixed");
  // Both sources are uniform, so fitting them to the grid cannot alter a value and only the blend
  // shows: (10 + 21) / 2 = 15.5, which is cut to 15.
  shape->colors = Filled(2, 2, RGBA{21, 21, 21, 255});
  auto* shared = new DataShared("picture", nullptr);
  shared->SetData(KernelType(kKernelImageStruct), CreateImage(nullptr, 4, 4, true, RGBA{10, 10, 10, 255}, false));
  shared->Register(shape);
  shape->color_image = shared;
  // The field was written directly, so the shape is told which one changed by its address.
  shape->WhenAttributeChanged(&shape->color_image);

  ColorMatrix* colours = shape->GetInternalColors();
  ASSERT_NE(colours, nullptr);
  ASSERT_EQ(colours->rows, 10);
  ASSERT_EQ(colours->columns, 10);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(colours->Colors()[k], (RGBA{15, 15, 15, 255})) << k;

  Material* paint = NewMaterial(shape, &shape->material);
  // Alpha becomes 255 * (1 - 0.25) = 191.25, stored as 191, and the colour channels stay at 15.
  // The matrix built above has to be dropped first, as it was computed without a material.
  paint->transparency = 0.25f;
  shape->ClearInternalColor();
  EXPECT_EQ(shape->GetInternalColors()->Colors()[0], (RGBA{15, 15, 15, 191}));

  // The picture has no parent, so the test frees it itself, and only after the shape registered as
  // its user is gone.
  Delete(shape);
  TreeNode::Free(shared);
}

TEST_F(SurfaceShapes, ColourMatricesAreFittedToTheGrid) {
  // 20 rows on a 10-row grid are reduced by blending rows; 2 x 2 grows.
  Shape3D* shape = NewShape("fitted");
  shape->colors = NewColorMatrix(20, 1);
  // Reds run from 0 to 190 in steps of 10. The reduced grid keeps both end rows exactly; averaging
  // neighbouring pairs would give 5 and 185 instead.
  for (int i = 0; i < 20; ++i) shape->colors->Colors()[i] = RGBA{uint8_t(10 * i), 0, 0, 255};
  ColorMatrix* reduced = shape->GetInternalColors();
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->Colors()[0].red, 0);
  // Index 9 * 10 is the first column of the last row in the ten-column result.
  EXPECT_EQ(reduced->Colors()[9 * 10].red, 190);

  // The old matrix is released by hand before the field is overwritten, and the change is reported
  // below so that the colours fitted from it are not returned again.
  MemFree(shape->colors);
  shape->colors = NewColorMatrix(2, 2);
  shape->colors->Colors()[0] = RGBA{200, 0, 0, 255};
  shape->colors->Colors()[3] = RGBA{0, 0, 200, 255};
  shape->WhenAttributeChanged(&shape->colors);
  ColorMatrix* grown = shape->GetInternalColors();
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->rows, 10);
  EXPECT_EQ(grown->columns, 10);
  EXPECT_EQ(grown->Colors()[0], (RGBA{200, 0, 0, 255}));
  EXPECT_GT(grown->Colors()[99].blue, 100);
}

TEST_F(SurfaceShapes, BackMaterialDrawsTheBackFacesInASecondPass) {
  // NotingSurface is not a registered class of its own, so it borrows the class id of Surface.
  auto* noting = new NotingSurface(ClassIdByName("Surface"), "surface", nullptr);
  Shape3D* shape = NewShape("two_sided", noting);
  Material* front = NewMaterial(shape, &shape->material);
  Material* back = NewMaterial(shape, &shape->back_material);
  shape->DrawSelf(world_, 0, nullptr);
  ASSERT_EQ(noting->draws.size(), 2u);
  EXPECT_EQ(noting->draws[0].material, front);
  EXPECT_TRUE(noting->draws[0].faceStyle & kFaceFrontFaceOnly);
  EXPECT_EQ(noting->draws[1].material, back);
  EXPECT_TRUE(noting->draws[1].faceStyle & kFaceBackFaceOnly);
  // The front-only flag of the first pass must not carry over into the second, which would then
  // ask for both restrictions at once.
  EXPECT_FALSE(noting->draws[1].faceStyle & kFaceFrontFaceOnly);
  // The face style is given back.
  EXPECT_EQ(shape->style, 0u);

  // A shape that holds a face-only flag is drawn once; wire frames on
  // request of the pass.
  noting->draws.clear();
  // Both materials are still set here, so the single draw is due to the style flag alone.
  shape->style = kFaceFrontFaceOnly;
  shape->DrawSelf(world_, kDrawStyleWireFrame, nullptr);
  ASSERT_EQ(noting->draws.size(), 1u);
  EXPECT_TRUE(noting->draws[0].faceStyle & kFaceDrawWire);
  // Another pass draws nothing.
  noting->draws.clear();
  shape->DrawSelf(world_, kDrawStylePassBit, nullptr);
  EXPECT_TRUE(noting->draws.empty());
}

TEST_F(SurfaceShapes, AnAssignedSurfaceBecomesAHiddenShapeThatOwnsIt) {
  auto* loose = new Surface("loose", world_);
  bool converted = false;
  auto* shape =
      dynamic_cast<Shape3D*>(context_.GetObjectClass("Shape3D")->ConvertObject("made", world_, loose, converted, 0));
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(converted);
  EXPECT_TRUE(shape->draw_style & kDrawStyleHidden);
  // The very same surface is taken over, not a copy, and its holder changes to the new shape.
  EXPECT_EQ(shape->surface, loose);
  EXPECT_EQ(loose->HoldingNode(), shape);
  // Holder() deals in SurfaceHolder pointers, so the shape is converted to that base explicitly
  // for the comparison.
  EXPECT_EQ(loose->Holder(), static_cast<SurfaceHolder*>(shape));
  // A shape stays itself; anything else is refused.
  EXPECT_EQ(context_.GetObjectClass("Shape3D")->ConvertObject(nullptr, world_, shape, converted, 0), shape);
  auto* paint = new Material("paint", world_);
  EXPECT_EQ(context_.GetObjectClass("Shape3D")->ConvertObject(nullptr, world_, paint, converted, 0), nullptr);
  // The first conversion left this flag true, so false here shows that a later call reset it.
  EXPECT_FALSE(converted);
}

TEST_F(SurfaceShapes, InBetweenShapeTakesTheFaceFlagOfTheNearerSource) {
  Shape3D* first = NewShape("first");
  Shape3D* second = NewShape("second");
  // Only the face flag is inherited: at t = 0.25 the result is front-only without the wire flag of
  // the first shape. At exactly 0.5 the second shape wins.
  first->style = kFaceFrontFaceOnly | kFaceDrawWire;
  second->style = kFaceBackFaceOnly;
  second->center = XYZ{10, 0, 0};
  second->color_delta = 1;
  Material* shared = NewMaterial(first, &first->material);
  second->material = shared;
  // NewMaterial registered only the first shape, so the second user of the material is added by
  // hand.
  shared->AddRefObject(second);
  struct Case {
    float t;
    uint32_t style;
  };
  for (const Case& c : {Case{0.25f, kFaceFrontFaceOnly}, Case{0.5f, kFaceBackFaceOnly}}) {
    Shape3D* made = first->MakeShapeInBetween(second, c.t, world_);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->style, c.style) << c.t;
    // At t = 0.25 the centre lies at x = 2.5 and color_delta is 0.5 + 0.5 * 0.25 = 0.625, where
    // 0.5 is the first shape's untouched value.
    EXPECT_FLOAT_EQ(made->center.x, 10 * c.t);
    EXPECT_FLOAT_EQ(made->color_delta, 0.5f + 0.5f * c.t);
    ASSERT_NE(made->surface, nullptr);
    EXPECT_EQ(made->surface->HoldingNode(), made);
    // One material both use is copied for the new shape.
    ASSERT_NE(made->material, nullptr);
    EXPECT_NE(made->material, shared);
    EXPECT_EQ(made->back_material, nullptr);
    Delete(made);
  }
  EXPECT_EQ(first->MakeShapeInBetween(nullptr, 0.5f, world_), nullptr);
}

TEST_F(SurfaceShapes, SharedInternalPointsOutliveEitherShape) {
  for (bool firstGoesFirst : {true, false}) {
    Shape3D* first = NewShape("first");
    Shape3D* second = NewShape("second");
    // A surface of its own stays the second shape's; it shows the first's grid.
    auto* given = first->surface;
    // False means that the surface already belongs to another shape: the second keeps its own
    // surface object but shares the computed points and normals, as the equal pointers below
    // prove.
    EXPECT_FALSE(second->SetSurface(given));
    EXPECT_NE(second->surface, given);
    XYZMatrix* grid = second->GetInternalPoints();
    ASSERT_EQ(grid, first->GetInternalPoints());
    ASSERT_EQ(second->GetNormals(), first->GetNormals());
    // Each order of deletion gets its own round, because the shared grid must survive the loss of
    // the shape that holds the given surface as well as that of the other one.
    Delete(firstGoesFirst ? first : second);
    Shape3D* kept = firstGoesFirst ? second : first;
    // The grid is still there for the shape that stays.
    EXPECT_EQ(kept->GetInternalPoints(), grid);
    // Reads the grid's contents, since an equal pointer alone would not show that the memory is
    // still in use. Index 11 is row 1, column 1 of ten columns.
    EXPECT_FLOAT_EQ(grid->Points()[11].x, 0.1f);
    EXPECT_NE(kept->GetNormals(), nullptr);
    Delete(kept);
  }
}

}  // namespace
