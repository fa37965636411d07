// Face-set drawing on an off-screen context: triangles by index into the
// point arrays, recorded once and drawn again from the face set's render
// list; corner normals vertex by vertex; hostile indices; wire faces; the
// pass selector; normal rescaling by the device; and the pixels drawn.
#include "engine/3d/geometry/face_set_draw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/3d/geometry/face_set.h"
#include "engine/platform/draw/gl_context_record.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace face_set_test;
using namespace surface_draw_test;

class FaceSetDrawing : public SurfaceDrawFixture {
 protected:
  // The square (4, 4) to (28, 28) in the view, as one quadrilateral face.
  FaceSet* Square() {
    return NewFaceSet(world_, Points({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0}}), Index({0, 1, 2, 3, -1}),
                      "square");
  }
  static std::vector<Batch> ListOf(const FaceSet* faces) {
    return faces->renderList ? Batches(*faces->renderList) : std::vector<Batch>{};
  }
};

TEST_F(FaceSetDrawing, SmoothFacesAreDrawnByIndexAndKeptAsAnIndexedList) {
  FaceSet* faces = Square();
  faces->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(faces->renderList, nullptr);
  EXPECT_FALSE(faces->renderList->indexBuffers.Empty());
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_TRIANGLES);
  EXPECT_EQ(batches[0].indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(batches[0].normals.size(), 6u);
  EXPECT_TRUE(Near(batches[0].normals[0], XYZ{0, 0, 1}));
  // Drawn again, the list is replayed rather than made anew.
  const VDrawList* list = faces->renderList.get();
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(faces->renderList.get(), list);
  faces->crease_angle = 1.0;
  faces->WhenAttributeChanged(&faces->crease_angle);
  EXPECT_EQ(faces->renderList, nullptr);
}

// The script's arrays reach the drawing: a face set written as a script
// object draws its triangles from the points and index it was given.
TEST_F(FaceSetDrawing, AScriptFaceSetDrawsItsOwnArrays) {
  auto* faces = MakeAs<FaceSet>("scripted",
                                "FaceSet { points = (4, 4, 0, 28, 4, 0, 28, 28, 0, 4, 28, 0); "
                                "colors = ((255, 0, 0, 255), (255, 0, 0, 255), (255, 0, 0, 255), (255, 0, 0, 255)); "
                                "index = (0, 1, 2, 3, -1); }",
                                world_);
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(ElementCount(faces->points), 4);
  EXPECT_TRUE(Near((*faces->points)[2], XYZ{28, 28, 0}));
  EXPECT_EQ(Entries(faces->index), (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(255, 0, 0));
}

TEST_F(FaceSetDrawing, TheReplayedListPaintsTheFaces) {
  FaceSet* faces = Square();
  faces->colors = NewColorStream(4);
  for (int k = 0; k < 4; ++k) (*faces->colors)[k] = RGBA{255, 0, 0, 255};
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  for (int pass = 0; pass < 2; ++pass) {
    Wipe();
    faces->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(At(16, 16), red) << "draw " << pass;
    EXPECT_EQ(At(1, 1), kWhite) << "draw " << pass;
  }
}

TEST_F(FaceSetDrawing, CreasedFacesGoVertexByVertexWithCornerNormals) {
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}), Index({0, 1, 2, 3, -1}));
  faces->crease_angle = 0.5;
  faces->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(faces->renderList, nullptr);
  EXPECT_TRUE(faces->renderList->indexBuffers.Empty());
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].points.size(), 6u);
  ASSERT_EQ(batches[0].normals.size(), 6u);
  const XYZStream* faceNormals = faces->GetFaceNormals();
  EXPECT_TRUE(Near(batches[0].normals[0], (*faceNormals)[0]));
  EXPECT_TRUE(Near(batches[0].normals[5], (*faceNormals)[1]));
}

// Indices from scripts and files: an entry outside the points ends its
// face; only whole triangles reach OpenGL and no index names a vertex
// past the arrays.
TEST_F(FaceSetDrawing, EntriesOutsideThePointsEndTheirFaceWhenDrawnByIndex) {
  FaceSet* faces = Square();
  MemFree(faces->index);
  faces->index = Index({0, 1, 2, -1, 3, 4000, 2, 1, 0, 2147483647, 3, 0, -1, 1});
  faces->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
}

