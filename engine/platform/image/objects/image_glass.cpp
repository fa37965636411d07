#include "engine/platform/image/objects/image_glass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace glass_units {

constexpr float kScaleUnitLow = 110000.0f;
constexpr float kScaleUnitZero = 120000.0f;
constexpr float kRelativeLow = 200000.0f;
constexpr float kRelativeZero = 600000.0f;
constexpr float kMinRatio = 0.001f;
constexpr uint32_t kTextureStretched = 5;

float UnitScale() { return GetScreenMetrics().pixelSize; }

bool InUnits(float v) { return v >= kScaleUnitLow && v < kRelativeLow; }

float UnitDecoded(float v) { return InUnits(v) ? (v - kScaleUnitZero) * UnitScale() : v; }

// A new length in the coding the old value had: relative against `whole`
// when it was relative and there is a whole, in scale units, else plain.
float Recoded(float old, float length, float whole, float unitRatio) {
  if (old >= kRelativeLow && whole > 0) return length / whole * 10000.0f + kRelativeZero;
  if (InUnits(old)) return length * unitRatio + kScaleUnitZero;
  return length;
}

}  // namespace glass_units

ImageGlass::ImageGlass(unsigned long classId, const char* name, NamedObject* parent)
    : ImageObject(classId, name, parent) {}

NamedDrawingObject* ImageGlass::SourceDrawable() const { return DrawableOf(source); }

// ---- Object -----------------------------------------------------------------------------

void ImageGlass::Initialize() {
  ImageObject::Initialize();
  if (ImageStruct* picture = SharedEntryPicture(pixmap)) {
    const WH shown = picture->DisplaySize();
    if (glassWidth <= 0) glassWidth = shown.w;
    if (glassHeight <= 0) glassHeight = shown.h;
  }
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!source && !pixmap && holder) {
    source = holder;
    holder->AddRefObject(this);
    const WH size = holder->SizeBeforeTransform();
    glassWidth = size.w;
    glassHeight = size.h;
    if (maskMode == kGlassMaskNormal) {
      width = size.w;
      height = size.h;
    }
  }
}

void ImageGlass::DropPictures(bool mask, bool sourceCache) {
  glass_.reset();
  if (mask) ownMask_.reset();
  if (sourceCache) {
    sourceCache_.clear();
    sourceCacheWidth_ = sourceCacheHeight_ = 0;
  }
}

void ImageGlass::BeforeChildClearance() {
  for (NamedObject* referenced : {source, maskObject, modifier})
    if (referenced) referenced->SubRefObject(this);
  source = maskObject = modifier = nullptr;
  if (texture) UnregisterSharedData(texture, this);
  texture = nullptr;
  DropPictures(true, true);
  ImageObject::BeforeChildClearance();
}

void* ImageGlass::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : {&source, &maskObject, &modifier})
    if (gone && *slot == gone) {
      *slot = nullptr;
      DropPictures(true, true);
      return slot;
    }
  return ImageObject::RefObjectDeleted(gone);
}

void ImageGlass::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** slot : {&source, &maskObject, &modifier})
    if (old && *slot == old) *slot = now;
  ImageObject::RefObjectChanged(old, now);
}

void ImageGlass::WhenAttributeChanged(void* field) {
  if (flags & kObjInitialized) {
    const bool window = field == &startX || field == &startY || field == &softEdge || field == &glassWidth ||
                        field == &glassHeight || field == &modifier || (modifier && field == modifier);
    const bool shape = field == &maskObject || field == &texture || (maskObject && field == maskObject);
    const bool sourced = field == &source || (source && field == source);
    if (window || shape || sourced) {
      DropPictures(shape, sourced);
      BuildGlassImage();
      if (window) ClearTransformMatrix();
    }
  }
  ImageObject::WhenAttributeChanged(field);
}

// ---- Window -----------------------------------------------------------------------------

WH ImageGlass::SourceSize() {
  if (NamedDrawingObject* drawable = SourceDrawable()) return drawable->SizeBeforeTransform();
  if (ImageStruct* picture = SharedEntryPicture(pixmap)) return picture->DisplaySize();
  return WH{0, 0};
}

