// Texture coordinates of face sets: the tile arithmetic, the cube-face
// projections, the coordinates each wrap mode makes per point and per
// corner (seams, tiling, mirroring, the six-face strip), the plane a
// reflecting material chooses, and which array the face set hands out and
// keeps until its coordinates are cleared.
#include "engine/3d/geometry/face_set_texcoord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/scene/texture_test_support.h"

namespace {

using namespace face_set_test;

std::vector<XY> Pairs(const XYStream* s) {
  return s ? std::vector<XY>(s->Elements(), s->Elements() + ElementCount(s)) : std::vector<XY>{};
}

bool NearXY(XY a, XY b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

struct FreeStream {
  void operator()(XYStream* s) const { MemFree(s); }
};
using Made = std::unique_ptr<XYStream, FreeStream>;

TEST(FaceSetTileFractions, RepeatMirrorAndTheFarEdgeOfTheLastTile) {
  struct Case {
    float value, size;
    int count;
    uint32_t style;
    float expected;
  };
  const std::vector<Case> cases = {
      {2.0f, 1.0f, 2, 0, 1.0f},                // the far edge of the last tile
      {1.5f, 1.0f, 2, 0, 0.5f},
      {1.25f, 1.0f, 3, kTextureMirror, 0.75f}, // the second tile runs backwards
      {1.25f, 1.0f, 3, 0, 0.25f},
      {2.0f, 1.0f, 2, kTextureMirror, 0.0f},   // the last tile's far edge, mirrored
      {0.5f, 0.00005f, 2, 0, 0.0f},            // a tile too small to divide by
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetTextureTileFraction(c.value, c.size, c.count, c.style), c.expected, 1e-5f)
        << c.value << " / " << c.size << " x " << c.count << " style " << c.style;
}

TEST(FaceSetCubeFaces, APointFallsOnTheFaceItLooksThroughFromTheCentre) {
  const XYZ centre{1, 1, 1};
  XY uv{-1, -1};
  EXPECT_TRUE(GetCubeFaceTexCoordPosX(centre, XYZ{3, 1.5f, 1}, uv));
  EXPECT_TRUE(NearXY(uv, XY{0.5f, 0.625f}));
  EXPECT_FALSE(GetCubeFaceTexCoordNegX(centre, XYZ{3, 1.5f, 1}, uv));
  EXPECT_FALSE(GetCubeFaceTexCoordPosX(centre, XYZ{2, 4, 1}, uv)) << "past the face's edge";
  EXPECT_TRUE(GetCubeFaceTexCoordPosY(centre, XYZ{1, 4, 1}, uv));
  EXPECT_TRUE(GetCubeFaceTexCoordNegZ(centre, XYZ{1, 1, -2}, uv));
  EXPECT_TRUE(NearXY(uv, XY{0.5f, 0.5f}));
}

class FaceSetTexCoords : public texture_test::TextureFixture {
 protected:
  void TearDown() override {
    // The tree frees siblings in order: no reference may outlive its object.
    for (Material* m : materials_) m->diffuse_map = nullptr;
    for (FaceSet* faces : painted_) faces->material = nullptr;
    texture_test::TextureFixture::TearDown();
  }
  Texture* NewTexture(int mode, int axis = kWrapDimensionY, int uTiles = -1, uint32_t style = 0) {
    auto* t = MakeAs<Texture>(("t" + std::to_string(count_++)).c_str(), "Texture { }");
    t->wrap_mode = mode;
    t->wrap_axis = axis;
    t->u_number = uTiles;
    t->style = style;
    return t;
  }
  // A face set under a world whose material is `body` and shows `texture`.
  FaceSet* Textured(FaceSet* faces, Texture* texture, const std::string& body = "") {
    auto* m = MakeAs<Material>(("m" + std::to_string(count_++)).c_str(), "Material { " + body + " }");
    materials_.push_back(m);
    m->diffuse_map = texture;
    return Paint(faces, m);
  }
  FaceSet* Paint(FaceSet* faces, Material* m) {
    faces->material = m;
    painted_.push_back(faces);
    return faces;
  }
  // A strip of two squares along x from 0 to 2, in the z = 0 plane.
  FaceSet* Strip() {
    return NewFaceSet(root_, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}),
                      Index({0, 1, 4, 3, -1, 1, 2, 5, 4, -1}), "strip");
  }

  std::vector<Material*> materials_;
  std::vector<FaceSet*> painted_;
  int count_ = 0;
};

