// The image input's parts, layout, drawing, picture loading, colour picking,
// notifications and value text.
#include "engine/ui/controls/menus/image_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/library/math_builtins.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/geometry/distribution.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/menus/menu_item.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

// The side of the colour sample's row and of the browse button.
constexpr float kSampleRowPx = 22;
// The picture's margin on every side.
constexpr float kMarginPx = 2;
// The picture area's height without the sample row and margins.
constexpr float kPickAreaCutPx = 26;
// The load flag that makes a missing file an empty shared entry.
constexpr unsigned long kLoadEmptyWhenMissing = 0x4;
constexpr int kGreyEntry = 3;
constexpr RGBA kEmptySample{0, 0, 0, 0};
// The side of a thumbnail index's cells, in pixels.
constexpr int kThumbCell = 80;

// Makes a child through the script class registry. The result is null when there is no script
// context, the class is not registered or the object made is not a T, so callers test it before
// use.
template <class T>
T* MakeOfClass(const char* className, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  return type ? dynamic_cast<T*>(type->NewObject(nullptr, parent)) : nullptr;
}

// The grey comes from the application's colour table when there is one, so it follows that table;
// the fixed 192 grey serves only without an application context.
uint32_t StyleGrey() { return g_appContext ? g_appContext->colorTable[kGreyEntry] : AllocColor(192, 192, 192); }

void LogPictureFault(ImageInput* input, const char* file) {
  if (!g_scriptContext) return;
  g_scriptContext->LogFault(std::string("ImageInput \"") + (input->IsAnonymous() ? "" : input->Name()) +
                            "\": the picture \"" + (file ? file : "") + "\" cannot be read");
}

// The old string is freed before the new one is copied, so the text must not point into the slot's
// own string. Empty text is stored as null.
void ReplaceText(char*& slot, const char* text) {
  MemFree(slot);
  slot = text && *text ? NewString(text) : nullptr;
}

}  // namespace

ImageInput::ImageInput(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {
  width = 0.4f;
  height = 0.4f;
  draw_style |= kDrawStylePopHint;
}

float ImageInput::Px(float n) const { return Pixels(n); }

// Layout, painting, the meaning of a click, the cursor and the hint all depend on this one test,
// so they switch together when the sample is hidden or shown.
bool ImageInput::SampleShown() const { return sample && !(sample->draw_style & kDrawStyleHidden); }

// ---- Object side ----------------------------------------------------------------------------

void ImageInput::Initialize() {
  draw_style |= kDrawStylePopHint;
  Sizable::Initialize();
  // The parts come before the picture: loading ends by writing the transparent colour into the
  // sample and by laying out around its row.
  if (show_trans_color) CreateImageInputParts();
  LoadImageInputImage();
}

// Each member is already null when its string is freed, so a second run cannot free the same
// string again.
void ImageInput::Clearance() {
  MemFree(std::exchange(path, nullptr));
  MemFree(std::exchange(original_path, nullptr));
  MemFree(std::exchange(dialogue_title, nullptr));
  MemFree(std::exchange(sub_cat, nullptr));
  MemFree(std::exchange(catagory, nullptr));
  Sizable::Clearance();
}

void ImageInput::BeforeChildClearance() {
  // The picture is a child, so the reference to it is given up while the child still exists.
  if (ImageObject* shown = std::exchange(picture, nullptr)) shown->SubRefObject(this);
  Sizable::BeforeChildClearance();
}

void* ImageInput::RefObjectDeleted(NamedObject* gone) {
  // A null argument goes straight to the base class; otherwise it would match whichever of the
  // pointers below is empty. A match is cleared and the address of its slot is returned.
  if (!gone) return Sizable::RefObjectDeleted(gone);
  if (gone == picture) {
    picture = nullptr;
    return &picture;
  }
  if (gone == sample) {
    sample = nullptr;
    return &sample;
  }
  if (gone == browse) {
    browse = nullptr;
    return &browse;
  }
  if (gone == preview) {
    preview = nullptr;
    return &preview;
  }
  return Sizable::RefObjectDeleted(gone);
}

void ImageInput::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // The test on old keeps a null from matching an empty picture. A replacement that is not an
  // ImageObject leaves the pointer null.
  if (old && old == picture) picture = dynamic_cast<ImageObject*>(now);
  Sizable::RefObjectChanged(old, now);
}

