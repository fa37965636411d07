// Decals: the patch cut out of the holding shape's grid, the normalised
// angle and size, flipped texture coordinates, the picture drawn in front
// of the shape, and a missing or broken picture.
#include "engine/3d/scene/decal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

using world_frame_test::kFrameSide;

// Points are stored row by row, so on an 11-column grid point (1, 0) is index 11. The grid and the
// indexes are taken as given, which is why callers assert that the patch is not null first.
const XYZ& PointAt(const XYZMatrix* grid, int row, int column) { return grid->Points()[row * grid->columns + column]; }

// A drawing that takes every text it is given.
class Sign : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  // A null text is recorded as an empty string, because a std::string cannot be assigned from a
  // null pointer. The true returned here is the answer the tests expect back from SetText on the
  // shape or decal.
  bool SetText(const char* text, unsigned char) override {
    said = text ? text : "";
    return true;
  }
  std::string said;
};

// Objects are made by class name through context_ and hang in a tree: the shape under world_, its
// decals under the shape. A decal cuts its patch from the shape that holds it, so the shape has to
// come first.
class Decals : public world_frame_test::OffscreenWorldFrame {
 protected:
  // A shape in the world whose grid has `side` x `side` points; point
  // (i, j) lies at (x0 + j * spacing, y0 + i * spacing, 0).
  Shape3D* GridShape(int side, float spacing = 1, float origin = 0) {
    auto* shape = dynamic_cast<Shape3D*>(context_.GetObjectClass("Shape3D")->NewObject("shape", world_));
    auto* surface = dynamic_cast<Surface*>(context_.GetObjectClass("Surface")->NewObject("grid", shape));
    // The grid is filled before the surface is initialised, and the surface is ready before the
    // shape takes it. With 11 points, spacing 4 and origin -20 the coordinates run from -20 to 20.
    surface->points = NewXYZMatrix(side, side, 0, 0);
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j)
        surface->points->Points()[i * side + j] = XYZ{origin + float(j) * spacing, origin + float(i) * spacing, 0};
    surface->Initialize();
    shape->SetSurface(surface);
    shape->Initialize();
    return shape;
  }
  template <class Kind = Decal>
  Kind* MakeDecal(NamedObject* parent, XY centre, WH size) {
    // Only DecalImage is told apart; another Kind asks for a plain "Decal". Tests of DecalObject
    // therefore create theirs from its class directly.
    const char* cls = std::is_same_v<Kind, DecalImage> ? "DecalImage" : "Decal";
    auto* decal = dynamic_cast<Kind*>(context_.GetObjectClass(cls)->NewObject("decal", parent));
    // This is the decal's own centre, in fractions of the grid, not the three-dimensional
    // Object3D::center. Centre and size are set before Initialize, which already brings the size
    // into range.
    decal->center = centre;
    decal->size = size;
    decal->Initialize();
    return decal;
  }
  static void Drop(Shape3D* shape) {
    // The shape leaves the world's tree before it is freed, so that world_ is not left holding a
    // dead child.
    shape->Remove();
    TreeNode::Free(shape);
  }
  // Width x height pixels of one colour.
  static std::vector<uint8_t> Plain(int width, int height, RGBA colour) {
    std::vector<uint8_t> pixels;
    // Each pixel is four bytes with alpha fixed at 255; the alpha of the colour passed in is not
    // used.
    for (int k = 0; k < width * height; ++k) pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue, 255});
    return pixels;
  }
};

