#include "engine/ui/controls/text/log_on_dialogue.h"

#include <cstdio>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/string_scramble.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/text/message_button.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The content frame with the caption and the password input.
constexpr char kLogOnSpec[] =
    "Frame{layout=(UseMaxW,UseMaxH); vmargin=4p;"
    "object __caption: Label{x=10p; y=10p; text=\"Password:\"; font_size=24;}"
    "object __password: TextInput{x=10p; y=40p; width=315p; height=28p; style=Password;}}";

ButtonText* AddButton(LogOnDialogue* dialogue, NamedObject* frame, const char* label, int x) {
  auto* button = new ButtonText(ClassIdByName("ButtonText"), label, frame);
  button->text.SetText(label);
  button->x = kGeoPixelZero + float(x);
  button->y = kGeoPixelZero + 100;
  button->width = kGeoPixelZero + 100;
  button->height = kGeoPixelZero + 22;
  button->shape = kButtonShapePush;
  button->Initialize();
  button->AddConnect(dialogue, 1);
  return button;
}

// Wipes and frees a block of scrambled bytes.
void FreeScrambled(char* bytes, int length) {
  if (!bytes) return;
  volatile char* wipe = bytes;
  for (int i = 0; i < length; ++i) wipe[i] = 0;
  MemFree(bytes);
}

}  // namespace

LogOnDialogue::LogOnDialogue(NamedObject* parent, std::span<const uint8_t> expected)
    : AppDialogue(nullptr, parent), expected_(expected.begin(), expected.end()) {
  style |= kBuiltInDialogueStyle;
  title = NewString("Log On");
  x = kGeoCenter;
  y = kGeoCenter;
  win_width = GEO_SCALAR_X(350);
  win_height = GEO_SCALAR_Y(200);
}

LogOnDialogue::~LogOnDialogue() {
  volatile uint8_t* wipe = expected_.data();
  for (size_t i = 0; i < expected_.size(); ++i) wipe[i] = 0;
}

void LogOnDialogue::Initialize() {
  if (!content_) {
    content_ = dynamic_cast<NamedDrawingObject*>(CreateObject(nullptr, this, kLogOnSpec, 2));
    if (content_) {
      password = dynamic_cast<TextLine*>(FindChildDeep(content_, "__password"));
      // The frame fills the dialogue, whose window is not open yet to size it.
      content_->SetSize(win_width, win_height);
      okay_ = AddButton(this, content_, "@Okay", 40);
      cancel_ = AddButton(this, content_, "@Cancel", 195);
    }
  }
  AppDialogue::Initialize();
}

bool LogOnDialogue::Accepts(const char* typed) const {
  char* scrambled = nullptr;
  int length = 0;
  EncrypteString(typed, scrambled, length);
  // Every expected byte is looked at, whatever the typed text.
  uint8_t difference = size_t(length) == expected_.size() ? 0 : 1;
  for (size_t i = 0; i < expected_.size(); ++i) {
    const uint8_t got = scrambled && i < size_t(length) ? uint8_t(scrambled[i]) : 0;
    difference |= uint8_t(got ^ expected_[i]);
  }
  FreeScrambled(scrambled, length);
  return difference == 0 && !expected_.empty();
}

int LogOnDialogue::ActionNotify(NamedObject* from, unsigned short kind, void* data) {
  if (kind == kNotifyPushActivated && from && from == okay_) {
    if (Accepts(password ? password->text : nullptr)) {
      closeReason = kCloseOkay;
      CloseWindow();
    } else {
      StartMessageDialogue("Invalid Password.", "@Error", "@Ok", this, 0);
    }
    return 0;
  }
  if (kind == kNotifyPushActivated && from && from == cancel_) {
    closeReason = kCloseCancel;
    CloseWindow();
    return 0;
  }
  return AppDialogue::ActionNotify(from, kind, data);
}

int RunLogOnDialogue(std::span<const uint8_t> expected) {
  if (expected.size() > kMaxLogOnBytes) {
    std::fprintf(stderr, "Log On: a password block of %zu bytes is refused\n", expected.size());
    return kCloseCancel;
  }
  auto* owner = g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
  if (g_coreContext) g_coreContext->StateFlags |= kStateLoggingOn;
  auto* dialogue = new LogOnDialogue(owner, expected);
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->OpenWindow(nullptr, 1);
  dialogue->RunModal(owner);
  const int reason = dialogue->closeReason;
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  if (g_coreContext) g_coreContext->StateFlags &= ~kStateLoggingOn;
  return reason;
}
