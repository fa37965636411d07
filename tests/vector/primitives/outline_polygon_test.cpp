// Polygons and meshes as objects: the vertex ring and what is made from
// it, mirrored and moved rings, mesh borders with their grid lines, and
// counts a script may not set.
#include "engine/vector/primitives/outline_polygon.h"

#include <cmath>
#include <limits>

#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/script/types/value.h"
#include "engine/vector/primitives/outline_primitive_3d.h"
#include "primitive_test_support.h"

namespace {

class PolygonPrimitives : public PrimitiveKindTest {
 protected:
  // Whether every point of `expected` is one of `ring`.
  static void ExpectSameVertices(const std::vector<XY>& ring, const std::vector<XY>& expected, const char* what) {
    for (XY e : expected) {
      bool found = false;
      for (XY p : ring) found |= std::hypot(p.x - e.x, p.y - e.y) < 1e-4f;
      EXPECT_TRUE(found) << what << " (" << e.x << ", " << e.y << ")";
    }
  }
};

TEST_F(PolygonPrimitives, TheDefaultPentagonHasElevenPointsAndSmoothsToAHundredAndOne) {
  auto* polygon = Make<OutlinePolygon>("Polygon");
  EXPECT_EQ(Points(polygon), 11);
  EXPECT_FLOAT_EQ(At(polygon, 0).x, 1.0f);  // (0.5, 0) placed at (0.5, 0.5)
  EXPECT_FLOAT_EQ(At(polygon, 10).x, At(polygon, 0).x);
  Set(polygon, polygon->style, uint32_t(kOutlineSmooth));
  EXPECT_EQ(Points(polygon), 101);
  EXPECT_EQ(polygon->step, 10);
  Set(polygon, polygon->style, 0u);
  Set(polygon, polygon->step, 2);
  EXPECT_EQ(Points(polygon), 31);
  // The step is not compared: a step set behind the attributes' back waits
  // for the next change.
  polygon->step = 4;
  EXPECT_EQ(Points(polygon), 31);
  TreeNode::Free(polygon);
}

TEST_F(PolygonPrimitives, AHexagonFromItsOuterRadiusAlone) {
  auto* polygon = Make<OutlinePolygon>("Polygon");
  polygon->SetValue(XY{0, 0}, 6, 1.0f, 0, -1, 100000);
  std::vector<XY> expected;
  for (int i = 0; i < 6; ++i) expected.push_back(XY{std::cos(i * 1.0471976f), std::sin(i * 1.0471976f)});
  const std::vector<XY> ring = XYOf(polygon->GetControlPoints());
  ASSERT_EQ(ring.size(), 13u);
  ExpectSameVertices(ring, expected, "outer vertices");
  // The inner vertices are the midpoints of the sides.
  EXPECT_NEAR(ring[1].x, (ring[0].x + ring[2].x) / 2, 1e-5);
  EXPECT_NEAR(ring[1].y, (ring[0].y + ring[2].y) / 2, 1e-5);
  TreeNode::Free(polygon);
}

TEST_F(PolygonPrimitives, MirroredStarsAreTheStarMirrored) {
  for (bool horizontal : {true, false}) {
    for (double r2Angle : {0.4, 0.0}) {
      auto* star = Make<OutlinePolygon>("Polygon");
      Set(star, star->r2, 0.2f);
      Set(star, star->r2Angle, r2Angle);
      Set(star, star->r1Angle, r2Angle == 0 ? 0.0 : 0.1);
      std::vector<XY> expected;
      for (XY p : XYOf(star->GetControlPoints()))
        expected.push_back(horizontal ? XY{1.0f - p.x, p.y} : XY{p.x, 1.0f - p.y});
      if (horizontal)
        star->HFlip(OutlinePrimitive::kUnsetAxis);
      else
        star->VFlip(OutlinePrimitive::kUnsetAxis);
      ExpectSameVertices(XYOf(star->GetControlPoints()), expected, horizontal ? "horizontal" : "vertical");
      TreeNode::Free(star);
    }
  }
}

TEST_F(PolygonPrimitives, ATransformMovesTheRingThePointsAndThePlacement) {
  auto* polygon = Make<OutlinePolygon>("Polygon");
  const float x0 = At(polygon, 3).x;
  Matrix3 move;
  translation_2d(2, 0, move);
  polygon->Transform(move);
  EXPECT_NEAR(At(polygon, 3).x, x0 + 2, 1e-5);
  EXPECT_NEAR((*polygon->GetControlPoints())[6], x0 + 2, 1e-5);
  EXPECT_NEAR(polygon->center.x, 2.5f, 1e-5);
  // Made again from the parameters, the points stay where they were moved.
  polygon->ClearPoints();
  EXPECT_NEAR(At(polygon, 3).x, x0 + 2, 1e-5);
  int node = -1;
  unsigned long status = 0;
  float length = 0;
  XY hit{}, direction{};
  EXPECT_TRUE(polygon->NodeHitStatus(At(polygon, 3).x, At(polygon, 3).y, 0.001f, node, length, hit, direction, status,
                                     nullptr));
  EXPECT_EQ(node, 3);
  TreeNode::Free(polygon);
}

TEST_F(PolygonPrimitives, StraightPolygonsBecomeOneClosedStraightBezier) {
  auto* polygon = Make<OutlinePolygon>("Polygon");
  Outline* bezier = ToBezier(*polygon, nullptr, false);
  ASSERT_NE(bezier, nullptr);
  EXPECT_TRUE(bezier->style & kOutlineClosePath);
  EXPECT_EQ(bezier->PointNumber(), 3 * 11 - 2);
  TreeNode::Free(bezier);
  TreeNode::Free(polygon);
}

TEST_F(PolygonPrimitives, MeshesDrawTheirBorderAndHitTheirGridLines) {
  auto* mesh = Make<OutlineMesh>("Mesh");
  Set(mesh, mesh->aNum, 2);
  Set(mesh, mesh->bNum, 3);
  Set(mesh, mesh->center, XY{0, 0});
  EXPECT_EQ(Points(mesh), 11);
  const auto lines = mesh->GetGridLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(1, 7));
  // The vertical line of a 0.5 × 0.4 mesh of two columns runs along x = 0.
  const HitToleranceScope tolerance(0.01f);
  unsigned long status = 0;
  mesh->HitTest(0.0f, 0.05f, status, 0);
  EXPECT_NE(status, 0u);
  status = 0;
  mesh->HitTest(0.1f, 0.0f, status, 0);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(mesh->ToLine(nullptr), nullptr);
  EXPECT_EQ(ToBezier(*mesh, nullptr, false), nullptr);
  Set(mesh, mesh->aNum, 1);
  Set(mesh, mesh->bNum, -4);
  EXPECT_EQ(mesh->bNum, 1);
  EXPECT_EQ(Points(mesh), 5);
  EXPECT_TRUE(mesh->GetGridLines().empty());
  TreeNode::Free(mesh);
}