TEST_F(FaceSetDrawing, FewerThanFourEntriesDrawNoTriangle) {
  FaceSet* faces = Square();
  MemFree(faces->index);
  faces->index = Index({0, 1, 2});
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(FaceSetDrawing, TheOtherPassDrawsNothing) {
  FaceSet* faces = Square();
  faces->DrawSelf(world_, kDrawStylePassBit, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(FaceSetDrawing, WireFacesAreClosedLineStrips) {
  FaceSet* faces = Square();
  device.EnableRenderList();
  faces->DrawSelf(world_, kDrawStyleWireFrame, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  const std::vector<Batch> strips = Recorded();
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].primitive, GL_LINE_STRIP);
  ASSERT_EQ(strips[1].points.size(), 4u);
  EXPECT_TRUE(Near(strips[1].points[0], XYZ{4, 4, 0}));
  EXPECT_TRUE(Near(strips[1].points[2], XYZ{4, 28, 0}));
  EXPECT_TRUE(Near(strips[1].points[3], XYZ{4, 4, 0}));
}

// Front-facing wire: a face turned toward the eye shows its outline, one
// turned away sends no corner; scaled, the face set shows the full wire.
TEST_F(FaceSetDrawing, FrontWireShowsOnlyFacesTurnedToTheEye) {
  FaceSet* faces = NewFaceSet(world_, Points({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0}}),
                              Index({0, 1, 2, -1, 0, 3, 2, -1}), "two_sided");
  faces->style = kFaceDrawFrontWire;
  world_->eye = XYZ{16, 16, 100};
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  std::vector<Batch> strips = Recorded();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].primitive, GL_LINE_STRIP);
  EXPECT_EQ(strips[0].points.size(), 3u);
  faces->scale = XYZ{2, 1, 1};
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  strips = Recorded();
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[1].points.size(), 4u);
}

// A device that rescales normals gets the plain normals and the switch.
TEST_F(FaceSetDrawing, ScaledNormalsAreLeftToTheDeviceWhenItCanRescale) {
  const uint32_t saved = device.capabilityBits;
  device.capabilityBits |= kGLCapRescaleNormal;
  FaceSet* faces = Square();
  faces->scale = XYZ{2, 1, 1};
  faces->WhenAttributeChanged(&faces->scale.x);
  XYZStream* out = nullptr;
  faces->GetScaledVertexNormals(out);
  EXPECT_EQ(out, faces->GetVertexNormals());
  EXPECT_TRUE(glIsEnabled(GL_RESCALE_NORMAL));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  // The scene traversal rebuilds the placement before the node draws.
  faces->scale = XYZ{1, 1, 1};
  faces->WhenAttributeChanged(&faces->scale.x);
  faces->GetSelfMatrix();
  faces->GetScaledVertexNormals(out);
  EXPECT_FALSE(glIsEnabled(GL_RESCALE_NORMAL));
  device.capabilityBits = saved;
}

TEST_F(FaceSetDrawing, ColoursFollowTheColourIndexOrSpreadOverThePoints) {
  ColorStream* two = NewColorStream(2);
  (*two)[0] = RGBA{0, 0, 0, 255};
  (*two)[1] = RGBA{250, 250, 250, 255};
  IntegerStream* pick = Index({1, 7});
  EXPECT_EQ(GetIndexedColor(0, 6, 0, two, pick), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(1, 6, 0, two, pick).alpha, 255);
  EXPECT_EQ(GetIndexedColor(5, 6, 0, two, nullptr), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(0, 6, 0, two, nullptr), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(GetIndexedColor(3, 6, kFaceColorTile, two, nullptr), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(-4, 6, kFaceColorAsIs, two, nullptr), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(ColorFromIndex(two, nullptr, 9), (RGBA{250, 250, 250, 255}));
  MemFree(two);
  MemFree(pick);
}

}  // namespace