void ImageInput::WhenAttributeChanged(void* member) {
  if (member == &path) {
    // A path set before initialisation is only stored, because Initialize loads the picture
    // itself.
    if (!(flags & kObjInitialized)) return;
    LoadImageInputImage();
    UpdateSelf(0);
    return;
  }
  if (member == &show_trans_color) {
    // Switching off only hides the parts, and switching on again reuses them. The layout runs in
    // both cases because the picture gains or loses the height of the sample row.
    if (show_trans_color) {
      CreateImageInputParts();
      ShowParts(true);
    } else {
      ShowParts(false);
    }
    ConfigureChildren(nullptr);
    UpdateSelf(0);
    return;
  }
  Sizable::WhenAttributeChanged(member);
}

// ---- Parts and layout -----------------------------------------------------------------------

void ImageInput::CreateImageInputParts() {
  // Makes only the parts that do not exist yet, so repeated calls are harmless. Each part is
  // referenced and connected to this item, which brings its notifications to ActionNotify. The
  // member is set after Initialize, so a notification sent during it is not yet recognised as
  // coming from the part.
  if (!sample) {
    if (auto* box = MakeOfClass<ColorBox>("ColorBox", this)) {
      box->flags |= kObjInternal;
      box->color = kEmptySample;
      box->AddRefObject(this);
      box->AddConnect(this, 1);
      box->Initialize();
      sample = box;
    }
  }
  if (!browse) {
    if (auto* button = MakeOfClass<ButtonIcon>("ButtonIcon", this)) {
      button->flags |= kObjInternal;
      button->shape = 1;  // "Rect"
      button->draw_style |= kDrawStylePopHint;
      button->SetFocusIcon("RightArrow");
      button->bkg_color = StyleGrey();
      ReplaceText(button->info, "@ImageDrop");
      button->AddRefObject(this);
      button->AddConnect(this, 1);
      button->Initialize();
      browse = button;
    }
  }
}

void ImageInput::ShowParts(bool shown) {
  for (NamedDrawingObject* part : {static_cast<NamedDrawingObject*>(sample), static_cast<NamedDrawingObject*>(browse)})
    if (part) {
      if (shown)
        part->draw_style &= ~kDrawStyleHidden;
      else
        part->draw_style |= kDrawStyleHidden;
    }
}

namespace {

// The picture fitted into the box, keeping its proportions, centred with
// a 2 px margin.
void FitImageInBox(ImageObject* shown, float w, float h) {
  const WH raw = shown->RawSize();
  const float margin = Pixels(kMarginPx);
  // A picture without size, or a box no larger than its margins, leaves position and size as they
  // were; this also keeps the divisions below away from zero.
  if (!(raw.w > 0) || !(raw.h > 0) || w <= Pixels(4) || h <= Pixels(4)) return;
  const WH box{w - 2 * margin, h - 2 * margin};
  const float aspect = raw.w / raw.h;
  WH fitted;
  // The tighter side decides. In pixels, an item area of 204 by 104 leaves a box of 200 by 100,
  // aspect 2. A 50 by 50 picture is limited by height and becomes 100 by 100 at (52, 2); a 400 by
  // 100 picture is limited by width and becomes 200 by 50 at (2, 27).
  if (box.w / box.h > aspect) {
    fitted.h = box.h;
    fitted.w = aspect * fitted.h;
  } else {
    fitted.w = box.w;
    fitted.h = fitted.w / aspect;
  }
  shown->PositionConfigure((box.w - fitted.w) / 2 + margin, (box.h - fitted.h) / 2 + margin, 1);
  shown->SizeConfigure(fitted.w, fitted.h, 1);
}

}  // namespace

bool ImageInput::ConfigureChildren(void* unused) {
  // The sample row takes the bottom and the picture the rest. With the sample shown, an item of
  // 200 by 150 pixels puts the sample at (0, 128) with 178 by 22, the browse button at (178, 128)
  // with 22 by 22, and fits the picture into 200 by 128.
  const WH size = SizeBeforeTransform();
  float h = size.h;
  if (SampleShown()) {
    const float row = Px(kSampleRowPx);
    sample->PositionConfigure(0, h - row, 1);
    sample->SizeConfigure(std::max(size.w - row, 0.0f), row, 1);
    if (browse) {
      browse->PositionConfigure(size.w - row, h - row, 1);
      browse->SizeConfigure(row, row, 1);
    }
    h -= row;
  }
  if (picture) FitImageInBox(picture, size.w, h);
  return Sizable::ConfigureChildren(unused);
}

bool ImageInput::SizeConfigure(float w, float h, unsigned char force) {
  const bool changed = Sizable::SizeConfigure(w, h, force);
  if (changed) ConfigureChildren(nullptr);
  return changed;
}

