// Face-set normals: face normals and their winding, vertex normals, corner
// normals smoothed up to the crease angle (a cube keeps its edges, a closed
// round mesh and the tip of a wide fan do not), indices outside the points
// and the copies bent by the object's scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;

class FaceSetNormals : public FaceSetWorld {
 protected:
  FaceSet* Triangle(uint32_t style = 0) {
    auto* faces = new FaceSet("triangle", world_);
    faces->points = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    faces->index = Index({0, 1, 2, -1});
    faces->style = style;
    faces->Initialize();
    return faces;
  }

  // An octahedron: six points, eight faces, every point shared by four.
  FaceSet* Octahedron(double crease) {
    FaceSet* faces = NewFaceSet(world_, Points({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}),
                                Index({0, 2, 4, -1, 2, 1, 4, -1, 1, 3, 4, -1, 3, 0, 4, -1, 2, 0, 5, -1, 1, 2, 5, -1,
                                       3, 1, 5, -1, 0, 3, 5, -1}),
                                "octahedron");
    faces->crease_angle = crease;
    return faces;
  }

};

TEST_F(FaceSetNormals, ATriangleFacesItsWindingOrTheOtherWayWhenClockwise) {
  EXPECT_TRUE(Near(Triangle()->GetFaceNormals()->Elements()[0], XYZ{0, 0, 1}));
  EXPECT_TRUE(Near(Triangle(kFaceClockwise)->GetFaceNormals()->Elements()[0], XYZ{0, 0, -1}));
}

TEST_F(FaceSetNormals, AFaceWhoseFirstTwoPointsMeetTakesItsNormalFromTheNextThree) {
  auto* faces = new FaceSet("quad", world_);
  faces->points = Points({{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}});
  faces->index = Index({0, 1, 2, 3, -1});
  // Left as given: initialisation would split it into triangles.
  const XYZStream* normals = faces->GetFaceNormals();
  ASSERT_EQ(ElementCount(normals), 1);
  EXPECT_TRUE(Near(normals->Elements()[0], XYZ{1, 0, 0}));
  EXPECT_TRUE(Near(faces->FaceCentres()->Elements()[0], XYZ{0, 0.5f, 0}));
}

TEST_F(FaceSetNormals, FewerThanFourEntriesGiveNoNormals) {
  auto* faces = new FaceSet("short", world_);
  faces->points = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  faces->index = Index({0, 1, 2});
  EXPECT_EQ(faces->GetFaceNormals(), nullptr);
  EXPECT_EQ(faces->GetVertexNormals(), nullptr);
  EXPECT_EQ(faces->GetSmoothNormals(), nullptr);
}

TEST_F(FaceSetNormals, CubeCornersKeepThreeNormalsUnderASmallCrease) {
  FaceSet* cube = NewCube(world_);
  cube->crease_angle = 0.5;
  const XYZStream* corners = cube->GetSmoothNormals();
  const XYZStream* faces = cube->GetFaceNormals();
  ASSERT_NE(corners, nullptr);
  ASSERT_EQ(ElementCount(faces), 12);
  // Every corner normal is its own face's normal, so point 0 shows three.
  std::vector<XYZ> atOrigin;
  int face = 0;
  for (int k = 0; k < ElementCount(cube->index); ++k) {
    const int32_t entry = (*cube->index)[k];
    if (entry < 0) {
      ++face;
      continue;
    }
    EXPECT_TRUE(Near((*corners)[k], (*faces)[face])) << "entry " << k;
    if (entry == 0) {
      bool seen = false;
      for (const XYZ& n : atOrigin) seen = seen || Near(n, (*corners)[k]);
      if (!seen) atOrigin.push_back((*corners)[k]);
    }
  }
  EXPECT_EQ(atOrigin.size(), 3u);
}

TEST_F(FaceSetNormals, AClosedRoundMeshHasOneNormalAtEachPoint) {
  for (double crease : {3.1415926, 2.0}) {
    FaceSet* round = Octahedron(crease);
    const XYZStream* corners = round->GetSmoothNormals();
    const XYZStream* vertices = round->GetVertexNormals();
    ASSERT_NE(corners, nullptr);
    for (int k = 0; k < ElementCount(round->index); ++k) {
      const int32_t entry = (*round->index)[k];
      if (entry < 0) continue;
      EXPECT_TRUE(Near((*corners)[k], (*round->points)[entry])) << "crease " << crease << " entry " << k;
      EXPECT_TRUE(Near((*vertices)[entry], (*round->points)[entry]));
    }
  }
}

