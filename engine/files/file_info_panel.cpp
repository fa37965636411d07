/*
 * Builds a small panel of labels and buttons from a file's category and makes the preview only
 * when the first button is pressed. Initialize finds the category, which decides the buttons, and
 * their presence decides where the labels start. The buttons report back to ActionNotify, which
 * creates the preview once, fits it into the box at the top and passes play, pause and rewind to
 * the registered media hooks. Until a drawable preview exists, DrawSelf paints a picture from the
 * interface style.
 */
#include "engine/files/file_info_panel.h"

#include <algorithm>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_tag.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr float kPanelWidth = 128;
constexpr float kPanelHeight = 250;
constexpr float kPreviewBox = 128;
constexpr float kMessageTop = 90;
constexpr float kButtonTop = 130;
// Top of the label rows when there are buttons; without them the rows move up to kButtonTop.
constexpr float kRowsBelowButtons = 160;
constexpr int kNoPreviewStyleImage = 265;
constexpr int kButtonBorderStyle = 1;

struct KindText {
  uint16_t kind;
  const char* key;
  const char* english;
};
// Categories that are not in this table get the document text in KindLabelText.
constexpr KindText kKindTexts[] = {
    {kFileCategoryImage, "@KindImage", "Kind: Image"},   {kFileCategoryText, "@KindText", "Kind: Text"},
    {kFileCategoryEngine, "@KindScriptY", "Kind: ScriptY"}, {kFileCategoryMovie, "@KindMovie", "Kind: Movie"},
    {kFileCategorySound, "@KindSound", "Kind: Sound"},   {kFileCategoryModel, "@Kin3DData", "Kind: 3D Model"},
    {kFileCategoryProgram, "@KindApp", "Kind: Application"},
};

bool IsMedia(uint16_t kind) { return kind == kFileCategoryMovie || kind == kFileCategorySound; }
bool HasPreviewButton(uint16_t kind) {
  return kind == kFileCategoryImage || kind == kFileCategoryEngine || kind == kFileCategoryModel;
}

// Gives the text itself back when there is no script context or no translation, so callers can
// compare the two to see whether one was found.
std::string Translated(NamedObject* context, const char* text) {
  FontNode* font = nullptr;
  const char* translated = g_scriptContext ? g_scriptContext->NationTranslation(context, text, font) : nullptr;
  return translated ? translated : text;
}

// The "@" key when the language translates it, else the English text.
const char* KindLabelText(NamedObject* context, uint16_t kind) {
  const KindText* row = std::find_if(std::begin(kKindTexts), std::end(kKindTexts),
                                     [&](const KindText& text) { return text.kind == kind; });
  const char* key = row != std::end(kKindTexts) ? row->key : "@KindDoc";
  const char* english = row != std::end(kKindTexts) ? row->english : "Kind: Document";
  // The lookup leaves out the "@": for "@KindImage" it asks for "KindImage", and an answer equal
  // to that word means no translation. The comparison is by content, since the left side is a
  // std::string.
  return Translated(context, key + 1) != key + 1 ? key : english;
}

// Wraps the plain number in the kernel type of the given slot, so that type's own naming turns it
// into text, as for dates and times.
std::string ValueText(int slot, int32_t value, NamedObject* context) {
  TaggedValue tagged(KernelTag(slot), IntValue(value));
  DynamicString out;
  tagged.ValueName(out, context);
  return out.Text();
}

Label* MakeLabel(NamedObject* parent, const std::string& text, float x, float y) {
  auto* label = new Label(ClassIdByName("Label"), nullptr, parent);
  label->flags |= kObjInternal;
  label->x = x;
  label->y = y;
  label->text.SetText(text.c_str());
  label->Initialize();
  return label;
}

}  // namespace

ButtonIcon* CreateIconButton(const char* hint, const char* icon, NamedObject* parent, NamedObject* target, float x,
                             float y) {
  // The button is marked internal and fully set up before Initialize; the connection to the target
  // follows it.
  auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, parent);
  button->flags |= kObjInternal;
  button->draw_style |= kDrawStylePopHint;
  button->info = NewString(hint);
  button->shape = kButtonBorderStyle;
  button->x = PixelCode(x);
  button->y = PixelCode(y);
  button->SetText(icon, 0);
  button->Initialize();
  if (target) button->AddConnect(target, 1);
  return button;
}

FileInfoPanel::FileInfoPanel(NamedObject* parent, const char* fileName, const char* filePath, long kilobytes,
                             int32_t fileDate, int32_t fileTime)
    : Sizable(nullptr, parent),
      name(fileName ? fileName : ""),
      path(filePath ? filePath : ""),
      size(kilobytes),
      date(fileDate),
      time(fileTime) {
  flags |= kObjInternal;
  width = Pixels(kPanelWidth);
  height = Pixels(kPanelHeight);
}

void FileInfoPanel::Initialize() {
  Sizable::Initialize();
  // `message` is made on the first complete run, so it also serves as the mark that keeps a second
  // call from adding everything again.
  if (name.empty() || path.empty() || message) return;
  uint16_t category = 0;
  CheckFileType(path.c_str(), category);
  kind = category;
  message = MakeLabel(this, "", kGeoCenter, PixelCode(kMessageTop));
  // Kept hidden until ShowMessage has something to report.
  message->state |= kDrawStateHiddenMark;
  MakeButtons();
  // `first` is set by MakeButtons exactly when there is a button row, so the labels start at 160
  // below it or at 130 in its place.
  MakeLabels(first ? kRowsBelowButtons : kButtonTop);
}

