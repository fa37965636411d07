/*
 * Loads shared pictures for a texture and converts them, on demand, to the RGBA pixels it shows.
 * Loads fill the pixmap and mask entries, each registered for this texture and given back through
 * Release or Unregister. GetImagePixels merges picture, mask, transparency and modifier, caches
 * the result and may then let the picture go. A load on the calling thread refreshes the texture
 * at once, while LoadContent, run for a preload, only sets pictureArrived_ for EnableTexture to
 * act on.
 */
#include "engine/3d/scene/texture_image.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/core/core_context.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_hotspots.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"

namespace {

constexpr float kDirectLoadThreshold = 1.5f;
constexpr float kLargeTextureThreshold = 1.0f;

void LogPictureFault(TextureImage& texture, const char* file) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("TextureImage \"") + (texture.Name() ? texture.Name() : "") +
                              "\": the picture \"" + (file ? file : "") +
                              "\" is missing or cannot be read; the texture stays as it was");
}

// Worker loads of large texture sizes keep pictures up to their size.
float PreloadThreshold() {
  // Without an app context or setting the threshold is the one direct loads use.
  const AppSetting* setting = g_appContext ? g_appContext->GetEnvironment(nullptr) : nullptr;
  return setting && setting->textureSize >= 1024 ? kLargeTextureThreshold : kDirectLoadThreshold;
}

}  // namespace

std::vector<uint8_t> PicturePixels(ImageStruct& picture, ImageStruct* maskPicture, float opacity, int maskMode,
                                   int& width, int& height) {
  // The mask and opacity are applied to a clone, because the picture belongs to a shared entry
  // that other objects may be using.
  std::unique_ptr<ImageStruct> copy(picture.Clone());
  if (!copy) return {};
  // With a mask the opacity is applied in the same step; the second branch covers a picture that
  // is merely translucent.
  if (maskPicture)
    copy->ApplyAlphaMask(maskPicture, opacity, false, true, uint16_t(maskMode), nullptr);
  else if (opacity < 1)
    copy->SetNewAlphaMask(nullptr, opacity);
  int rowBytes = 0;
  const RGBA* rgba = copy->GetRGBABuffer(rowBytes, false);
  width = copy->Width();
  height = copy->Height();
  // Rows in the buffer may be padded, but the result must be tight. With a width of 3 and 16 bytes
  // per row, 12 bytes of each row are copied and 4 skipped.
  if (!rgba || width <= 0 || height <= 0 || rowBytes < width * 4) return {};
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  const auto* rows = reinterpret_cast<const uint8_t*>(rgba);
  for (int r = 0; r < height; ++r)
    std::memcpy(&pixels[size_t(r) * width * 4], rows + size_t(r) * rowBytes, size_t(width) * 4);
  return pixels;
}

void TextureImage::Release(DataShared*& entry) {
  if (entry) UnregisterSharedData(entry, this);
  entry = nullptr;
}

void TextureImage::BeforeChildClearance() {
  spec_.reset();
  Release(pixmap);
  Release(mask);
  Texture::BeforeChildClearance();
}

// The size is remembered because GetImagePixels may release the pixmap, after which Aspect has
// only these numbers. Without a picture the earlier size stays.
void TextureImage::TakePictureSize() {
  if (ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr) {
    storedWidth_ = picture->Width();
    storedHeight_ = picture->Height();
  }
}

void TextureImage::PictureChanged() {
  DropPixels();
  InvalidateDevice();
  TakePictureSize();
}

void TextureImage::WhenAttributeChanged(void* field) {
  // Before initialization there is nothing to refresh, so fields can be filled in without side
  // effects here.
  if (flags & kObjInitialized) {
    const bool picture = field == &transparency || field == &pixmap || field == &mask ||
                         (pixmap && field == pixmap) || (mask && field == mask);
    if (picture)
      PictureChanged();
    else if (field == &modifier || (modifier && field == modifier))
      DropPixels();
  }
  Texture::WhenAttributeChanged(field);
}

bool TextureImage::EnvironmentChanged(unsigned short kind) {
  if (kind == kStyleChange || kind == kLanguageChange) {
    const std::string pixmapName = EnvironmentReloadName(pixmap, kind);
    // An empty name means that slot needs no reload, and SetImage leaves such a slot alone.
    const std::string maskName = EnvironmentReloadName(mask, kind);
    if (!pixmapName.empty() || !maskName.empty()) SetImage(pixmapName.c_str(), maskName.c_str());
  }
  return Texture::EnvironmentChanged(kind);
}