// Eleven points make ten cells, so a centre of 0.5 and a size of 0.35 run from 0.325 to 0.675 of
// the grid, which is 3.25 to 6.75. The patch has points at 3.25, 4, 5, 6 and 6.75: the grid lines
// between, plus one interpolated point at each end.
TEST_F(Decals, APatchRunsFromItsFractionalStartToItsFractionalEnd) {
  Shape3D* shape = GridShape(11);
  Decal* decal = MakeDecal(shape, XY{0.5f, 0.5f}, WH{0.35f, 0.35f});
  const XYZMatrix* patch = decal->GetDrawPoints();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->rows, 5);
  EXPECT_EQ(patch->columns, 5);
  EXPECT_NEAR(PointAt(patch, 0, 0).y, 3.25f, 1e-5);
  EXPECT_NEAR(PointAt(patch, 1, 0).y, 4, 1e-5);
  EXPECT_NEAR(PointAt(patch, 4, 0).y, 6.75f, 1e-5);
  EXPECT_NEAR(PointAt(patch, 4, 4).x, 6.75f, 1e-5);
  EXPECT_NEAR(PointAt(patch, 0, 0).x, 3.25f, 1e-5) << "a corner takes both fractions";
  ASSERT_NE(decal->PatchNormals(), nullptr);
  EXPECT_EQ(decal->PatchNormals()->rows, 5);
  // The flat grid lies in the plane z = 0, so a unit normal has z of 1 or -1; the test leaves open
  // which side it faces.
  EXPECT_NEAR(std::abs(PointAt(decal->PatchNormals(), 2, 2).z), 1, 1e-5);
  EXPECT_EQ(decal->ObjTag3D(), kTag3DDecalShape);
}

TEST_F(Decals, WhereThePatchLiesOnTheGrid) {
  struct Case {
    const char* what;
    XY centre;
    WH size;
    int rows, columns;  // 0: no patch
    XYZ first, last;
  };
  // Left and right edges are treated differently. A centre of 0.125 with width 0.4 starts at
  // -0.75, and the patch is extended out to there: -0.75, 0, 1, 2, 3, 3.25 are six columns. A
  // centre of 0.9 would end at 11 but stops at the last grid point: 7, 8, 9, 10 are four. A patch
  // starting at 15, past the last point 10, does not exist at all.
  const Case cases[] = {
      {"the whole grid", {0.5f, 0.5f}, {1, 1}, 11, 11, {0, 0, 0}, {10, 10, 0}},
      {"left of the grid", {0.125f, 0.5f}, {0.4f, 0.2f}, 3, 6, {-0.75f, 4, 0}, {3.25f, 6, 0}},
      {"on grid lines", {0.1f, 0.5f}, {0.4f, 0.2f}, 3, 5, {0, 4, 0}, {4, 6, 0}},
      {"beyond the right edge", {0.9f, 0.5f}, {0.4f, 0.2f}, 3, 4, {7, 4, 0}, {10, 6, 0}},
      {"starting past the grid", {1.6f, 0.5f}, {0.2f, 0.2f}, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh shape and drops it at the end, so no points kept from one case reach
    // the next and the world holds one shape at a time.
    Shape3D* shape = GridShape(11);
    Decal* decal = MakeDecal(shape, c.centre, c.size);
    const XYZMatrix* patch = decal->GetDrawPoints();
    if (c.rows == 0) {
      EXPECT_EQ(patch, nullptr) << c.what;
    } else {
      ASSERT_NE(patch, nullptr) << c.what;
      EXPECT_EQ(patch->rows, c.rows) << c.what;
      EXPECT_EQ(patch->columns, c.columns) << c.what;
      EXPECT_NEAR(PointAt(patch, 0, 0).x, c.first.x, 1e-4) << c.what;
      EXPECT_NEAR(PointAt(patch, 0, 0).y, c.first.y, 1e-4) << c.what;
      EXPECT_NEAR(PointAt(patch, patch->rows - 1, patch->columns - 1).x, c.last.x, 1e-4) << c.what;
      EXPECT_NEAR(PointAt(patch, patch->rows - 1, patch->columns - 1).y, c.last.y, 1e-4) << c.what;
    }
    Drop(shape);
  }
}

TEST_F(Decals, TheShapesDrawnRangeBoundsThePatch) {
  Shape3D* shape = GridShape(11);
  // Only rows 5 to 7 are drawn. The decal would span 3.25 to 6.75, so its patch keeps rows 5, 6
  // and 6.75: the start is cut to a whole row while the fractional end stays.
  shape->surface->start_i = 5;
  shape->surface->end_i = 7;
  Decal* decal = MakeDecal(shape, XY{0.5f, 0.5f}, WH{0.35f, 0.35f});
  const XYZMatrix* patch = decal->GetDrawPoints();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->rows, 3);
  EXPECT_NEAR(PointAt(patch, 0, 0).y, 5, 1e-5) << "cut at the first drawn row";
  EXPECT_NEAR(PointAt(patch, patch->rows - 1, 0).y, 6.75f, 1e-5);
  // A last row beyond the grid stops at the grid.
  shape->surface->start_i = 0;
  shape->surface->end_i = 40;
  // The range was written straight into the surface, which does not tell the decal, so the points
  // it worked out earlier are cleared by hand before the next request.
  decal->ClearInternalPoints();
  // With height 0.35 the decal now runs from 7.25 to 10.75. The drawn range allows rows up to 40,
  // so it is the grid's own last row, 10, that ends the patch.
  decal->center = XY{0.5f, 0.9f};
  decal->WhenAttributeChanged(&decal->center);
  patch = decal->GetDrawPoints();
  ASSERT_NE(patch, nullptr);
  EXPECT_NEAR(PointAt(patch, patch->rows - 1, 0).y, 10, 1e-5);
  // Start and end are now both row 0, a range without a single cell, and the decal must answer
  // with null instead of a degenerate patch.
  shape->surface->end_i = 0;
  decal->ClearInternalPoints();
  EXPECT_EQ(decal->GetDrawPoints(), nullptr) << "no rows drawn";
}

