#include "engine/animation/keyframe/kp_value_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/script/types/value_blocks.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

class KPValueKindTest : public KeyframeTest {
 protected:
  // The values of interpolator "v" in a section of `steps` steps, one per
  // step, each as the text `show` makes of it.
  template <class Show>
  std::vector<std::string> Values(const std::string& interpolator, int steps, Show show) {
    NamedObject* animation = Make("a", "KPAnimation { object s : KPSection { steps = " + std::to_string(steps) +
                                           "; object v : " + interpolator + "; }; }");
    auto* section = Find<KPSection>(animation, "s");
    auto* kind = section ? Find<Interpolator>(section, "v") : nullptr;
    std::vector<std::string> shown;
    if (!kind) return shown;
    for (int a = 0; a < steps; ++a) {
      section->counter = a;
      TaggedValue value;
      kind->Current(section, value);
      shown.push_back(show(value));
      value.Clearance();
    }
    animation->RemoveForDelete();
    TreeNode::Free(animation);
    return shown;
  }
  static std::string Whole(TaggedValue& v) { return std::to_string(v.value.i); }
  static std::string Number(TaggedValue& v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v.value.f));
    return text;
  }
  static std::string Triple(TaggedValue& v) {
    const auto* f = static_cast<const float*>(v.value.p);
    if (!f) return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g,%g", double(f[0]), double(f[1]), double(f[2]));
    return text;
  }
  static std::string StreamCount(TaggedValue& v) {
    return v.value.p ? std::to_string(LoadU32(v.value.p)) : std::string("none");
  }
};

using Texts = std::vector<std::string>;

TEST_F(KPValueKindTest, WholeNumbersBetweenKeyframesTruncate) {
  EXPECT_EQ(Values("KPInteger { key = (0, 10); keyframes = (1, 4); }", 5, Whole),
            (Texts{"0", "3", "6", "10", "10"}));
  EXPECT_EQ(Values("KPTime { key = (100, 200); keyframes = (2, 5); }", 6, Whole),
            (Texts{"100", "100", "133", "166", "200", "200"}));
}

TEST_F(KPValueKindTest, KeysSpreadOverTheStepsWithoutKeyframes) {
  EXPECT_EQ(Values("KPFloat { key = (0.0, 1.0); }", 5, Number), (Texts{"0", "0.25", "0.5", "0.75", "1"}));
  EXPECT_EQ(Values("KPXYZ { key = ((1, 2, 3)); }", 3, Triple), (Texts{"1,2,3", "1,2,3", "1,2,3"}));
  EXPECT_EQ(Values("KPInteger { key = (0, 9); }", 10, Whole),
            (Texts{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(KPValueKindTest, KindsWithoutKeysGiveTheirNeutralValue) {
  EXPECT_EQ(Values("KPInteger { }", 2, Whole), (Texts{"0", "0"}));
  EXPECT_EQ(Values("KPXYZScale { }", 1, Triple), (Texts{"1,1,1"}));
  // Keys without keyframes in keyframe mode: an empty scale.
  EXPECT_EQ(Values("KPXYZScale { key = ((2, 2, 2)); keyframes = (1); }", 1, Triple), (Texts{"2,2,2"}));
}

TEST_F(KPValueKindTest, StreamsBlendToTheShorterLength) {
  const char* kind = "KPXYZStream { key = (((0,0,0),(2,2,2),(4,4,4)), ((2,2,2),(4,4,4),(6,6,6),(8,8,8),(9,9,9))); }";
  EXPECT_EQ(Values(kind, 3, StreamCount), (Texts{"3", "3", "3"}));
}

}  // namespace