void ImageInput::DrawSelf(XY& position, WH& size) {
  WH area = size;
  // The face is painted only above the sample row, which the parts fill themselves; an item no
  // taller than that row paints nothing here.
  if (SampleShown()) area.h -= Px(kSampleRowPx);
  if (area.h <= 0) return;
  // A background of 0 counts as not set and falls back to the style's grey.
  const uint32_t face = bkg_color ? bkg_color : StyleGrey();
  PaintButtonRect(position, area, StyleGrey(), face, (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u);
}

// ---- Picture --------------------------------------------------------------------------------

ImageStruct* ImageInput::PictureData() { return picture ? picture->GetPixmapImageStruct() : nullptr; }

// The member is cleared first, so nothing called during the deletion finds the dying picture
// through it. The item's reference goes before the child does.
void ImageInput::FreePicture() {
  ImageObject* shown = std::exchange(picture, nullptr);
  if (!shown) return;
  shown->SubRefObject(this);
  DeleteChild(shown, 0, 0);
}

// Reuses the picture child when there is one, dropping its transform, and otherwise makes one that
// is not picked itself, since WhenEvent of this item handles the clicks. Null means that no
// picture object could be made.
ImageObject* ImageInput::EnsurePicture() {
  if (picture) {
    picture->ClearTransform();
    return picture;
  }
  auto* shown = MakeOfClass<ImageObject>("Image", this);
  if (!shown) return nullptr;
  shown->flags |= kObjInternal;
  shown->draw_style |= kDrawStylePickDisable;
  shown->AddRefObject(this);
  picture = shown;
  return shown;
}

namespace {

// The picture shows the entry, which already counts it as a user; the
// entry shown before is left afterwards, so that showing the same entry
// again keeps it.
void ShowEntry(ImageObject* shown, DataShared* entry) {
  DataShared* old = std::exchange(shown->pixmap, entry);
  // The caller has registered the picture once more for an entry it already shows, so that extra
  // registration is taken back and a single one remains.
  if (old == entry && entry) {
    entry->Unregister(shown);
    return;
  }
  UnregisterSharedData(old, shown);
}

}  // namespace

void ImageInput::ResetSample() {
  // A transparent colour of 0 means none. It is cleared even without a sample, since the value
  // texts read it too.
  trans_color = 0;
  if (!sample) return;
  sample->color = kEmptySample;
  sample->source_image = nullptr;
  sample->UpdateSelf(0);
}

void ImageInput::TakeTransparentColour() {
  ImageStruct* data = PictureData();
  // Without picture data there is no colour to read, so the old one must not linger.
  if (!picture || !data) {
    ResetSample();
    return;
  }
  const uint32_t colour = uint32_t(picture->GetTransparentColor());
  trans_color = colour;
  if (!sample) return;
  sample->color = colour ? ColorToRGBA(colour, 255) : kEmptySample;
  // The sample points at the data of the picture shown, so code that frees the picture calls
  // ResetSample afterwards to drop this pointer.
  sample->source_image = data;
  sample->UpdateSelf(0);
}

WH ImageInput::PictureBox() {
  const WH size = SizeBeforeTransform();
  // With the sample the cut is its 22 pixel row plus both margins, 26 in all; without it just the
  // margins, 4. An item of 200 by 150 pixels gives 196 by 124 or 196 by 146.
  const float cut = SampleShown() ? Px(kPickAreaCutPx) : Px(2 * kMarginPx);
  return WH{size.w - Px(2 * kMarginPx), size.h - cut};
}

void ImageInput::FreePreview() {
  NamedDrawingObject* shown = std::exchange(preview, nullptr);
  if (!shown) return;
  shown->SubRefObject(this);
  DeleteChild(shown, 0, 0);
}

void ImageInput::ShowPreview() {
  FreePreview();
  ObjType* drawable = KernelType(kKernelDrawable);
  NamedObject* loaded = LoadContent(path, drawable, nullptr, sourceFolder, nullptr);
  auto* shown = dynamic_cast<NamedDrawingObject*>(loaded);
  // Content that loads but cannot be drawn is deleted and then treated like a failed load.
  if (loaded && !shown) DeleteChild(loaded, 0, 0);
  if (!shown) {
    LogPictureFault(this, path);
  } else {
    shown->flags |= kObjInternal;
    shown->AddRefObject(this);
    preview = shown;
    const WH size = SizeBeforeTransform();
    shown->PositionConfigure(Px(kMarginPx), Px(kMarginPx), 1);
    shown->SizeConfigure(size.w - Px(2 * kMarginPx), size.h - Px(2 * kMarginPx), 1);
  }
  // The picture and its colour go whether or not the preview loaded, so an earlier file's picture
  // never stays beside the new path.
  FreePicture();
  ResetSample();
  ConfigureChildren(nullptr);
}

bool ImageInput::ShowFolderThumbnail(const std::string& file) {
  auto* record = dynamic_cast<BitmapSpec*>(math_builtins::FolderThumbRecord(file.c_str()));
  ImageStruct* grid = record && record->image ? record->image->Picture() : nullptr;
  DataPool* pool = GetImageFileServices().SharedDataPool();
  // False sends ShowObjectFile on to the full preview; nothing shown has been changed up to here.
  if (!grid || !pool) return false;
  const WH box = PictureBox();
  // The box is turned from layout units into whole pixels, with at least one each way so that the
  // new picture is never empty.
  const int w = std::max(int(box.w / PixelLength(1)), 1);
  const int h = std::max(int(box.h / PixelLength(1)), 1);
  DataShared* made = CreateSharedImage(*pool, nullptr, PixelBlock(), w, h, false, RGBA{192, 192, 192, 255});
  auto* picture = made ? static_cast<ImageStruct*>(made->GetDataInType(KernelType(kKernelImageStruct))) : nullptr;
  if (!picture) return false;
  // The cell, cut to the box, in the middle of its 80-pixel square.
  const int cellW = std::min(record->rect[2], w);
  const int cellH = std::min(record->rect[3], h);
  // The source is the record's rectangle in the index picture. A cell of 60 by 80 in a larger box
  // is copied to (10, 0), since (80 - 60) / 2 is 10 and (80 - 80) / 2 is 0; the rest keeps the
  // grey fill.
  CopyBlockBetween2ImageStruct(grid, record->rect[0], record->rect[1], picture, (kThumbCell - cellW) / 2,
                               (kThumbCell - cellH) / 2, cellW, cellH);
  FreePreview();
  SetImageInputData(nullptr, made);
  return true;
}

void ImageInput::ShowObjectFile() {
  std::string found;
  FILE* opened = GetImageFileServices().SearchFile(path, found, this, nullptr, sourceFolder, nullptr);
  // Only the path found is wanted, so the file that the search opened is closed at once.
  if (opened) CloseFile(opened);
  if (!found.empty() && ShowFolderThumbnail(found)) return;
  ShowPreview();
}

void ImageInput::LoadImageInputImage() {
  // An empty path clears everything without logging a fault, unlike a file that cannot be read.
  if (!path || !*path) {
    FreePicture();
    FreePreview();
    ResetSample();
    return;
  }
  uint16_t category = 0;
  CheckFileType(path, category);
  // Files of the engine's own category hold objects rather than plain pictures, so they are shown
  // by thumbnail or preview instead of the shared image loader.
  if (category == kFileCategoryEngine) {
    ShowObjectFile();
    return;
  }
  ImageObject* shown = EnsurePicture();
  if (!shown) return;
  DataShared* loaded = LoadOneSharedImage(path, sourceFolder, shown, kLoadEmptyWhenMissing, nullptr);
  ObjType* pictureType = KernelType(kKernelImageStruct);
  // A missing file comes back as an empty entry: no picture either.
  if (!loaded || !loaded->GetDataInType(pictureType)) {
    // The load has counted the picture object as a user of the entry, so this is undone before
    // FreePicture deletes that object. The path is kept, though no picture is shown.
    UnregisterSharedData(loaded, shown);
    LogPictureFault(this, path);
    FreePicture();
    ResetSample();
    return;
  }
  ShowEntry(shown, loaded);
  shown->Initialize();
  const WH box = PictureBox();
  // This fills the whole box for now. ConfigureChildren below replaces it with the proportional
  // fit, except where the picture has no size or the item is too small to fit one.
  shown->PositionConfigure(Px(kMarginPx), Px(kMarginPx), 1);
  shown->SizeConfigure(box.w, box.h, 1);
  TakeTransparentColour();
  ConfigureChildren(nullptr);
}

void ImageInput::SetImageInputData(ImageStruct* data, DataShared* shared) {
  ObjType* pictureType = KernelType(kKernelImageStruct);
  // A shared entry can stand alone: its picture data is looked up here. If neither argument yields
  // data, the item is emptied and its path is freed as well.
  if (!data && shared) data = static_cast<ImageStruct*>(shared->GetDataInType(pictureType));
  FreePreview();
  if (!data) {
    FreePicture();
    MemFree(std::exchange(path, nullptr));
    ResetSample();
    return;
  }
  ImageObject* shown = EnsurePicture();
  if (!shown) return;
  if (shared) {
    // ShowEntry expects an entry that already counts the picture as a user, hence Register first.
    // In the other branch RegisterData is given the picture object and no separate call is made.
    shared->Register(shown);
    ShowEntry(shown, shared);
    // An entry without a name leaves the path alone, so a thumbnail made in memory does not
    // displace the file it stands for.
    if (!shared->IsAnonymous()) ReplaceText(path, shared->Name());
  } else {
    DataPool* pool = GetImageFileServices().SharedDataPool();
    ShowEntry(shown, pool ? pool->RegisterData(nullptr, data, pictureType, shown) : nullptr);
  }
  shown->Initialize();
  ConfigureChildren(nullptr);
  TakeTransparentColour();
}

void ImageInput::RemovePicture() {
  // The item is emptied before the change is announced, so whoever reacts already sees it without
  // picture, path or colour.
  SetImageInputData(nullptr, nullptr);
  UpdateSelf(0);
  AnnounceChange();
}

void ImageInput::AnnounceChange() {
  // The parent is told only when no connection took the notification; the script handler runs in
  // either case.
  if (!NotifyConnection(this, kImageInputChanged, nullptr))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kImageInputChanged, nullptr);
  CallHandler("OnSelect", nullptr);
}

