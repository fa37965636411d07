/*
 * Shows one rectangle of a picture that other cels may share, and answers size, transform, pixel
 * and hit queries for it. Stored sides can be plain lengths or codes for scale units, the display
 * size or a share of the encloser; they are decoded on reading and SizeConfigure writes them back
 * in the same coding. Angle, shear, size and position feed one cached matrix, which their setters
 * drop and GetSelfTransformMatrix rebuilds on demand. Drawing first writes the cel's tint into the
 * shared picture, so the sheet's pixmapTinted flag tells the next cel that a tint may be left
 * there.
 */
#include "engine/platform/image/objects/image_cel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_transform.h"
#include "engine/platform/draw/buffer_blend.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/image/image_types.h"

namespace cel_units {

constexpr float kDisplayWidthCode = 100020.0f;
constexpr float kDisplayHeightCode = 100021.0f;
// Scale units fill the range from 110000 up to 200000 around a zero at 120000: 120010 stands for
// 10 units and 119990 for -10, each unit being one pixelSize long.
constexpr float kScaleUnitLow = 110000.0f;
constexpr float kScaleUnitZero = 120000.0f;
// From 200000 on, a side is a share of the encloser's client area, counted in ten-thousandths
// around 600000: 605000 gives (605000 - 600000) * 0.0001 = 0.5, half the client side.
constexpr float kRelativeLow = 200000.0f;
constexpr float kRelativeZero = 600000.0f;
constexpr float kRelativeStep = 0.0001f;
constexpr unsigned long kHitStateImage = 0x8001;
// Rectangles thinner than this are not cut yet.
constexpr float kNoRectSide = 0.0001f;

float UnitScale() { return GetScreenMetrics().pixelSize; }

// Scale units become lengths; other codes are no length.
float UnitDecoded(float value) {
  if (value >= kScaleUnitLow && value < kRelativeLow) return (value - kScaleUnitZero) * UnitScale();
  return value >= kImageSideUnset ? 0 : value;
}

// A rectangle side: scale units and the display codes; the rest as stored.
float RawDecoded(float value) {
  if (value >= kScaleUnitLow && value < kRelativeLow) return UnitDecoded(value);
  if (value == kDisplayWidthCode) return DisplayWidth();
  if (value == kDisplayHeightCode) return DisplayHeight();
  return value;
}

bool IsRelative(float value) { return value >= kRelativeLow; }

// Adds or takes off a single turn, so the result lies within one turn only if the input was less
// than one turn outside it.
double NormalisedAngle(double value) {
  if (value >= kFullTurn) return value - kFullTurn;
  if (value < 0) return value + kFullTurn;
  return value;
}

// Returns false and leaves size untouched when there is no drawable encloser. Top-level windows
// answer through their own query for percentage children, so a relative side must not be measured
// against plain ClientSize there.
bool EncloserClientSize(NamedObject* object, WH& size) {
  NamedDrawingObject* encloser = DrawableOf(object->GetGraphicEncloser());
  if (!encloser) return false;
  size = (encloser->ObjTag() & kTagTopLevelWindow) ? encloser->ClientSize4PercentChildren() : encloser->ClientSize();
  return true;
}

// One side of a new size in the coding the side had (no percentage).
float StoredSide(float old, float length, float screenLength, float displayCode, float unitFactor) {
  // The display code survives only while the new length is exactly the display's; with any other
  // length the side turns into a plain length and stops following the display.
  if (old == displayCode && length == screenLength) return displayCode;
  if (old >= kScaleUnitLow && old < kRelativeLow) return length * unitFactor + kScaleUnitZero;
  return length;
}

// Rounds to nearest and stops at 255, so a factor above 1 saturates instead of wrapping: 200 at
// 0.5 gives 100, 200 at 2 gives 255.
uint8_t ScaledByte(uint8_t value, float factor) { return uint8_t(std::min(255.0f, float(value) * factor + 0.5f)); }

}  // namespace cel_units