// u along x across the strip: per corner, walked as triangles
// (0 1 4, 0 4 3, 1 2 5, 1 5 4).
TEST_F(FaceSetTexCoords, PlaneTilesRepeatAcrossTheAxisPlaneAndMirrorOnOddTiles) {
  struct Case {
    const char* name;
    int axis;
    uint32_t style;
    std::vector<float> u;
  };
  const std::vector<Case> cases = {
      // The far corners of the first tile take its far edge, not the
      // second tile's near one.
      {"two tiles across x", kWrapDimensionZ, 0, {0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0}},
      {"the second tile mirrored", kWrapDimensionZ, kTextureMirror, {0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    FaceSet* faces = Textured(Strip(), NewTexture(kWrapPlane, c.axis, 2, c.style));
    const std::vector<XY> uv = Pairs(faces->GetFaceTexCoords());
    ASSERT_EQ(uv.size(), c.u.size()) << c.name;
    EXPECT_FALSE(faces->IsPointTexCoords(faces->GetFaceTexCoords())) << "tiled: per corner";
    for (size_t k = 0; k < uv.size(); ++k) EXPECT_NEAR(uv[k].x, c.u[k], 1e-5f) << c.name << " entry " << k;
  }
  // About the default axis the tiles run along z: a strip along x that is
  // flat in z gets no u at all but spreads v over x.
  FaceSet* flat = Textured(Strip(), NewTexture(kWrapPlane, kWrapDimensionY, 2));
  const std::vector<XY> uv = Pairs(flat->GetFaceTexCoords());
  ASSERT_EQ(uv.size(), 16u);
  EXPECT_FLOAT_EQ(uv[1].x, 0);
  EXPECT_NEAR(uv[1].y, 0.5f, 1e-5f);
}

TEST_F(FaceSetTexCoords, UntiledSmoothFaceSetsGetPointCoordinatesAndSharpOnesCornerCoordinates) {
  FaceSet* smooth = Textured(Strip(), NewTexture(kWrapPlane, kWrapDimensionZ));
  XYStream* points = smooth->GetFaceTexCoords();
  ASSERT_EQ(ElementCount(points), 6);
  EXPECT_TRUE(smooth->IsPointTexCoords(points));
  EXPECT_TRUE(NearXY((*points)[2], XY{1, 0}));
  EXPECT_TRUE(NearXY((*points)[4], XY{0.5f, 1}));
  EXPECT_EQ(smooth->GetFaceTexCoords(), points) << "kept";
  smooth->ClearTexCoord();
  EXPECT_TRUE(smooth->IsPointTexCoords(smooth->GetFaceTexCoords())) << "made again";

  FaceSet* sharp = Textured(Strip(), NewTexture(kWrapPlane, kWrapDimensionZ));
  sharp->style |= kFaceSharpEdge;
  EXPECT_EQ(ElementCount(sharp->GetFaceTexCoords()), 16);
  EXPECT_FALSE(sharp->IsPointTexCoords(sharp->GetFaceTexCoords()));
}

TEST_F(FaceSetTexCoords, TheScriptsCoordinatesComeFirstAndAreNeverReplaced) {
  auto* faces = MakeAs<FaceSet>("given",
                                "FaceSet { points = (0, 0, 0, 1, 0, 0, 1, 1, 0); index = (0, 1, 2, -1); "
                                "index_tex = (0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8); }",
                                root_);
  ASSERT_NE(faces, nullptr);
  Textured(faces, NewTexture(kWrapSphere));
  ASSERT_EQ(faces->GetFaceTexCoords(), faces->index_tex);
  EXPECT_FALSE(faces->IsPointTexCoords(faces->index_tex));
  EXPECT_TRUE(NearXY((*faces->index_tex)[1], XY{0.3f, 0.4f}));
  faces->ClearTexCoord();
  EXPECT_EQ(faces->GetFaceTexCoords(), faces->index_tex);
  faces->point_tex = NewXYStream(3);
  EXPECT_EQ(faces->GetFaceTexCoords(), faces->point_tex);
  EXPECT_TRUE(faces->IsPointTexCoords(faces->point_tex));
}

// Corners of one face at 0.1 and 6.2 rad round the axis lie across the
// seam: the small u of the first becomes 1 so that the face does not show
// the whole texture backwards.
TEST_F(FaceSetTexCoords, AFaceAcrossTheSphereSeamKeepsItsCornersOnOneSide) {
  // About DimensionY the angle is taken of (-x, z): points on the unit
  // circle in the x-z plane at angles 0.1 and 6.2 of that pair.
  auto at = [](float a) { return XYZ{-std::cos(a), 0, std::sin(a)}; };
  FaceSet* faces = NewFaceSet(root_, Points({at(0.1f), at(6.2f), XYZ{0, 1, 0}}), Index({0, 1, 2, -1}), "cap");
  faces->style |= kFaceSharpEdge;
  Textured(faces, NewTexture(kWrapSphere));
  const std::vector<XY> uv = Pairs(faces->GetFaceTexCoords());
  ASSERT_EQ(uv.size(), 4u);
  EXPECT_FLOAT_EQ(uv[0].x, 1) << "pulled across the seam";
  EXPECT_NEAR(uv[1].x, 6.2f / 6.283185f, 1e-4f);
  EXPECT_TRUE(NearXY(uv[3], XY{0, 0})) << "the terminator";
}

TEST_F(FaceSetTexCoords, TheSixFaceStripPutsEachSideOfACubeIntoItsCell) {
  FaceSet* cube = Textured(NewCube(root_), NewTexture(kWrapBoxSix));
  cube->style |= kFaceSharpEdge;
  const XYStream* uv = cube->GetFaceTexCoords();
  ASSERT_EQ(ElementCount(uv), ElementCount(cube->index));
  const XYZStream& p = *cube->points;
  int onTop = 0;
  ForEachFace(cube->index, p.count, [&](int32_t, int32_t first, int32_t end) {
    bool top = true;
    for (int32_t k = first; k < end; ++k) top = top && p[(*cube->index)[k]].y == 1;
    for (int32_t k = first; top && k < end; ++k) {
      ++onTop;
      EXPECT_GE((*uv)[k].y, 1 / 6.0f - 1e-5f);
      EXPECT_LE((*uv)[k].y, 2 / 6.0f + 1e-5f);
    }
  });
  EXPECT_EQ(onTop, 6) << "the +Y side's two triangles";
}

TEST_F(FaceSetTexCoords, WithoutTextureAReflectingMaterialMapsOnThePlaneItsNormalChooses) {
  FaceSet* faces = NewFaceSet(root_, Points({{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0, 0, 4}}), Index({0, 1, 2, 3, -1}),
                              "floor");
  auto* m = MakeAs<Material>("mirror", "Material { reflection = 0.5; }");
  m->plane_normal = XYZ{0, 1, 0};
  Paint(faces, m);
  const std::vector<XY> uv = Pairs(faces->GetFaceTexCoords());
  ASSERT_EQ(uv.size(), 8u);
  // ZX: u from z, v from x, across the bounds.
  EXPECT_TRUE(NearXY(uv[1], XY{0, 1}));  // (2, 0, 0)
  EXPECT_TRUE(NearXY(uv[2], XY{1, 1}));  // (2, 0, 4)
  EXPECT_TRUE(NearXY(uv[6], XY{1, 0}));  // (0, 0, 4)
}

TEST_F(FaceSetTexCoords, HostileIndicesAndFlatCylindersGiveNoCoordinatesPastTheArrays) {
  // An entry past the points ends its face and holds (0, 0).
  FaceSet* faces = Textured(Strip(), NewTexture(kWrapBox));
  faces->style |= kFaceSharpEdge;
  MemFree(faces->index);
  faces->index = Index({0, 1, 4, 99, 3, 4, 5, -7});
  const std::vector<XY> uv = Pairs(faces->GetFaceTexCoords());
  ASSERT_EQ(uv.size(), 8u);
  EXPECT_TRUE(NearXY(uv[3], XY{0, 0}));
  EXPECT_TRUE(NearXY(uv[7], XY{0, 0}));
  // A cylinder about z over points that do not rise along it has no height.
  Made none(PointTexCoordsByWrap(faces->points, NewTexture(kWrapCylinder, kWrapDimensionZ)));
  EXPECT_EQ(none, nullptr);
  Made corners(CornerTexCoordsByMode(faces->points, faces->index, NewTexture(kWrapCylinder, kWrapDimensionX),
                                     kWrapCylinder, nullptr, false));
  EXPECT_EQ(ElementCount(corners.get()), 8);
}

TEST_F(FaceSetTexCoords, CylinderPointsTakeTheAngleRoundTheAxisAndTheHeightAlongIt) {
  // About y the angle is taken of (-z, -x).
  FaceSet* faces = NewFaceSet(root_, Points({{-1, 0, 0}, {0, 0, -1}, {1, 2, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}),
                              "tube");
  Made uv(PointTexCoordsByWrap(faces->points, NewTexture(kWrapCylinder)));
  ASSERT_EQ(ElementCount(uv.get()), 4);
  EXPECT_TRUE(NearXY((*uv)[0], XY{0.25f, 0})) << "(-z, -x) = (0, 1)";
  EXPECT_TRUE(NearXY((*uv)[1], XY{0, 0})) << "(-z, -x) = (1, 0)";
  EXPECT_TRUE(NearXY((*uv)[2], XY{0.75f, 1}));
  EXPECT_TRUE(NearXY((*uv)[3], XY{0.5f, 0.5f})) << "on the axis";
}

TEST_F(FaceSetTexCoords, PerFaceMappingSpreadsTheTextureOverEveryFace) {
  FaceSet* cube = Textured(NewCube(root_), NewTexture(kWrapPerFace));
  cube->style |= kFaceSharpEdge;
  const XYStream* uv = cube->GetFaceTexCoords();
  ASSERT_EQ(ElementCount(uv), ElementCount(cube->index));
  const int faces = ForEachFace(cube->index, cube->points->count, [&](int32_t face, int32_t first, int32_t end) {
    XY low{1, 1}, high{0, 0};
    for (int32_t k = first; k < end; ++k) {
      low = {std::min(low.x, (*uv)[k].x), std::min(low.y, (*uv)[k].y)};
      high = {std::max(high.x, (*uv)[k].x), std::max(high.y, (*uv)[k].y)};
    }
    EXPECT_TRUE(NearXY(low, XY{0, 0}) && NearXY(high, XY{1, 1})) << "face " << face;
  });
  EXPECT_EQ(faces, 12);
}

}  // namespace
