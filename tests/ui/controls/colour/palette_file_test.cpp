// Palette files: what the writer writes reads back; a script block or other
// objects in the file are skipped as data; broken and hostile texts give a
// message with their line, never colours; files over the limits are
// refused before they are read.
#include "engine/ui/controls/colour/palette_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs palette texts through the reader, from memory and from disk, and checks the colours or the
// error message that come out. Texts reach the reader as a byte view made by this helper, which
// copies nothing, so the string must live until the call returns. A failed read must return false,
// fill the error and leave the palette without colours. The file tests work in a temporary folder
// of their own and remove it at the end.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(PaletteFileText, WhatIsWrittenReadsBack) {
  // Covers the awkward names, one empty and one with quotes in it, and alphas other than 255.
  const PaletteData palette{"Warm", {{"Sky", {135, 206, 235, 255}}, {"", {1, 2, 3, 128}}, {"odd \"name\"", {0, 0, 0, 0}}}};
  const std::string text = PaletteText(palette);
  // rfind with start 0 can match at the front alone, so this asks whether the text begins with
  // these lines.
  EXPECT_EQ(text.rfind("object Warm: Dictionary\n{\n\tobject Sky: ColorCell\n\t{\n\t\trgba = (135, 206, 235, 255);\n\t}\n", 0),
            0u);
  PaletteData back;
  std::string error;
  ASSERT_TRUE(ReadPaletteText(Bytes(text), back, error)) << error;
  EXPECT_EQ(back.name, "Warm");
  ASSERT_EQ(back.colours.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.colours[i].name, palette.colours[i].name);
    EXPECT_EQ(back.colours[i].rgba, palette.colours[i].rgba);
  }
}

TEST(PaletteFileText, ScriptsAndOtherObjectsAreSkippedAsData) {
  // Braces stand inside a string and a comment, where counting them would end a block too early.
  // The first ColorCell sits inside a Frame, one level too deep to count. Line ends are mixed, and
  // a block may or may not have a semicolon after it.
  const std::string text =
      "object : Dictionary\r\n{\r\n"
      "  OnCreate() { Print(\"}{\"); DeleteFile(\"/x\"); }\n"
      "  /* a comment } */ object sub: Frame { object c: ColorCell { rgba = (9, 9, 9, 9); } }\n"
      "  object : ColorCell { route_spec = \"a\"; rgba = (10, 20, 30, 40); OnCreate() { Quit(); } };\n"
      "  count = 3; // the end\n"
      "};\n";
  PaletteData palette;
  std::string error;
  ASSERT_TRUE(ReadPaletteText(Bytes(text), palette, error)) << error;
  EXPECT_EQ(palette.name, "");
  ASSERT_EQ(palette.colours.size(), 1u) << "only direct ColorCell children are colours";
  // The other property and the script inside the cell are passed over without harm to its rgba.
  EXPECT_EQ(palette.colours[0].rgba, (RGBA{10, 20, 30, 40}));
}

TEST(PaletteFileText, BrokenTextsGiveTheirLineAndNoColours) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "line 1: the file does not begin with \"object\""},
      {"object p: Frame { }", "is no \"Dictionary\""},
      {"object p: Dictionary {\n object : ColorCell { rgba = (1, 2, 3); } }", "line 2: an rgba value has four parts"},
      {"object p: Dictionary {\n\n object : ColorCell { rgba = (1, 2, 3, 256); } }", "line 3: an rgba part"},
      {"object p: Dictionary { object : ColorCell { rgba = (1, 2, 3, -1); } }", "an rgba part"},
      {"object p: Dictionary { object : ColorCell { rgba = (1, 2, 3, 99999999999999); } }", "a number out of range"},
      {"object p: Dictionary { object : ColorCell { rgba = (1, 2, 3, 4); }", "ends inside the dictionary"},
      {"object p: Dictionary { x { { {", "ends inside a block"},
      {"object \"p: Dictionary { }", "a text without its closing quote"},
      {"object " + std::string(2000, 'n') + ": Dictionary { }", "a name longer than 1024 bytes"},
  };
  for (const auto& c : cases) {
    PaletteData palette;
    // Starts with one colour in the palette, so the empty check below proves that a failed read
    // clears it.
    palette.colours.push_back({});
    std::string error;
    EXPECT_FALSE(ReadPaletteText(Bytes(c.text), palette, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(palette.colours.empty());
  }
}

TEST(PaletteFileText, LimitsOnColoursAndSize) {
  std::string many = "object p: Dictionary {";
  // The <= makes 65537 cells, one over the limit. At 33 bytes each they come to about 2.1 MB,
  // below the 4 MiB limit on files, so the number of colours is what fails.
  for (size_t i = 0; i <= kMaxPaletteColours; ++i) many += "object:ColorCell{rgba=(1,2,3,4);}";
  many += "}";
  PaletteData palette;
  std::string error;
  EXPECT_FALSE(ReadPaletteText(Bytes(many), palette, error));
  EXPECT_NE(error.find("more than 65536 colours"), std::string::npos) << error;

  // The process ID keeps test runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("palette_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto big = folder / "big.ypl";
  // The comma expression first creates an empty file through a temporary stream, then passes the
  // path on. Resizing sets the length to one byte over the limit without writing that much data.
  std::filesystem::resize_file((std::ofstream(big), big), kMaxPaletteFileBytes + 1);
  EXPECT_FALSE(ReadPaletteFile(big.c_str(), palette, error));
  EXPECT_NE(error.find("larger than 4 MiB"), std::string::npos) << error;
  EXPECT_FALSE(ReadPaletteFile((folder / "none.ypl").c_str(), palette, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);

  const auto saved = folder / "saved.ypl";
  ASSERT_TRUE(WritePaletteFile(saved.c_str(), PaletteData{"P", {{"a", {1, 2, 3, 4}}}}, error)) << error;
  // Reads into the palette used above; the single colour found afterwards is the one just saved.
  ASSERT_TRUE(ReadPaletteFile(saved.c_str(), palette, error)) << error;
  EXPECT_EQ(palette.colours.size(), 1u);
  // The parent folders do not exist, and the writer reports failure instead of creating them.
  EXPECT_FALSE(WritePaletteFile((folder / "no/such/folder.ypl").c_str(), palette, error));
  std::filesystem::remove_all(folder);
}

}  // namespace