ImageStruct* CelSheet::PixmapImage() const { return SharedEntryPicture(pixmap); }

// The cast leaves owner null when the parent is no CelSheet; such a cel has no picture, and
// drawing, pixel copies and hits all end early.
ImageCell::ImageCell(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), owner(dynamic_cast<CelSheet*>(parent)) {
  modeFlags |= kModeSizable;
}

// The rectangle has to be plain units from here on, because MySize and GetObjectRGBAPixels use
// rect without decoding it.
void ImageCell::Initialize() {
  initialCenter = center;
  rect = XYWH{cel_units::UnitDecoded(rect.x), cel_units::UnitDecoded(rect.y), cel_units::UnitDecoded(rect.w),
              cel_units::UnitDecoded(rect.h)};
  NamedDrawingObject::Initialize();
}

// ---- Size -------------------------------------------------------------------------------

WH ImageCell::RawSize() { return WH{cel_units::RawDecoded(rect.w), cel_units::RawDecoded(rect.h)}; }

// The display codes are replaced before UnitDecoded runs, since that function does not know them.
// The encloser is asked only when a side is relative: with 605000 stored and a client width of 800
// the width becomes 400.
WH ImageCell::DecodedSize() {
  WH size{width, height};
  WH client{0, 0};
  if ((cel_units::IsRelative(size.w) || cel_units::IsRelative(size.h)) && cel_units::EncloserClientSize(this, client)) {
    if (cel_units::IsRelative(size.w))
      size.w = (size.w - cel_units::kRelativeZero) * cel_units::kRelativeStep * client.w;
    if (cel_units::IsRelative(size.h))
      size.h = (size.h - cel_units::kRelativeZero) * cel_units::kRelativeStep * client.h;
  }
  for (float* side : {&size.w, &size.h}) {
    if (*side == cel_units::kDisplayWidthCode) *side = DisplayWidth();
    if (*side == cel_units::kDisplayHeightCode) *side = DisplayHeight();
    *side = cel_units::UnitDecoded(*side);
  }
  return size;
}

// Displayed size over rectangle size, per axis: a 64 wide rectangle shown at 128 gives 2. An empty
// rectangle gives 1, 1, which avoids a division by zero.
XY ImageCell::GetScale() {
  const WH raw = RawSize();
  if (raw.w <= 0 || raw.h <= 0) return XY{1, 1};
  const float keptWidth = width;
  const float keptHeight = height;
  // Unset sides borrow the rectangle's size for the length of the DecodedSize call, so they come
  // out as factor 1. The old values must go back afterwards, or the cel would stop following its
  // rectangle.
  if (width == kImageSideUnset) width = raw.w;
  if (height == kImageSideUnset) height = raw.h;
  const WH shown = DecodedSize();
  width = keptWidth;
  height = keptHeight;
  return XY{shown.w / raw.w, shown.h / raw.h};
}

// The factors take effect through the displayed size, not through the scale field alone:
// SetTransformMatrix later computes scale afresh from width and height.
void ImageCell::SetScale(XY factors) {
  scale = factors;
  const WH raw = RawSize();
  SizeConfigure(raw.w * factors.x, raw.h * factors.y, 1);
}

// Stores a new displayed size in the coding each side already has. For a relative width, 400 in a
// client of 800 becomes 400 / 800 * 10000 + 600000 = 605000. A client side of 0 keeps the old
// value, and a relative side without an encloser becomes a plain length. The result compares
// stored values, so it is false when the coding yields the same number.
bool ImageCell::SizeConfigure(float w, float h, unsigned char) {
  const float oldWidth = width;
  const float oldHeight = height;
  const DrawGC& gc = CurrentDrawGC();
  WH client{0, 0};
  const bool enclosed =
      (cel_units::IsRelative(width) || cel_units::IsRelative(height)) && cel_units::EncloserClientSize(this, client);
  if (enclosed && cel_units::IsRelative(width))
    width = client.w > 0 ? w / client.w * 10000.0f + cel_units::kRelativeZero : width;
  else
    width = cel_units::StoredSide(width, w, DisplayWidth(), cel_units::kDisplayWidthCode, gc.logicalPitchX);
  if (enclosed && cel_units::IsRelative(height))
    height = client.h > 0 ? h / client.h * 10000.0f + cel_units::kRelativeZero : height;
  else
    height = cel_units::StoredSide(height, h, DisplayHeight(), cel_units::kDisplayHeightCode, gc.logicalPitchY);
  ClearTransformMatrix();
  return width != oldWidth || height != oldHeight;
}

