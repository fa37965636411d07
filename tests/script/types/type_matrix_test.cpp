/*
 * Checks matrices of points, integers and colours from literal text to block and back. A literal
 * gives a header with rows and columns, then elements with optional repeat counts; the result is
 * one block that starts with its dimensions. Small gaps in the elements are filled, while bad
 * headers and huge unfilled sizes give a null pointer. Later tests follow the ownership of a block
 * as it moves between a value and an instance slot, and feed broken texts to many readers.
 */
#include "engine/script/types/type_matrix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "tests/script/types/literal_test_util.h"
#include "tests/support/temp_folder.h"

namespace {

using literal_testing::Named;
using literal_testing::Read;
using literal_testing::ReadLiteral;
using literal_testing::TextOf;

class MatrixTypesTest : public ::testing::Test {
 protected:
  testing_support::ScriptHost host;
  ObjType* xyMatrix = KernelType(kKernelXYMatrix);
  ObjType* xyzMatrix = KernelType(kKernelXYZMatrix);
  ObjType* colorMatrix = KernelType(kKernelColorMatrix);
  ObjType* intMatrix = Named("IntMatrix");

  // A null matrix comes back as an empty vector, so comparing with a non-empty list also catches a
  // literal that gave no matrix.
  static std::vector<XY> Points(const TaggedValue& v) {
    auto* m = static_cast<XYMatrix*>(v.value.p);
    return m ? std::vector<XY>(m->Points(), m->Points() + m->PointCount()) : std::vector<XY>{};
  }
  static std::vector<int32_t> Ints(const TaggedValue& v) {
    auto* m = static_cast<IntMatrix*>(v.value.p);
    // The product is widened to 64 bits before multiplying, because rows and columns are 32-bit
    // and their product can exceed that range.
    return m ? std::vector<int32_t>(m->Values(), m->Values() + int64_t(m->rows) * m->columns) : std::vector<int32_t>{};
  }
};

TEST_F(MatrixTypesTest, PointMatricesReadRepeatsAndWriteRuns) {
  Read read;
  // The repeat count alone fills all four elements, and the comma after it adds nothing. Written
  // back, the equal points become a single run.
  ReadLiteral(xyMatrix, "[ 2 , 2 ] ( (1,2);4, )", read);
  ASSERT_EQ(read.answer, 4);
  EXPECT_EQ(Points(read.value), (std::vector<XY>{{1, 2}, {1, 2}, {1, 2}, {1, 2}}));
  EXPECT_EQ(TextOf(xyMatrix, &read.value.value), "[ 2 , 2 ] ( \n\t\t ( 1, 2 );4,\n\t\t)");
  // Missing points and a missing y become 0, unlike in point streams, where a missing y is 100000.
  // Surplus is dropped: of "(1, 2);5" only two fit, and the rest is skipped with its nested
  // parentheses so that "x" comes next. Without a closing parenthesis the reader uses up the text,
  // "x" included.
  const struct {
    const char* text;
    std::vector<XY> points;
    const char* next;
  } cases[] = {
      {"[2 2] { (1, 2), (3, 4) } x", {{1, 2}, {3, 4}, {0, 0}, {0, 0}}, "x"},
      {"[1, 2] ( (1, 2);5, (7, 7), ((8), 9) ) x", {{1, 2}, {1, 2}}, "x"},
      {"[1, 3] ( (1), (2, 3) ) x", {{1, 0}, {2, 3}, {0, 0}}, "x"},
      {"[1, 2] ( (1, 2) x", {{1, 2}, {0, 0}}, ""},
  };
  for (const auto& c : cases) {
    Read r;
    ReadLiteral(xyMatrix, c.text, r);
    EXPECT_EQ(r.answer, 4) << c.text;
    EXPECT_EQ(Points(r.value), c.points) << c.text;
    EXPECT_EQ(r.next, c.next) << c.text;
  }
}

TEST_F(MatrixTypesTest, IntegerMatricesWriteRunsWithoutCountingPastTheEnd) {
  Read read;
  ReadLiteral(intMatrix, "[1, 3] ( 5;2, 7 )", read);
  EXPECT_EQ(Ints(read.value), (std::vector<int32_t>{5, 5, 7}));
  EXPECT_EQ(TextOf(intMatrix, &read.value.value), "[1, 3] ( \n\t\t 5;2,\n\t\t7,\n\t\t)");
  Read tail;
  // A semicolon without a number counts as one element, so "4;, 4" gives two fours. Their run
  // reaches the last element, where the writer's count has to stop instead of comparing with
  // memory behind the block.
  ReadLiteral(intMatrix, "[1, 3] ( 1, 4;, 4 )", tail);
  EXPECT_EQ(Ints(tail.value), (std::vector<int32_t>{1, 4, 4}));
  EXPECT_EQ(TextOf(intMatrix, &tail.value.value), "[1, 3] ( \n\t\t 1,\n\t\t4;2,\n\t\t)");
}

TEST_F(MatrixTypesTest, BadHeadersAndHugeSizesGiveNoMatrix) {
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass a size check made after such
  // a multiplication.
  for (const char* text : {"[0, 2] ( 1, 2 )", "[2] ( 1 )", "[-1, 2] ( 1 )", "[65536, 65536] ( 1 )",
                           "[2147483647, 2147483647] ( 1 )", "( 1, 2 )"}) {
    Read read;
    ReadLiteral(intMatrix, text, read);
    EXPECT_EQ(read.answer, 4) << text;
    EXPECT_EQ(read.value.value.p, nullptr) << text;
  }
  Read colour;
  ReadLiteral(colorMatrix, "[0, 2] ( 1, 2 )", colour);
  // With the same kind of bad header the colour matrix answers 0, where the integer matrix answers
  // 4 with a null pointer.
  EXPECT_EQ(colour.answer, 0);
  EXPECT_EQ(NewXYMatrix(65536, 65536), nullptr);
  EXPECT_EQ(NewXYMatrix(-1, 2), nullptr);
  EXPECT_EQ(NewColorMatrix(0, 2), nullptr);
  // Zero rows are allowed when a point matrix is made directly, though not for a colour matrix.
  // The block is real and has to be freed.
  XYMatrix* empty = NewXYMatrix(0, 3);
  ASSERT_NE(empty, nullptr);
  MemFree(empty);
}

// A matrix grows with the elements its text gives: a few bytes that claim
// millions of elements give no matrix, while a repeat that gives them all
// makes the whole matrix.
TEST_F(MatrixTypesTest, AShortTextThatClaimsAHugeMatrixGivesNone) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "class/data");
  std::ofstream(folder / "class/data/huge.mat") << "IntMatrix [2048, 2048] ( 1 )";
  std::ofstream(folder / "class/data/open.mat") << "XYZMatrix [2048, 2048] (";
  host.Context().workingPath = folder.Path();
  ObjType* xyzMatrix = KernelType(kKernelXYZMatrix);
  // Each claim is for 4194304 elements, as 2048 * 2048 and 1024 * 4096 are equal, with two given
  // at most. Filling the gaps as for small matrices would allocate megabytes for a few bytes of
  // text.
  const struct {
    ObjType* type;
    const char* text;
  } claims[] = {{intMatrix, "\"huge.mat\""},          {xyzMatrix, "\"open.mat\""},
                {intMatrix, "[2048, 2048] ( 1, 2 )"}, {xyMatrix, "[2048, 2048] { }"},
                {colorMatrix, "[1024, 4096] ( 7 )"}};
  for (const auto& claim : claims) {
    Read read;
    ReadLiteral(claim.type, claim.text, read);
    EXPECT_EQ(read.answer, 4) << claim.text;
    EXPECT_EQ(read.value.value.p, nullptr) << claim.text;
  }
  Read repeated;
  // 4194303 threes and one four make exactly 2048 * 2048 elements, so index 4194302 is the last
  // three.
  ReadLiteral(intMatrix, "[2048, 2048] ( 3;4194303, 4 )", repeated);
  const std::vector<int32_t> values = Ints(repeated.value);
  ASSERT_EQ(values.size(), 4194304u);
  EXPECT_EQ(values.front(), 3);
  EXPECT_EQ(values[4194302], 3);
  EXPECT_EQ(values.back(), 4);
}