TEST_F(Decals, TheAngleIsBroughtIntoOneTurnAndANegativeSizeToZero) {
  Shape3D* shape = GridShape(3);
  // Created by hand and not with MakeDecal, because the angle has to be set before Initialize to
  // show that Initialize normalises it.
  auto* decal = dynamic_cast<Decal*>(context_.GetObjectClass("Decal")->NewObject("decal", shape));
  decal->angle = 7.0;
  decal->size = WH{-1, 2};
  decal->Initialize();
  // The turn is the constant 6.2831852, not a more exact two pi. The comparison is nearly bit for
  // bit, so a change of that constant in the decal must be made here too. An angle of 7 becomes
  // 0.7168148.
  EXPECT_DOUBLE_EQ(decal->angle, 7.0 - 6.2831852);
  // Each side is limited by itself: the width of -1 becomes 0, while the height of 2, larger than
  // the whole shape, is kept.
  EXPECT_EQ(decal->size.w, 0);
  EXPECT_EQ(decal->size.h, 2);
  decal->angle = -1;
  // Writing the field alone changes nothing else; passing its address tells the decal which
  // attribute to bring up to date. Here -1 becomes 5.2831852.
  decal->WhenAttributeChanged(&decal->angle);
  EXPECT_DOUBLE_EQ(decal->angle, 6.2831852 - 1);
}

TEST_F(Decals, AScriptGivesTheDecalsOwnAttributes) {
  Shape3D* shape = GridShape(11);
  // An empty script body leaves the defaults: centred on the shape and covering all of it.
  auto* plain = dynamic_cast<Decal*>(CreateObjectFromDynamicSpec("Decal { }", shape, "plain", 3));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->center.x, 0.5f);
  EXPECT_EQ(plain->size.h, 1.0f);
  // The four numbers are chosen so that swapped coordinates, or a centre stored as a size, would
  // fail a check below.
  auto* given = dynamic_cast<DecalImage*>(CreateObjectFromDynamicSpec(
      "DecalImage { center = (0.25, 0.75); size = (0.5, 0.25); style = VFlip; transparency = 0.5; }", shape, "given",
      3));
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->center.x, 0.25f);
  EXPECT_EQ(given->center.y, 0.75f);
  EXPECT_EQ(given->size.w, 0.5f);
  EXPECT_EQ(given->size.h, 0.25f);
  EXPECT_EQ(given->decal_style, uint32_t(kDecalVFlip));
  // A transparency of 0.5 given in the script is enough to make the decal count as a transparent
  // material.
  EXPECT_TRUE(given->IsTransparentMaterial());
  EXPECT_EQ(given->Object3D::center.x, 0) << "the node's own centre stays";
}