bool TextureImage::IsTransparentMaterial() {
  if (transparency > 0) return true;
  ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr;
  return picture && picture->HasTransparency();
}

// Prefers the display size of the loaded picture, then the remembered pixel size, then the base
// class. A remembered 1024 x 512 gives 2.
float TextureImage::Aspect() {
  if (ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr) {
    const WH size = picture->DisplaySize();
    if (size.w > 0 && size.h > 0) return size.w / size.h;
  }
  if (storedWidth_ > 0 && storedHeight_ > 0) return float(storedWidth_) / float(storedHeight_);
  return Texture::Aspect();
}

std::span<const uint8_t> TextureImage::GetImagePixels() {
  if (!pixels_.empty()) return pixels_;
  ClearDeviceHandle();
  ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr;
  if (!picture) return {};
  ImageStruct* maskPicture = mask ? SharedEntryPicture(mask) : nullptr;
  int width = 0;
  int height = 0;
  // Transparency becomes opacity here: 0.25 is passed as 0.75.
  std::vector<uint8_t> pixels = PicturePixels(*picture, maskPicture, 1 - transparency, mask_mode, width, height);
  if (pixels.empty()) return {};
  if (auto* filter = dynamic_cast<ImageModifier*>(modifier); filter && filter->SupportObjectModify()) {
    PixelBlock filtered;
    int fw = width;
    int fh = height;
    // fw and fh go in as the picture's sides and may come back changed, so the new sides are taken
    // over with the pixels. If the filter fails, the unfiltered pixels are used.
    if (filter->ModifyObjectImage(filtered, reinterpret_cast<const RGBA*>(pixels.data()), fw, fh) && filtered &&
        fw > 0 && fh > 0) {
      pixels.assign(filtered.get(), filtered.get() + size_t(fw) * fh * 4);
      width = fw;
      height = fh;
    }
  }
  int w = width;
  int h = height;
  const int mode = (style & kTextureAntialiasing) ? 1 : 0;
  if (ImageSizeAdjustment(width, height, pixels, w, h, 32, mode, TextureSideLimit())) {
    width = w;
    height = h;
  }
  // The converted pixels stand for the picture from now on; its record
  // stays with the texture.
  if (!(style & kTextureKeepPixmap)) {
    // The record hangs on the picture, so it must be copied before Release, which may end the
    // picture's life.
    if (auto* record = dynamic_cast<ThumbSpec*>(PictureAttachedObject(picture))) SetSpec(record);
    Release(pixmap);
  }
  StorePixels(std::move(pixels), width, height, kV3dTextureRGBA);
  // The brushes' working copies were made from earlier pixels and must start again from these.
  FreeBrushCopies();
  return pixels_;
}

bool TextureImage::LoadTextureImageNow(const char* file, float loadHint) {
  const int size = int(GetScaledTextureExtent(loadHint));
  DataShared* loaded = file && *file
                           ? LoadSharedImageScaled(file, nullptr, this, 0, nullptr,
                                                   CompiledPasswords::Get().ContentPassword(), size, kDirectLoadThreshold)
                           : nullptr;
  // An entry without a picture counts as a failed load, and its registration is given back. The
  // current pixmap has not been touched yet, so the texture keeps showing it.
  if (!loaded || !SharedEntryPicture(loaded)) {
    if (loaded) UnregisterSharedData(loaded, this);
    LogPictureFault(*this, file);
    return false;
  }
  if (loaded == pixmap) {
    // Already shown: the load recorded this texture once more.
    loaded->Unregister(this);
    return true;
  }
  spec_.reset();
  Release(pixmap);
  pixmap = loaded;
  // Called directly because WhenAttributeChanged reaches PictureChanged only on an initialized
  // texture.
  TakePictureSize();
  TellMaterial();
  WhenAttributeChanged(&pixmap);
  return true;
}

