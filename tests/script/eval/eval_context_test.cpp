/*
 * Checks what ReportScriptFailure writes to work/error.log below the context's system path. The
 * fixture points that path at a fresh temporary folder for each test, and Log() reads the whole
 * file back, so a test can compare the log before and after a report.
 */
#include "engine/script/eval/eval_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wym-report-XXXXXX";
    // mkdtemp writes the real folder name over the X's, so pattern has to be a writable array and
    // is copied to folder only after this call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    context.systemPath = folder;
  }
  void TearDown() override {
    TreeNode::Free(object);
    std::filesystem::remove_all(folder);
  }
  std::string Log() {
    // A log that was never written fails to open and reads as an empty text.
    std::ifstream in(folder + "/work/error.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScriptContext context;
  std::string folder;
  NamedObject* object = new NamedObject(0, "button");
};

TEST_F(ReportTest, AFailedStatementIsLoggedUntilTheApplicationQuits) {
  ReportScriptFailure(object, {});
  const std::string log = Log();
  EXPECT_NE(log.find("Run-time Script Exception Report"), std::string::npos);
  EXPECT_NE(log.find("\"button\""), std::string::npos);
  context.StateFlags |= kStateQuit;
  ReportScriptFailure(object, {});
  EXPECT_EQ(Log(), log) << "nothing more while quitting";
}

TEST_F(ReportTest, AFailedStatementsPlaceGoesWithItsReportOnly) {
  ReportScriptFailure(object, SourcePlace::In("/apps/app.yobj", 12, 5));
  const std::string placed = "(in \"button\"): the statement at line 12, column 5 of \"/apps/app.yobj\" failed\n";
  EXPECT_NE(Log().find(placed), std::string::npos) << Log();
  // A place not kept while nothing was reported is not told later either.
  context.StateFlags |= kStateQuit;
  ReportScriptFailure(object, SourcePlace::In("/apps/app.yobj", 30, 1));
  context.StateFlags &= ~kStateQuit;
  ReportScriptFailure(object, {});
  EXPECT_EQ(Log().find("line 30"), std::string::npos) << Log();
  // The newline directly after the parenthesis tells this report from the placed one, where a
  // colon follows.
  EXPECT_NE(Log().find("(in \"button\")\n"), std::string::npos) << "a report without a place: " << Log();
}

}  // namespace