WH ImageGlass::GlassSize() {
  const WH whole = SourceSize();
  return WH{DecodeImageSide(glassWidth, &whole.w), DecodeImageSide(glassHeight, &whole.h)};
}

XY ImageGlass::GlassOrigin() {
  XY origin{glass_units::UnitDecoded(startX), glass_units::UnitDecoded(startY)};
  const WH whole = SourceSize();
  if ((origin.x > kImageSideUnset || origin.y > kImageSideUnset) && whole.w > 0 && whole.h > 0)
    origin = GetGeoXY(origin, whole, GlassSize());
  if (origin.x >= kImageSideUnset) origin.x = 0;
  if (origin.y >= kImageSideUnset) origin.y = 0;
  return origin;
}

WH ImageGlass::ShownSize(const WH& window) {
  const WH whole = SourceSize();
  WH shown{width == kImageSideUnset ? 0 : DecodeImageSide(width, &whole.w),
           height == kImageSideUnset ? 0 : DecodeImageSide(height, &whole.h)};
  if (shown.w <= 0) shown.w = window.w;
  if (shown.h <= 0) shown.h = window.h;
  return shown;
}

bool ImageGlass::PositionConfigure(float px, float py, unsigned char overwrite) {
  // A layout's placement (no overwrite) only places an unplaced glass.
  if (maskMode == kGlassMaskPictureFrame || !glassDrag || !overwrite)
    return ImageObject::PositionConfigure(px, py, overwrite);
  const XY at = PositionBeforeTransform();
  if (px == at.x && py == at.y) return false;
  const WH window = GlassSize();
  const WH shown = ShownSize(window);
  const XY origin = GlassOrigin();
  XY moved{origin.x + (px - at.x) / shown.w * window.w, origin.y + (py - at.y) / shown.h * window.h};
  if (SourceDrawable() && enclose) {
    const WH whole = SourceSize();
    const auto limit = [](float& value, float room, float& position, float kept) {
      const float wanted = value;
      value = std::max(std::min(value, room), 0.0f);
      if (value != wanted) position = kept;
    };
    limit(moved.x, whole.w - window.w, px, at.x);
    limit(moved.y, whole.h - window.h, py, at.y);
  }
  const WH whole = SourceSize();
  const DrawGC& gc = CurrentDrawGC();
  if (!(startX >= glass_units::kRelativeLow && whole.w > 0))
    startX = glass_units::InUnits(startX) ? moved.x * gc.logicalPitchX + glass_units::kScaleUnitZero : moved.x;
  if (!(startY >= glass_units::kRelativeLow && whole.h > 0))
    startY = glass_units::InUnits(startY) ? moved.y * gc.logicalPitchY + glass_units::kScaleUnitZero : moved.y;
  ImageObject::PositionConfigure(px, py, overwrite);
  glass_.reset();
  BuildGlassImage();
  return true;
}

bool ImageGlass::SizeConfigure(float w, float h, unsigned char force) {
  if (maskMode == kGlassMaskPictureFrame || !glassDrag) return ImageObject::SizeConfigure(w, h, force);
  WH window = GlassSize();
  const WH shown = ShownSize(window);
  if (window.w <= 0) window.w = shown.w;
  if (window.h <= 0) window.h = shown.h;
  XY ratio{shown.w / window.w, shown.h / window.h};
  if (!(ratio.x > 0)) ratio.x = glass_units::kMinRatio;
  if (!(ratio.y > 0)) ratio.y = glass_units::kMinRatio;
  const WH wanted{w / ratio.x, h / ratio.y};
  if (wanted.w == window.w && wanted.h == window.h) return false;
  const WH whole = SourceSize();
  if (enclose) {
    const XY origin = GlassOrigin();
    if (whole.w - origin.x < wanted.w || whole.h - origin.y < wanted.h) return true;
  }
  const DrawGC& gc = CurrentDrawGC();
  glassWidth = glass_units::Recoded(glassWidth, wanted.w, whole.w, gc.logicalPitchX);
  glassHeight = glass_units::Recoded(glassHeight, wanted.h, whole.h, gc.logicalPitchY);
  ImageObject::SizeConfigure(wanted.w * ratio.x, wanted.h * ratio.y, force);
  glass_.reset();
  BuildGlassImage();
  return true;
}