TEST_F(MatrixTypesTest, ColourMatricesFillMissingElementsWithTheWindowTextColour) {
  Read read;
  ReadLiteral(colorMatrix, "[1, 3] ( 0x04030201 )", read);
  ASSERT_EQ(read.answer, 4);
  auto* m = static_cast<ColorMatrix*>(read.value.value.p);
  ASSERT_NE(m, nullptr);
  // The lowest byte is red: 0x04030201 splits into 1, 2, 3 and 4. The two elements the text leaves
  // out come out as (0,0,0,0) and are written as a run of 2.
  EXPECT_EQ(m->Colors()[0], (RGBA{1, 2, 3, 4}));
  EXPECT_EQ(m->Colors()[2], (RGBA{0, 0, 0, 0}));
  EXPECT_EQ(TextOf(colorMatrix, &read.value.value), "[ 1 , 3 ] ( \n\t\t (1,2,3,4),\n\t\t(0,0,0,0);2,\n\t\t)");
}

TEST_F(MatrixTypesTest, InstancesOwnTheirBlocksAndConversionsCopyThem) {
  void* slot = nullptr;
  Read read;
  ReadLiteral(xyzMatrix, "[1, 1] ( (1, 2, 3) )", read);
  ASSERT_NE(read.value.value.p, nullptr);
  // Storing moves the block into the slot and sets the value's pointer to null, so one owner
  // remains.
  EXPECT_TRUE(xyzMatrix->SetInstanceValue(&slot, read.value, nullptr));
  EXPECT_EQ(read.value.value.p, nullptr);
  // A second store frees the first block (the sanitizer reports a leak otherwise).
  TaggedValue second(xyzMatrix, ZeroValue());
  // The third argument is the closed-rows setting that is checked on the converted copy below, so
  // it has to differ from zero.
  second.value.p = NewXYZMatrix(2, 2, 1, 0);
  xyzMatrix->SetInstanceValue(&slot, second, nullptr);
  TaggedValue copy;
  // The last argument 1 asks for a deep copy. The slot, the copy and the converted value then own
  // three separate blocks, and each is released on its own.
  xyzMatrix->GetInstanceValue(&slot, copy, 1);
  ASSERT_NE(copy.value.p, slot);
  TaggedValue converted;
  EXPECT_EQ(xyzMatrix->InstanceConvertFrom(converted, copy, nullptr), 0);
  EXPECT_NE(converted.value.p, copy.value.p);
  EXPECT_EQ(static_cast<XYZMatrix*>(converted.value.p)->closedRows, 1);
  copy.Clearance();
  converted.Clearance();
  TaggedValue taken;
  // Taking the value out moves the block and empties the slot, so clearing the taken value is the
  // last release. The slot then reads as "null".
  xyzMatrix->GetInstanceValueAndClearValue(&slot, taken, nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(static_cast<XYZMatrix*>(taken.value.p)->rows, 2);
  taken.Clearance();
  EXPECT_EQ(TextOf(xyzMatrix, &slot), "null");
  EXPECT_EQ(intMatrix->InstanceConvertFrom(converted, copy, nullptr), -2);
}

TEST_F(MatrixTypesTest, BrokenTextsEndEveryReaderWithoutHanging) {
  const char* texts[] = {"(",
                         "[",
                         "[1,",
                         "[1,1](",
                         "((((",
                         "( ;;;; )",
                         "-",
                         "+",
                         "[3,3]{ ( ( ) } ) )",
                         "( (1,2);-5 )",
                         "[2,2] ( ; ; ; ; ; )",
                         "( , , , )",
                         "[1,1] ( \"x\" )",
                         "pi pi",
                         "-pi"};
  ObjType* readers[] = {xyMatrix,
                        xyzMatrix,
                        intMatrix,
                        colorMatrix,
                        KernelType(kKernelXYStream),
                        KernelType(kKernelXYZAngleStream),
                        KernelType(kKernelGeoScalar),
                        KernelType(kKernelAngle),
                        KernelType(kKernelKeySym)};
  // Each reader gets each text, including texts meant for another type. Only the return and a
  // non-negative answer are checked, so a reader that loops shows up as a test that does not end,
  // not as a failed expectation.
  for (ObjType* reader : readers)
    for (const char* text : texts) {
      Read read;
      ReadLiteral(reader, text, read);
      EXPECT_GE(read.answer, 0) << reader->Name() << " " << text;
    }
}

}  // namespace
