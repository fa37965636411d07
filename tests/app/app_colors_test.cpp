// The application's colours: the standard table, the names that reach it
// and the colour list of a palette file.
#include "engine/app/app_colors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/app_context.h"
#include "engine/platform/draw/color_cell.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test a context whose working path is a temporary folder, so only a palette the test
// writes there can be found.
class AppColorsTest : public testing::Test {
 protected:
  // The path and the text colour are set before loading. A test that wants a palette file must
  // write it before this call.
  void Load() {
    context.workingPath = folder.Path();
    context.displayMetrics.windowTextColor = 0x123456;
    context.LoadAppColors();
  }

  TempFolder folder;
  AppContext context;
};

TEST_F(AppColorsTest, NamesReachTheStandardTableInAnyCase) {
  Load();
  uint32_t colour = 0;
  struct Case {
    const char* name;
    bool known;
    // A name that is not found yields the window text colour, 0x123456, and a false result.
    uint32_t word;
  };
  // Case is ignored and grey or gray will do, but the space counts: "LightGray" is unknown.
  for (const Case& c :
       {Case{"Light Grey", true, 0x02E5E5E5}, Case{"light gray", true, 0x02E5E5E5}, Case{"LightGray", false, 0x123456},
        Case{"DIM GREY", true, 0x02666666}, Case{"purple", false, 0x123456}}) {
    EXPECT_EQ(context.GetColor(c.name, colour), c.known) << c.name;
    EXPECT_EQ(colour, c.word) << c.name;
  }
  EXPECT_EQ(context.colorTable[kStdGray], 0x02C0C0C0u);
  EXPECT_EQ(context.colorTable[42], context.colorTable[19]);
  EXPECT_EQ(context.colorTable[44], 0x02DC9494u);
}

TEST_F(AppColorsTest, RGBAAnswersAreOpaque) {
  Load();
  uint32_t colour = 0;
  EXPECT_FALSE(context.GetRGBAColor("purple", colour));
  // The fallback colour gets a full alpha byte too.
  EXPECT_EQ(colour, 0xFF123456u);
  EXPECT_TRUE(context.GetRGBAColor("orange", colour));
  EXPECT_EQ(colour, 0xFF0066FFu);
  EXPECT_TRUE(context.GetColor("orange", colour));
  // Both calls give the same colour and differ only in the top byte, 0xFF against 0x02.
  EXPECT_EQ(colour, 0x020066FFu);
}

TEST_F(AppColorsTest, WithoutAPaletteTheBuiltInListIsUsed) {
  Load();
  ASSERT_NE(context.colorDictionary, nullptr);
  EXPECT_STREQ(context.colorDictionary->Name(), "$ColorList");
  EXPECT_EQ(GetColorList(), context.colorDictionary);
  uint32_t colour = 0;
  EXPECT_TRUE(context.GetColor("Sky Blue", colour)) << "a list colour with no fixed name";
  EXPECT_EQ(colour, 0x02FFCC00u);
}

TEST_F(AppColorsTest, APaletteEntryWinsOverTheStandardName) {
  std::filesystem::create_directories(folder / "palettes");
  std::ofstream(folder / "palettes/default.ypl")
      << "object Palette : Dictionary\n{\n  object red : ColorCell { rgba = (10, 20, 30, 128); };\n};\n";
  Load();
  uint32_t colour = 0;
  ASSERT_TRUE(context.GetColor("Red", colour));
  // The bytes run blue, green, red: 30, 20, 10 is 1E, 14, 0A. GetColor puts 02 on top and drops
  // the entry's alpha, while GetRGBAColor keeps it, 128 being 0x80.
  EXPECT_EQ(colour, 0x021E140Au);
  ASSERT_TRUE(context.GetRGBAColor("red", colour));
  EXPECT_EQ(colour, 0x801E140Au);
}

}  // namespace
