// The sound dialogue: a bar of Play, Pause and Rewind buttons beside the
// body; the dialogue's own sound object plays the chosen file.
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/files/file_dialogue.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The grouped shapes of a vertical group: start, middle, end.
constexpr uint16_t kVerticalStart = 21, kVerticalMiddle = 23, kVerticalEnd = 22;

struct SoundButton {
  const char* hint;
  const char* icon;
  uint16_t shape;
  float top;
};
constexpr SoundButton kSoundButtons[3] = {
    {"@Play", "AniPlay", kVerticalStart, 30},
    {"@Pause", "AniStop", kVerticalMiddle, 54},
    {"@Rewind", "AniBegin", kVerticalEnd, 78},
};

// The bar keeps its buttons stacked at their places.
class SoundBar : public Frame {
 public:
  explicit SoundBar(NamedObject* parent) : Frame(ClassIdByName("Frame"), nullptr, parent) {
    flags |= kObjInternal;
    layout = kLayAttachLeft | kLayUseMaxH;
    width = Pixels(25);
  }
  bool ConfigureChildren(void*) override {
    const XY at = ChildStartXY();
    int index = 0;
    for (TreeNode* node : ChildrenOf(this)) {
      NamedDrawingObject* button = DrawableOf(node);
      if (!button || index >= 3) continue;
      button->SizeConfigure(Pixels(25), Pixels(24), 1);
      button->PositionConfigure(at.x, at.y + Pixels(kSoundButtons[index++].top), 1);
    }
    return true;
  }
};

}  // namespace

Frame* FileDialogue::BuildSoundBar(Frame* client) {
  auto* row = new Frame(ClassIdByName("Frame"), nullptr, client);
  row->flags |= kObjInternal;
  row->layout = kLayHorizontal | kLayUseMaxW | kLayUseMaxH;
  row->Initialize();
  auto* bar = new SoundBar(row);
  for (int i = 0; i < 3; ++i) {
    auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, bar);
    button->flags |= kObjInternal;
    button->draw_style |= kDrawStylePopHint;
    button->shape = kSoundButtons[i].shape;
    button->info = NewString(kSoundButtons[i].hint);
    button->SetText(kSoundButtons[i].icon, 0);
    button->Initialize();
    button->AddConnect(this, 1);
    soundButtons[i] = button;
  }
  bar->Initialize();
  bar->ConfigureChildren(nullptr);
  return row;
}

void FileDialogue::PressSoundButton(int which) {
  const SoundHooks hooks = RegisteredSoundHooks();
  if (which == 0) {
    const std::vector<std::string> chosen = body ? body->GetSelectedFiles(false) : std::vector<std::string>();
    if (chosen.empty()) {
      if (sound_ && hooks.stop) hooks.stop(sound_);
      loadedSound_.clear();
      soundPaused_ = false;
      return;
    }
    if (!sound_) {
      ObjType* type = RegisteredType("Sound");
      sound_ = type ? CreateObject(type, nullptr, this) : nullptr;
      if (!sound_) return;
      sound_->flags |= kObjInternal;
    }
    if (chosen.front() == loadedSound_ && soundPaused_ && hooks.resume) {
      hooks.resume(sound_);
    } else if (chosen.front() == loadedSound_ && hooks.play) {
      hooks.play(sound_, nullptr, 0);
    } else if (hooks.playFile) {
      loadedSound_ = chosen.front();
      hooks.playFile(sound_, loadedSound_.c_str());
    }
    soundPaused_ = false;
    return;
  }
  if (!sound_) return;
  if (which == 1 && hooks.pause) {
    hooks.pause(sound_);
    soundPaused_ = true;
  } else if (which == 2 && hooks.stop) {
    hooks.stop(sound_);
    soundPaused_ = false;
  }
}
