/*
 * Checks the registered types for points, sizes, angles, matrices and style flags. Types are
 * fetched by kernel slot or by name, then asked for their size, their default value, the types
 * they accept and the text they write. Raw local variables stand in for stored values, so their
 * C++ type must match the layout the script type reads.
 */
#include "engine/script/types/geometry_value_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/script/types/evolvement.h"
#include "engine/script/types/kernel_types.h"
#include "tests/script/types/literal_test_util.h"

namespace {

using literal_testing::Named;
using literal_testing::TextOf;

class GeometryValueTypesTest : public ::testing::Test {
 protected:
  testing_support::ScriptHost host;
};

TEST_F(GeometryValueTypesTest, TypesSitInTheirSlotsWithTheirSizes) {
  const struct {
    int slot;
    const char* name;
    unsigned size;
  } table[] = {
      {kKernelGeoScalar, "GeoScalar", 4},
      {kKernelGeoDimension, "GeoDimension", 4},
      {kKernelXY, "XY", 8},
      {kKernelXYZ, "XYZ", 12},
      {kKernelWH, "WH", 8},
      {kKernelWHScale, "WHScale", 8},
      {kKernelWHD, "WHD", 12},
      {kKernelWHDScale, "WHDScale", 12},
      {kKernelXYWH, "XYWH", 16},
      {kKernelXYZWHD, "XYZWHD", 24},
      {kKernelXYScale, "XYScale", 8},
      {kKernelXYZScale, "XYZScale", 12},
      {kKernelAngle, "Angle", 8},
      {kKernelAngle360, "Angle360", 8},
      {kKernelXYAngle, "XYAngle", 16},
      {kKernelXYZAngle, "XYZAngle", 24},
      {kKernelXYMatrix, "XYMatrix", 8},
      {kKernelCubDir, "CubDir", 4},
      {kKernelDrawStyle, "DrawStyle", 4},
      {kKernelDragReason, "DragReason", 2},
      {kKernelKeySym, "KeySym", 4},
      {kKernelXYZAngleStream2, "XYZAngleStream", 8},
  };
  for (const auto& row : table) {
    ObjType* type = KernelType(row.slot);
    ASSERT_NE(type, nullptr) << row.name;
    EXPECT_STREQ(type->Name(), row.name);
    // Sizes are in bytes and follow from the parts: XYZWHD has six 4-byte numbers, hence 24.
    EXPECT_EQ(type->StaticSize(), row.size) << row.name;
  }
  for (const char* name : {"IntMatrix", "Vector", "TM2D", "TM3D", "BorderStyle", "Shape", "EvolveStyle", "Evolve",
                           "AniFrameStyle", "ColorMatrix", "ColorStream"})
    EXPECT_NE(Named(name), nullptr) << name;
  EXPECT_EQ(Named("Vector")->StaticSize(), 24u);
  EXPECT_EQ(KernelType(kKernelGeoDimension)->SuperClass(), KernelType(kKernelGeoScalar));
}

TEST_F(GeometryValueTypesTest, PointsAndScalesConvertIntoEachOtherAndKnowTheirDefaults) {
  EXPECT_TRUE(KernelType(kKernelXY)->AcceptType(KernelType(kKernelXYScale)));
  EXPECT_TRUE(KernelType(kKernelXYScale)->AcceptType(KernelType(kKernelXY)));
  EXPECT_TRUE(KernelType(kKernelWH)->AcceptType(KernelType(kKernelWHScale)));
  float ones[2] = {1, 1};
  // Negative zero has other bits than zero but must still count as the default, so a bytewise
  // comparison would fail here.
  float zeros[2] = {0, -0.0f};
  // The default of a size scale is 1 in both directions, while that of XYScale is 0.
  EXPECT_TRUE(KernelType(kKernelWHScale)->IsDefaultValue(ones, nullptr));
  EXPECT_FALSE(KernelType(kKernelWHScale)->IsDefaultValue(zeros, nullptr));
  EXPECT_TRUE(KernelType(kKernelXYScale)->IsDefaultValue(zeros, nullptr));
  EXPECT_FALSE(KernelType(kKernelXY)->IsDefaultValue(ones, nullptr));
}

TEST_F(GeometryValueTypesTest, FlaggedNamesAreReadButNotWritten) {
  ObjType* drawStyle = KernelType(kKernelDrawStyle);
  // Four bits are set but two names are written; the others add nothing to the text.
  uint32_t bits = (1u << 20) | (1u << 24) | (1u << 26) | (1u << 27);
  EXPECT_EQ(TextOf(drawStyle, &bits), "(Blink,Master)");
  // One bit can carry two names, and both are written.
  uint32_t toggles = 1u << 19;
  EXPECT_EQ(TextOf(KernelType(kKernelShowStyle), &toggles), "(NoToggle,NodeAtRoot)");
  // 24 contains the 16 of Client, so the value must be matched as a whole: 24 gives Radio alone,
  // and 16 gives Client.
  uint16_t radio = 24;
  uint16_t client = 16;
  EXPECT_EQ(TextOf(Named("Shape"), &radio), "Radio");
  EXPECT_EQ(TextOf(Named("Shape"), &client), "Client");
  // Bits 30 and 0 are both set, yet a single name comes out.
  uint32_t once = 1u << 30 | 1u;
  EXPECT_EQ(TextOf(Named("AniFrameStyle"), &once), "(Loop)");
}

}  // namespace
