// Font drop lists: a name the system does not know is refused with a logged
// line and leaves the head as it was; the registry text carries the font
// and, after a comma, the category; a category lists its installed fonts
// (by name, "Recent" in order of use) and a chosen font becomes recent.
#include "engine/ui/controls/inputs/font_drop_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/kernel_types.h"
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

  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    for (TreeNode* node : ChildrenOf(fonts_->ListFrame())) {
      NamedObject* child = NamedObjectOf(node);
      if (fonts_->IsEntry(child)) texts.push_back(fonts_->EntryText(DrawableOf(child)));
    }
    return texts;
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

TEST_F(FontDropListTest, CategoriesListTheirInstalledFontsAndChosenOnesBecomeRecent) {
  // The test holds the memos, so that they live between the lists' calls.
  VHistoryMemo* favourite = RequestPersistMemo("font", "Favorite", window_, 0);
  VHistoryMemo* recent = RequestPersistMemo("font", "Recent", window_, 0);
  ASSERT_NE(favourite, nullptr);
  ASSERT_NE(recent, nullptr);
  // Labels stand for the entries, whose own class lives with the files.
  fonts_->item_type = RegisteredType("Label");
  ASSERT_NE(fonts_->item_type, nullptr);
  for (const char* name : {"Liberation Mono", "Gone Family 7", "Liberation Serif", "Liberation Sans"}) {
    favourite->AddItem(name);
    recent->AddItem(name);
  }
  const struct {
    const char* category;
    std::vector<std::string> listed;
  } cases[] = {
      {"Favorite", {"Liberation Mono", "Liberation Sans", "Liberation Serif"}},
      {"Recent", {"Liberation Sans", "Liberation Serif", "Liberation Mono"}},
  };
  for (const auto& c : cases) {
    fonts_->SetRegiterString((std::string("Liberation Serif,") + c.category).c_str(), 1);
    fonts_->FillList();
    EXPECT_EQ(Entries(), c.listed) << c.category;
    EXPECT_EQ(fonts_->EntryText(fonts_->GetInitialFocusItem()), "Liberation Serif") << c.category;
  }
  // Each entry draws its name in its own font.
  for (TreeNode* node : ChildrenOf(fonts_->ListFrame())) {
    NamedObject* entry = NamedObjectOf(node);
    if (!fonts_->IsEntry(entry)) continue;
    TaggedValue face;
    ASSERT_TRUE(entry->GetAttributeValue("font_name", face));
    EXPECT_STREQ(face.value.s, entry->GetText());
    face.Clearance();
  }
  fonts_->SetRegiterString("Liberation Mono,All Fonts", 1);
  fonts_->FillList();
  const std::vector<std::string> all = Entries();
  const std::vector<std::string> lead = {"Liberation Mono", "Liberation Sans", "Liberation Serif"};
  EXPECT_GT(all.size(), lead.size());
  if (all.size() > lead.size()) {
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3), lead) << "the current font, then recent ones";
    EXPECT_EQ(all[3], "Default") << "then every installed font";
  }
  // Choosing a font shows it and puts it first among the recent ones.
  for (TreeNode* node : ChildrenOf(fonts_->ListFrame())) {
    NamedDrawingObject* entry = DrawableOf(node);
    if (fonts_->IsEntry(entry) && fonts_->EntryText(entry) == "Liberation Serif") {
      fonts_->ListFrame()->Select(entry, kSelectAlone, 0, 0);
      break;
    }
  }
  fonts_->Activate();
  EXPECT_STREQ(fonts_->GetText(), "Liberation Serif");
  EXPECT_STREQ(recent->FirstItem(), "Liberation Serif");
  ReleaseHistoryMemo(favourite, window_);
  ReleaseHistoryMemo(recent, window_);
}

}  // namespace
