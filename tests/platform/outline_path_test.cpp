/*
 * Joins the outlines under one holder into a single flat list of x, y pairs and checks its closing
 * point, skipped children and empty input.
 */
#include "engine/platform/outline_path.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memory.h"
#include "tests/platform/outline_fixture.h"

namespace {

using testing_support::OutlineTest;

class OutlinePathTest : public OutlineTest {
 protected:
  std::vector<float> Path() {
    GeoStream* path = CombinePath(holder);
    std::vector<float> values =
        path ? std::vector<float>(path->Elements(), path->Elements() + path->count) : std::vector<float>{};
    // The caller owns the combined path; with no outlines it is null.
    MemFree(path);
    return values;
  }
};

TEST_F(OutlinePathTest, OutlinesOfAGroupJoinIntoOneClosedPath) {
  EXPECT_TRUE(Path().empty());
  Make<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}});
  new Dictionary("not_an_outline", holder);
  Make<OutlineCurveLine>({{1, 0, 0}, {1, 1, 0}});
  // The shared point 1, 0 appears once, and the final 0, 0 closes the path.
  EXPECT_EQ(Path(), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 0}));
  Make<OutlineCurveLine>({{1, 1, 0}, {0, 0, 0}});
  // The third line already returns to the start, so no further point is added.
  EXPECT_EQ(Path(), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(CombinePath(nullptr), nullptr);
}

}  // namespace
