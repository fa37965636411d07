// The pixels of an image object for other code (its picture with its
// effects, turned and sheared as shown), the baking of its appearance into
// a new picture, the drawing of a part of its picture into a rectangle, and
// its OpenGL texture.
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/transform_2d.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_transform.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_transform.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Angles and shears closer than this to a quarter turn, or to none, are
// drawn by the exact pixel paths.
constexpr double kRightAngleSlack = 0.0009;
// The turns from none to a full one. NearQuarterTurn tests both signs, so the list covers one full
// turn either way; larger angles match nothing.
constexpr double kQuarterTurns[] = {0, 1.5707963, 3.1415926, 4.7123889, 6.2831852};

// With the slack of 0.0009, an angle of 1.5710 is 0.0002 from a quarter turn and counts as one,
// while 1.58 is 0.0092 away and does not.
bool NearQuarterTurn(double angle) {
  for (double turn : kQuarterTurns)
    if (std::fabs(angle - turn) <= kRightAngleSlack || std::fabs(angle + turn) <= kRightAngleSlack) return true;
  return false;
}

// Four bytes a pixel, so 10 x 5 pixels copy 200 bytes. The sides must not be negative: the cast to
// size_t would turn them into huge sizes.
std::vector<uint8_t> CopyOfPixels(const uint8_t* pixels, int w, int h) {
  const size_t size = size_t(w) * size_t(h) * sizeof(RGBA);
  if (!pixels || size == 0) return {};
  return std::vector<uint8_t>(pixels, pixels + size);
}

// The RGBA pixels (w x h, bottom row first) mapped through the matrix (y
// from the top) by the bilinear resampling of transformed pictures, clear
// where nothing maps; empty when nothing results.
std::vector<uint8_t> MapPixels(const uint8_t* pixels, int& w, int& h, const Matrix3& matrix) {
  // The sides are input here and are overwritten only once a mapped picture exists. A failure
  // returns empty with the old sides still in place, so the caller has to clear them.
  const size_t size = size_t(w) * size_t(h) * sizeof(RGBA);
  PixelBlock rgba = pixels ? NewPixelBlock(size) : nullptr;
  if (!rgba) return {};
  // CreateImage takes the block over, while the incoming pixels still belong to someone else,
  // hence the copy.
  std::memcpy(rgba.get(), pixels, size);
  std::unique_ptr<ImageStruct, void (*)(ImageStruct*)> source(CreateImage(std::move(rgba), nullptr, w, h, false),
                                                              DeleteImageStruct);
  if (!source) return {};
  std::unique_ptr<ImageStruct, void (*)(ImageStruct*)> mapped(
      TransformImageStruct(source.get(), matrix, kImageTransformBilinear, RGBA{0, 0, 0, 0}), DeleteImageStruct);
  if (!mapped) return {};
  int rowBytes = 0;
  const RGBA* out = mapped->GetRGBABuffer(rowBytes, true);
  // The mapped picture may have other sides than the source, so the caller gets the new ones. The
  // pixels are copied out because the picture is deleted on return.
  w = mapped->Width();
  h = mapped->Height();
  return CopyOfPixels(reinterpret_cast<const uint8_t*>(out), w, h);
}

}  // namespace

// Tells whether the exact pixel paths are not enough. Scale alone does not count, since
// ImageTransform takes it together with quarter turns.
bool ImageObject::NeedsMatrixCapture() {
  return distort || std::fabs(shear.x) > kRightAngleSlack || std::fabs(shear.y) > kRightAngleSlack ||
         !NearQuarterTurn(angle);
}

// Transparency is turned into opacity: 0.25 is passed on as 0.75. The mask goes in with the colour
// factors, so one call settles all effects.
void ImageObject::ApplyEffects(ImageStruct* picture) {
  picture->SetIntensity(GetMaskImageStruct(), 1.0f - transparency, redIntensity, greenIntensity, blueIntensity);
  // Later draws with the same factors keep the effect pixels.
  picture->control.b &= ~kImageAlwaysReapplyEffects;
}

