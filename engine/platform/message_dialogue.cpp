/*
 * Puts a message to the user and returns the number of the chosen button. StartMessageDialogue
 * tries three ways in a fixed order: an answer without a window, the registered dialogue hook, and
 * last a MessagePanel inside a modal AppDialogue. The panel writes its choice through a reference
 * to a local variable of that function, which reads it once VCreateDialog returns. The other
 * functions prepare texts and labels and decide which answer stands in when nobody can give one.
 */
#include "engine/platform/message_dialogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/char_set_text.h"
#include "engine/core/text_utils.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/sizable.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Layout of the panel, in pixels.
constexpr int kMargin = 16;
constexpr int kLineHeight = 18;
// Text is measured by this fixed cell, one per byte, not by the font.
constexpr int kCharWidth = 8;
constexpr int kButtonHeight = 26;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonGap = 10;
constexpr int kMinTextWidth = 240;
constexpr size_t kMaxLines = 40;
constexpr size_t kMaxButtons = 8;
constexpr uint32_t kPanelColour = 0xE0E0E0;
constexpr uint32_t kButtonColour = 0xF8F8F8;
constexpr uint32_t kTextColour = 0x000000;

// Gives at least one line, since an empty text still enters the loop once. A closing newline adds
// an empty last line, and lines beyond kMaxLines are dropped.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < kMaxLines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // At the end of the text this becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return lines;
}

// Button numbers count the labels kept here: "Yes,|No" gives Yes as 0 and No as 1, because the
// empty item is skipped. Null gives the single label "OK".
std::vector<std::string> SplitButtons(const char* buttons) {
  std::vector<std::string> labels;
  std::string current;
  for (const char* c = buttons ? buttons : ""; *c && labels.size() < kMaxButtons; ++c) {
    if (*c == ',' || *c == '|') {
      if (!current.empty()) labels.push_back(current);
      current.clear();
    } else {
      current.push_back(*c);
    }
  }
  if (!current.empty() && labels.size() < kMaxButtons) labels.push_back(current);
  if (labels.empty()) labels.push_back("OK");
  return labels;
}

// "Yes" needs 3 * 8 + 20 = 44 and gets the minimum of 80; a label of ten characters gets 100. The
// 20 covers the 10 pixels by which DrawSelf insets the label, on both sides.
int ButtonWidth(const std::string& label) { return std::max(kButtonMinWidth, int(label.size()) * kCharWidth + 20); }