// ---- Pointer --------------------------------------------------------------------------------

int ImageInput::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress && event && !(state & kDrawStateDisabled)) {
    // With a sample and a picture a press picks a colour; otherwise it opens the browser.
    // GetCursor and GetInfoText repeat this condition and must change along with it. The base
    // class still gets the event afterwards.
    if (SampleShown() && PictureData()) {
      const XY at = event->Position();
      const XY origin = ActualDrawPositionBeforeTransform();
      // The drawing origin is subtracted because PickColourAt expects a point relative to the
      // item.
      PickColourAt(XY{at.x - origin.x, at.y - origin.y});
    } else {
      OpenImageBrowser();
    }
  }
  return Sizable::WhenEvent(window, code, event);
}

void ImageInput::PickColourAt(XY point) {
  ImageStruct* data = PictureData();
  if (!data || !sample) return;
  const WH size = SizeBeforeTransform();
  const WH area{size.w - Px(2 * kMarginPx), size.h - Px(kPickAreaCutPx)};
  if (!(area.w > 0) || !(area.h > 0) || data->Width() <= 0 || data->Height() <= 0) return;
  // Clamping keeps the index inside the data: a point on the area's right edge works out to
  // Width() and becomes Width() - 1, and one in the left margin becomes 0.
  const int px = std::clamp(int((point.x - Px(kMarginPx)) / area.w * float(data->Width())), 0, data->Width() - 1);
  const int py = std::clamp(int((point.y - Px(kMarginPx)) / area.h * float(data->Height())), 0, data->Height() - 1);
  float colour[4] = {};
  if (!data->GetPixelColor(px, py, colour, false)) return;
  // Clamped before scaling so that the byte cannot wrap, then cut rather than rounded: 0.5 gives
  // 127 and 1.2 gives 255.
  const auto channel = [](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255); };
  const RGBA picked{channel(colour[0]), channel(colour[1]), channel(colour[2]), 255};
  sample->color = picked;
  trans_color = AllocColor(picked.red, picked.green, picked.blue);
  sample->UpdateSelf(0);
}

