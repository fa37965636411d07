// Font drop lists: a name the system does not know is refused with a logged
// line and leaves the head as it was; the registry text carries the font
// and, after a comma, the category; an "All" list starts with the current
// font and the fonts chosen last, stood in for when fewer were chosen; the
// sample text follows the font's character set; the user's categories are
// never blank, built in or "Recent".
#include "engine/ui/controls/inputs/font_drop_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/inputs/font_chooser_panel.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kFontListTestModules[] = {kDrawingModule, kUiModule};

class FontDropListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFontListTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    fonts_ = new FontDropList(ClassIdByName("FontDropList"), "fonts", window_);
    fonts_->Initialize();
  }
  void TearDown() override { TreeNode::Free(window_); }

  std::string Registry() {
    char* text = fonts_->GetRegiterString();
    std::string copy = text ? text : "";
    MemFree(text);
    return copy;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
  FontDropList* fonts_ = nullptr;
};

TEST_F(FontDropListTest, AnUnknownFontIsRefusedWithALoggedLine) {
  EXPECT_STREQ(fonts_->GetText(), "Default");
  ASSERT_TRUE(fonts_->SetText("Liberation Sans", 0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fonts_->SetText("No Such Family 7", 0));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("\"No Such Family 7\""), std::string::npos) << logged;
  EXPECT_STREQ(fonts_->GetText(), "Liberation Sans");
  EXPECT_TRUE(fonts_->SetText("Arial", 0)) << "a Windows name of an installed twin";
  EXPECT_STREQ(fonts_->GetText(), "Arial");
}

TEST_F(FontDropListTest, TheRegistryTextCarriesTheFontAndItsCategory) {
  EXPECT_EQ(Registry(), "Default");
  fonts_->SetRegiterString("Liberation Mono,Favorite", 1);
  EXPECT_STREQ(fonts_->GetText(), "Liberation Mono") << "the head shows the font alone";
  EXPECT_EQ(Registry(), "Liberation Mono,Favorite");
  fonts_->SetRegiterString("Liberation Serif", 1);
  EXPECT_STREQ(fonts_->GetText(), "Liberation Serif");
  EXPECT_EQ(Registry(), "Liberation Serif,Favorite") << "without a comma the category stays";
  testing::internal::CaptureStderr();
  fonts_->SetRegiterString("Gone Family 7,Favorite", 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Registry(), "Liberation Serif,Favorite") << "a font no longer installed is refused";

  // One remembered before the head is made gives way to the default.
  auto* later = new FontDropList(ClassIdByName("FontDropList"), "later", window_);
  later->SetRegiterString("Gone Family 7", 0);
  testing::internal::CaptureStderr();
  later->Initialize();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Gone Family 7"), std::string::npos);
  EXPECT_STREQ(later->GetText(), "Default");
}

TEST_F(FontDropListTest, AnAllListStartsWithTheCurrentAndRecentFonts) {
  using Fonts = std::vector<std::string>;
  const struct {
    const char* current;
    Fonts recent;
    Fonts lead;
  } cases[] = {
      {"", {}, {"Arial", "Times New Roman", "Arial Black", "Courier New"}},
      {"", {"Mono", "Serif"}, {"Mono", "Serif", "Arial Black", "Courier New"}},
      {"Sans", {"Mono", "Sans", "Serif"}, {"Sans", "Mono", "Serif", "Courier New"}},
      {"A", {"B", "C", "D", "E", "F", "G", "H"}, {"A", "B", "C", "D", "E", "F"}},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingFonts(c.current, c.recent), c.lead) << c.current;
}

TEST_F(FontDropListTest, SamplesFollowTheCharacterSetAndUserCategoriesAreChecked) {
  EXPECT_EQ(FontSampleText(0), "AaBbCc");
  EXPECT_EQ(FontSampleText(3), "AaBbCc");
  EXPECT_EQ(FontSampleText(5), "\xC4\xDA\xB8\xAE\xBE\xC6\xC4\xDA\xB5\xE5") << "Korean in code page 949";
  EXPECT_EQ(FontSampleText(8), FontSampleText(5));
  EXPECT_EQ(FontSampleText(4).size(), 8u);
  EXPECT_EQ(FontSampleText(7).size(), 12u);
  for (const char* refused : {"", "   ", "All Mine", "Recent"}) EXPECT_FALSE(IsUserCategory(refused)) << refused;
  for (const char* taken : {"Favorite", "Headings", " Titles"}) EXPECT_TRUE(IsUserCategory(taken)) << taken;
}

}  // namespace