TEST_F(Decals, FlipsMirrorTheTextureCoordinates) {
  Shape3D* shape = GridShape(5);
  Decal* decal = MakeDecal(shape, XY{0.5f, 0.5f}, WH{1, 1});
  const XYMatrix* plain = decal->GetTextureCoord();
  ASSERT_NE(plain, nullptr);
  // Both corners are copied out before the flip, since the second GetTextureCoord may rebuild the
  // matrix that plain points to. The decal covers the whole 5 x 5 grid, so index 0 is one corner
  // and 24 the opposite one.
  const XY firstPlain = const_cast<XYMatrix*>(plain)->Points()[0];
  const XY lastPlain = const_cast<XYMatrix*>(plain)->Points()[24];
  // Flipping both directions turns the coordinates end for end, so the first point must show what
  // the last one showed before.
  decal->decal_style = kDecalUFlip | kDecalVFlip;
  decal->WhenAttributeChanged(&decal->decal_style);
  XYMatrix* flipped = decal->GetTextureCoord();
  ASSERT_NE(flipped, nullptr);
  EXPECT_FLOAT_EQ(flipped->Points()[0].x, lastPlain.x);
  EXPECT_FLOAT_EQ(flipped->Points()[0].y, lastPlain.y);
  EXPECT_FLOAT_EQ(flipped->Points()[24].x, firstPlain.x);
}

TEST_F(Decals, TheDecalsPictureShowsInFrontOfItsShape) {
  world_->bkgColor = RGBA{0, 0, 255, 255};
  // A grid across the middle of the view; the decal covers its middle.
  Shape3D* shape = GridShape(11, 4, -20);
  // A single colour entry serves the whole shape. Green shape, red decal and blue background can
  // then be told apart by channel in the drawn pixels.
  shape->colors = NewColorMatrix(1, 1);
  shape->colors->Colors()[0] = RGBA{0, 255, 0, 255};
  // The grid is 40 units wide, so a size of 0.3 covers 12 units, from -6 to 6 around the middle of
  // the view.
  Decal* decal = MakeDecal(shape, XY{0.5f, 0.5f}, WH{0.3f, 0.3f});
  decal->SetTexture(Plain(4, 4, RGBA{255, 0, 0, 255}), 4, 4, false);
  DrawFrame();
  const os::Color32 middle = At(kFrameSide / 2, kFrameSide / 2);
  EXPECT_GT(middle.r, 200);
  EXPECT_LT(middle.g, 60);
  // The point x = -14 lies outside the decal's -6 to 6 but inside the shape's -20 to 20. It is
  // projected and then turned into a pixel column to read the shape's own colour.
  const XY side = world_->Get2DPos(XYZ{-14, 0, 0});
  const os::Color32 beside = At(int(gc_.PixelX(side.x)), kFrameSide / 2);
  EXPECT_LT(beside.r, 60) << "the shape shows beside the decal";
  // The exact green is not asked for, only little red and not the background colour, so shading of
  // the shape does not matter.
  EXPECT_NE(beside, os::Color32::FromRGB(0, 0, 255));
}

TEST_F(Decals, AMissingOrBrokenPictureLeavesTheDecalEmptyWithAnError) {
  Shape3D* shape = GridShape(5);
  auto* decal = MakeDecal<DecalImage>(shape, XY{0.5f, 0.5f}, WH{1, 1});
  EXPECT_TRUE(decal->GetImagePixels().empty()) << "no picture";

  testing::internal::CaptureStderr();
  // A shared picture that holds no data. It has no parent, so the test frees it itself, and it is
  // registered with the decal before the decal points to it.
  auto* empty = new DataShared("picture", nullptr);
  empty->Register(decal);
  decal->pixmap = empty;
  decal->WhenAttributeChanged(&decal->pixmap);
  EXPECT_TRUE(decal->GetImagePixels().empty());
  // The same request is made twice on purpose: a decal that retried the bad picture on each call
  // would log it twice.
  EXPECT_TRUE(decal->GetImagePixels().empty());
  EXPECT_FALSE(decal->EnableDecal());
  const std::string unreadable = testing::internal::GetCapturedStderr();
  // First and last match being equal means at most one message; the next check rules out that
  // there was none.
  EXPECT_EQ(unreadable.find("DecalImage \"decal\""), unreadable.rfind("DecalImage \"decal\"")) << "logged once";
  EXPECT_NE(unreadable.find("DecalImage \"decal\""), std::string::npos) << unreadable;

  const std::string broken = testing::TempDir() + "decal_broken.png";
  FILE* f = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The file starts like a PNG but holds no picture, so it can be opened and must fail in
  // decoding. The second path is never created, so it fails earlier, at opening.
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  testing::internal::CaptureStderr();
  decal->SetImage(broken.c_str(), nullptr);
  decal->SetImage((testing::TempDir() + "decal_missing.png").c_str(), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("decal_broken.png"), std::string::npos) << log;
  EXPECT_NE(log.find("decal_missing.png"), std::string::npos) << log;
  EXPECT_EQ(decal->pixmap, empty) << "a refused picture changes nothing";
  std::remove(broken.c_str());
  // The decal still points to the picture, so the shape with its decal goes first and the picture
  // last.
  Drop(shape);
  TreeNode::Free(empty);
}

