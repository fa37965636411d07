#include "engine/ui/controls/text/message_button.h"

#include <algorithm>
#include <strings.h>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_shape.h"

namespace {

// The message frame "__tf" with the hypertext "msg" and the button frame
// "bf"; the message itself is loaded into "msg" afterwards, as data.
constexpr char kMessageSpec[] =
    "Frame{x=0; y=0; layout=(Vertical,UseMaxW,UseMaxH); height=284p; bkg_color=gray; hmargin=8p;vmargin=8p;"
    "border_style=Extrude;object __tf:Frame{bkg_color=white;show_style=(VScroll,ThinScroll,ScrollDefaultColor);"
    "layout=(AttachTop,UseMaxW,UseMaxH); hmargin=4p;vmargin=4p;border_style=Simple;object msg: HyperText{}}"
    "object bf:Frame{layout=(AttachBottom,FloatingY,UseMaxW); height=32p; hmargin=8p;vmargin=4p;}}";
// The same with the box "MsgDisable" in the button frame.
constexpr char kMessageSpecWithBox[] =
    "Frame{x=0; y=0; layout=(Vertical,UseMaxW,UseMaxH); height=314p; bkg_color=gray; hmargin=8p;vmargin=8p;"
    "border_style=Extrude;object __tf:Frame{bkg_color=white;show_style=(VScroll,ThinScroll,ScrollDefaultColor);"
    "layout=(AttachTop,UseMaxW,UseMaxH); hmargin=4p;vmargin=4p;border_style=Simple;object msg: HyperText{}}"
    "object bf:Frame{show_style=MultiSel; layout=(AttachBottom,FloatingY,UseMaxW); height=62p; hmargin=8p;"
    "vmargin=4p;object MsgDisable: ButtonText {y=0; x=24p; style=(Toggle,TextRight,ShapeAsIcon);shape=Round;"
    "active_icon=\"Check\";focus_icon=\"Blank\";}}}";

// The window flag of message dialogues.
constexpr unsigned long kMessageWindowFlag = 0x10000;

constexpr int kButtonGapPixels = 10;
constexpr int kButtonFontSize = 18;
constexpr int kMinimumWidthPixels = 400;
constexpr int kWidthAroundButtonsPixels = 112;
constexpr int kRoomBesideMessagePixels = 88;

float PixelsX(int pixels) { return GEO_SCALAR_X(pixels); }
float PixelsY(int pixels) { return GEO_SCALAR_Y(pixels); }

// A message taller than the frame leaves room for (the buttons and the
// margins) makes the frame grow to hold it, though never past the display:
// beyond that the message scrolls.
void GrowForMessage(Frame& frame, NamedDrawingObject* message) {
  if (!message) return;
  message->ConfigureChildren(nullptr);
  const float wanted = message->DefaChildrenSize().h + PixelsY(kRoomBesideMessagePixels);
  if (wanted <= frame.SizeBeforeTransform().h) return;
  const float display = DisplayHeight();
  frame.SetSize(frame.MySize().w, display > 0 ? std::min(wanted, display) : wanted);
  frame.ConfigureChildren(nullptr);
}

// A label as written marks a cancel button when it begins "Cancel",
// ignoring case.
bool IsCancelLabel(const std::string& label) {
  return !label.empty() && label.size() <= 6 && strncasecmp(label.c_str(), "Cancel", label.size()) == 0;
}

// A label "Name(c" names the button "Name" with the shortcut c; otherwise
// the shortcut is the first character (the second after "@").
void SplitShortcut(const std::string& label, std::string& name, char& shortcut) {
  const size_t open = label.find('(');
  if (open != std::string::npos) {
    name = label.substr(0, open);
    shortcut = open + 1 < label.size() ? label[open + 1] : 0;
    return;
  }
  name = label;
  shortcut = label.size() > 1 && label[0] == '@' ? label[1] : label.empty() ? 0 : label[0];
}

MessageButton* AddButton(AppDialogue* dialogue, NamedObject* row, const std::string& label) {
  std::string name;
  char shortcut = 0;
  SplitShortcut(label, name, shortcut);
  auto* button = new MessageButton(name.c_str(), row, dialogue);
  button->text.SetText(name.c_str());
  button->text.font_size = kButtonFontSize;
  button->shortcut = shortcut;
  button->shape = kButtonShapePush;
  button->Initialize();
  button->AddConnect(dialogue, 1);
  dialogue->RegisterKeyActor(button, false);
  return button;
}

}  // namespace

MessageButton::MessageButton(const char* name, NamedObject* parent, AppDialogue* dialogue)
    : ButtonText(ClassIdByName("ButtonText"), name, parent), dialogue_(dialogue) {}