TEST_F(FaceSetNormals, ACreaseOfZeroGivesEveryCornerItsFaceNormal) {
  FaceSet* round = Octahedron(0);
  const XYZStream* corners = round->GetSmoothNormals();
  const XYZStream* faces = round->GetFaceNormals();
  for (int k = 0; k < ElementCount(round->index); ++k)
    if ((*round->index)[k] >= 0) {
      EXPECT_TRUE(Near((*corners)[k], (*faces)[k / 4]));
    }
}

// A cone of 60 faces around its tip: every face counts at the tip, so the
// tip's corner normals point straight up.
TEST_F(FaceSetNormals, TheTipOfSixtyFacesSeesThemAll) {
  constexpr int kSides = 60;
  std::vector<XYZ> points{{0, 0, 1}};
  std::vector<int32_t> index;
  for (int k = 0; k < kSides; ++k) {
    const double a = 6.2831852 * k / kSides;
    points.push_back(XYZ{float(std::cos(a)), float(std::sin(a)), 0});
    index.insert(index.end(), {0, 1 + k, 1 + (k + 1) % kSides, -1});
  }
  FaceSet* cone = NewFaceSet(world_, Points(points), Index(index), "cone");
  const XYZStream* corners = cone->GetSmoothNormals();
  ASSERT_NE(corners, nullptr);
  for (int f = 0; f < kSides; ++f) EXPECT_TRUE(Near((*corners)[4 * f], XYZ{0, 0, 1}, 1e-3f)) << "face " << f;
  EXPECT_TRUE(Near(cone->GetVertexNormals()->Elements()[0], XYZ{0, 0, 1}, 1e-3f));
}

// An entry outside the points ends its face in all three computations, so
// the face numbers stay aligned with the face normals.
TEST_F(FaceSetNormals, AnEntryOutsideThePointsEndsItsFace) {
  auto* faces = new FaceSet("broken", world_);
  faces->points = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  faces->index = Index({0, 1, 2, 99, 0, 3, 1, -1});
  const XYZStream* normals = faces->GetFaceNormals();
  ASSERT_EQ(ElementCount(normals), 2);
  EXPECT_TRUE(Near((*normals)[0], XYZ{0, 0, 1}));
  EXPECT_TRUE(Near((*normals)[1], XYZ{0, 1, 0}));
  faces->crease_angle = 0;
  const XYZStream* corners = faces->GetSmoothNormals();
  EXPECT_TRUE(Near((*corners)[4], XYZ{0, 1, 0}));
  EXPECT_TRUE(Near((*corners)[2], XYZ{0, 0, 1}));
}

TEST_F(FaceSetNormals, ClearingTheCreaseKeepsTheFaceNormals) {
  FaceSet* round = Octahedron(3.1415926);
  const XYZStream* faces = round->GetFaceNormals();
  ASSERT_NE(round->GetSmoothNormals(), nullptr);
  round->crease_angle = 0;
  round->WhenAttributeChanged(&round->crease_angle);
  EXPECT_EQ(round->GetFaceNormals(), faces);
  EXPECT_TRUE(Near(round->GetSmoothNormals()->Elements()[0], (*faces)[0]));
}

// Without a device that rescales normals, a scaled object draws with a
// copy bent by its scale; asking for another kind frees the copy.
TEST_F(FaceSetNormals, AScaledFaceSetHandsOutBentCopies) {
  ASSERT_EQ(GetDeviceCapabilities(), 0u);
  FaceSet* slope = NewFaceSet(world_, Points({{0, 0, 0}, {0, 1, 0}, {1, 0, 1}}), Index({0, 1, 2, -1}), "slope");
  const XYZ unit = Unit(XYZ{1, 0, -1});
  ASSERT_TRUE(Near(slope->GetFaceNormals()->Elements()[0], unit));
  XYZStream* out = nullptr;
  slope->GetScaledVertexNormals(out);
  EXPECT_EQ(out, slope->GetVertexNormals());
  slope->scale = XYZ{2, 1, 1};
  slope->WhenAttributeChanged(&slope->scale.x);
  slope->GetScaledVertexNormals(out);
  ASSERT_NE(out, slope->GetVertexNormals());
  EXPECT_TRUE(Near(out->Elements()[0], XYZ{2 * unit.x, 0, unit.z}));
  XYZStream* again = nullptr;
  slope->GetScaledVertexNormals(again);
  EXPECT_EQ(again, out);
  XYZStream* faces = nullptr;
  slope->GetScaledFaceNormals(faces);
  EXPECT_TRUE(Near(faces->Elements()[0], XYZ{2 * unit.x, 0, unit.z}));
  XYZStream* vertices = nullptr;
  slope->GetScaledVertexNormals(vertices);
  EXPECT_TRUE(Near(vertices->Elements()[0], XYZ{2 * unit.x, 0, unit.z}));
}

}  // namespace
