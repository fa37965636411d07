// String histories: the recent-use list, the back/forward history, the
// walk, their saved form, and the shared persistent histories.
#include "engine/app/history_memo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

class HistoryMemoTest : public testing::Test {
 protected:
  void SetUp() override { context.workingPath = folder.Path(); }
  void TearDown() override {
    for (VHistoryMemo* memo : made) TreeNode::Free(memo);
  }

  VHistoryMemo* Memo(int max) {
    auto* memo = new VHistoryMemo("memo", nullptr);
    memo->SetMaxItems(max);
    made.push_back(memo);
    return memo;
  }
  static std::vector<std::string> Items(VHistoryMemo* memo) {
    std::vector<std::string> items;
    for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) items.emplace_back(item);
    return items;
  }

  TempFolder folder;
  AppContext context;
  std::vector<VHistoryMemo*> made;
};

using Strings = std::vector<std::string>;

TEST_F(HistoryMemoTest, RecentUseKeepsTheNewestFirstWithinTheBound) {
  VHistoryMemo* memo = Memo(3);
  for (const char* item : {"A", "B", "C", "D"}) EXPECT_TRUE(memo->AddItem(item));
  EXPECT_EQ(Items(memo), (Strings{"D", "C", "B"}));
  EXPECT_FALSE(memo->AddItem("B")) << "an existing item only moves";
  EXPECT_EQ(Items(memo), (Strings{"B", "D", "C"}));
  EXPECT_EQ(memo->NumberOfItems(), 3);
  EXPECT_FALSE(memo->AddItem(""));
  EXPECT_FALSE(memo->AddItem(nullptr));
  EXPECT_TRUE(memo->AddItem("b")) << "case-sensitive by default: a new item";
  EXPECT_EQ(Items(memo), (Strings{"b", "B", "D"}));

  memo->caseSensitive = 0;
  EXPECT_FALSE(memo->AddItem("d"));
  EXPECT_EQ(Items(memo), (Strings{"D", "b", "B"})) << "the existing item moves, nothing is added";
  EXPECT_TRUE(memo->DeleteItem("B"));
  EXPECT_FALSE(memo->DeleteItem("missing"));
  memo->DeleteAllItems();
  EXPECT_TRUE(memo->Empty());
  EXPECT_EQ(memo->FirstItem(), nullptr);
}

TEST_F(HistoryMemoTest, PushingAfterGoingBackDropsTheLaterEntries) {
  VHistoryMemo* memo = Memo(16);
  for (const char* item : {"A", "B", "C"}) EXPECT_TRUE(memo->PushItem(item));
  EXPECT_EQ(memo->CurrentItem(), nullptr) << "at the newest entry";
  EXPECT_FALSE(memo->PushItem("C")) << "the current entry again";
  EXPECT_STREQ(memo->BackItem(), "B");
  EXPECT_STREQ(memo->CurrentItem(), "B");
  EXPECT_STREQ(memo->BackItem(), "A");
  EXPECT_EQ(memo->BackItem(), nullptr) << "nothing before the first";
  EXPECT_TRUE(memo->PushItem("D"));
  EXPECT_EQ(Items(memo), (Strings{"A", "D"}));
  EXPECT_FALSE(memo->HasItemAfter());
  EXPECT_TRUE(memo->HasItemBefore());
  EXPECT_EQ(memo->ForthItem(), nullptr);
  EXPECT_STREQ(memo->BackItem(), "A");
  EXPECT_STREQ(memo->ForthItem(), "D");

  VHistoryMemo* bounded = Memo(2);
  for (const char* item : {"A", "B", "C"}) bounded->PushItem(item);
  EXPECT_EQ(Items(bounded), (Strings{"B", "C"})) << "the oldest entry goes";
}

TEST_F(HistoryMemoTest, TheWalkWrapsWithANull) {
  VHistoryMemo* memo = Memo(0);
  EXPECT_EQ(memo->NextItem(), nullptr) << "no cursor";
  for (const char* item : {"A", "B"}) memo->PushItem(item);
  EXPECT_STREQ(memo->LastItem(), "B");
  EXPECT_STREQ(memo->PrevItem(), "A");
  EXPECT_EQ(memo->PrevItem(), nullptr);
  EXPECT_STREQ(memo->NextItem(), nullptr) << "the cursor rests on the last after wrapping";
  EXPECT_STREQ(memo->FirstItem(), "A");
  memo->SetMaxItems(-1);
  EXPECT_EQ(memo->maxItems, 0) << "a negative bound is ignored";
}

TEST_F(HistoryMemoTest, ItemsWithQuotesAndBackslashesSurviveTheFile) {
  VHistoryMemo* memo = Memo(16);
  memo->filePath = folder / "sub/memo";
  const Strings items = {"plain", "say \"hi\"", "C:\\dir\\file", "tab\there", "two\nlines"};
  for (const std::string& item : items) memo->PushItem(item.c_str());
  memo->SaveMemo();
  ASSERT_TRUE(std::filesystem::exists(memo->filePath)) << "the folder is made";

  VHistoryMemo* read = Memo(16);
  read->filePath = memo->filePath;
  read->LoadMemo();
  EXPECT_EQ(Items(read), items);

  VHistoryMemo* bounded = Memo(2);
  bounded->filePath = memo->filePath;
  bounded->LoadMemo();
  EXPECT_EQ(Items(bounded), (Strings{"tab\there", "two\nlines"})) << "the last items read remain";

  VHistoryMemo* missing = Memo(16);
  missing->filePath = folder / "absent";
  missing->LoadMemo();
  EXPECT_TRUE(missing->Empty());
}