NamedObject* ImageInput::GetCursor() {
  if ((state & kDrawStateDisabled) || !g_platformContext) return Sizable::GetCursor();
  if (SampleShown() && PictureData()) return g_platformContext->GetCursor("ColorPick");
  return StockCursorByName("HandPoint");
}

const char* ImageInput::GetInfoText() {
  if (!g_platformContext) return nullptr;
  // The text is stored in the platform context so that the returned pointer outlives this call; it
  // holds only until infoText is next changed.
  g_platformContext->infoText = SampleShown() && PictureData() ? "@ColorSample" : "@ImageDrop";
  return g_platformContext->infoText.c_str();
}

// ---- Notifications --------------------------------------------------------------------------

int ImageInput::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // A disabled item swallows notifications from its parts and menus alike, without passing them to
  // the base class.
  if (state & kDrawStateDisabled) return 0;
  if (sender && sender == sample && code == kColorChanged) {
    const RGBA c = sample->color;
    // A fully transparent sample means no transparent colour, matching the empty sample that
    // ResetSample shows.
    trans_color = c.alpha ? AllocColor(c.red, c.green, c.blue) : 0;
    return 0;
  }
  if (sender && sender == browse && code == kNotifyPushActivated) {
    OpenImageBrowser();
    return 0;
  }
  if (code == kMenuChosen && sender) {
    const char* entry = sender->IsAnonymous() ? "" : sender->Name();
    // These two entry names are handled here; any other reaches the script's "OnMenuActivate" with
    // the name as "menu", which is empty for an anonymous entry.
    if (std::strcmp(entry, "MenuLoadImg") == 0) {
      OpenImageBrowser();
    } else if (std::strcmp(entry, "MenuRemImg") == 0) {
      RemovePicture();
    } else {
      DictionaryPtr args = NewHandlerArguments(this);
      AddTextArgument(args.get(), "menu", entry);
      CallHandler("OnMenuActivate", std::move(args));
    }
    return 0;
  }
  return Sizable::ActionNotify(sender, code, data);
}

