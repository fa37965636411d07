/*
 * Checks that stream literals, written as lists in parentheses, become blocks of points, scales or
 * angles. ReadLiteral parses a text into a value holding a block pointer, and the tests view that
 * block through its type to compare elements. The rest covers the limits: repeat counts that would
 * ask for billions of elements, stray tokens, and quoted names that stand for data files. An
 * accepted text answers 4 even when it yields no block, so the pointer has to be checked
 * separately.
 */
#include "engine/script/types/type_geo_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "tests/script/types/literal_test_util.h"
#include "tests/support/temp_folder.h"

namespace {

using literal_testing::Read;
using literal_testing::ReadLiteral;

class GeoStreamTypesTest : public ::testing::Test {
 protected:
  testing_support::ScriptHost host;

  // T has to match the layout of the type's elements, since the block's bytes are simply
  // reinterpreted. The elements are copied out, so the result does not depend on the block's
  // lifetime.
  template <typename T>
  static std::vector<T> Elements(ObjType* type, const TaggedValue& value) {
    const StreamView view = ViewStream(type, value.value.p);
    const auto* first = reinterpret_cast<const T*>(view.data);
    return std::vector<T>(first, first + view.count);
  }
};

TEST_F(GeoStreamTypesTest, PointStreamsRepeatAndDefaultTheirCoordinates) {
  // A count after a semicolon repeats the point before it: "(0, 0);3" gives three. A count of 0 or
  // one that is no number leaves the point once. A missing y becomes 100000, the code that scalar
  // literals call "asis", and a missing closing parenthesis ends the stream at the end of the
  // text.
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
  // Without inner parentheses two scalars make one point, and units become inches: 1 / 2.54 =
  // 0.3937.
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
  // Six bare numbers are grouped in threes, giving two triples.
  ReadLiteral(scaleStream, "( 1, 2, 3, 4, 5, 6 )", scales);
  EXPECT_EQ(Elements<XYZ>(scaleStream, scales.value), (std::vector<XYZ>{{1, 2, 3}, {4, 5, 6}}));
  Read angles;
  ObjType* angleStream = KernelType(kKernelXYZAngleStream);
  ReadLiteral(angleStream, "( 90, 0, 180 )", angles);
  const std::vector<XYZAngle> triples = Elements<XYZAngle>(angleStream, angles.value);
  ASSERT_EQ(triples.size(), 1u);
  // Angle components go in as degrees and are stored as radians in doubles, so 90 becomes
  // 1.5707963.
  EXPECT_NEAR(triples[0].x, 1.5707963, 1e-7);
  EXPECT_EQ(triples[0].y, 0.0);
  EXPECT_NEAR(triples[0].z, 3.1415926, 1e-7);
  EXPECT_TRUE(KernelType(kKernelXYStream)->AcceptType(KernelType(kKernelXYScaleStream)));
  EXPECT_TRUE(KernelType(kKernelXYScaleStream)->AcceptType(KernelType(kKernelXYStream)));
}

TEST_F(GeoStreamTypesTest, RepeatCountsAreCappedBeforeAllocation) {
  ObjType* xyStream = KernelType(kKernelXYStream);
  Read huge;
  // The two counts add up to 4294967294, so the limit has to apply to the total and not to each
  // run alone.
  ReadLiteral(xyStream, "( (1, 1);2147483647, (2, 2);2147483647 )", huge);
  EXPECT_EQ(ViewStream(xyStream, huge.value.value.p).count, uint32_t(kMaxStreamLiteralElements));
  Read runs;
  ReadLiteral(xyStream, "( (1, 1);1000000, (2, 2);2147483647 )", runs);
  // The first run fits and keeps its full 1000000 points; the second is cut to what remains below
  // the limit. The iterator arithmetic below needs that limit to be at least 1000000.
  const std::vector<XY> points = Elements<XY>(xyStream, runs.value);
  ASSERT_EQ(points.size(), size_t(kMaxStreamLiteralElements));
  EXPECT_EQ(std::count(points.begin(), points.begin() + 1000000, XY{1, 1}), 1000000);
  EXPECT_EQ(std::count(points.begin() + 1000000, points.end(), XY{2, 2}), kMaxStreamLiteralElements - 1000000);
  Read strings;
  // A string where a point belongs and loose separators do not stop the reader: it still finds the
  // closing parenthesis and leaves "rest" as the next token.
  ReadLiteral(xyStream, "( \"a\", (1, 2) ; ; , ) rest", strings);
  EXPECT_EQ(strings.answer, 4);
  EXPECT_EQ(strings.next, "rest");
}

TEST_F(GeoStreamTypesTest, StreamsAndMatricesAreReadFromDataFilesOfTheirType) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "class/data");
  // Each temporary stream closes its file at the end of the statement, so the text is on disk
  // before a literal reads it. A data file starts with the name of its type, followed by an
  // ordinary literal.
  std::ofstream(folder / "class/data/path.pts") << "XYStream ( (1, 2), (3, 4) )";
  std::ofstream(folder / "class/data/other.pts") << "XYZStream ( (1, 2, 3) )";
  std::ofstream(folder / "class/data/grid.mat") << "IntMatrix [1, 2] ( 7, 8 )";
  host.Context().workingPath = folder.Path();
  ObjType* xyStream = KernelType(kKernelXYStream);
  Read file;
  ReadLiteral(xyStream, "\"path.pts\" rest", file);
  EXPECT_EQ(file.answer, 4);
  EXPECT_EQ(Elements<XY>(xyStream, file.value), (std::vector<XY>{{1, 2}, {3, 4}}));
  EXPECT_EQ(file.next, "rest");
  ObjType* intMatrix = host.Context().GetObjectClass("IntMatrix");
  Read grid;
  ReadLiteral(intMatrix, "\"grid.mat\"", grid);
  ASSERT_NE(grid.value.value.p, nullptr);
  // Two 32-bit words, the rows and columns, come before the values, so index 3 is the second
  // value.
  EXPECT_EQ(static_cast<int32_t*>(grid.value.value.p)[3], 8);
  // Another type's file, a missing file and a name that leaves the data
  // folders give nothing.
  for (const char* text : {"\"other.pts\"", "\"none.pts\"", "\"../data/path.pts\"", "\"path\""}) {
    Read nothing;
    ReadLiteral(xyStream, text, nothing);
    // Joined to the data folder, "../data/path.pts" would lead back to a file that exists, so the
    // null shows that such a name is refused, not merely unfound.
    EXPECT_EQ(nothing.answer, 4) << text;
    EXPECT_EQ(nothing.value.value.p, nullptr) << text;
  }
}

}  // namespace
