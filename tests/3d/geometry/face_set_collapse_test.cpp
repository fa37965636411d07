// Edge-collapse ordering of a face set's triangles: the triangles that
// collapse first come last, every triangle appears once, and an index too
// short for the triangles is left alone.
#include "engine/3d/geometry/face_set_collapse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

// The triangles of an order, each with its corners sorted.
std::vector<std::array<int32_t, 3>> SortedTriangles(const std::vector<int32_t>& order) {
  std::vector<std::array<int32_t, 3>> out;
  for (size_t k = 0; k + 2 < order.size(); k += 3) {
    std::array<int32_t, 3> t{order[k], order[k + 1], order[k + 2]};
    std::sort(t.begin(), t.end());
    out.push_back(t);
  }
  return out;
}

TEST(FaceSetCollapse, TheCheapestTrianglesComeLast) {
  // A small triangle first in the index, a large one after it.
  OwnedBlock<XYZStream> p(Points({{20, 0, 0}, {20.1f, 0, 0}, {20, 0.1f, 0}, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  OwnedBlock<IntegerStream> index(Index({0, 1, 2, -1, 3, 4, 5, -1}));
  EXPECT_EQ(CollapseOrder(index.get(), p.get()), (std::vector<int32_t>{3, 4, 5, 0, 1, 2}));
}

TEST(FaceSetCollapse, EveryTriangleAppearsOnceAndRepeatsAreLeftOut) {
  // A tetrahedron with one face given twice (turned and reversed), a face
  // with a repeated corner, and a quadrangle that fans into two triangles.
  OwnedBlock<XYZStream> p(Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}));
  OwnedBlock<IntegerStream> index(Index({0, 2, 1, -1, 0, 1, 3, -1, 1, 2, 3, -1, 0, 3, 2, -1, 2, 1, 0, -1, 1, 1, 3, -1,
                                    4, 5, 6, 7, -1}));
  const std::vector<int32_t> order = CollapseOrder(index.get(), p.get());
  auto triangles = SortedTriangles(order);
  std::sort(triangles.begin(), triangles.end());
  const std::vector<std::array<int32_t, 3>> expected{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 6, 7}};
  EXPECT_EQ(triangles, expected);
  // Points the index does not hold end faces without forming triangles.
  OwnedBlock<IntegerStream> outside(Index({0, 1, 99, 2, -1}));
  EXPECT_TRUE(CollapseOrder(outside.get(), p.get()).empty());
}

class FaceSetCollapseOrder : public FaceSetWorld {};

TEST_F(FaceSetCollapseOrder, TheIndexFrontTakesTheOrder) {
  FaceSet* faces = NewFaceSet(world_, Points({{20, 0, 0}, {20.1f, 0, 0}, {20, 0.1f, 0}, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}}),
                              Index({0, 1, 2, -1, 3, 4, 5, -1}));
  ASSERT_NE(faces->GetFaceNormals(), nullptr);
  ASSERT_TRUE(faces->BuildCollapseOrder());
  EXPECT_EQ(Entries(faces->index), (std::vector<int32_t>{3, 4, 5, 0, 1, 2, 5, -1}));

  // A pentagon assigned after initialisation makes three triangles, nine
  // entries, which its six entries cannot hold.
  FaceSet* pentagon = NewFaceSet(world_, Points({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}),
                                 Index({0, 1, 2, -1}), "pentagon");
  MemFree(pentagon->index);
  pentagon->index = Index({0, 1, 2, 3, 4, -1});
  EXPECT_FALSE(pentagon->BuildCollapseOrder());
  EXPECT_EQ(Entries(pentagon->index), (std::vector<int32_t>{0, 1, 2, 3, 4, -1}));
  FaceSet* bare = NewFaceSet(world_, nullptr, nullptr, "bare");
  EXPECT_FALSE(bare->BuildCollapseOrder());
}

}  // namespace
