#include "engine/script/types/type_geo_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "tests/script/types/literal_test_util.h"

namespace {

using literal_testing::Read;
using literal_testing::ReadLiteral;

class GeoStreamTypesTest : public ::testing::Test {
 protected:
  testing_support::ScriptHost host;

  template <typename T>
  static std::vector<T> Elements(ObjType* type, const TaggedValue& value) {
    const StreamView view = ViewStream(type, value.value.p);
    const auto* first = reinterpret_cast<const T*>(view.data);
    return std::vector<T>(first, first + view.count);
  }
};

TEST_F(GeoStreamTypesTest, PointStreamsRepeatAndDefaultTheirCoordinates) {
  ObjType* xyStream = KernelType(kKernelXYStream);
  const struct {
    const char* text;
    std::vector<XY> points;
  } cases[] = {
      {"( (0, 0);3, (1, 1) )", {{0, 0}, {0, 0}, {0, 0}, {1, 1}}},
      {"( (1, 2), (3) )", {{1, 2}, {3, 100000}}},
      {"()", {}},
      {"( (1, 2), (3, 4)", {{1, 2}, {3, 4}}},
      {"( (1, 2);x, (5, 6) )", {{1, 2}, {5, 6}}},
      {"( (1, 2);0 )", {{1, 2}}},
  };
  for (const auto& c : cases) {
    Read read;
    ReadLiteral(xyStream, c.text, read);
    EXPECT_EQ(read.answer, 4) << c.text;
    ASSERT_NE(read.value.value.p, nullptr) << c.text;
    EXPECT_EQ(Elements<XY>(xyStream, read.value), c.points) << c.text;
  }
  Read units;
  ReadLiteral(xyStream, "( 1 cm, 2 cm )", units);
  const std::vector<XY> inches = Elements<XY>(xyStream, units.value);
  ASSERT_EQ(inches.size(), 1u);
  EXPECT_FLOAT_EQ(inches[0].x, 0.39370078f);
  EXPECT_FLOAT_EQ(inches[0].y, 0.78740156f);
  Read other;
  ReadLiteral(xyStream, "points", other);
  EXPECT_EQ(other.answer, 0);
}

TEST_F(GeoStreamTypesTest, TriplesOfScalesAndAnglesReadTheirComponentKinds) {
  Read scales;
  ObjType* scaleStream = KernelType(kKernelXYZScaleStream);
  ReadLiteral(scaleStream, "( 1, 2, 3, 4, 5, 6 )", scales);
  EXPECT_EQ(Elements<XYZ>(scaleStream, scales.value), (std::vector<XYZ>{{1, 2, 3}, {4, 5, 6}}));
  Read angles;
  ObjType* angleStream = KernelType(kKernelXYZAngleStream);
  ReadLiteral(angleStream, "( 90, 0, 180 )", angles);
  const std::vector<XYZAngle> triples = Elements<XYZAngle>(angleStream, angles.value);
  ASSERT_EQ(triples.size(), 1u);
  EXPECT_NEAR(triples[0].x, 1.5707963, 1e-7);
  EXPECT_EQ(triples[0].y, 0.0);
  EXPECT_NEAR(triples[0].z, 3.1415926, 1e-7);
  EXPECT_TRUE(KernelType(kKernelXYStream)->AcceptType(KernelType(kKernelXYScaleStream)));
  EXPECT_TRUE(KernelType(kKernelXYScaleStream)->AcceptType(KernelType(kKernelXYStream)));
}

TEST_F(GeoStreamTypesTest, RepeatCountsAreCappedBeforeAllocation) {
  ObjType* xyStream = KernelType(kKernelXYStream);
  Read huge;
  ReadLiteral(xyStream, "( (1, 1);2147483647, (2, 2);2147483647 )", huge);
  EXPECT_EQ(ViewStream(xyStream, huge.value.value.p).count, uint32_t(kMaxStreamLiteralElements));
  Read strings;
  ReadLiteral(xyStream, "( \"a\", (1, 2) ; ; , ) rest", strings);
  EXPECT_EQ(strings.answer, 4);
  EXPECT_EQ(strings.next, "rest");
}

TEST_F(GeoStreamTypesTest, ADataFileNameGivesNoStreamAndIsConsumed) {
  Read file;
  ReadLiteral(KernelType(kKernelXYStream), "\"points.txt\" rest", file);
  EXPECT_EQ(file.answer, 4);
  EXPECT_EQ(file.value.value.p, nullptr);
  EXPECT_EQ(file.next, "rest");
}

}  // namespace
