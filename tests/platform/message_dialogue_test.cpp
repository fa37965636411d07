// The message dialogue: forming the text from supplements without printf,
// the test hook and the headless answer, and on X11 the buttons, Enter and
// Esc of a shown dialogue.
#include "engine/platform/message_dialogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/os/event_loop.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/composite_fixture.h"
#include "tests/platform/stub_event.h"

namespace {

using namespace testing_support;

TEST(FormMessageTextTest, OnlyPercentSTakesSupplementsAndTheResultIsBounded) {
  const std::string_view two[] = {"one", "two"};
  EXPECT_EQ(FormMessageText("a %s b %s c", two), "a one b two c");
  EXPECT_EQ(FormMessageText("%d %n %x %s %%", two), "%d %n %x one %") << "other conversions stay literal";
  EXPECT_EQ(FormMessageText("%s %s %s", two), "one two %s") << "a %s without a supplement stays";
  const std::string_view none[] = {"x"};
  EXPECT_EQ(FormMessageText("100%", std::span<const std::string_view>(none, 0)), "100%");
  const std::string big(3000, 'b');
  const std::string_view huge[] = {big, big};
  EXPECT_EQ(FormMessageText("%s%s", huge).size(), kMaxMessageText);
}

// The test hook answers, and without a window to show it over the box
// answers at once: a message that informs its first button, a question
// that would change something its refusing button.
TEST(MessageDialogueHookTest, TheHookAnswersWithoutADialogue) {
  setenv("WYM_DIALOG_ANSWER", "2", 1);
  EXPECT_EQ(StartMessageDialogue("text", "caption", "A,B,C", nullptr, 0), 2);
  EXPECT_EQ(StartMessageDialogue("text", "caption", "Yes,No", nullptr, 0, 1), 2) << "the hook answers questions too";
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_EQ(StartMessageDialogue("text", "caption", "A,B,C", nullptr, 0), 0);
  EXPECT_EQ(StartMessageDialogue("Replace?", "caption", "Yes,Yes to All,No,No to All,Cancel", nullptr, 0, 4), 4);
  EXPECT_EQ(StartMessageDialogue("Delete?", "caption", "Yes,No", nullptr, 0, 1), 1) << "never the first button";
}

// A pointer release at a point of the panel.
class PanelEvent final : public StubEvent {
 public:
  explicit PanelEvent(XY position) : StubEvent(kEventButtonRelease, position) {}
};

constexpr uint32_t kRunStep = kWmUser + 501;

struct X11Hold {
  X11Hold() {
    if (std::getenv("DISPLAY")) lock.emplace();
  }
  std::optional<os::X11TestLock> lock;
};

class MessageDialogueX11Test : private X11Hold, public CompositeTest {
 protected:
  MessageDialogueX11Test() : CompositeTest(os::Display::OpenX11(nullptr)) {
    unsetenv("WYM_DIALOG_ANSWER");
    new ObjClass("Dialogue", compositeClass);
    display->Loop().SetLoopHandler([this](const os::Event& e) {
      if (e.kind == os::EventKind::kUser && e.message == kRunStep && step) step();
    });
  }
  ~MessageDialogueX11Test() override { display->Loop().SetLoopHandler(nullptr); }
  void SetUp() override {
    if (display->IsHeadless()) GTEST_SKIP() << "no X display";
    owner = Composite("owner");
    owner->win_width = owner->win_height = Px(200);
    owner->OpenWindow(nullptr, 1);
  }
  // Runs `action` on the shown dialogue and its panel once the loop waits.
  int Answer(const char* buttons, int enterAct, std::function<void(AppDialogue*, NamedDrawingObject*)> action) {
    step = [this, action] {
      auto* dialogue = dynamic_cast<AppDialogue*>(owner->modalDialog);
      ASSERT_NE(dialogue, nullptr);
      action(dialogue, DrawableOf(dialogue->firstChild));
    };
    os::Event e;
    e.kind = os::EventKind::kUser;
    e.message = kRunStep;
    display->Loop().Post(e);
    return StartMessageDialogue("Hello", "Caption", buttons, owner, enterAct);
  }

  RecordingComposite* owner = nullptr;
  std::function<void()> step;
};

TEST_F(MessageDialogueX11Test, AButtonEnterOrEscAnswersTheShownDialogue) {
  // One line of text: the button row's middle lies 63 pixels down.
  const int clicked = Answer(nullptr, 0, [](AppDialogue*, NamedDrawingObject* panel) {
    const WH size = panel->SizeBeforeTransform();
    PanelEvent release(XY{size.w / 2, Px(63)});
    panel->WhenEvent(nullptr, kEventButtonRelease, &release);
  });
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(Answer("Yes,No,Cancel", 2, [](AppDialogue* d, NamedDrawingObject*) { d->WhenKey(kKeyEnter, ""); }), 2);
  EXPECT_EQ(Answer("Yes,No", 0, [](AppDialogue* d, NamedDrawingObject*) { d->WhenKey(kKeyEsc, ""); }), -1);
  EXPECT_EQ(owner->modalDialog, nullptr);
}

}  // namespace
