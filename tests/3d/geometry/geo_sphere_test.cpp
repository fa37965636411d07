// The geodesic sphere and the polyhedra: the level the radius chooses, the
// point and triangle counts per level, the order of the faces, closed
// meshes turned outwards, the flat Icosahedron, and the edits a level
// change drops.
#include "engine/3d/geometry/geo_sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/platform/draw/v3d_textures.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/primitive_face_test_support.h"

namespace {

using face_set_test::Entries;
using namespace primitive_test;

float Length(const XYZ& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

class GeoSpheres : public face_set_test::FaceSetWorld {
 protected:
  // The fields r and level are set directly, with no attribute-change handling, and both are in
  // place before Initialize runs. The result is null when the kind cannot be made, so callers can
  // assert on it.
  GeoSphere* Sphere(const char* kind, float r, int32_t level) {
    auto* sphere = Make<GeoSphere>(context_, kind, world_);
    if (!sphere) return nullptr;
    sphere->r = r;
    sphere->level = level;
    sphere->Initialize();
    return sphere;
  }
};

TEST_F(GeoSpheres, TheLevelFollowsTheRadiusAndGivesTenNSquaredPlusTwoPoints) {
  struct Case {
    float r;
    int32_t level;
    int32_t chosen;
    int points;
    int triangles;
  };
  // Level n gives 10 n² + 2 points and 20 n² triangles: level 7 has 490 + 2 = 492 points and 20 ·
  // 49 = 980 triangles. A level of -1 leaves the choice to the radius. Level 0 is kept in the
  // field but builds the 12 points and 20 triangles of level 1.
  const Case cases[] = {
      {5, -1, 7, 492, 980}, {0.05f, -1, 1, 12, 20}, {0.5f, -1, 3, 92, 180}, {1, 2, 2, 42, 80},
      {1, 3, 3, 92, 180},   {1, 0, 0, 12, 20},
  };
  for (const Case& c : cases) {
    GeoSphere* sphere = Sphere("GeoSphere", c.r, c.level);
    ASSERT_NE(sphere, nullptr);
    const XYZStream* points = sphere->GetPoints();
    // The level is read only after GetPoints, when the number chosen for -1 has replaced it in the
    // field.
    EXPECT_EQ(sphere->level, c.chosen) << c.r;
    EXPECT_EQ(ElementCount(points), c.points) << c.r << " level " << c.level;
    EXPECT_EQ(TriangleCount(sphere->GetIndex()), c.triangles) << c.r << " level " << c.level;
    // The tolerance scales with the radius, so the sphere of radius 0.05 is held to the same
    // relative accuracy as that of radius 5.
    for (int k = 0; k < ElementCount(points); ++k) ASSERT_NEAR(Length((*points)[k]), c.r, c.r * 1e-5f);
  }
}

TEST_F(GeoSpheres, LevelTwoStartsAtTheBottomPoleAndEndsAtTheTopPole) {
  GeoSphere* sphere = Sphere("GeoSphere", 1, 2);
  const std::vector<int32_t> index = Entries(sphere->GetIndex());
  // Each of the 80 triangles takes four entries, its three corners and the closing -1: 80 · 4 =
  // 320.
  ASSERT_EQ(index.size(), 320u);
  // Ten triangles: the five round point 0 that join it to the ring 1 to 5, then the first five of
  // the band below that ring in index order.
  const std::vector<int32_t> first(index.begin(), index.begin() + 40);
  EXPECT_EQ(first, (std::vector<int32_t>{0, 2, 1, -1, 0, 3, 2, -1, 0, 4, 3, -1, 0, 5, 4, -1, 0, 1, 5, -1,
                                         1, 7, 6, -1, 1, 2, 7, -1, 2, 8, 7, -1, 2, 9, 8, -1, 2, 3, 9, -1}));
  // The last five triangles close the mesh round point 41 with the ring 36 to 40.
  const std::vector<int32_t> last(index.end() - 20, index.end());
  EXPECT_EQ(last, (std::vector<int32_t>{41, 39, 40, -1, 41, 38, 39, -1, 41, 37, 38, -1, 41, 36, 37, -1, 41, 40,
                                        36, -1}));
}

TEST_F(GeoSpheres, EverySphereAndPolyhedronIsClosedAndTurnedOutwards) {
  struct Case {
    const char* kind;
    int32_t level;
    int points;
    int triangles;
  };
  // The Tetrahedron, Octahedron and Dodecahedron have a fixed mesh whatever level is asked for.
  // The 36 triangles of the Dodecahedron are its 12 pentagons cut into three each.
  const Case cases[] = {{"GeoSphere", 1, 12, 20},   {"GeoSphere", 2, 42, 80},     {"GeoSphere", 3, 92, 180},
                        {"GeoSphere", 4, 162, 320}, {"GeoSphere", 9, 812, 1620},  {"Icosahedron", 5, 252, 500},
                        {"Tetrahedron", 5, 4, 4},   {"Octahedron", -1, 6, 8},     {"Dodecahedron", 3, 20, 36}};
  for (const Case& c : cases) {
    GeoSphere* solid = Sphere(c.kind, 2, c.level);
    ASSERT_NE(solid, nullptr) << c.kind;
    EXPECT_EQ(ElementCount(solid->GetPoints()), c.points) << c.kind;
    EXPECT_EQ(TriangleCount(solid->GetIndex()), c.triangles) << c.kind;
    const Closure closure = CloseOf(solid->GetPoints(), solid->GetIndex());
    EXPECT_TRUE(closure.closed) << c.kind << " level " << c.level;
    // A closed mesh may still be turned inside out; the sign of the volume tells the two windings
    // apart.
    EXPECT_GT(closure.volume, 0) << c.kind << " level " << c.level;
  }
}

TEST_F(GeoSpheres, TheIcosahedronKeepsItsNewPointsOnTheFlatFaces) {
  GeoSphere* flat = Sphere("Icosahedron", 3, 2);
  const XYZStream* points = flat->GetPoints();
  ASSERT_EQ(ElementCount(points), 42);
  int inside = 0;
  for (int k = 0; k < 42; ++k) {
    EXPECT_LE(Length((*points)[k]), 3 + 1e-4f);
    // The 12 corners lie at radius 3. Level 2 adds one point in the middle of each of the 30
    // edges, at a radius of about 2.55, which a GeoSphere would have pushed out to 3.
    inside += Length((*points)[k]) < 2.99f;
  }
  EXPECT_EQ(inside, 30);
}

TEST_F(GeoSpheres, NormalsPointAwayFromTheCentre) {
  GeoSphere* sphere = Sphere("GeoSphere", 4, 2);
  const XYZStream* normals = sphere->GetVertexNormals();
  ASSERT_EQ(ElementCount(normals), 42);
  const XYZ p = (*sphere->GetPoints())[7];
  // A sphere's unit normal is its point divided by the radius, here 4, and shares the point's
  // index.
  EXPECT_TRUE(face_set_test::Near((*normals)[7], XYZ{p.x / 4, p.y / 4, p.z / 4}));
  // At radius 0 the points have no direction, so there are no normals at all.
  EXPECT_EQ(Sphere("GeoSphere", 0, 2)->GetVertexNormals(), nullptr);
}

TEST_F(GeoSpheres, ALevelChangeOnceStartedDropsTheFaceEditsAndARadiusChangeKeepsTheChosenLevel) {
  GeoSphere* sphere = Sphere("GeoSphere", 5, -1);
  sphere->add_index = IntegersBlock({0, 1, 2, -1});
  sphere->del_index = IntegersBlock({0, 2, 1, -1});
  ASSERT_EQ(ElementCount(sphere->GetPoints()), 492);
  // A radius of 0.05 would choose level 1 and 12 points if the field still held -1. It holds the 7
  // chosen earlier, so the 492 points and the edits made for them stay.
  SetAttribute(sphere, "r", Float(0.05f));
  EXPECT_EQ(ElementCount(sphere->GetPoints()), 492);
  EXPECT_NE(sphere->add_index, nullptr);
  // The edits name points by number, and those numbers mean other points once the level changes.
  SetAttribute(sphere, "level", Int(2));
  EXPECT_EQ(sphere->add_index, nullptr);
  EXPECT_EQ(sphere->del_index, nullptr);
  EXPECT_EQ(ElementCount(sphere->GetPoints()), 42);
  // An object text gives the edits before the level they are meant for.
  auto* read = Make<GeoSphere>(context_, "GeoSphere", world_, "read");
  // This sphere has not been initialized when its level is set, so the edit survives. It names the
  // first triangle of level 2, 0 2 1, and 80 - 1 = 79 remain.
  read->del_index = IntegersBlock({0, 2, 1, -1});
  SetAttribute(read, "level", Int(2));
  read->Initialize();
  EXPECT_NE(read->del_index, nullptr);
  EXPECT_EQ(TriangleCount(read->GetIndex()), 79);
  GeoSphere* tetrahedron = Sphere("Tetrahedron", 1, 4);
  EXPECT_EQ(ElementCount(tetrahedron->GetPoints()), 4);
}

TEST_F(GeoSpheres, TheDisplacementMapPushesEachFreshPointOnceAlongItsNormal) {
  GeoSphere* sphere = Sphere("GeoSphere", 1, 2);
  auto* material = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject("paint", world_));
  auto* map = dynamic_cast<Texture*>(context_.GetObjectClass("Texture")->NewObject("bumps", material));
  ASSERT_TRUE(material && map);
  // A single texel gives the same displacement wherever a point samples it: 255 stands for
  // displace_max, so the radius becomes 1 + 2 = 3.
  ASSERT_TRUE(map->SetTexture(std::vector<uint8_t>{255, 0, 0, 255}, 1, 1, kV3dTextureRGBA, false));
  material->displace_min = 0;
  material->displace_max = 2;
  material->displace_map = map;
  sphere->material = material;
  material->AddRefObject(sphere);
  // Points made before the material was attached would lack the displacement, so they are dropped
  // and built anew.
  sphere->ClearPoints();
  // The second pass rebuilds the points from the plain sphere. Displacing the already displaced
  // ones again would give a radius of 5.
  for (int pass = 0; pass < 2; ++pass) {
    const XYZStream* points = sphere->GetPoints();
    ASSERT_EQ(ElementCount(points), 42);
    for (int k = 0; k < 42; ++k) ASSERT_NEAR(Length((*points)[k]), 3, 1e-4f) << "pass " << pass << " point " << k;
    sphere->ClearPoints();
  }
  // The map is a child of the material, so the reference goes before the tree is freed.
  material->displace_map = nullptr;
}

}  // namespace
