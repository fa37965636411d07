// The system information, display and input built-ins called from script
// text.
#include "engine/app/library/system_info_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "tests/app/library/builtin_value_fixture.h"

namespace {

// Each test evaluates script text against one context and compares the answer with the C++ state
// behind it.
class SystemInfoBuiltInsTest : public BuiltInValueTest {
 protected:
  // Evaluates an expression whose result must be a Float. A kind mismatch is only recorded, so the
  // f member is returned even then.
  float FloatOf(const std::string& expression) {
    TaggedValue v = Value("Float", expression);
    EXPECT_EQ(v.Kind(), kValueFloat) << expression;
    return v.value.f;
  }
  // Runs `statement` as the body of a method.
  void RunStatement(const std::string& statement) {
    // A test may run several statements one after another, so a counter gives each method a name
    // of its own: s0, s1 and so on.
    const std::string name = "s" + std::to_string(statements_++);
    // ASSERT leaves only this helper: after a compile error the calling test goes on with its next
    // check.
    ASSERT_EQ(Compile("func " + name + "(): Int { " + statement + " return 0; }"), 0) << statement;
    TaggedValue result;
    EXPECT_TRUE(LibraryTest::Run(name.c_str(), result)) << statement;
  }

 private:
  int statements_ = 0;
};

TEST_F(SystemInfoBuiltInsTest, TheEngineTellsItsVersionAndKind) {
  EXPECT_FLOAT_EQ(FloatOf("WYMVersion()"), 3.0f);
  EXPECT_EQ(TextOf("WYM3DEngine()"), "OpenGL");
  context.appMode = 0;  // the stand-alone player
  EXPECT_EQ(IntOf("WYMType()"), 0);
}

TEST_F(SystemInfoBuiltInsTest, TheEngineKindFollowsTheModeAndTheStudioFlags) {
  auto* model = new AppModel("App");
  context.appModel = model;
  struct Case {
    int16_t mode;
    unsigned long flags;
    int type;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 0, 10}, Case{3, 0x04000000, 11}, Case{3, 0x05000000, 12},
                        Case{4, 0, 20}, Case{5, 0, 21}, Case{7, 0, 0}}) {
    // Mode and flags change between evaluations in one context, so WYMType() must read both on
    // each call. Mode 3 goes from 10 to 11 with flag 0x04000000, and to 12 when 0x01000000 is set
    // as well.
    context.appMode = c.mode;
    model->flags = c.flags;
    EXPECT_EQ(IntOf("WYMType()"), c.type) << c.mode << " " << c.flags;
  }
}

TEST_F(SystemInfoBuiltInsTest, GeometricScalarsBecomeInchesMillimetresAndPixels) {
  // The scalar 120096 is expected to measure 96 pixels. The y case is compared with the horizontal
  // unit too, so both axes must have the same pixel size here.
  const float unit = GetScreenMetrics().pixelUnit[0];
  EXPECT_FLOAT_EQ(FloatOf("XScalarInInch(120096)"), 96 * unit);
  EXPECT_FLOAT_EQ(FloatOf("YScalarInInch(120096)"), 96 * unit);
  EXPECT_FLOAT_EQ(FloatOf("XScalarInMM(120096)"), 96 * unit * 25.4f);
  EXPECT_FLOAT_EQ(FloatOf("ToGeoScalar(100009)"), 0.0f);
  EXPECT_FLOAT_EQ(FloatOf("ToGeoScalar(50.0)"), 50.0f);
  EXPECT_FLOAT_EQ(FloatOf("ToGeoScalar(600000)"), 0.0f);
  // One inch is as many pixels as the screen has per inch.
  EXPECT_EQ(IntOf("XScalarInPixel(1.0)"), static_cast<int>(GetScreenMetrics().PixelX(1.0f)));
  EXPECT_FLOAT_EQ(Value("GeoScalar", "XPixelSize(5)").value.f, GEO_SCALAR_X(5));
}

TEST_F(SystemInfoBuiltInsTest, TheTextureSizeIsAPowerOfTwoOfAtMost4096) {
  RunStatement("SetTextureSize(3000);");
  EXPECT_EQ(context.GetEnvironment(nullptr)->textureSize, 2048);
  // Zero leaves the size as it was, still 3000 rounded down.
  RunStatement("SetTextureSize(0);");
  EXPECT_EQ(context.GetEnvironment(nullptr)->textureSize, 2048);
  // Sizes go down to the nearest power, as 100 to 64, but 1 goes up to 2, and 9000 stops at 4096
  // instead of 8192. Zero and below give 0.
  for (const auto& [size, rounded] :
       {std::pair{-3, 0}, {0, 0}, {1, 2}, {2, 2}, {3, 2}, {5, 4}, {100, 64}, {1024, 1024}, {4096, 4096}, {5000, 4096},
        {9000, 4096}})
    EXPECT_EQ(RoundDownToPowerOfTwo(size), rounded) << size;
}

TEST_F(SystemInfoBuiltInsTest, TheVolumeFactorStaysWithinOneAndScalesTheReference) {
  RunStatement("SetVolumeFactor(2.0);");
  EXPECT_FLOAT_EQ(context.librarySystem.volumeFactor, 1.0f);
  // Without a device the reference is half the range.
  EXPECT_EQ(context.librarySystem.referenceVolume, 32768);
  // The reference is the speaker volume with the factor taken out: 20000 / 0.5 = 40000.
  RunStatement("SetVolumeFactor(0.5); SetSpeakerVolume(20000);");
  EXPECT_EQ(context.librarySystem.referenceVolume, 40000);
  // Called without an argument, the built-in keeps the factor of 0.5.
  RunStatement("SetVolumeFactor();");
  EXPECT_FLOAT_EQ(context.librarySystem.volumeFactor, 0.5f);
  EXPECT_EQ(IntOf("GetSpeakerVolume(2, 0)"), -1);
}

TEST_F(SystemInfoBuiltInsTest, TheMachineTellsItsMemoryDiskUserAndInput) {
  EXPECT_GT(IntOf("TotalPhysicalMemory()"), 0);
  EXPECT_GE(IntOf("TotalMemory()"), IntOf("TotalPhysicalMemory()"));
  EXPECT_GT(IntOf("FreeDiskSpace(\"/\")"), 0);
  EXPECT_EQ(IntOf("FreeDiskSpace(\"/no/such/disk\")"), 0);
  EXPECT_NE(TextOf("UserName()"), "(null)");
  EXPECT_EQ(IntOf("JoystickNumber()"), 0);
  context.modifierState = 0x5;
  EXPECT_EQ(Value("KeyStatus", "GetKeyStatus()").value.u, 0x5u);
  context.lastPointerPosition = XY{2, 3};
  TaggedValue mouse = Value("MouseEventInfo", "GetMouseEvent()");
  ASSERT_NE(mouse.value.p, nullptr);
  // The value points to an event object, so the test clears it by hand after the null check.
  mouse.Clearance();
}

}  // namespace
