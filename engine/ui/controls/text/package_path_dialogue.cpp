#include "engine/ui/controls/text/package_path_dialogue.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The window borders the dialogue goes without (WinStyle HasBorder and
// HasThickBorder).
constexpr unsigned long kPlainWindowBorders = (1ul << 7) | (1ul << 8);

// The content frame with the caption and the path input.
constexpr char kPackagePathSpec[] =
    "Frame{layout=(UseMaxW,UseMaxH); border_style=Thick; bkg_color=(192,192,192);"
    "object __caption: Label{x=5p; y=10p; text=\"Path where the package will be unpacked:\"; color=(0,0,0);"
    "font_size=16; font_weight=600;}"
    "object __path: TextInput{x=5p; y=30p; width=300p; height=20p;}}";

constexpr int kPathButtonFontSize = 20;

ButtonText* AddPathButton(PackagePathDialogue* dialogue, NamedObject* frame, const char* label, char shortcut, int x) {
  auto* button = new ButtonText(ClassIdByName("ButtonText"), label, frame);
  button->text.SetText(label);
  button->text.font_size = kPathButtonFontSize;
  button->shortcut = shortcut;
  button->x = kGeoPixelZero + float(x);
  button->y = kGeoPixelZero + 70;
  button->shape = kButtonShapePush;
  button->Initialize();
  button->AddConnect(dialogue, 1);
  return button;
}

}  // namespace

PackagePathDialogue::PackagePathDialogue(NamedObject* parent) : AppDialogue(nullptr, parent) {
  win_style = (win_style & ~kPlainWindowBorders) | kCompositeStyleEnableEsc;
  win_width = GEO_SCALAR_X(320);
  win_height = GEO_SCALAR_Y(120);
}

void PackagePathDialogue::Initialize() {
  if (!content_) {
    content_ = dynamic_cast<NamedDrawingObject*>(CreateObject(nullptr, this, kPackagePathSpec, 2));
    if (content_) {
      input = dynamic_cast<TextLine*>(FindChildDeep(content_, "__path"));
      if (input) input->AddConnect(this, 1);
      // The frame fills the dialogue, whose window is not open yet to size it.
      content_->SetSize(win_width, win_height);
      okay_ = AddPathButton(this, content_, "Okay", 'o', 80);
      cancel_ = AddPathButton(this, content_, "Cancel", 'c', 180);
      SetEnterActor(okay_, 0, kEnterArm);
    }
  }
  AppDialogue::Initialize();
}

void PackagePathDialogue::Close(CloseReason reason) {
  closeReason = reason;
  CloseWindow();
}

int PackagePathDialogue::ActionNotify(NamedObject* from, unsigned short kind, void* data) {
  // Enter in the input answers as "Okay" does.
  const bool okay = (kind == kNotifyPushActivated && from && from == okay_) ||
                    (kind == kTextLineEnter && from && from == input);
  if (okay || (kind == kNotifyPushActivated && from && from == cancel_)) {
    Close(okay ? kCloseOkay : kCloseCancel);
    return 0;
  }
  return AppDialogue::ActionNotify(from, kind, data);
}

std::optional<std::string> GetInputDialogueText(PackagePathDialogue* dialogue) {
  const char* text = dialogue && dialogue->input ? dialogue->input->GetText() : nullptr;
  if (!text || !*text) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> StartPackagePathDialogue(NamedDrawingObject* object, const std::string& proposal) {
  DrawingComposite* owner = MessageOwner(object ? dynamic_cast<DrawingComposite*>(object->GetViewHolder()) : nullptr);
  auto* dialogue = new PackagePathDialogue(owner);
  dialogue->Initialize();
  if (dialogue->input) dialogue->input->SetText(proposal.c_str(), 0);
  dialogue->ConfigureChildren(nullptr);
  dialogue->SetDynamic();
  dialogue->OpenWindow(nullptr, 1);
  dialogue->RunModal(owner);
  std::optional<std::string> path;
  if (dialogue->closeReason == kCloseOkay) path = GetInputDialogueText(dialogue);
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return path;
}