int MessageButton::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool released = code == kEventButtonRelease && phase == kPhasePressed && event && event->Button() == 1;
  const int result = ButtonText::WhenEvent(window, code, event);
  if (released) CloseDialogue();
  return result;
}

void MessageButton::AcceleratorKey(NamedObject* source) {
  ButtonText::AcceleratorKey(source);
  CloseDialogue();
}

void MessageButton::CloseDialogue() {
  if (dialogue_) dialogue_->ActionNotify(this, kActionCloseOkay, nullptr);
}

MessageDialogue BuildMessageDialogue(const char* message, const char* title, const char* buttons,
                                     DrawingComposite* owner, bool withBox, int defaultButton) {
  MessageDialogue made;
  owner = MessageOwner(owner);
  auto* dialogue = new AppDialogue(nullptr, owner);
  dialogue->style |= kBuiltInDialogueStyle;
  if (title) dialogue->title = NewString(title);
  made.labels = SplitButtonLabels(buttons);
  auto* frame = dynamic_cast<Frame*>(
      CreateObject(nullptr, dialogue, withBox ? kMessageSpecWithBox : kMessageSpec, 2));
  NamedObject* row = frame ? FindChildDeep(frame, "bf") : nullptr;
  NamedObject* text = frame ? FindChildDeep(frame, "msg") : nullptr;
  if (!row || !text) {
    TreeNode::Free(dialogue);
    return made;
  }
  made.dialogue = dialogue;
  text->SetText(message ? message : "", 0);

  std::vector<MessageButton*> madeButtons;
  for (const std::string& label : made.labels) {
    madeButtons.push_back(AddButton(dialogue, row, label));
    made.hasCancel = made.hasCancel || IsCancelLabel(label);
  }
  if (!madeButtons.empty()) {
    const size_t enter = defaultButton >= 0 && size_t(defaultButton) < madeButtons.size() ? defaultButton : 0;
    dialogue->SetEnterActor(madeButtons[enter], 0, kEnterArm);
  }
  dialogue->win_style |= kMessageWindowFlag;
  if (made.hasCancel) dialogue->win_style |= kCompositeStyleEnableEsc;
  if (made.labels.empty()) dialogue->style |= kDialogStyleMessageOnly;

  float rowWidth = PixelsX(kButtonGapPixels) * float(std::max<size_t>(madeButtons.size(), 1) - 1);
  for (MessageButton* button : madeButtons) rowWidth += button->DefaSize().w;
  const float width = std::max(rowWidth + PixelsX(kWidthAroundButtonsPixels), PixelsX(kMinimumWidthPixels));
  float x = (width - rowWidth) / 2 - PixelsX(8);
  for (MessageButton* button : madeButtons) {
    button->x = x;
    button->y = withBox ? kGeoPixelZero + 30 : kGeoPixelZero;
    x += button->DefaSize().w + PixelsX(kButtonGapPixels);
  }
  // The window is the dialogue's client area (its title bar is the
  // engine's own, inside it): the frame fills it exactly.
  dialogue->win_width = width;
  frame->width = width;
  frame->Initialize();
  dialogue->Initialize();
  frame->ConfigureChildren(nullptr);
  GrowForMessage(*frame, dynamic_cast<NamedDrawingObject*>(text));
  dialogue->win_height = frame->SizeBeforeTransform().h;
  return made;
}

int RunMessageDialogue(const char* message, const char* title, const char* buttons, DrawingComposite* owner,
                       unsigned char* disable, int defaultButton) {
  MessageDialogue made = BuildMessageDialogue(message, title, buttons, owner, disable != nullptr, defaultButton);
  AppDialogue* dialogue = made.dialogue;
  if (!dialogue) return -1;
  DrawingComposite* modalOwner = dynamic_cast<DrawingComposite*>(dialogue->ParentObject());
  dialogue->currentNotifier = nullptr;
  dialogue->OpenWindow(nullptr, 1);
  dialogue->RunModal(modalOwner);
  if (disable) {
    NamedObject* box = FindChildDeep(dialogue, "MsgDisable");
    auto* drawable = dynamic_cast<NamedDrawingObject*>(box);
    char* value = drawable ? drawable->GetRegiterString() : nullptr;
    *disable = value && value[0] == '1' ? 1 : 0;
    MemFree(value);
  }
  int answer = -1;
  NamedDrawingObject* closer = dialogue->GetCurrentNotifier();
  const char* closerName = closer && dialogue->closeReason == kCloseOkay ? closer->Name() : nullptr;
  for (size_t i = 0; closerName && i < made.labels.size(); ++i) {
    std::string name;
    char shortcut = 0;
    SplitShortcut(made.labels[i], name, shortcut);
    if (name == closerName) answer = int(i);
  }
  dialogue->SetEnterActor(nullptr, 0, kEnterDisarm);
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return answer;
}