TEST_F(Decals, APictureIsTurnedByTheAngleAndFittedToTextureSize) {
  Shape3D* shape = GridShape(5);
  auto* decal = MakeDecal<DecalImage>(shape, XY{0.5f, 0.5f}, WH{1, 1});
  ImageStruct* image = CreateImage(nullptr, 6, 3, true, RGBA{10, 20, 30, 255}, false);
  auto* picture = new DataShared("picture", nullptr);
  // The picture is handed over to the shared object, and the test does not free the image itself.
  picture->SetData(KernelType(kKernelImageStruct), image);
  picture->Register(decal);
  decal->pixmap = picture;
  decal->WhenAttributeChanged(&decal->pixmap);
  ASSERT_FALSE(decal->GetImagePixels().empty());
  const int wide = decal->TextureWidth(), high = decal->TextureHeight();
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while the picture's own
  // width of 6 gives 6 & 5 = 4.
  EXPECT_EQ(wide & (wide - 1), 0) << "a power of two";
  EXPECT_EQ(high & (high - 1), 0);
  EXPECT_GT(wide, high);
  EXPECT_EQ(decal->GetImagePixels()[0], 10);
  // A quarter turn stands the picture up; a transparency change rebuilds it.
  decal->angle = 1.5707963;
  decal->WhenAttributeChanged(&decal->angle);
  ASSERT_FALSE(decal->GetImagePixels().empty());
  EXPECT_LT(decal->TextureWidth(), decal->TextureHeight());
  decal->transparency = 0.5f;
  decal->WhenAttributeChanged(&decal->transparency);
  EXPECT_TRUE(decal->IsTransparentMaterial());
  ASSERT_FALSE(decal->GetImagePixels().empty());
  Drop(shape);
  TreeNode::Free(picture);
}

TEST_F(Decals, ADrawingObjectIsTheTurnedPictureOfItsDecal) {
  Shape3D* shape = GridShape(11);
  // Initialize must find obj already set, so the decal is created here and initialised only after
  // the drawing is ready and linked.
  auto* decal = dynamic_cast<DecalObject*>(context_.GetObjectClass("DecalObject")->NewObject("decal", shape));
  ASSERT_NE(decal, nullptr);
  EXPECT_TRUE(decal->GetImagePixels().empty()) << "no object, no picture";
  auto* picture = new DataShared("picture", nullptr);
  picture->SetData(KernelType(kKernelImageStruct), CreateImage(nullptr, 40, 20, true, RGBA{200, 0, 0, 255}, false));
  auto* image = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("obj", decal));
  ASSERT_NE(image, nullptr);
  picture->Register(image);
  image->pixmap = picture;
  image->Initialize();
  decal->obj = image;
  // The decal is entered as a user of the drawing by hand, since assigning obj is a bare pointer
  // write.
  image->AddRefObject(decal);
  decal->size = WH{0.4f, 0.2f};
  decal->angle = 1.5707963;
  decal->Initialize();
  EXPECT_TRUE(image->draw_style & kDrawStyleHidden) << "the object shows only in the decal";
  ASSERT_FALSE(decal->GetImagePixels().empty());
  EXPECT_NEAR(decal->WorkingSize().w, 0.2f, 1e-4) << "a quarter turn swaps the sides";
  EXPECT_NEAR(decal->WorkingSize().h, 0.4f, 1e-4);
  const XYZMatrix* patch = decal->GetDrawPoints();
  ASSERT_NE(patch, nullptr);
  // Turned by a quarter, the decal is 0.4 of the grid high, which is 4 of the 10 units. Without
  // the swap of sides the patch would be 2 units high.
  EXPECT_NEAR(PointAt(patch, patch->rows - 1, 0).y - PointAt(patch, 0, 0).y, 4, 1e-4) << "the patch is cut upright";
  Drop(shape);
  TreeNode::Free(picture);
}

