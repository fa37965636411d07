// Input histories: entries newest first within `max_items`, an entry typed
// again moving to the front, empty texts never kept, Enter in the head
// input adding its text, and histories of one name (or all unnamed ones)
// sharing their entries.
#include "engine/text/editor/input_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

class InputHistoryNative : public testing::Test {
 protected:
  static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule, kTextModule};
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
  }
  void TearDown() override {
    for (InputHistory* history : made_) TreeNode::Free(history);
  }
  InputHistory* History(const char* name, int maxItems = 16) {
    auto* history = dynamic_cast<InputHistory*>(context_.GetObjectClass("InputHistory")->NewObject(name, nullptr));
    history->max_items = maxItems;
    history->Initialize();
    made_.push_back(history);
    return history;
  }
  static std::vector<std::string> Entries(InputHistory* history) {
    std::vector<std::string> entries;
    for (const char* e = history->memo->FirstItem(); e; e = history->memo->NextItem()) entries.push_back(e);
    return entries;
  }
  AppContext context_;
  std::vector<InputHistory*> made_;
};

using Texts = std::vector<std::string>;

TEST_F(InputHistoryNative, EntriesAreNewestFirstWithinTheMaximum) {
  InputHistory* history = History("recent", 2);
  ASSERT_NE(history->memo, nullptr);
  for (const char* text : {"a", "b", "c"}) history->AddToHistory(text);
  EXPECT_EQ(Entries(history), (Texts{"c", "b"}));
  history->AddToHistory("b");
  EXPECT_EQ(Entries(history), (Texts{"b", "c"})) << "typed again, it moves to the front";
  history->AddToHistory("");
  EXPECT_EQ(Entries(history), (Texts{"b", "c"})) << "an empty head adds nothing";
}

TEST_F(InputHistoryNative, EnterInTheHeadAddsItsText) {
  InputHistory* history = History("typed");
  ASSERT_NE(TextLineOf(history->list_head), nullptr) << "a standard head with a text input";
  history->SetInputText("find me");
  EXPECT_STREQ(history->InputText(), "find me");
  history->ActionNotify(history->list_head, kTextLineCommitted, nullptr);
  EXPECT_EQ(Entries(history), (Texts{"find me"}));
}

TEST_F(InputHistoryNative, HistoriesOfOneNameShareTheirEntries) {
  InputHistory* first = History("shared");
  InputHistory* second = History("shared");
  InputHistory* other = History("other");
  InputHistory* unnamed = History(nullptr);
  InputHistory* unnamedToo = History(nullptr);
  first->AddToHistory("one");
  second->AddToHistory("two");
  unnamed->AddToHistory("three");
  EXPECT_EQ(Entries(first), (Texts{"two", "one"}));
  EXPECT_EQ(first->memo, second->memo);
  EXPECT_TRUE(Entries(other).empty());
  EXPECT_EQ(Entries(unnamedToo), (Texts{"three"}));
}

}  // namespace