void FileInfoPanel::MakeButtons() {
  if (IsMedia(kind)) {
    // The three buttons stand 24 pixels apart, at 4, 28 and 52.
    first = CreateIconButton("@Play", "AniPlay", this, this, 4, kButtonTop);
    second = CreateIconButton("@Pause", "AniStop", this, this, 28, kButtonTop);
    third = CreateIconButton("@Rewind", "AniBegin", this, this, 52, kButtonTop);
  } else if (HasPreviewButton(kind)) {
    auto* button = new ButtonText(ClassIdByName("ButtonText"), nullptr, this);
    button->flags |= kObjInternal;
    button->text.SetText("@Preview");
    button->x = PixelCode(4);
    button->y = PixelCode(kButtonTop);
    button->Initialize();
    button->AddConnect(this, 1);
    first = button;
  }
}

void FileInfoPanel::MakeLabels(float row) {
  kind_label = MakeLabel(this, KindLabelText(this, kind), PixelCode(4), PixelCode(row));
  const std::string sizeWord = Translated(this, "Size");
  // A size of 0 is shown as 1, so a tiny file reads "Size: 1KB" rather than 0KB.
  const std::string sizeText = sizeWord + ": " + (size == 0 ? std::string("1") : std::to_string(size)) + "KB";
  size_label = MakeLabel(this, sizeText, PixelCode(4), PixelCode(row + 20));
  const std::string dateText = ValueText(kKernelDate, date, this);
  // When the date gives no text the label stays empty, without a lone "Modified: ".
  date_label = MakeLabel(this, dateText.empty() ? "" : Translated(this, "Modified") + ": " + dateText, PixelCode(4),
                         PixelCode(row + 40));
  time_label = MakeLabel(this, ValueText(kKernelTime, time, this), PixelCode(56), PixelCode(row + 60));
}

void FileInfoPanel::ShowMessage(const char* text) {
  // The first message stays: later calls change nothing, even when another press fails in a
  // different way.
  if (messageShown_ || !message) return;
  messageShown_ = true;
  message->text.SetText(text);
  message->state &= ~kDrawStateHiddenMark;
}

// Leaves `preview` null on failure, so the next press of the first button tries again.
void FileInfoPanel::MakePreview() {
  const std::string file = GetOSDirPath(path.c_str());
  switch (kind) {
    case kFileCategoryImage:
      preview = CreateImageObjectFromFile(nullptr, this, file.c_str(), 0);
      if (!preview) ShowMessage("File contains errors.");
      break;
    case kFileCategoryEngine: {
      // A preview shows the object; its scripts do not run.
      NamedObject* loaded = LoadObjFromSpec(file.c_str(), this, -1, nullptr, kLoadInitialize | kLoadNoScripts);
      // An object that loads but cannot be drawn is removed and freed, because `preview` does not
      // keep it and nothing else here would free it.
      preview = dynamic_cast<NamedDrawingObject*>(loaded);
      if (!loaded) {
        ShowMessage("File contains errors.");
      } else if (!preview) {
        loaded->RemoveForDelete();
        TreeNode::Free(loaded);
        ShowMessage("Not a drawable object.");
      }
      break;
    }
    case kFileCategoryMovie:
    case kFileCategorySound:
      // Sounds and movies depend on registered hooks; without a `make` hook there is no preview
      // and no message.
      if (const MediaPreviewHooks media = RegisteredMediaPreviewHooks(); media.make)
        preview = media.make(file.c_str(), kind == kFileCategoryMovie, this);
      break;
    default:
      break;
  }
}

// Null also for a preview that exists but cannot be drawn, which is why callers test this instead
// of `preview`.
NamedDrawingObject* FileInfoPanel::DrawablePreview() const { return dynamic_cast<NamedDrawingObject*>(preview); }

void FileInfoPanel::FitPreview() {
  NamedDrawingObject* drawable = DrawablePreview();
  if (!drawable) return;
  WH fitted = drawable->MySize();
  const float box = Pixels(kPreviewBox);
  const float larger = std::max(fitted.w, fitted.h);
  // Shrinks and does not enlarge: with a box of 128, a 512 by 256 picture gets scale 0.25, becomes
  // 128 by 64 and sits at x 0, y 32. The test for a positive side avoids dividing by zero.
  const float scale = larger > 0 ? std::min(1.0f, box / larger) : 1.0f;
  fitted.w *= scale;
  fitted.h *= scale;
  drawable->SizeConfigure(fitted.w, fitted.h, 1);
  drawable->x = (box - fitted.w) / 2;
  drawable->y = (box - fitted.h) / 2;
}

int FileInfoPanel::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  const MediaPreviewHooks media = RegisteredMediaPreviewHooks();
  if (source && source == first && code == kNotifyPushActivated) {
    // Later presses keep the preview already made, so for a sound or movie they just play it
    // again.
    if (!preview) {
      MakePreview();
      FitPreview();
      UpdateSelf(false);
    }
    if (IsMedia(kind) && preview && media.play) media.play(preview);
    return 1;
  }
  if (source && (source == second || source == third) && code == kNotifyPushActivated) {
    void (*step)(NamedObject*) = source == second ? media.pause : media.rewind;
    // Pressed before there is a preview, pause and rewind do nothing, yet the notification still
    // counts as handled.
    if (preview && step) step(preview);
    return 1;
  }
  return Sizable::ActionNotify(source, code, data);
}

void FileInfoPanel::DrawSelf(XY& at, WH& box) {
  if (DrawablePreview() || !g_appContext) return;
  auto* image = dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(kNoPreviewStyleImage, this));
  if (!image) return;
  WH natural = image->SizeBeforeTransform();
  // Centres the picture at its natural size over the whole panel, not just the preview box: 64 by
  // 64 in a 128 by 250 panel is offset by 32 and 93.
  XY place{at.x + (box.w - natural.w) / 2, at.y + (box.h - natural.h) / 2};
  image->DrawSelf(place, natural, false);
}