// The text and the row of buttons of a message dialogue. A press on a
// button, or Enter (through the dialogue's enter actor), closes the
// dialogue with that button's number as the answer.
class MessagePanel final : public Sizable {
 public:
  MessagePanel(AppDialogue* owner, std::string text, std::vector<std::string> labels, int enterAct, int& answer)
      : Sizable(ClassIdByName("Sizable"), nullptr, owner),
        dialogue_(owner),
        lines_(SplitLines(text)),
        labels_(std::move(labels)),
        enterAct_(enterAct),
        answer_(answer) {
    int textWidth = kMinTextWidth;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, int(line.size()) * kCharWidth);
    int rowWidth = 0;
    for (const std::string& label : labels_) rowWidth += ButtonWidth(label) + kButtonGap;
    // The row counts one gap more than it shows, and ButtonRect takes it off again. With one short
    // line and the buttons Yes and No, the row is 180, the text 240 and the panel 272 wide; its
    // height is 18 + 26 + 48 = 92.
    widthPx_ = std::max(textWidth, rowWidth) + 2 * kMargin;
    heightPx_ = int(lines_.size()) * kLineHeight + kButtonHeight + 3 * kMargin;
    // The pixel sizes stay in widthPx_ and heightPx_ for the layout; these are the same sizes in
    // logical units, from which StartMessageDialogue sizes the dialogue.
    width = GEO_SCALAR_X(widthPx_);
    height = GEO_SCALAR_Y(heightPx_);
    x = y = 0;
  }

  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override {
    DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
    if (!device) return;
    device->FillRect(pos.x, pos.y, size.w, size.h, kPanelColour);
    float lineY = pos.y + GEO_SCALAR_Y(kMargin);
    for (const std::string& line : lines_) {
      device->DrawText(pos.x + GEO_SCALAR_X(kMargin), lineY, line.c_str(), int(line.size()), kTextColour);
      lineY += GEO_SCALAR_Y(kLineHeight);
    }
    for (size_t i = 0; i < labels_.size(); ++i) {
      // WhenEvent tests against the same rectangle, so the drawn button and the area that reacts
      // stay together.
      const XYWH r = ButtonRect(i);
      device->FillRect(pos.x + r.x, pos.y + r.y, r.w, r.h, kButtonColour);
      device->DrawRectFrame(pos.x + r.x, pos.y + r.y, r.w, r.h, kTextColour, GEO_SCALAR_X(1));
      device->DrawText(pos.x + r.x + GEO_SCALAR_X(10), pos.y + r.y + GEO_SCALAR_Y(5), labels_[i].c_str(),
                       int(labels_[i].size()), kTextColour);
    }
  }

  int WhenEvent(WinObject* win, int code, WinEventStruct* event) override {
    // Only a button release is handled here; every other event keeps the base behaviour.
    if (code != kEventButtonRelease || !event) return Sizable::WhenEvent(win, code, event);
    const XY at = event->Position();
    const XY origin = Position();
    for (size_t i = 0; i < labels_.size(); ++i) {
      const XYWH r = ButtonRect(i);
      // ButtonRect is relative to the panel, so the panel's position is taken off the event's
      // first.
      const float px = at.x - origin.x;
      const float py = at.y - origin.y;
      if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h) {
        Choose(int(i));
        return 0;
      }
    }
    // A release beside the buttons is also used up and changes nothing.
    return 0;
  }

  // Enter presses the dialogue's enter actor: the Enter button.
  void AcceleratorKey(NamedObject*) override { Choose(enterAct_); }

  // The button's rectangle within the panel, in logical units.
  XYWH ButtonRect(size_t index) const {
    int rowWidth = 0;
    for (const std::string& label : labels_) rowWidth += ButtonWidth(label) + kButtonGap;
    // Centres the row without its last gap: for a width of 272 and a row of 180, left is (272 -
    // 180 + 10) / 2 = 51, so two buttons cover 51 to 131 and 141 to 221 and leave 51 on the right.
    int left = (widthPx_ - rowWidth + kButtonGap) / 2;
    for (size_t i = 0; i < index; ++i) left += ButtonWidth(labels_[i]) + kButtonGap;
    const int top = kMargin * 2 + int(lines_.size()) * kLineHeight;
    return XYWH{GEO_SCALAR_X(left), GEO_SCALAR_Y(top), GEO_SCALAR_X(ButtonWidth(labels_[index])),
                GEO_SCALAR_Y(kButtonHeight)};
  }

 private:
  void Choose(int index) {
    // An enterAct outside the labels ends here, so Enter then leaves the dialogue open.
    if (index < 0 || size_t(index) >= labels_.size()) return;
    // Stored before the window closes; nothing of the panel is used after CloseWindow.
    answer_ = index;
    dialogue_->closeReason = kCloseOkay;
    dialogue_->CloseWindow();
  }

  AppDialogue* dialogue_;
  std::vector<std::string> lines_;
  std::vector<std::string> labels_;
  int enterAct_;
  // Refers to the caller's variable, which must live as long as the panel can still call Choose.
  int& answer_;
  int widthPx_ = 0;
  int heightPx_ = 0;
};

// Plain text as markup that shows it: '<', '>' and '&' escaped, newlines
// breaking the line.
std::string PlainTextMarkup(const char* text) {
  std::string markup;
  // Escaping comes first, or the break tags added below would be escaped too. Dropping '\r' makes
  // "\r\n" a single break.
  for (const char c : EscapeMarkup(text ? text : "")) {
    if (c == '\n')
      markup += "<br>";
    else if (c != '\r')
      markup += c;
  }
  return markup;
}