// The pointer leads into the picture's own buffer and is not the caller's to free or change; code
// that keeps or alters the pixels copies them first. Both sides are 0 when the image has no
// picture.
const uint8_t* ImageObject::GetOriginalRGBAPixels(int& w, int& h, bool generic) {
  w = h = 0;
  ImageStruct* picture = GetPixmapImageStruct();
  if (!picture) return nullptr;
  if (generic) return NamedDrawingObject::GetOriginalRGBAPixels(w, h, true);
  // A glass image shows what lies behind it through its own effects.
  if (!InClassNamed(this, "ImageGlass")) ApplyEffects(picture);
  int rowBytes = 0;
  const RGBA* pixels = picture->GetRGBABuffer(rowBytes, false);
  if (!pixels) return nullptr;
  w = picture->Width();
  h = picture->Height();
  return reinterpret_cast<const uint8_t*>(pixels);
}

// Takes one of three routes. Free angles, shears and distortion go through a matrix when the
// caller asks for the check; other transformed captures go through ImageTransform; the rest is a
// plain copy. Distorted or untransformed captures on the first route are left to the base class.
std::vector<uint8_t> ImageObject::GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                                      bool checkRotation) {
  if (checkRotation && NeedsMatrixCapture()) {
    if (!transformed || distort) return NamedDrawingObject::GetObjectRGBAPixels(w, h, ad, transformed, transformed);
    // The object's own transform, as the screen shows it, about the
    // picture's top-left corner (the result is cropped to what it covers).
    const uint8_t* pixels = GetOriginalRGBAPixels(w, h, false);
    // Both the position and the centre are zero because only the pixels are wanted; where the
    // object stands does not enter the result.
    Matrix3 matrix;
    transform_2d(XY{0, 0}, XY{0, 0}, float(angle), GetScale(), shear, matrix);
    std::vector<uint8_t> mapped = MapPixels(pixels, w, h, matrix);
    // MapPixels leaves the source sides behind on failure, and they must not describe an empty
    // result.
    if (mapped.empty()) w = h = 0;
    return mapped;
  }
  const uint8_t* pixels = GetOriginalRGBAPixels(w, h, false);
  if (!pixels) {
    w = h = 0;
    return {};
  }
  if (transformed) {
    // Local copies go into the call, so the object's own scale and shear stay untouched by a
    // capture.
    XY factors = GetScale();
    XY shearing = shear;
    bool changed = false;
    const std::span<const uint8_t> source(pixels, size_t(w) * size_t(h) * sizeof(RGBA));
    PixelBlock turned = ImageTransform(w, h, 32, source, factors, shearing, -angle, changed, false);
    // The sides may come back negative, and CopyOfPixels needs them positive.
    w = std::abs(w);
    h = std::abs(h);
    if (turned) return CopyOfPixels(turned.get(), w, h);
  }
  return CopyOfPixels(pixels, w, h);
}

// Takes the pixels as shown, puts them in place of the picture, then resets the fields that shaped
// them. The order matters: resetting first would bake the plain picture. The result stays with the
// object's entry, so the caller must not delete it.
ImageStruct* ImageObject::Rasterize() {
  AntialiasData ad;
  int w = 0;
  int h = 0;
  std::vector<uint8_t> pixels = GetObjectRGBAPixels(w, h, ad, true, true);
  PixelBlock rgba = NewPixelBlock(pixels.size());
  if (!rgba) return nullptr;
  std::memcpy(rgba.get(), pixels.data(), pixels.size());
  ImageStruct* baked = CreateImage(std::move(rgba), nullptr, w, h, true);
  if (!baked) return nullptr;
  // Until this succeeds the new picture belongs to this method, which is why it is deleted here on
  // failure.
  if (!ShowBakedPicture(baked)) {
    DeleteImageStruct(baked);
    return nullptr;
  }
  // Read while scale, angle and centre still hold; after the resets below it would no longer give
  // the place where the turned picture stood.
  const XY shown = Position();
  x = shown.x;
  y = shown.y;
  // An ordinary image's pixels already carry these effects. Left in place they would count twice:
  // a transparency of 0.5 would show a solid pixel at 0.25.
  transparency = 0;
  redIntensity = greenIntensity = blueIntensity = threshold = 1.0f;
  quality = kQualityLow;
  shear = XY{0, 0};
  scale = XY{1, 1};
  angle = 0;
  center = initialCenter = XY{0, 0};
  MemFree(distort);
  distort = nullptr;
  // The baked picture can have other sides than the old one, so the object takes its size from the
  // new picture.
  const WH raw = RawSize();
  width = raw.w;
  height = raw.h;
  ClearTransformMatrix();
  return baked;
}

