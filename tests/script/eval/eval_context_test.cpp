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
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    context.systemPath = folder;
  }
  void TearDown() override {
    TreeNode::Free(object);
    std::filesystem::remove_all(folder);
  }
  std::string Log() {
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
  ReportScriptFailure(object);
  const std::string log = Log();
  EXPECT_NE(log.find("Run-time Script Exception Report"), std::string::npos);
  EXPECT_NE(log.find("\"button\""), std::string::npos);
  context.StateFlags |= kStateQuit;
  ReportScriptFailure(object);
  EXPECT_EQ(Log(), log) << "nothing more while quitting";
}

}  // namespace
