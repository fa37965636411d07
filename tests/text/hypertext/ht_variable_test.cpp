// Hypertext variables: the texts made from the current file and picture,
// their placeholders, and a variable laid out like a word of its own text.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/library/global_values.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_variable.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kVariableTestModules[] = {kDrawingModule, kUiModule, kTextModule};

// Leaves the other facts at their defaults, so a case that passes only a path also shows what
// happens when the picture facts are unset.
HTVariableFacts FactsOfPath(const std::string& path, bool inHyperText = true) {
  HTVariableFacts facts;
  facts.path = path;
  facts.inHyperText = inHyperText;
  return facts;
}

// The stream is a temporary, so it is flushed and closed at the end of its statement. The file has
// its full size on disk before the path reaches the caller, which the size checks depend on.
// Binary mode keeps the byte count exact.
std::string BytesFile(const TempFolder& folder, const std::string& name, size_t size) {
  const std::string path = folder / name;
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  return path;
}

// Sets the global that a page's file variables read when the page has no file of its own. Laying
// out a page afterwards is what picks the path up.
void SetCurrentFilePath(const std::string& path) {
  TaggedValue text(KernelType(kKernelString), ZeroValue());
  text.value.s = NewString(path.c_str());
  SetGlobalValue("CurrentFilePath", text);
}

}  // namespace

TEST(HyperTextVariableText, FileNamePartsAndTheirPlaceholders) {
  const HTVariableFacts shown = FactsOfPath("/pictures/trip\\a.b.jpg");
  const HTVariableFacts outside = FactsOfPath("/pictures/a.b.jpg", false);
  const HTVariableFacts none;
  // Holds the facts by reference, so the three fact objects above must outlive the table. The name
  // ends at the first dot and the type begins after the last one, so "a.b.jpg" gives "a" and
  // "jpg". A backslash separates folders just as a slash does. Outside a hypertext the name is
  // still shown, while path and type fall back to their placeholders. Tag 99 stands for a tag that
  // matches no variable.
  struct Case {
    int tag;
    const HTVariableFacts& facts;
    const char* text;
  } const cases[] = {
      {kVarFileName, shown, "a"},
      {kVarFileNameAndExt, shown, "a.b.jpg"},
      {kVarFileType, shown, "jpg"},
      {kVarFilePath, shown, "/pictures/trip\\a.b.jpg"},
      {kVarFileName, outside, "a"},
      {kVarFilePath, outside, "<file path>"},
      {kVarFileType, outside, "<file type>"},
      {kVarFileName, none, "<file name>"},
      {kVarFileDate, none, "<file date>"},
      {kVarImageRes, none, "<image dpi>"},
      {kVarCameraInfo, none, "<camero info>"},
      {99, none, "<variable>"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTVariableText(c.tag, "", c.facts), c.text) << c.tag;
  // A key takes the place of the general placeholder when there is no value to show.
  EXPECT_EQ(HTVariableText(kVarCameraInfo, "Model", none), "<Model>");
  EXPECT_EQ(HTVariableText(kVarDescription, "", none), "<description>");
}

TEST(HyperTextVariableText, ColoursByBitDepth) {
  HTVariableFacts facts;
  EXPECT_EQ(HTVariableText(kVarImageColors, "", facts), "<image color>");
  // Up to 8 bits the text is the number of colours, 2 to the power of the depth: 4 gives 16 and 8
  // gives 256. Depths 24 and 32 share one text.
  const std::pair<int, const char*> depths[] = {{1, "2"}, {2, "4"}, {4, "16"}, {8, "256"}, {16, "16M"}, {24, "true color"}, {32, "true color"}};
  for (const auto& [depth, text] : depths) {
    facts.bitDepth = depth;
    EXPECT_EQ(HTVariableText(kVarImageColors, "", facts), text) << depth;
  }
  // Relies on the last round of the loop, which left the depth at 32.
  EXPECT_EQ(HTVariableText(kVarImageBitDepth, "", facts), "32");
}

TEST(HyperTextVariableText, SizesInBytesThousandsAndBinaryUnits) {
  TempFolder folder;
  // The step to K comes at 1000 bytes, not at 1024: 999 is still written out, 1000 is already
  // "1K".
  const std::pair<size_t, const char*> sizes[] = {{0, "0"}, {999, "999"}, {1000, "1K"}, {2047, "2K"}};
  for (const auto& [size, text] : sizes)
    EXPECT_EQ(HTVariableText(kVarFileSize, "", FactsOfPath(BytesFile(folder, "f" + std::to_string(size), size))), text);
  // 1536 bytes are 1536 / 1024 = 1.5 K and 1536 / 1048576 = 0.00146484 M. Both are written with
  // six decimals, hence "1.500000K" and "0.001465M".
  const std::string path = BytesFile(folder, "half.bin", 1536);
  EXPECT_EQ(HTVariableText(kVarFileSizeInKB, "", FactsOfPath(path)), "1.500000K");
  EXPECT_EQ(HTVariableText(kVarFileSizeInMB, "", FactsOfPath(path)), "0.001465M");
  // A file that cannot be read, or a folder, shows no size at all.
  EXPECT_EQ(HTVariableText(kVarFileSize, "", FactsOfPath(folder / "missing.jpg")), std::nullopt);
  EXPECT_EQ(HTVariableText(kVarFileSize, "", FactsOfPath(folder.Path())), std::nullopt);
}

// The value is stored under "viewer", "viewer", "zoom". A key of two parts uses its first part for
// both leading names, so "viewer,zoom" finds the same value as "viewer;viewer;zoom". Comma and
// semicolon both separate parts, and a key of one part gives the placeholder.
TEST(HyperTextVariableText, RegistryKeyOfTwoPartsReadsItsGroupTwice) {
  AppContext context;
  context.SetRegistryValue("viewer", "viewer", "zoom", "4", false);
  EXPECT_EQ(HTVariableText(kVarRegistry, "viewer,zoom", {}), "4");
  EXPECT_EQ(HTVariableText(kVarRegistry, "viewer;viewer;zoom", {}), "4");
  EXPECT_EQ(HTVariableText(kVarRegistry, "viewer", {}), "<registry>");
}

// Registers the modules once for the suite, then gives each test its own context with fonts
// loaded, since laying out text needs them to measure. Pages are created under host_ and go with
// it, so the tests don't free them.
class HyperTextVariableLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kVariableTestModules); }
  HyperTextVariableLayout() {
    context_.LoadAppFonts();
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("host", nullptr));
  }
  // Runs before the members are destroyed, so the object tree is freed while its context still
  // exists.
  ~HyperTextVariableLayout() override { TreeNode::Free(host_); }

  AppContext context_;
  NamedDrawingObject* host_ = nullptr;
};