TEST_F(HistoryMemoTest, ADamagedFileKeepsItsStringsAndLogsOneError) {
  context.systemPath = folder.Path();
  const std::string path = folder / "damaged";
  std::ofstream(path) << "\"first\"\n12 garbage ,\n\"second\"\n";
  VHistoryMemo* memo = Memo(16);
  memo->filePath = path;
  testing::internal::CaptureStderr();
  memo->LoadMemo();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Items(memo), (Strings{"first", "second"}));
  const std::string line = "History memo \"" + path + "\" is damaged: 3 parts that are no entries were passed over\n";
  EXPECT_EQ(said, line);
  EXPECT_EQ(ReadFileText(folder / "work/error.log"), line);

  // A sound file says nothing.
  VHistoryMemo* sound = Memo(16);
  sound->filePath = path;
  memo->SaveMemo();
  testing::internal::CaptureStderr();
  sound->LoadMemo();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Items(sound), (Strings{"first", "second"}));

  // A string cut off by the end of the file: the reader's own report.
  std::ofstream(path) << "\"first\"\n\"cut off";
  VHistoryMemo* cut = Memo(16);
  cut->filePath = path;
  cut->LoadMemo();
  EXPECT_EQ(Items(cut), Strings{"first"});
  const std::string log = ReadFileText(folder / "work/error.log");
  EXPECT_EQ(log.rfind(line, 0), 0u);
  EXPECT_NE(log.find("StrNonClose", line.size()), std::string::npos);
}

TEST_F(HistoryMemoTest, PersistentHistoriesAreSharedAndSavedOnRelease) {
  NamedObject* owner = new NamedObject(KernelType(kKernelObject)->ClassID(), "owner");
  VHistoryMemo* memo = RequestPersistMemo("cookie", "a/b", owner, 5);
  ASSERT_NE(memo, nullptr);
  EXPECT_STREQ(memo->Name(), "cookie_a_b");
  EXPECT_EQ(memo->filePath, folder / "persistent/cookie/cookie_a_b");
  EXPECT_EQ(memo->maxItems, 5);
  memo->AddItem("typed");
  EXPECT_EQ(RequestPersistMemo("cookie", "a/b", owner, 7), memo) << "the same history, its bound renewed";
  EXPECT_EQ(memo->maxItems, 7);
  ReleaseHistoryMemo(memo, owner);
  ReleaseHistoryMemo(memo, owner);
  EXPECT_TRUE(std::filesystem::exists(folder / "persistent/cookie/cookie_a_b"));

  EXPECT_EQ(RequestPersistMemo("cookie", nullptr, owner, 5), nullptr);
  EXPECT_EQ(RequestPersistMemo("..", "x", owner, 5), nullptr);
  EXPECT_EQ(RequestPersistMemo("cookie", "..", owner, 5), nullptr);
  TreeNode::Free(owner);
}

TEST_F(HistoryMemoTest, ScriptsUseTheClassStringHistory) {
  setenv("WYM_HEADLESS", "1", 1);
  setenv("WYM_WORKDIR", folder.Path().c_str(), 1);
  const std::string path = folder / "app.yobj";
  std::ofstream(path) << R"(object Demo {
    object h : StringHistory { size = 2; case_sensitive = False; };
    first : String; count : Int; before : Bool; after : Bool = True; back : String;
    enter {
      h.AddItem("A"); h.AddItem("B"); h.AddItem("C"); h.AddItem("c");
      first = h.FirstItem(); count = h.NumberOfItems();
      h.ClearItems();
      h.PushItem("X"); h.PushItem("Y");
      back = h.BackItem(); before = h.HasItemBefore(); after = h.HasItemAfter();
      Quit();
    }
  };)";
  auto* app = new AppModel("WYM");
  app->AppInitialize(path.c_str());
  app->OpenDisplay();
  ASSERT_TRUE(app->LoadApplication(path.c_str(), 4));
  app->DispatchEvents();
  auto* memo = dynamic_cast<VHistoryMemo*>(NamedObjectOf(app->MyChild("h")));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->maxItems, 2);
  EXPECT_EQ(memo->caseSensitive, 0);
  TaggedValue value;
  ASSERT_TRUE(app->GetAttributeValue("first", value));
  EXPECT_STREQ(value.value.s, "C");
  value.Clearance();
  ASSERT_TRUE(app->GetAttributeValue("count", value));
  EXPECT_EQ(value.value.i, 2);
  ASSERT_TRUE(app->GetAttributeValue("back", value));
  EXPECT_STREQ(value.value.s, "X");
  value.Clearance();
  ASSERT_TRUE(app->GetAttributeValue("before", value));
  EXPECT_FALSE(value.value.w);
  ASSERT_TRUE(app->GetAttributeValue("after", value));
  EXPECT_TRUE(value.value.w);
  unsetenv("WYM_WORKDIR");
}

}  // namespace