// Only relative sides depend on the encloser, so only they make the cached matrix outdated when
// the surroundings change size.
void ImageCell::DefaSizeSettings() {
  if (cel_units::IsRelative(width) || cel_units::IsRelative(height)) ClearTransformMatrix();
}

// ---- Transform --------------------------------------------------------------------------

void ImageCell::SetRotation(const XYZ& centre, double newAngle) {
  center = XY{centre.x, centre.y};
  angle = cel_units::NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageCell::SetAngle(double newAngle) {
  angle = cel_units::NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageCell::SetShear(const XY& factors) {
  shear = factors;
  ClearTransformMatrix();
}

void ImageCell::ClearTransform() {
  if (angle == 0 && shear == XY{0, 0} && scale == XY{1, 1}) return;
  angle = 0;
  shear = XY{0, 0};
  scale = XY{1, 1};
  ClearTransformMatrix();
}

void ImageCell::ClearTransformMatrix() {
  hasMatrix_ = false;
  NamedDrawingObject::ClearTransformMatrix();
}

// Builds the matrix once; a cached one is kept until ClearTransformMatrix, even if position
// differs. Unset positions and empty rectangles build nothing. A displayed side that decodes to 0
// counts as scale 1.
void ImageCell::SetTransformMatrix(const XY& position) {
  if (hasMatrix_ || position.x == kImageSideUnset || position.y == kImageSideUnset) return;
  const WH raw = RawSize();
  if (raw.w <= 0 || raw.h <= 0) return;
  const WH shown = DecodedSize();
  scale = XY{shown.w > 0 ? shown.w / raw.w : 1, shown.h > 0 ? shown.h / raw.h : 1};
  // Without rotation, scale or shear no matrix is kept, and GetSelfTransformMatrix then answers
  // null.
  if (angle == 0 && scale == XY{1, 1} && shear == XY{0, 0}) return;
  transform_2d(position, XY{raw.w * center.x, raw.h * center.y}, float(angle), scale, shear, matrix_);
  hasMatrix_ = true;
}

Matrix3* ImageCell::GetSelfTransformMatrix() {
  if (!hasMatrix_) {
    // While capturing, or without a drawable parent, the cel's own position is the base; otherwise
    // the position it is drawn at.
    const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return hasMatrix_ ? &matrix_ : nullptr;
}

bool ImageCell::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  // The matrix has the position built in, so a moved cel must not go on using it.
  if (moved) ClearTransformMatrix();
  return moved;
}

// ---- Drawing, pixels and hits -----------------------------------------------------------

ImageCell::PixelRect ImageCell::DevicePixelRect() const {
  const DrawGC& gc = CurrentDrawGC();
  const float fx = gc.logicalPitchX * gc.displayScaleX;
  const float fy = gc.logicalPitchY * gc.displayScaleY;
  return PixelRect{
      ClampedPixelIndex(double(cel_units::UnitDecoded(rect.x)) * fx), ClampedPixelIndex(double(cel_units::UnitDecoded(rect.y)) * fy),
      ClampedPixelIndex(double(cel_units::UnitDecoded(rect.w)) * fx), ClampedPixelIndex(double(cel_units::UnitDecoded(rect.h)) * fy)};
}

// The caller must have checked owner. A neutral cel still calls TintRect while the flag is set,
// with all four factors at 1, because the tint sits in the shared pixels and not in the cel.
void ImageCell::TintSheet(ImageStruct* picture, const PixelRect& area) {
  const bool neutral = transparency == 0 && redIntensity == 1.0f && greenIntensity == 1.0f && blueIntensity == 1.0f;
  if (neutral && !owner->pixmapTinted) return;
  picture->TintRect(1.0f - transparency, redIntensity, greenIntensity, blueIntensity, area.x, area.y, area.w, area.h);
  owner->pixmapTinted = !neutral;
}

void ImageCell::DrawSelf(XY& pos, WH&) {
  // Cels without a usable rectangle get one from the sheet's grid. This has to come before
  // DevicePixelRect, which would otherwise yield an empty area.
  if (!owner) return;
  if (owner->rows >= 1 && owner->cols >= 1 && (rect.w < cel_units::kNoRectSide || rect.h < cel_units::kNoRectSide))
    owner->GetDefaultRect();
  ImageStruct* picture = SheetImage();
  if (!picture) return;
  const PixelRect area = DevicePixelRect();
  TintSheet(picture, area);
  if (rect.w > 0 && rect.h > 0)
    DrawImagePart(picture, pos.x, pos.y, area.x, area.y, area.w, area.h, quality == kQualityHigh, 0, nullptr, 0);
}

// A cel with no picture counts as transparent. The picture itself is asked last, only when the
// cel's own fields have not settled the answer.
bool ImageCell::IsTransparent() {
  if (!owner || !owner->pixmap || owner->mask || transparency > 0) return true;
  ImageStruct* picture = SheetImage();
  return !picture || picture->HasTransparency();
}

bool ImageCell::Need3DDrawDevice() {
  return transparency > 0 || redIntensity < 1 || greenIntensity < 1 || blueIntensity < 1 || quality == kQualityHigh ||
         angle != 0 || shear.x != 0 || shear.y != 0;
}

// The factors are truncated to bytes, so 0.5 gives 127. Alpha is the opposite of transparency:
// 0.25 transparent gives 191.
RGBA ImageCell::GetRGBAIntensity() {
  auto byte = [](float factor) { return uint8_t(int(factor * 255.0f) & 0xFF); };
  return RGBA{byte(redIntensity), byte(greenIntensity), byte(blueIntensity), byte(1.0f - transparency)};
}

// Each channel is taken on its own, and one outside 0 to 1 keeps its old value; passing -1
// therefore leaves a channel alone. An alpha of 0.75 sets transparency to 0.25.
void ImageCell::SetRGBAIntensity(float* rgba) {
  auto within = [](float v) { return v >= 0 && v <= 1; };
  if (within(rgba[0])) redIntensity = rgba[0];
  if (within(rgba[1])) greenIntensity = rgba[1];
  if (within(rgba[2])) blueIntensity = rgba[2];
  if (within(rgba[3])) transparency = 1.0f - rgba[3];
}

std::vector<uint8_t> ImageCell::GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                                    bool antialiasEdges) {
  w = h = 0;
  ImageStruct* picture = SheetImage();
  int rowBytes = 0;
  const RGBA* source = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
  if (!source) return {};
  const DrawGC& gc = CurrentDrawGC();
  const double fx = double(gc.logicalPitchX) * gc.displayScaleX;
  const double fy = double(gc.logicalPitchY) * gc.displayScaleY;
  // Pixels are rounded here, while DevicePixelRect truncates, so the two can differ by a pixel.
  // The 64-bit result keeps the sums of position and size below from overflowing.
  const auto rounded = [](double v) { return int64_t(ClampedPixelIndex(std::round(v))); };
  const int64_t x0 = rounded(rect.x * fx);
  const int64_t y0 = rounded(rect.y * fy);
  const int left = int(std::max<int64_t>(0, x0));
  const int top = int(std::max<int64_t>(0, y0));
  // Cuts the rectangle to the picture: with a width of 100, a start of 90 and 20 columns, right is
  // min(99, 109) = 99 and 10 columns remain. Nothing left gives an empty vector with w and h at 0.
  const int right = int(std::min<int64_t>(picture->Width() - 1, x0 + rounded(rect.w * fx) - 1));
  const int bottom = int(std::min<int64_t>(picture->Height() - 1, y0 + rounded(rect.h * fy) - 1));
  if (right < left || bottom < top) return {};
  w = right - left + 1;
  h = bottom - top + 1;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * sizeof(RGBA));
  const auto* bytes = reinterpret_cast<const uint8_t*>(source);
  // Both bottom-up: the result's row r is the picture's row from the top
  // bottom - r.
  for (int r = 0; r < h; ++r) {
    // For a picture 100 high with top 10 and bottom 19, r = 0 reads memory row 99 - 19 = 80 and r
    // = 9 reads row 89.
    const int memoryRow = picture->Height() - 1 - (bottom - r);
    std::memcpy(&pixels[size_t(r) * size_t(w) * 4], bytes + size_t(memoryRow) * size_t(rowBytes) + size_t(left) * 4,
                size_t(w) * 4);
  }
  const float alpha = 1.0f - transparency;
  if (redIntensity != 1 || greenIntensity != 1 || blueIntensity != 1 || alpha != 1)
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = cel_units::ScaledByte(pixels[i], redIntensity);
      pixels[i + 1] = cel_units::ScaledByte(pixels[i + 1], greenIntensity);
      pixels[i + 2] = cel_units::ScaledByte(pixels[i + 2], blueIntensity);
      pixels[i + 3] = cel_units::ScaledByte(pixels[i + 3], alpha);
    }
  if (transformed) {
    XY factors = GetScale();
    XY shearing{-shear.x, shear.y};
    bool changed = false;
    PixelBlock turned =
        ImageTransform(w, h, 32, std::span<const uint8_t>(pixels), factors, shearing, -angle, changed, false);
    // The sides serve as counts for the copy below, so a negative sign must go first.
    w = std::abs(w);
    h = std::abs(h);
    if (turned && changed) {
      const auto* start = reinterpret_cast<const uint8_t*>(turned.get());
      pixels.assign(start, start + size_t(w) * size_t(h) * 4);
    }
  }
  // Comes after the transform so that the blend sees the final size and edges. A transparent
  // colour of 0 means no blending.
  if (antialiasEdges) {
    ad.colour = uint32_t(picture->TransparentColor());
    if (ad.colour) {
      uint32_t r = 0, g = 0, b = 0;
      DecomposeColor(ad.colour, r, g, b);
      AntialiasingBlend(pixels.data(), w, h, 32, RGB{uint8_t(r), uint8_t(g), uint8_t(b)}, 0);
    }
  }
  return pixels;
}