TEST_F(Decals, PictureAndDrawingObjectsBecomeDecals) {
  Shape3D* shape = GridShape(5);
  auto* decalClass = static_cast<ObjClass*>(context_.GetObjectClass("Decal"));
  auto* picture = new DataShared("picture", nullptr);
  picture->SetData(KernelType(kKernelImageStruct), CreateImage(nullptr, 4, 4, true, RGBA{1, 2, 3, 255}, false));
  auto* image = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("pic", world_));
  picture->Register(image);
  image->pixmap = picture;
  bool reused = false;
  // The Decal class picks the kind by what it is given: a picture object yields a DecalImage
  // pointing to the same shared picture, any other drawing object a DecalObject that holds it.
  auto* fromImage = dynamic_cast<DecalImage*>(decalClass->ConvertObject("a", shape, image, reused, 0));
  ASSERT_NE(fromImage, nullptr);
  EXPECT_TRUE(reused);
  EXPECT_EQ(fromImage->pixmap, picture) << "the picture is shared";
  EXPECT_FALSE(fromImage->GetImagePixels().empty());

  auto* drawing = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("shown", world_));
  ASSERT_NE(drawing, nullptr);
  auto* holder = dynamic_cast<DecalObject*>(decalClass->ConvertObject("b", shape, drawing, reused, 0));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->obj, drawing);
  EXPECT_EQ(drawing->Encloser(), holder) << "the object moves under its decal";
  EXPECT_STREQ(drawing->Name(), "obj");
  EXPECT_TRUE(drawing->draw_style & kDrawStyleHidden);
  EXPECT_EQ(decalClass->ConvertObject("c", shape, shape->surface, reused, 0), nullptr) << "a surface is no picture";
  // The drawing moved under its decal and goes with the shape. The image object stayed under
  // world_, so it is removed and freed separately, and the picture both used comes last.
  Drop(shape);
  image->Remove();
  TreeNode::Free(image);
  TreeNode::Free(picture);
}

TEST_F(Decals, ATextGoesToTheDrawingAGeometryOrDecalShows) {
  Shape3D* shape = GridShape(5);
  const unsigned long drawable = context_.GetObjectClass("Drawable")->ClassID();
  EXPECT_FALSE(shape->SetText("hello", 0)) << "no texture that shows a drawing";
  auto* paint = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject("paint", shape));
  auto* texture = dynamic_cast<TextureObject*>(context_.GetObjectClass("TextureObject")->NewObject("tex", paint));
  ASSERT_NE(texture, nullptr);
  // Sign has no class of its own in context_, so it borrows the class id of Drawable.
  auto* sign = new Sign(drawable, "sign", texture);
  texture->obj = sign;
  paint->diffuse_map = texture;
  shape->material = paint;
  // The text travels from the shape through its material and the diffuse map to the drawing that
  // the texture shows. If one of these links is absent, as in the first call, SetText answers
  // false.
  EXPECT_TRUE(shape->SetText("hello", 0));
  EXPECT_EQ(sign->said, "hello");

  auto* decal = dynamic_cast<DecalObject*>(context_.GetObjectClass("DecalObject")->NewObject("decal", shape));
  EXPECT_FALSE(decal->SetText("none", 0));
  auto* board = new Sign(drawable, "obj", decal);
  decal->obj = board;
  decal->Initialize();
  EXPECT_TRUE(decal->SetText("board", 0));
  EXPECT_EQ(board->said, "board");
  // These links were set as bare pointers to objects inside the shape's own tree. They are cleared
  // from the drawing back to the material before that tree is freed.
  texture->obj = nullptr;
  paint->diffuse_map = nullptr;
  shape->material = nullptr;
  Drop(shape);
}

}  // namespace