TEST_F(HyperTextVariableLayout, VariableIsMeasuredPlacedAndKeptUntilInvalidated) {
  TempFolder folder;
  // The size is chosen so that the FileSize variable reads "2K" in the joined text below.
  SetCurrentFilePath(BytesFile(folder, "a.b.jpg", 2047));
  auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
  text->ReadMarkup("<ht>x<var tag=FileNameAndExt>y<var tag=FileSize></ht>", true);
  XY origin{0, 0};
  WH size{1000, 100};
  text->RenderSelf(origin, size, nullptr);
  std::string shown;
  // The right edge of the element before. Each element must start at or after it, which proves
  // that a variable takes up room in the line like a word.
  float right = 0;
  HTPara* paragraph = GetFirstPara(text);
  for (HTElement* e = GetParaFirstElement(paragraph, false); e; e = GetParaNextElement(paragraph, e, false)) {
    auto* run = dynamic_cast<HTString*>(e);
    ASSERT_TRUE(run && run->text && run->placed);
    // Text runs keep their runs; a variable is placed whole, drawn one
    // pixel right of its place on the line.
    const bool variable = e->Kind() == ElementKind::kVariable;
    ASSERT_EQ(run->runs.size(), variable ? 0u : 1u);
    // Takes the one pixel off again, so that variables and text runs are compared by their places
    // on the line.
    const float left = variable ? e->x - PixelLength(1) : run->x + run->runs[0].x;
    const float width = variable ? e->MySize().w : run->runs[0].width;
    EXPECT_GE(left, right - 0.001f);
    EXPECT_GT(width, 0);
    right = left + width;
    shown += run->text;
  }
  EXPECT_EQ(shown, "xa.b.jpgy2K");
  // The markup keeps the variables, not their texts.
  EXPECT_NE(text->WriteMarkup().find("FileNameAndExt"), std::string::npos);
  EXPECT_EQ(text->WriteMarkup().find("a.b.jpg"), std::string::npos);

  // Changing the global alone does not touch a page that is laid out: the next render still shows
  // the old name. Only the invalidation drops the layout, and the render after it computes the
  // text anew.
  SetCurrentFilePath(BytesFile(folder, "c.png", 999));
  text->RenderSelf(origin, size, nullptr);
  // The second element, after the run "x". The same pointer is read again after the new layout, so
  // the variable element has to survive it.
  auto* name = dynamic_cast<HTVariable*>(GetParaNextElement(paragraph, GetParaFirstElement(paragraph, false), false));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text, "a.b.jpg");
  InvalidHyperTextVariable(text);
  EXPECT_FALSE(text->LaidOut());
  text->RenderSelf(origin, size, nullptr);
  EXPECT_STREQ(name->text, "c.png");
  DeleteGlobalValue("CurrentFilePath");
}

// No global path is set here, so the path shown can only come from the page's own file info.
TEST_F(HyperTextVariableLayout, AHypertextsFileShowsInItsVariablesAndGoesWithItsCopies) {
  auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
  text->ReadMarkup("<ht><var tag=FilePath></ht>", true);
  SetHyperTextFileInfo(text, "/shots/sea.jpg", nullptr);
  XY origin{0, 0};
  WH size{1000, 100};
  text->RenderSelf(origin, size, nullptr);
  auto* variable = dynamic_cast<HTVariable*>(GetFirstElement(text, false));
  ASSERT_NE(variable, nullptr);
  EXPECT_STREQ(variable->text, "/shots/sea.jpg");
  // Clearing the file drops the computed text at once, without a render in between.
  SetHyperTextFileInfo(text, nullptr, nullptr);
  EXPECT_EQ(variable->text, nullptr) << "a new file computes the variables anew";
  SetHyperTextFileInfo(text, "/shots/dune.png", nullptr);
  auto* copy = dynamic_cast<HyperText*>(text->Copy(host_, "copy", 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->filePath, "/shots/dune.png");
}
