/*
 * Resolves and stores sides whose numeric range tells their form: plain lengths, display codes,
 * scale-unit offsets around 120000 and sizes relative to the encloser from 600000 up. Reading
 * derives unusable values through the default settings first and then turns codes into lengths.
 * SizeConfigure goes the other way and writes a new length back in the form the old value had, so
 * a relative side stays relative.
 */
#include "engine/platform/sizable.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr float kUnsetSide = 100000.0f;
constexpr float kDisplayWidthCode = 100020.0f;
constexpr float kDisplayHeightCode = 100021.0f;
constexpr float kScaleUnitLow = 110000.0f;
constexpr float kScaleUnitZero = 120000.0f;
constexpr float kRelativeLow = 200000.0f;
constexpr float kRelativeToEncloser = 600000.0f;
constexpr float kRelativeScale = 10000.0f;

unsigned long SizableClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Sizable") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

bool IsScaleUnitSide(float v) { return v >= kScaleUnitLow && v < kRelativeLow; }
bool IsRelativeSide(float v) { return v >= kRelativeLow; }

// Values that the default size settings must derive first.
bool NeedsDefaultSettings(float v) {
  // Zero needs deriving here, although IsFixedSide counts it as a fixed side.
  return v == kUnsetSide || v <= 0 || (v >= kRelativeLow && v < kRelativeToEncloser) ||
         (v > kScaleUnitLow && v <= kScaleUnitZero);
}

float ScaleUnit() { return g_platformContext ? g_platformContext->displayMetrics.unit : 0; }

float ResolveSide(float v) {
  // With a scale unit of 0.5, a stored 120010 resolves to (120010 - 120000) * 0.5 = 5.
  if (IsScaleUnitSide(v)) return (v - kScaleUnitZero) * ScaleUnit();
  if (v == kDisplayWidthCode) return DisplayWidth();
  if (v == kDisplayHeightCode) return DisplayHeight();
  return v;
}

// A length in the pixels of the device, offset as a scale-unit value.
float ToScaleUnitSide(float length, float pitch) { return length * pitch + kScaleUnitZero; }

}  // namespace

bool IsFixedSide(float v) {
  return v != kUnsetSide && v >= 0 && (v < kRelativeLow || v >= kRelativeToEncloser) &&
         !(v > kScaleUnitLow && v < kScaleUnitZero);
}

Sizable::Sizable(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {
  modeFlags |= kModeSizable;
}

Sizable::Sizable(const char* name, NamedObject* parent) : Sizable(SizableClassId(), name, parent) {}

WH Sizable::DefaSize() {
  if (NeedsDefaultSettings(width) || NeedsDefaultSettings(height)) DefaSizeSettings();
  return WH{ResolveSide(width), ResolveSide(height)};
}

WH Sizable::MySize() {
  if (width >= 0 && height >= 0) return WH{width, height};
  WH size = DefaSize();
  if (size.w < 0) size.w = 0;
  if (size.h < 0) size.h = 0;
  return size;
}

bool Sizable::SizeConfigure(float w, float h, unsigned char force) {
  if (flags & kObjMarkedDestroy) return false;
  // One side that is not fixed is enough to go on, and then both sides are rewritten.
  if (IsFixedSide(width) && IsFixedSide(height) && !force) return false;
  const DrawGC& gc = CurrentDrawGC();
  auto stored = [](float old, float length, float pitch) {
    return IsScaleUnitSide(old) ? ToScaleUnitSide(length, pitch) : length;
  };
  if (IsRelativeSide(width) || IsRelativeSide(height)) {
    NamedDrawingObject* encloser = DrawableOf(Encloser());
    if (!encloser) return false;
    const WH client = encloser->ClientSize();
    // A relative side becomes a share of the client size: 100 in a client width of 400 is stored
    // as 0.25 * 10000 + 600000 = 602500. A client side of zero keeps the old value, which avoids
    // dividing by it.
    if (!IsRelativeSide(width))
      width = stored(width, w, gc.logicalPitchX);
    else if (client.w > 0)
      width = w / client.w * kRelativeScale + kRelativeToEncloser;
    if (!IsRelativeSide(height))
      height = stored(height, h, gc.logicalPitchY);
    else if (client.h > 0)
      height = h / client.h * kRelativeScale + kRelativeToEncloser;
    InvalidateGeometry();
    CallHandler("OnSizeChanged", nullptr);
    return true;
  }
  const float newWidth = stored(width, w, gc.logicalPitchX);
  const float newHeight = stored(height, h, gc.logicalPitchY);
  // The comparison is between stored forms, so setting the same size again neither invalidates
  // geometry nor calls the handler.
  if (newWidth == width && newHeight == height) return false;
  width = newWidth;
  height = newHeight;
  InvalidateGeometry();
  CallHandler("OnSizeChanged", nullptr);
  return true;
}