// Without a window system to show it, or when the test hook answers, the
// message goes to standard error and is answered at once: by the hook, else
// by the refusing button of a question that would change something.
std::optional<int> AnsweredWithoutWindow(const char* text, const char* caption, DrawingComposite* owner,
                                         int refusal) {
  if (!MessageAnsweredUnattended(owner, refusal)) return std::nullopt;
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  // atoi reads a value that is not a number as 0, the first button; the number is not compared
  // with the count of labels.
  if (const char* hook = std::getenv("WYM_DIALOG_ANSWER")) return std::atoi(hook);
  // kInformingQuestion is -1 and no button number, so it becomes the first button.
  return refusal == kInformingQuestion ? 0 : refusal;
}

}  // namespace

bool MessageAnsweredUnattended(DrawingComposite* owner, int refusal) {
  // The hook wins even when a display and an open window are there.
  if (std::getenv("WYM_DIALOG_ANSWER")) return true;
  PlatformContext* context = g_platformContext;
  // A question that would change something is asked on a display even
  // before its owner's window is open; a message that only informs is not.
  const bool ownerShown = owner && (owner->Window() || refusal != kInformingQuestion);
  // A null owner counts as not shown, whatever the refusal.
  return !ownerShown || !context || !context->display || context->display->IsHeadless();
}

// "Yes, No;;Save all" gives "Yes", "No" and "Save all": only blanks at the start of an item are
// skipped.
std::vector<std::string> SplitButtonLabels(const char* buttons) {
  std::vector<std::string> labels;
  std::string current;
  bool afterSeparator = true;
  for (const char* c = buttons ? buttons : ""; *c; ++c) {
    if (std::strchr(",;\n\f", *c)) {
      if (!current.empty()) labels.push_back(current);
      current.clear();
      afterSeparator = true;
    } else if (!(afterSeparator && *c == ' ')) {
      current.push_back(*c);
      afterSeparator = false;
    }
  }
  if (!current.empty()) labels.push_back(current);
  return labels;
}

int QuestionRefusal(const char* buttons) {
  const size_t labels = SplitButtonLabels(buttons).size();
  // "Yes,No,Cancel" gives 2; "OK", or no label at all, gives kInformingQuestion.
  return labels > 1 ? int(labels) - 1 : kInformingQuestion;
}

DrawingComposite* MessageOwner(DrawingComposite* owner) {
  if (owner || !g_platformContext) return owner;
  // Null as well when the application object is not a DrawingComposite.
  return dynamic_cast<DrawingComposite*>(g_platformContext->appModel);
}

std::string FormMessageText(std::string_view text, std::span<const std::string_view> supplements) {
  std::string formed = CombineText(text, supplements);
  // Cut after the supplements are in, so they count towards the limit.
  if (formed.size() > kMaxMessageText) formed.resize(kMaxMessageText);
  return formed;
}

int StartMessageDialogue(const char* text, const char* caption, const char* buttons, DrawingComposite* owner,
                         int enterAct, int refusal, MessageText kind, unsigned char* disable) {
  // Cleared before any way out, so the caller can read it whichever path answers.
  if (disable) *disable = 0;
  if (std::optional<int> answer = AnsweredWithoutWindow(text, caption, owner, refusal)) return *answer;
  if (const DialogueHooks hooks = RegisteredDialogueHooks(); hooks.message) {
    // The hook reads markup, so plain text is converted first. The panel below draws its text
    // literally and ignores `kind`.
    const std::string markup = kind == MessageText::kMarkup ? std::string(text ? text : "") : PlainTextMarkup(text);
    return hooks.message(markup.c_str(), caption, buttons ? buttons : "OK", owner, disable, enterAct);
  }
  std::string shown(text ? text : "");
  if (shown.size() > kMaxMessageText) shown.resize(kMaxMessageText);
  // Stays -1 when the dialogue closes without a call of Choose, as by Escape.
  int answer = -1;
  auto* dialogue = new AppDialogue(nullptr, owner);
  dialogue->style = kDialogStyleModal | kDialogStyleEnableEsc;
  auto* panel = new MessagePanel(dialogue, std::move(shown), SplitButtons(buttons), enterAct, answer);
  // Makes Enter arrive at the panel's AcceleratorKey, which chooses enterAct.
  dialogue->SetEnterActor(panel, false, kEnterArm);
  WH size{panel->width, panel->height};
  VCreateDialog(owner, dialogue, caption, nullptr, dialogue->style, size, nullptr);
  return answer;
}