// ---- Picture ----------------------------------------------------------------------------

bool ImageGlass::SourcePixels(const uint8_t*& pixels, int& w, int& h, WH& size) {
  const float unit = glass_units::UnitScale();
  if (!sourceCache_.empty()) {
    pixels = sourceCache_.data();
    w = sourceCacheWidth_;
    h = sourceCacheHeight_;
    size = WH{float(w) * unit, float(h) * unit};
    return true;
  }
  if (NamedDrawingObject* drawable = SourceDrawable()) {
    pixels = drawable->GetOriginalRGBAPixels(w, h, false);
    if (!pixels) {
      AntialiasData ad;
      ad.colour = uint32_t(drawable->GetTransparentColor());
      sourceCache_ = drawable->GetObjectRGBAPixels(w, h, ad, false, false);
      if (sourceCache_.empty()) return false;
      sourceCacheWidth_ = w;
      sourceCacheHeight_ = h;
      pixels = sourceCache_.data();
    }
    size = WH{float(w) * unit, float(h) * unit};
    return pixels && w > 0 && h > 0;
  }
  ImageStruct* picture = SharedEntryPicture(pixmap);
  int rowBytes = 0;
  const RGBA* rgba = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
  if (!rgba) return false;
  pixels = reinterpret_cast<const uint8_t*>(rgba);
  w = picture->Width();
  h = picture->Height();
  size = picture->DisplaySize();
  return w > 0 && h > 0;
}

PixelBlock ImageGlass::WindowPixels(const uint8_t* pixels, int sw, int sh, const WH& sourceSize, int& gw, int& gh) {
  WH window = GlassSize();
  if (window.w <= 0) window.w = sourceSize.w;
  if (window.h <= 0) window.h = sourceSize.h;
  const DrawGC& gc = CurrentDrawGC();
  const double fx = double(gc.logicalPitchX) * gc.displayScaleX;
  const double fy = double(gc.logicalPitchY) * gc.displayScaleY;
  gw = ClampedPixelIndex(std::round(window.w * fx));
  gh = ClampedPixelIndex(std::round(window.h * fy));
  if (gw <= 0 || gh <= 0 || gw > kMaxImageSide || gh > kMaxImageSide || int64_t(gw) * gh > kMaxGlassPixels)
    return nullptr;
  PixelBlock buffer = NewPixelBlock(size_t(gw) * size_t(gh) * 4);
  if (!buffer) return nullptr;
  std::memset(buffer.get(), 0, size_t(gw) * size_t(gh) * 4);
  // The window's top-left source pixel; the picture's pixel (i, j) from
  // the top is the source's (left + i, top + j).
  const XY origin = GlassOrigin();
  const int64_t left = ClampedPixelIndex(std::round(origin.x * fx));
  const int64_t top = ClampedPixelIndex(std::round(origin.y * fy));
  const int64_t from = std::max<int64_t>(0, -left);
  const int64_t to = std::min<int64_t>(gw, sw - left);
  for (int j = 0; j < gh && from < to; ++j) {
    const int64_t sourceRow = top + j;
    if (sourceRow < 0 || sourceRow >= sh) continue;
    const uint8_t* in = pixels + (size_t(sh - 1 - sourceRow) * size_t(sw) + size_t(left + from)) * 4;
    uint8_t* out = buffer.get() + (size_t(gh - 1 - j) * size_t(gw) + size_t(from)) * 4;
    std::memcpy(out, in, size_t(to - from) * 4);
  }
  if (auto* pass = dynamic_cast<ImageModifier*>(modifier)) {
    ModifierLoan loan(*pass, reinterpret_cast<const RGBA*>(buffer.get()), gw, gh);
    if (loan.Lent()) {
      loan.Modify();
      if (PixelBlock modified = loan.TakeResult()) buffer = std::move(modified);
    }
  }
  return buffer;
}

