#include "engine/animation/schedule_classes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/event.h"
#include "engine/animation/schedule.h"
#include "engine/app/app_context.h"
#include "engine/core/byte_reader.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/animation/animation_test_modules.h"
#include "tests/support/compiled_encoder.h"
#include "tests/support/temp_folder.h"

namespace {

using compiled_encoder::kTagWym;
using compiled_encoder::WriteCompiledHeader;
using compiled_encoder::WriteCompiledString;

// Loads schedule files, source and compiled, into a fresh context.
class CompiledSchedule : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimationTestModules); }

  CompiledSchedule() {
    context_.systemPath = folder_ / "sys";
    context_.workingPath = folder_.Path();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
  }
  ~CompiledSchedule() override {
    context_.ClearAllScripts();
    TreeNode::Free(root_);
  }

  Schedule* Load(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder_ / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    unsigned char failed = 0;
    NamedObject* loaded = LoadEnvironment(path.c_str(), root_, failed);
    return failed ? nullptr : dynamic_cast<Schedule*>(loaded);
  }
  Schedule* LoadText(const std::string& name, const std::string& text) {
    return Load(name, {text.begin(), text.end()});
  }

  // What the events of a schedule are, one line each in list order.
  static std::string Describe(Schedule* schedule) {
    std::string text;
    schedule->InitEventList();
    for (Event* event : schedule->EventList()) {
      text += std::to_string(event->time);
      if (auto* repeating = dynamic_cast<RepeatEvent*>(event))
        text += " every " + std::to_string(repeating->minInterval) + ".." + std::to_string(repeating->maxInterval) +
                " times " + std::to_string(repeating->times);
      text += event->action ? " with action\n" : "\n";
    }
    return text;
  }

  TempFolder folder_;
  AppContext context_;
  NamedObject* root_ = nullptr;
};

// "object Timed : Schedule" with a coded body of timed-event clauses.
ByteWriter ScheduleHead() {
  ByteWriter out;
  WriteCompiledHeader(out, kTagWym, 0);
  out.U8(102);
  WriteCompiledString(out, "Timed");
  WriteCompiledString(out, "Schedule");
  out.U8(56);
  return out;
}

// An empty compound statement as a clause's block, then the block's end.
void EmptyBlock(ByteWriter& out) {
  out.U8(56);
  out.U8(56);
  WriteCompiledString(out, "");
  out.U32(0);
  out.U8(57);
  out.U8(57);
}

TEST_F(CompiledSchedule, CompiledClausesMakeTheEventsOfTheirSource) {
  ByteWriter file = ScheduleHead();
  // The entry's tag, then the clauses, each beginning with its own "at".
  // at 1000 for every 500 || 700 do 3 times {}
  file.U8(166);
  file.U8(166);
  file.U8('R');
  file.I32(1000);
  EmptyBlock(file);
  for (int32_t word : {0, 500, 700, 3}) file.I32(word);
  file.U8(60);
  // at 20 do (no block)
  file.U8(166);
  file.U8('E');
  file.I32(20);
  file.U8(60);
  file.U8(60);
  // at 0 for every 100 || 100 do {} without end
  file.U8(166);
  file.U8('R');
  file.I32(0);
  EmptyBlock(file);
  for (int32_t word : {0, 100, 100, -1}) file.I32(word);
  file.U8(60);
  file.U8(57);
  file.U8(57);
  Schedule* compiled = Load("timed.yexe", file.Data());
  ASSERT_NE(compiled, nullptr);
  Schedule* source = LoadText("text.yobj", R"(object Text : Schedule {
    at 1000 for every 500 || 700 do 3 times { };
    at 20 do { };
    at 0 for every 100 do { }
  };)");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(Describe(compiled),
            "0 every 100..100 times -1 with action\n20 with action\n1000 every 500..700 times 3 with action\n");
  EXPECT_EQ(Describe(compiled), Describe(source));
}

TEST_F(CompiledSchedule, ATruncatedClauseIsADamagedFileAndAListWithoutClausesIsLeftUnread) {
  ByteWriter empty = ScheduleHead();
  empty.U8(166);
  empty.U8(57);
  Schedule* unread = Load("empty.yexe", empty.Data());
  ASSERT_NE(unread, nullptr) << "the byte after the tag closes the body";
  EXPECT_EQ(unread->InitEventList(), 0);

  ByteWriter file = ScheduleHead();
  file.U8(166);
  file.U8(166);
  file.U8('R');
  file.I32(1000);
  file.U8(60);
  file.I32(0);
  EXPECT_EQ(Load("cut.yexe", file.Data()), nullptr);
}

TEST(ScheduleClauseText, UsedUpCountsFireOnceAndEndlessOnesHaveNoCount) {
  std::vector<CompiledScheduleClause> clauses(3);
  clauses[0] = {true, 5, std::nullopt, 0, 10, 20, 0};
  clauses[1] = {true, 6, "{ x = 1; }", 0, 30, 30, -1};
  clauses[2] = {false, -7, std::nullopt, 0, 0, 0, -1};
  EXPECT_EQ(WriteScheduleClauses(clauses),
            "at 5 for every 10 || 20 do 0 times {};\n"
            "at 6 for every 30 || 30 do { x = 1; };\n"
            "at -7 do {};\n");
}

}  // namespace
