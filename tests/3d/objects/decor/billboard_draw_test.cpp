// Billboards drawn off screen: a square inside a billboard faces the
// viewer from every eye position, so that it shows the same size and place
// head-on and from the side, where a square outside any billboard is seen
// edge-on.
#include <GL/gl.h>

#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/objects/decor/lens_flare.h"
#include "engine/3d/scene/material.h"
#include "tests/3d/scene/world_frame_support.h"

namespace decor_test {
namespace {

constexpr int kSide = world_frame_test::kFrameSide;

// An unlit red square of side 20 about the origin in the z = 0 plane.
class FlatSquare : public Object3D {
 public:
  using Object3D::Object3D;
  uint32_t ObjTag3D() override { return kTag3DGeometry | kTag3DDrawableGeometry; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D*, DrawStyle, ModifierStack3D*) override {
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-10, -10, 0);
    glVertex3f(10, -10, 0);
    glVertex3f(10, 10, 0);
    glVertex3f(-10, 10, 0);
    glEnd();
    if (lit) glEnable(GL_LIGHTING);
  }
};

// The red pixels' extent along the middle row and the middle column.
struct RedExtent {
  int left = -1;
  int right = -1;
  int top = -1;
  int bottom = -1;
};

class BillBoardFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  FlatSquare* Square(NamedObject* parent) {
    return new FlatSquare(context_.GetObjectClass("Object3D")->ClassID(), "square", parent);
  }
  bool IsRed(int x, int y) {
    const os::Color32 c = At(x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  }
  RedExtent DrawFromEye(XYZ eye) {
    world_->eye = eye;
    world_->WhenAttributeChanged(&world_->eye);
    FillPicture(kWhite);
    DrawFrame();
    RedExtent e;
    for (int x = 0; x < kSide; ++x)
      if (IsRed(x, kSide / 2)) {
        if (e.left < 0) e.left = x;
        e.right = x;
      }
    for (int y = 0; y < kSide; ++y)
      if (IsRed(kSide / 2, y)) {
        if (e.top < 0) e.top = y;
        e.bottom = y;
      }
    return e;
  }
};

TEST_F(BillBoardFrame, ABillboardFacesTheViewerFromTheFrontAndFromTheSide) {
  world_->bkgColor = RGBA{255, 255, 255, 255};
  ObjType* boardClass = context_.GetObjectClass("BillBoard");
  ASSERT_NE(boardClass, nullptr);
  NamedObject* board = boardClass->NewObject("board", world_);
  Square(board);
  board->Initialize();
  const RedExtent front = DrawFromEye(XYZ{0, 0, 100});
  ASSERT_GE(front.left, 0);
  EXPECT_TRUE(IsRed(kSide / 2, kSide / 2));
  // The square covers a good part of the view, centred.
  EXPECT_GT(front.right - front.left, kSide / 8);
  EXPECT_NEAR(front.left + front.right, kSide, 2);
  EXPECT_NEAR(front.top + front.bottom, kSide, 2);
  for (XYZ side : {XYZ{100, 0, 0}, XYZ{-70.7f, 0, -70.7f}}) {
    SCOPED_TRACE(testing::Message() << "eye " << side.x << ", " << side.z);
    const RedExtent seen = DrawFromEye(side);
    EXPECT_TRUE(IsRed(kSide / 2, kSide / 2));
    EXPECT_NEAR(seen.left, front.left, 1);
    EXPECT_NEAR(seen.right, front.right, 1);
    EXPECT_NEAR(seen.top, front.top, 1);
    EXPECT_NEAR(seen.bottom, front.bottom, 1);
    // Just beyond the edges lies the background.
    EXPECT_FALSE(IsRed(front.left - 2, kSide / 2));
    EXPECT_FALSE(IsRed(front.right + 2, kSide / 2));
  }
}

TEST_F(BillBoardFrame, ASquareOutsideABillboardIsSeenEdgeOnFromTheSide) {
  world_->bkgColor = RGBA{255, 255, 255, 255};
  Square(world_);
  const RedExtent front = DrawFromEye(XYZ{0, 0, 100});
  const RedExtent side = DrawFromEye(XYZ{100, 0, 0});
  EXPECT_GT(front.right - front.left, kSide / 8);
  EXPECT_LE(side.right - side.left, 2);
}

TEST_F(BillBoardFrame, AFlaresRaysAreWedgesOutOfItsCentreAndARotatingCrownTurnsOncePerFrame) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  // Pixels per unit, from the square of side 20 seen head-on.
  FlatSquare* square = Square(world_);
  const RedExtent unit = DrawFromEye(XYZ{0, 0, 100});
  const float perUnit = float(unit.right - unit.left + 1) / 20;
  square->RemoveForDelete();
  TreeNode::Free(square);

  auto* flare = dynamic_cast<LensFlare*>(context_.GetObjectClass("LensFlare")->NewObject("flare", world_));
  ASSERT_NE(flare, nullptr);
  NamedObject* glow = context_.GetObjectClass("Material")->NewObject("glow", world_);
  flare->flare_mat = glow;
  glow->AddRefObject(flare);
  flare->flare_num = 4;
  flare->size = 4;
  flare->flare_style = kFlareRotating;
  flare->Initialize();
  FillPicture(os::Color32::FromRGB(0, 0, 0));
  DrawFrame();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_NEAR(flare->Phase(), 6.2831852 - 0.01, 1e-9);
  auto lit = [&](float x, float y) {
    const os::Color32 c = At(kSide / 2 + int(x * perUnit), kSide / 2 - int(y * perUnit));
    return c.r + c.g + c.b > 60;
  };
  // The rays run along the axes to 1.5 sizes; between them lies the
  // background.
  EXPECT_TRUE(lit(5, 0));
  EXPECT_TRUE(lit(0, -5));
  EXPECT_FALSE(lit(3.5f, 3.5f));
  EXPECT_FALSE(lit(8, 0));
  DrawFrame();
  EXPECT_NEAR(flare->Phase(), 6.2831852 - 0.02, 1e-9);
}

}  // namespace
}  // namespace decor_test