// ---- Value text -----------------------------------------------------------------------------

namespace {

std::string ColourText(uint32_t colour) {
  ObjType* type = KernelType(kKernelColor);
  if (!type) return {};
  DynamicString out;
  type->ValueName(out, &colour, nullptr);
  return out.Text();
}

// A colour as ColourText writes it, "(red, green, blue)"; 0 for other text.
uint32_t ReadColourText(const char* text) {
  int r = 0, g = 0, b = 0;
  char end = 0;
  // The last conversion takes the first non-blank character after blue, which proves the bracket
  // was closed. "(255, 0, 128)" fills all four; "(255, 0)" stops after two and gives 0. A channel
  // such as 300 is turned down below.
  if (std::sscanf(text, " ( %d , %d , %d %c", &r, &g, &b, &end) != 4 || end != ')') return 0;
  for (int v : {r, g, b})
    if (v < 0 || v > 255) return 0;
  return AllocColor(uint32_t(r), uint32_t(g), uint32_t(b));
}

}  // namespace

std::string ImageInput::FilePathValue() {
  if (!path || !*path) return {};
  const char* osPath = GetOSDirPath(path);
  // Without a transparent colour the value is the bare path. With one it is a bracketed pair: a
  // file written as F with pure red gives "(F,(255, 0, 0))".
  if (!trans_color) return osPath;
  ObjType* fileType = KernelType(kKernelFileName);
  std::string written = osPath;
  if (fileType) {
    DynamicString out;
    char* text = const_cast<char*>(osPath);
    // ValueName takes the address of the value, which for a file name is itself a pointer. If it
    // writes nothing, the plain path stays.
    fileType->ValueName(out, &text, this);
    if (*out.Text()) written = out.Text();
  }
  return "(" + written + "," + ColourText(trans_color) + ")";
}

char* ImageInput::GetRegiterString() {
  if (!path || !*path) return nullptr;
  // The slashes are changed in the member itself, so the item's own path is altered too, not just
  // the text returned.
  std::replace(path, path + std::strlen(path), '\\', '/');
  std::string text = path;
  // The colour follows the first comma, the form SetRegiterString reads back: "pics/a.bmp,(255, 0,
  // 0)". The result is a new string, separate from the path.
  if (trans_color) text += "," + ColourText(trans_color);
  return NewString(text.c_str());
}

void ImageInput::SetRegiterString(const char* text, unsigned char reload) {
  if (!text || !*text) {
    SetImageInputData(nullptr, nullptr);
  } else {
    const char* comma = std::strchr(text, ',');
    // The first comma ends the file name and the rest is read as the colour. Text without a comma,
    // or with an unreadable colour, sets the colour to 0.
    const std::string file = comma ? std::string(text, comma) : std::string(text);
    ReplaceText(path, file.c_str());
    trans_color = comma ? ReadColourText(comma + 1) : 0;
  }
  if (!reload) return;
  // Loading overwrites trans_color with the picture's own colour or 0, so the value just read is
  // saved first. It is put back only if a picture was loaded.
  const uint32_t kept = trans_color;
  LoadImageInputImage();
  // The colour read stands over the picture's own.
  if (kept && PictureData()) {
    trans_color = kept;
    if (sample) sample->color = ColorToRGBA(kept, 255);
  }
  UpdateSelf(0);
}