ImageStruct* ImageGlass::MaskPicture() {
  if (ownMask_) return ownMask_.get();
  NamedDrawingObject* drawable = DrawableOf(maskObject);
  if (!drawable) return nullptr;
  if (auto* image = dynamic_cast<ImageObject*>(drawable)) return image->GetPixmapImageStruct();
  XY at{0, 0};
  WH size{0, 0};
  ownMask_.reset(drawable->GetObjectImage(at, size, 0, false));
  return ownMask_.get();
}

void ImageGlass::ShapeAndTint(ImageStruct* glass) {
  ImageStruct* maskPicture = MaskPicture();
  if (maskMode == kGlassMaskPictureFrame) {
    if (maskPicture) glass->ApplyAlphaMask(maskPicture, 1.0f - transparency, true, true, maskMode, nullptr);
    return;
  }
  glass->SetSoftEdge(int(softEdge), 0, false);
  ImageStruct* texturePicture = SharedEntryPicture(texture);
  if (texturePicture && maskPicture) maskPicture->SetTexture(texturePicture, glass_units::kTextureStretched, false);
  ImageStruct* laid = maskObject ? maskPicture : texturePicture;
  glass->SetTexture(laid, glass_units::kTextureStretched, false);
}

bool ImageGlass::BuildGlassImage() {
  if (building_) return false;
  building_ = true;
  const uint8_t* pixels = nullptr;
  int sw = 0;
  int sh = 0;
  WH sourceSize{0, 0};
  int gw = 0;
  int gh = 0;
  PixelBlock window =
      SourcePixels(pixels, sw, sh, sourceSize) ? WindowPixels(pixels, sw, sh, sourceSize, gw, gh) : nullptr;
  glass_.reset(window ? CreateImage(std::move(window), gw, gh, true, RGBA{255, 255, 255, 255}, false) : nullptr);
  if (glass_) ShapeAndTint(glass_.get());
  building_ = false;
  return glass_ != nullptr;
}

ImageStruct* ImageGlass::GetPixmapImageStruct() {
  if (!glass_) BuildGlassImage();
  return glass_.get();
}

void ImageGlass::DrawSelf(XY& pos, WH&) {
  if (building_) return;
  if (!glass_) BuildGlassImage();
  if (transparency == 1.0f || !glass_) return;
  DistortPoints corners;
  const bool distorted = DistortCorners(corners);
  DrawImagePart(glass_.get(), pos.x, pos.y, 0, 0, 0, 0, true, 0, distorted ? &corners : nullptr, 0);
}

void ImageGlass::DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) {
  if (building_) return;
  ImageStruct* picture = GetPixmapImageStruct();
  if (transparency == 1.0f || !picture) return;
  // The glass shows what lies behind it untinted, always smoothed.
  DrawPictureLocal(picture, to, toSize, from, fromSize, true);
}

// ---- Registration -----------------------------------------------------------------------

void AddImageGlassClass(ObjType* image) {
  auto* cls = new MakingClass<ImageGlass>("ImageGlass", image);
  cls->DisableMember("mask");
  SampleFields<ImageGlass> fields(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  fields.Add("source", drawable, &ImageGlass::source);
  fields.Add("mask", drawable, &ImageGlass::maskObject);
  fields.Add("mask_mode", RegisteredTypeOrAny("MaskBlendMode"), &ImageGlass::maskMode);
  fields.Add("modifier", InitializeImageModifierClass(), &ImageGlass::modifier);
  fields.Add("startx", KernelType(kKernelGeoScalar), &ImageGlass::startX);
  fields.Add("starty", KernelType(kKernelGeoScalar), &ImageGlass::startY);
  fields.Add("gwidth", KernelType(kKernelGeoDimension), &ImageGlass::glassWidth);
  fields.Add("gheight", KernelType(kKernelGeoDimension), &ImageGlass::glassHeight);
  fields.Add("texture", KernelType(kKernelImageStruct), &ImageGlass::texture);
  fields.Add("softedge", KernelType(kKernelFloat), &ImageGlass::softEdge);
  ObjType* flag = KernelType(kKernelBool);
  fields.Add("glass_drag", flag, &ImageGlass::glassDrag, IntValue(1));
  fields.Add("enclose", flag, &ImageGlass::enclose, IntValue(1));
}
