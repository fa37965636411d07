// PageCurl on the vertex grid of a flat page: a level of 0 leaves it flat,
// a full level curls it from the edge, "TurnOver" lays the turned part back
// flat and "RollOver" rolls it on.
#include "engine/animation/deformers/page_curl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace page_curl_tests {

class PageCurlTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }
  PageCurl* Curl(const std::string& text) {
    auto* made = dynamic_cast<PageCurl*>(Make(("curl" + std::to_string(++made_)).c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  int made_ = 0;
};

struct MatrixFree {
  void operator()(XYZMatrix* m) const { MemFree(m); }
};

// A flat page of side 2 about the origin in the x–y plane.
std::unique_ptr<XYZMatrix, MatrixFree> Page(int n) {
  auto* block = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + sizeof(XYZ) * size_t(n * n)));
  *block = XYZMatrix{0, 0, {0, 0}, n, n};
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      block->Points()[r * n + c] = XYZ{-1 + 2 * float(c) / float(n - 1), -1 + 2 * float(r) / float(n - 1), 0};
  return std::unique_ptr<XYZMatrix, MatrixFree>(block);
}

TEST_F(PageCurlTest, LevelZeroLeavesThePageFlat) {
  PageCurl* curl = Curl("PageCurl { level = 0; }");
  ASSERT_NE(curl, nullptr);
  auto page = Page(8);
  auto flat = Page(8);
  curl->Modify(page.get());
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(page->Points()[i].x, flat->Points()[i].x);
    EXPECT_EQ(page->Points()[i].z, 0.0f);
  }
  // "Evolving" at its first frame is level 0 too.
  PageCurl* evolving = Curl("PageCurl { ani_style = (Evolving); frames = 5; angle = 0; }");
  ASSERT_NE(evolving, nullptr);
  evolving->Modify(page.get());
  EXPECT_EQ(page->Points()[63].z, 0.0f);
}

TEST_F(PageCurlTest, TurnOverLaysTheTurnedPartBackAndRollOverRollsOn) {
  PageCurl* turn = Curl("PageCurl { angle = 0; radius = 0.2; }");
  PageCurl* roll = Curl("PageCurl { angle = 0; radius = 0.2; curl_style = RollOver; }");
  ASSERT_TRUE(turn && roll);
  auto turned = Page(16);
  turn->Modify(turned.get());
  const XYZ* row = turned->Points();
  EXPECT_NEAR(row[0].x, -1, 1e-5) << "the curl starts at the edge x = d";
  EXPECT_GT(row[15].z, 0.1f) << "the far edge is lifted";
  EXPECT_NEAR(row[15].z, row[14].z, 1e-4) << "lying flat on its back";
  EXPECT_LT(row[15].x, row[14].x) << "pointing back over the page";
  auto rolled = Page(16);
  roll->Modify(rolled.get());
  EXPECT_GT(std::fabs(rolled->Points()[15].z - rolled->Points()[14].z), 1e-3f) << "still turning";
  EXPECT_EQ(turn->ModifierType(), static_cast<unsigned long>(kModifierDeformsVertexGrid));
}

TEST_F(PageCurlTest, GridsSmallerThanFourByFourAreLeftAlone) {
  PageCurl* curl = Curl("PageCurl { angle = 0; }");
  ASSERT_NE(curl, nullptr);
  auto page = Page(3);
  curl->Modify(page.get());
  EXPECT_EQ(page->Points()[8].z, 0.0f);
  curl->Modify(static_cast<XYZMatrix*>(nullptr));
}

}  // namespace page_curl_tests