void TextureImage::LoadTexture(const char* file, bool forMask, bool preload, float loadHint) {
  if (!file || !*file) return;
  if (!preload) {
    LoadTextureImageNow(file, loadHint);
    return;
  }
  // Stored before Preload, because LoadContent reads the field to work out the size to load.
  hint = loadHint;
  Preload(file, nullptr, nullptr, nullptr, forMask ? kPreloadTextureMask : kPreloadTexture);
}

NamedObject* TextureImage::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                       ThreadPreload* worker) {
  const bool picture = worker && (worker->kind == kPreloadTexture || worker->kind == kPreloadTextureMask);
  if (!picture) return Texture::LoadContent(path, type, key, folder, worker);
  // The lock is held from the load until the slot has been exchanged, as this runs on behalf of a
  // preload worker.
  GlobalLock lock;
  DataShared* loaded = LoadSharedImageScaled(path, nullptr, this, 0, worker, nullptr,
                                             int(GetScaledTextureExtent(hint)), PreloadThreshold());
  DataShared*& slot = worker->kind == kPreloadTextureMask ? mask : pixmap;
  if (loaded && loaded == slot) {
    loaded->Unregister(this);
    return nullptr;
  }
  if (!loaded) {
    LogPictureFault(*this, path);
    return nullptr;
  }
  Release(slot);
  slot = loaded;
  // Set only after the new entry is in place. Dropping pixels and device state is left to
  // EnableTexture.
  pictureArrived_ = true;
  return nullptr;
}

void TextureImage::EnableTexture(int type, Texture* other) {
  // The exchange reads and clears the flag in one step, so an arrival signalled meanwhile is not
  // lost. The refresh precedes the base call, which then works with the new picture.
  if (pictureArrived_.exchange(false)) PictureChanged();
  Texture::EnableTexture(type, other);
}

void TextureImage::SetImage(const char* file, const char* maskFile) {
  auto load = [&](const char* name) -> DataShared* {
    if (!name || !*name) return nullptr;
    DataShared* entry = LoadOneSharedImage(name, nullptr, this, 0, CompiledPasswords::Get().ContentPassword());
    if (!entry) LogPictureFault(*this, name);
    return entry;
  };
  bool changed = false;
  // Each slot is handled on its own: a missing name or failed load leaves that slot as it was
  // while the other may still change.
  for (auto [name, slot] : {std::pair{file, &pixmap}, std::pair{maskFile, &mask}}) {
    DataShared* loaded = load(name);
    if (!loaded) continue;
    if (loaded == *slot) {
      // The load registered this texture again for an entry it already holds, so the extra
      // registration is returned.
      loaded->Unregister(this);
      continue;
    }
    // The stored record describes the old picture; a new mask does not affect it.
    if (slot == &pixmap) spec_.reset();
    Release(*slot);
    *slot = loaded;
    changed = true;
  }
  if (changed) PictureChanged();
}

// The texture's own copy wins over the record attached to the picture. The caller gets a borrowed
// pointer, which a later SetSpec or picture change can invalidate.
ThumbSpec* TextureImage::GetImageSpec() {
  if (spec_) return spec_.get();
  ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr;
  return picture ? dynamic_cast<ThumbSpec*>(PictureAttachedObject(picture)) : nullptr;
}

void TextureImage::SetSpec(ThumbSpec* spec) {
  if (spec == spec_.get()) return;
  // A null spec clears the record; otherwise the texture keeps its own copy and the caller's
  // object stays the caller's.
  spec_.reset(spec ? CopyThumbSpec(*spec, nullptr, nullptr) : nullptr);
}

void SetTextureImageFromObject(ThumbSpec* spec, NamedObject* target) {
  if (auto* image = dynamic_cast<ImageObject*>(target); image && target->IsObjectOf("Image")) {
    SetImageObjectHotspot(spec, image);
    return;
  }
  // Each step narrows the target if it applies and otherwise leaves it alone, so a 3D object, a
  // material, a clone or the texture itself can be passed. A null on the way falls through the
  // remaining casts and nothing is set.
  if (auto* node = dynamic_cast<Object3D*>(target)) target = node->GetMaterial();
  if (SceneMaterial* material = target ? AsSceneMaterial(target) : nullptr) target = material->MaterialTexture();
  if (auto* clone = dynamic_cast<TextureClone*>(target)) target = clone->source;
  if (auto* texture = dynamic_cast<TextureImage*>(target)) texture->SetSpec(spec);
}
