// Font drop lists: a name the system does not know is refused with a logged
// line and leaves the head as it was; the registry text carries the font
// and, after a comma, the category, of which the head shows the font only.
#include "engine/ui/controls/inputs/font_drop_list.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/obj_type.h"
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
  EXPECT_STREQ(fonts_->GetText(), "Liberation Mono");
  EXPECT_EQ(Registry(), "Liberation Mono,Favorite");
  fonts_->SetRegiterString("Liberation Serif", 1);
  EXPECT_STREQ(fonts_->GetText(), "Liberation Serif");
  EXPECT_EQ(Registry(), "Liberation Serif,Favorite") << "without a comma the category stays";
}

}  // namespace