TEST_F(PolygonPrimitives, SideCountsAreRaisedToOneOrRefusedWhenHuge) {
  auto* polygon = Make<OutlinePolygon>("Polygon");
  Set(polygon, polygon->edges, 0);
  EXPECT_EQ(polygon->edges, 1);
  TaggedValue huge(nullptr, IntValue(std::numeric_limits<int32_t>::max()));
  EXPECT_FALSE(polygon->AllowAttrChange(&polygon->edges, huge));
  TaggedValue fine(nullptr, IntValue(12));
  EXPECT_TRUE(polygon->AllowAttrChange(&polygon->edges, fine));
  auto* mesh = Make<OutlineMesh>("Mesh");
  EXPECT_FALSE(mesh->AllowAttrChange(&mesh->bNum, huge));
  // The most sides with the most step ask for too many points: none.
  Set(polygon, polygon->edges, 10000);
  Set(polygon, polygon->step, 65536);
  EXPECT_EQ(Points(polygon), 0);
  // Counts written as a loader writes them, unasked: no points either.
  Set(polygon, polygon->step, 0);
  Set(polygon, polygon->edges, 100000000);
  EXPECT_EQ(Points(polygon), 0);
  Set(mesh, mesh->aNum, 2000000000);
  EXPECT_EQ(Points(mesh), 0);
  auto* tilted = Make<OutlinePolygon3D>("Polygon3D");
  Set(tilted, tilted->edges, 100000000);
  EXPECT_EQ(Points(tilted), 0);
  EXPECT_EQ(tilted->FirstChild(), nullptr);
  TreeNode::Free(tilted);
  TreeNode::Free(mesh);
  TreeNode::Free(polygon);
}

}  // namespace