// HitBox turns the point into the cel's local one, which HitImage then tests against the pixels,
// also when boxOnly is set. code and child are reset on a miss too, whereas local is written only
// on a hit.
float ImageCell::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                               unsigned char boxOnly) {
  code = 0;
  child = nullptr;
  XY point{0, 0};
  if (!HitBox(px, py, &point, boxOnly) || !HitImage(point.x, point.y)) return kHitMissDistance;
  if (local) *local = point;
  code |= cel_units::kHitStateImage;
  return 0;
}

bool ImageCell::HitImage(float px, float py) {
  ImageStruct* picture = SheetImage();
  if (!picture) return false;
  const DrawGC& gc = CurrentDrawGC();
  const long x = gc.PixelX(px);
  const long y = gc.PixelY(py);
  const PixelRect area = DevicePixelRect();
  // Without this bound a point beyond the rectangle would test the pixels of a neighbouring cel on
  // the sheet.
  if (x < 0 || y < 0 || x >= area.w || y >= area.h) return false;
  float color[4] = {};
  if (!picture->GetPixelColor(int(area.x + x), int(area.y + y), color, false)) return false;
  // The comparison is strict: at threshold 1 everything but fully transparent pixels is hit, and
  // at 0 not even opaque ones are.
  return 1.0f - color[3] < threshold;
}
