// The tool questions, warnings and first-time hints: the application's tool
// text or the caller's format, whose "%s" take the arguments escaped and
// which is never a printf format; unattended questions refuse; a hint
// turned off stays off.
#include "engine/platform/tool_message_dialogues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/platform_context.h"

namespace {

// A context with tool texts and a registry of its own.
class ToolTextContext : public PlatformContext {
 public:
  std::optional<std::string> GetToolMessage(const char* name) override {
    const auto found = tools.find(name);
    return found == tools.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  const char* GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback) override {
    const auto found = registry.find(std::string(group) + "/" + name + "/" + key);
    return found == registry.end() ? fallback : found->second.c_str();
  }
  void SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool) override {
    registry[std::string(group) + "/" + name + "/" + key] = value;
  }

  std::map<std::string, std::string> tools;
  std::map<std::string, std::string> registry;
};

class ToolMessageDialogueTest : public testing::Test {
 protected:
  void SetUp() override { setenv("WYM_DIALOG_ANSWER", "0", 1); }
  void TearDown() override { unsetenv("WYM_DIALOG_ANSWER"); }

  // What showing printed, and the answer.
  template <typename Show>
  std::string Shown(Show show) {
    testing::internal::CaptureStderr();
    show();
    return testing::internal::GetCapturedStderr();
  }

  ToolTextContext context;
};

TEST_F(ToolMessageDialogueTest, TheToolTextOrTheFormatTakesTheArgumentsAsData) {
  context.tools["diskin"] = "Insert <b>%s</b> into %s (%d%n)";
  const struct {
    const char* name;
    const char* first;
    const char* second;
    const char* format;
    const char* shown;
  } cases[] = {
      {"diskin", "<a&b>", "drive", nullptr, "Title: Insert <b>&lt;a&amp;b&gt;</b> into drive (%d%n)\n"},
      {"diskin", "one", nullptr, "unused", "Title: Insert <b>one</b> into %s (%d%n)\n"},
      {"none", nullptr, "ignored", "Left %s as %x", "Title: Left %s as %x\n"},
      {"none", "50%", nullptr, "Only %s done%% %p", "Title: Only 50% done% %p\n"},
  };
  for (const auto& c : cases) {
    int answer = -2;
    EXPECT_EQ(Shown([&] {
                answer = StartToolMessageDialogue2(c.name, "Title", "Yes, Cancel", c.first, c.second, c.format, nullptr);
              }),
              c.shown);
    EXPECT_EQ(answer, 0) << "the test hook's answer";
  }
  EXPECT_EQ(Shown([] { EXPECT_EQ(StartToolMessageDialogue2("none", "T", "Okay", "a", nullptr, nullptr, nullptr), -1); }),
            "")
      << "neither a tool text nor a format";
}

TEST_F(ToolMessageDialogueTest, NobodyToAnswerRefusesWithTheLastButton) {
  unsetenv("WYM_DIALOG_ANSWER");
  Shown([] {
    EXPECT_EQ(StartToolMessageDialogue2("x", "T", "Retry;Skip, Cancel", nullptr, nullptr, "Go on?", nullptr), 2);
    EXPECT_EQ(StartToolMessageDialogue2("x", "T", "Okay", nullptr, nullptr, "Told.", nullptr), 0);
  });
}

TEST_F(ToolMessageDialogueTest, WarningsShowTheToolTextOrTheFormatWithTheArgument) {
  context.tools["delfail"] = "Cannot delete <b>%s</b>.";
  EXPECT_EQ(Shown([] { StartWarningMessage("delfail", "<object o:Frame{}>", "unused %s", nullptr); }),
            "@Warning: Cannot delete <b>&lt;object o:Frame{}&gt;</b>.\n");
  EXPECT_EQ(Shown([] { StartWarningMessage("fileopen", "/a/%s.txt", "Cannot open the file <b>%s</b>.", nullptr); }),
            "@Warning: Cannot open the file <b>/a/%s.txt</b>.\n");
  EXPECT_EQ(Shown([] { StartWarningMessage("fileopen", nullptr, nullptr, nullptr); }), "") << "no text: nothing";
}

// The hint shows until its box is ticked; unattended the box stays
// unticked, so the hint is kept on ("1").
TEST_F(ToolMessageDialogueTest, AFirstTimeHintShowsUntilItIsTurnedOff) {
  context.tools["drag"] = "Drag the <b>pieces</b>.";
  const std::string key = "settings/FirstTimeMsg/drag";
  EXPECT_EQ(Shown([] { DisplayFirstTimeMessage("drag", "drag", nullptr, nullptr); }),
            "@ToolTip: Drag the <b>pieces</b>.\n");
  EXPECT_EQ(context.registry[key], "1");
  EXPECT_EQ(Shown([] { DisplayFirstTimeMessage("drag", "drag", "Hint", nullptr); }), "Hint: Drag the <b>pieces</b>.\n");
  context.registry[key] = "0";
  EXPECT_EQ(Shown([] { DisplayFirstTimeMessage("drag", "drag", nullptr, nullptr); }), "") << "turned off";
  EXPECT_EQ(context.registry[key], "0");
  EXPECT_EQ(Shown([] { EXPECT_EQ(StartFirstTimeMessageDialogue("plain words", "T", nullptr), 0); }),
            "T: plain words\n")
      << "without a tool text the name is the text";
}

}  // namespace
