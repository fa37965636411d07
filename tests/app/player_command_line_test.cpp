/*
 * Covers how the player turns its start arguments into a PlayerCommand. JoinArguments makes one
 * line of argv, and ParsePlayerCommandLine reads a restart option and a file name from it. For a
 * blank line it derives candidate names from the player's own path and probes them through the
 * callback. The callback here works on two globals that the tests share, so a test sets them
 * before it relies on them.
 */
#include "engine/app/player_command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_asked;
std::set<std::string> g_present;

// Logs before it answers, so g_asked shows the order of the probes and where the search stopped.
bool Exists(const std::string& path) {
  g_asked.push_back(path);
  return g_present.count(path) > 0;
}

TEST(PlayerCommandLine, TheRestartOptionLeadsTheLine) {
  struct Case {
    const char* line;
    const char* file;
    bool restart;
  };
  // The option counts only at the start, in either case and with or without a blank after it.
  // Later in the line it belongs to the file name, and quotes are kept.
  const Case cases[] = {
      {"   -P   /apps/demo.yobj", "/apps/demo.yobj", true},
      {"-pdemo.yobj", "demo.yobj", true},
      {"x -p", "x -p", false},
      {"\"/my apps/demo.yobj\" -p", "\"/my apps/demo.yobj\" -p", false},
      {"-p", "", true},
      {"-x demo", "-x demo", false},
  };
  for (const Case& c : cases) {
    const PlayerCommand command = ParsePlayerCommandLine(c.line, "/opt/wym/wym", Exists);
    EXPECT_EQ(command.file, c.file) << c.line;
    EXPECT_EQ(command.restart, c.restart) << c.line;
  }
}

TEST(PlayerCommandLine, WithoutArgumentsTheFileBesideThePlayerIsTaken) {
  g_asked.clear();
  g_present = {"/apps/show.yobj"};
  PlayerCommand command = ParsePlayerCommandLine("   ", "/apps/show.demo", Exists);
  EXPECT_EQ(g_asked, (std::vector<std::string>{"/apps/show.yexe", "/apps/show.yobj"}));
  EXPECT_EQ(command.file, "/apps/show.yobj");
  EXPECT_FALSE(command.restart);

  g_asked.clear();
  g_present = {"/apps/show.yexe", "/apps/show.yobj"};
  EXPECT_EQ(ParsePlayerCommandLine("", "/apps/show.demo", Exists).file, "/apps/show.yexe");
  // One probe is enough, because .yexe is tried first and found.
  EXPECT_EQ(g_asked.size(), 1u);

  g_present.clear();
  EXPECT_EQ(ParsePlayerCommandLine("", "/apps/show", Exists).file, "");
}

TEST(PlayerCommandLine, ArgumentsAreJoinedWithBlanks) {
  const char* argv[] = {"/opt/wym/wym", "-p", "/apps/demo.yobj"};
  EXPECT_EQ(JoinArguments(3, argv), "-p /apps/demo.yobj");
  EXPECT_EQ(JoinArguments(1, argv), "");
  const PlayerCommand command = ParsePlayerCommandLine(JoinArguments(3, argv), argv[0], Exists);
  EXPECT_TRUE(command.restart);
  EXPECT_EQ(command.file, "/apps/demo.yobj");
}

}  // namespace
