/*
 * Keeps a caret's size in two forms, the coded width and height and the untransformed natural
 * size, and turns their ratio into a scale. GetSelfTransformMatrix builds the matrix on demand
 * from that scale, the angle, the shear and the centre, and caches it. SetTransformMatrix does
 * nothing while a matrix exists, so a change to one of these inputs takes effect only after
 * DropMatrix. Drawing goes to the current paint device and does nothing when there is none.
 */
#include "engine/ui/controls/text/carret.h"

#include <algorithm>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// One turn as the caret has always kept it.
constexpr double kFullTurn = 6.2831852;
// The height of a caret whose height is not set, and the size answered
// while the natural size is not positive.
constexpr float kDefaultCarretHeight = 0.4f;
constexpr WH kFallbackCarretSize{0.2f, 0.4f};

// Answers 0 when there is no script context or "Caret" is not registered in it.
unsigned long CaretClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Caret") : nullptr;
  return type ? type->ClassID() : 0;
}

// A pixel count is coded as its distance from kGeoPixelZero, inside the band from
// kGeoPixelBandStart up to, but not including, kGeoRelativeStart.
bool IsPixelOffset(float v) { return v >= kGeoPixelBandStart && v < kGeoRelativeStart; }

}  // namespace

bool UsableSizeSide(float v) {
  return !(v == kGeoUnset || v <= 0 || (v >= kGeoRelativeStart && v <= kGeoRelativeZero) ||
           (v > kGeoPixelBandStart && v <= kGeoPixelZero));
}

VCarret::VCarret(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), color(PaintWhite()) {}

VCarret::VCarret(const char* name, NamedObject* parent) : VCarret(CaretClassId(), name, parent) {}

VCarret* CarretOf(TreeNode* node) { return dynamic_cast<VCarret*>(NamedObjectOf(node)); }

void VCarret::Initialize() {
  // SetOriginalCenter goes back to this copy, whatever centre was set in between.
  initialCentre = centre;
  if (!UsableSizeSide(width)) width = PixelLength(2);
  if (!UsableSizeSide(height)) height = kDefaultCarretHeight;
  naturalSize = WH{width, height};
  NamedDrawingObject::Initialize();
}

void VCarret::Clearance() {
  DropMatrix();
  NamedDrawingObject::Clearance();
}

void VCarret::WhenAttributeChanged(void* member) {
  // These members feed the matrix, and SetTransformMatrix would keep one built from the old value.
  if (member == &x || member == &y || member == &width || member == &height || member == &angle || member == &centre ||
      member == &shear || member == &scale)
    DropMatrix();
  NamedDrawingObject::WhenAttributeChanged(member);
}

// ---- Size ---------------------------------------------------------------------------------

WH VCarret::MySize() { return naturalSize.w > 0 && naturalSize.h > 0 ? naturalSize : kFallbackCarretSize; }

void VCarret::DefaSizeSettings() {
  // A relative side is decoded against the parent's client size, so a matrix built from it may no
  // longer fit once the parent has changed.
  if (width >= kGeoRelativeStart || height >= kGeoRelativeStart) DropMatrix();
  if (!UsableSizeSide(width)) width = PixelLength(2);
  if (!UsableSizeSide(height)) height = kDefaultCarretHeight;
  if (!(naturalSize.w > 0 && naturalSize.h > 0)) naturalSize = WH{width, height};
}

bool VCarret::SizeConfigure(float w, float h, unsigned char store) {
  const bool usable = UsableSizeSide(width) && UsableSizeSide(height);
  if (!usable) DefaSizeSettings();
  if (usable && !store) return true;
  // The scale is the asked size over the natural one: a natural size of 2 x 4 configured to 4 x 4
  // gives 2 and 1. A natural side that is not positive gives 1 instead of a division by zero.
  const XY newScale{naturalSize.w > 0 ? w / naturalSize.w : 1.0f, naturalSize.h > 0 ? h / naturalSize.h : 1.0f};
  if (newScale.x == scale.x && newScale.y == scale.y) return false;
  scale = newScale;
  if (store) {
    const DrawGC& gc = CurrentDrawGC();
    // A side configured in pixels stays coded in pixels, so that DecodedSide still reads it as a
    // pixel count; other sides take the plain length.
    width = IsPixelOffset(width) ? kGeoPixelZero + w * gc.logicalPitchX : w;
    height = IsPixelOffset(height) ? kGeoPixelZero + h * gc.logicalPitchY : h;
    // The given size becomes the natural size here, so the scale has to return to 1 or the change
    // would be applied twice.
    scale = XY{1, 1};
    naturalSize = WH{w, h};
  }
  DropMatrix();
  InvalidateGeometry();
  return true;
}

WH VCarret::Size() {
  WH size = NamedDrawingObject::Size();
  size.w = std::max(size.w, PixelLength(2));
  return size;
}

void VCarret::BoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) {
  NamedDrawingObject::BoundRect(position, size, base, matrix);
  size.w = std::max(size.w, PixelLength(2));
}

bool VCarret::GetThisClipRegion(const XY& position, const WH& size, bool /*margin*/, os::Region& out) {
  const float onePixel = PixelLength(1);
  const WH wide{std::max(size.w, PixelLength(2)), size.h};
  const DrawGC& gc = CurrentDrawGC();
  const int left = int(gc.PixelX(position.x));
  const int top = int(gc.PixelY(position.y));
  const int right = int(gc.PixelX(position.x + wide.w + onePixel)) - 1;
  const int bottom = int(gc.PixelY(position.y + wide.h + onePixel)) - 1;
  out.SetRect(os::IRect{left, top, right, bottom});
  return true;
}