// Returns false only when there is neither an entry nor a pool to make one in; the picture then
// remains the caller's.
bool ImageObject::ShowBakedPicture(ImageStruct* baked) {
  ObjType* pictureType = KernelType(kKernelImageStruct);
  if (!pixmap) {
    DataPool* pool = GetImageFileServices().SharedDataPool();
    if (!pool) return false;
    pixmap = pool->RegisterData(nullptr, baked, pictureType, this);
    return true;
  }
  // Every user of the entry shows the baked picture from now on.
  ObjType* oldType = nullptr;
  void* old = pixmap->GetData(oldType);
  pixmap->SetData(pictureType, baked);
  // Freed after the entry has switched to the new picture, so the entry never points at deleted
  // data. The old type frees it, as the entry may have held data of another type.
  if (old && oldType) oldType->FreeInstance(old);
  return true;
}

void ImageObject::DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) {
  // A fully transparent image is skipped before any effect is worked out.
  ImageStruct* picture = transparency == 1.0f ? nullptr : GetPixmapImageStruct();
  if (!picture) return;
  ApplyEffects(picture);
  DrawPictureLocal(picture, to, toSize, from, fromSize, quality == kQualityHigh);
}

// The picture part is drawn at its source size, and a matrix anchored at `to` stretches it: a part
// 50 wide going into 100 gets the factor 2. Without a device there is no stretch.
void ImageObject::DrawPictureLocal(ImageStruct* picture, const XY& to, const WH& toSize, const XY& from,
                                   const WH& fromSize, bool smoothing) {
  // Also keeps the divisions for the stretch away from zero.
  if (fromSize.w <= 0 || fromSize.h <= 0) return;
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  const bool scaled = device && toSize != fromSize;
  // Remembered so that an outer transform in use before the call is still enabled after it.
  const bool wasEnabled = device && device->TransformEnabled();
  if (scaled) {
    Matrix3 stretch;
    transform_2d(to, XY{0, 0}, 0, XY{toSize.w / fromSize.w, toSize.h / fromSize.h}, XY{0, 0}, stretch);
    device->MultiTransformMatrix(&stretch);
    device->EnableTransformMatrix();
  }
  const DrawGC& gc = CurrentDrawGC();
  DistortPoints corners;
  const bool distorted = DistortCorners(corners);
  DrawImagePart(picture, to.x, to.y, int(gc.PixelX(from.x)), int(gc.PixelY(from.y)), int(gc.PixelX(fromSize.w)),
                int(gc.PixelY(fromSize.h)), smoothing, 0, distorted ? &corners : nullptr, 0);
  if (!scaled) return;
  // Takes off the matrix multiplied in above; the two calls must stay paired, or later draws would
  // be stretched too.
  device->PopTransformMatrix();
  if (!wasEnabled) device->DisableTransformMatrix();
}

V3DTexture* ImageObject::CreateTextureHandle(int mode, bool mipmap) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device || !device->GLContext()) return nullptr;
  // While the texture is marked valid, it is used again without rendering or loading pixels. Code
  // that changes the look has to clear the mark to get a new upload.
  if (texture_.name && (state & kDrawStateTextureValid)) {
    V3dTexture2D(0, 0, {}, texture_, mipmap, mode, kV3dTextureRGBA);
    return &texture_;
  }
  if (!GetPixmapImageStruct()) return nullptr;
  int w = 0;
  int h = 0;
  const uint8_t* rendered = GetOriginalRGBAPixels(w, h, true);
  if (!rendered) return nullptr;
  // The size adjustment is handed the pixels to work on, so it gets a copy rather than the
  // rendered buffer.
  std::vector<uint8_t> pixels = CopyOfPixels(rendered, w, h);
  int sideW = w;
  int sideH = h;
  // Without an adjustment the texture takes the rendered sides.
  if (!ImageSizeAdjustment(w, h, pixels, sideW, sideH, 32, 0)) {
    sideW = w;
    sideH = h;
  }
  if (texture_.name) {
    // The same name takes the new pixels.
    V3dTexture2D(0, 0, {}, texture_, mipmap, mode, kV3dTextureRGBA);
    V3dLoadTextureImage(sideW, sideH, pixels, mipmap);
  } else {
    V3dTexture2D(sideW, sideH, pixels, texture_, mipmap, mode, kV3dTextureRGBA);
  }
  if (!texture_.name) return nullptr;
  // Set only once the texture has a name, so a failed attempt is tried again on the next call.
  state |= kDrawStateTextureValid;
  return &texture_;
}

void ImageObject::ReleaseTexture() { V3dClearTexture(texture_); }