bool VCarret::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool changed = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  // The matrix is built for one position, so a move makes it stale.
  if (changed) DropMatrix();
  return changed;
}

// ---- Colour -------------------------------------------------------------------------------

RGBA VCarret::GetRGBA() {
  // A color word of 0 leaves the answer to the base class. For other words the alpha is forced to
  // 255, whatever the word holds.
  if (color == 0) return NamedDrawingObject::GetRGBA();
  RGBA c = RGBAFromWord(color);
  c.alpha = 255;
  return c;
}

void VCarret::SetTextColor(const RGBA& colour, bool /*changeAlpha*/) {
  color = AllocColor(colour.red, colour.green, colour.blue);
}

// ---- Transformation -----------------------------------------------------------------------

void VCarret::SetAngle(double value) {
  // At most one turn is added or taken, so the result is within one turn only for values from
  // minus one turn to below two turns: -1 becomes 5.2831852 and 7 becomes 0.7168148.
  if (value < 0)
    value += kFullTurn;
  else if (value >= kFullTurn)
    value -= kFullTurn;
  angle = value;
  DropMatrix();
}

void VCarret::SetRotation(const XYZ& c, double value) {
  // The centre is set first because SetAngle drops the matrix, which covers both changes.
  centre = XY{c.x, c.y};
  SetAngle(value);
}

void VCarret::SetShear(const XY& value) {
  shear = value;
  DropMatrix();
}

void VCarret::SetOriginalCenter(const XY& /*unused*/) {
  centre = initialCentre;
  DropMatrix();
}

void VCarret::ClearTransform() {
  if (angle == 0 && shear.x == 0 && shear.y == 0 && scale.x == 1 && scale.y == 1) return;
  angle = 0;
  shear = XY{0, 0};
  scale = XY{1, 1};
  DropMatrix();
}

void VCarret::ClearTransformMatrix() {
  DropMatrix();
  NamedDrawingObject::ClearTransformMatrix();
}

Matrix3* VCarret::GetSelfTransformMatrix() {
  // Null is a normal answer: SetTransformMatrix makes no matrix for an unset position or when
  // nothing is turned, sheared or scaled, and the next call tries again.
  if (!matrix_) {
    const bool own = HasWindow() || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return matrix_ ? &matrix_->m : nullptr;
}

float VCarret::DecodedSide(float value, bool horizontal) {
  // Relative codes count ten-thousandths of the parent's client side: kGeoRelativeZero + 5000 in a
  // client width of 8 gives 5000 * 0.0001 * 8 = 4. Without a drawable parent the result is 0.
  if (value >= kGeoRelativeStart) {
    NamedDrawingObject* holder = DrawableOf(parent);
    const WH client = holder ? holder->ClientSize() : WH{0, 0};
    return (value - kGeoRelativeZero) * 0.0001f * (horizontal ? client.w : client.h);
  }
  if (value == kGeoScreenWidth) return DisplayWidth();
  if (value == kGeoScreenHeight) return DisplayHeight();
  if (IsPixelOffset(value)) return PixelLength(1) * (value - kGeoPixelZero);
  // The coded ranges are dealt with above, so what still reaches kGeoUnset has no length. The 0
  // makes SetTransformMatrix keep the present scale for that side.
  if (value >= kGeoUnset) return 0;
  return value;
}

void VCarret::SetTransformMatrix(const XY& position) {
  if (matrix_ || position.x == kGeoUnset || position.y == kGeoUnset) return;
  const float w = DecodedSide(width, true);
  const float h = DecodedSide(height, false);
  if (w > 0 && naturalSize.w > 0) scale.x = w / naturalSize.w;
  if (h > 0 && naturalSize.h > 0) scale.y = h / naturalSize.h;
  if (angle == 0 && scale.x == 1 && scale.y == 1 && shear.x == 0 && shear.y == 0) return;
  matrix_ = std::make_unique<OwnMatrix>();
  // The centre is a fraction of the natural size: 0.5 with a natural width of 0.2 puts the pivot
  // 0.1 from the left.
  const XY pivot{centre.x * naturalSize.w, centre.y * naturalSize.h};
  transform_2d(position, pivot, float(angle), scale, shear, matrix_->m);
}

// ---- Drawing ------------------------------------------------------------------------------

void VCarret::DrawSelf(XY& position, WH& size) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  const float onePixel = PixelLength(1);
  device->SetPaintMode(kPaintInvert);
  switch (shape) {
    case kCarretBeam: {
      const float beamX = position.x + size.w / 2;
      // The cast cuts fractions off, so a thickness of 0.8 would become 0; the pen is kept at 1 or
      // more.
      device->SetPen(0, std::max(1, int(ActualThickness(PixelLength(2)))), PaintWhite());
      device->DrawLine(beamX, position.y, beamX, position.y + size.h - onePixel);
      break;
    }
    case kCarretBar: {
      const float barY = position.y + size.h / 2;
      device->SetPen(0, std::max(1, int(ActualThickness(onePixel))), PaintWhite());
      device->DrawLine(position.x, barY, position.x + size.w - onePixel, barY);
      break;
    }
    case kCarretBlock:
      device->SetPen(0, 1, color);
      device->SetBrush(0, nullptr, color);
      device->FillRect(position.x, position.y, size.w - onePixel, size.h - onePixel);
      break;
    default:
      break;
  }
  // Each shape, and an unknown one too, must reach this line, or later drawing on the device would
  // go on inverting.
  device->SetPaintMode(kPaintCopyPen);
}
