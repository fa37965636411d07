/*
 * Turns one character of a font into contours, kept as child outlines, and draws, measures, clips
 * and converts them as a single shape. The contours are made only when needed: asking for the
 * points runs BuildInterPoints, which fetches missing contours, joins their points into one path
 * and places both with the glyph's matrix. Methods that read the contours therefore call
 * GetInterPoints first. A change of character or step drops the contours, while a change of
 * placement drops only their points, and the next request builds them again.
 */
#include "engine/platform/outline_glyph.h"

#include <vector>

#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/glyph_outline.h"
#include "engine/platform/draw/win_draw_device_internal.h"
#include "engine/platform/outline_drawing.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"

OutlineGlyph::OutlineGlyph(const char* name, NamedObject* parent)
    : OutlineGlyph(ClassIdByName("OutlinePrimitive"), name, parent) {
  // Only this constructor marks the glyph as internal; a class that passes its own class id to the
  // other one does not get the flag.
  flags |= kObjInternal;
}

OutlineGlyph::OutlineGlyph(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive(classId, name, parent) {
  center = XY{0, 0};
}

void OutlineGlyph::Clearance() {
  // The font is released here, while the glyph still knows which one it holds.
  HoldFont(nullptr);
  OutlinePrimitive::Clearance();
}

void OutlineGlyph::Initialize() {
  OutlinePrimitive::Initialize();
  // The flag makes GetClipRegion combine the contours as an exclusive-or region, and ToLine hands
  // it on to its group, so holes in a letter stay open there too.
  style |= kOutlineXorRegion;
}

void OutlineGlyph::WhenAttributeChanged(void* field) {
  if (field == &step) PropagateOutlineStep(this, step);
  // Before initialization the contours are left alone, so setting attributes during set-up does
  // not discard them.
  if ((field == &ch || field == &step) && (flags & kObjInitialized)) DropContours();
  OutlinePrimitive::WhenAttributeChanged(field);
}

// ---- Font and contours ------------------------------------------------------------------------

void OutlineGlyph::HoldFont(FontNode* held) {
  // Returning early for the same font keeps locks and unlocks paired: each change unlocks the old
  // font once and locks the new one once.
  if (held == font_) return;
  if (g_scriptContext) {
    g_scriptContext->UnlockFont(font_);
    g_scriptContext->LockFont(held);
  }
  font_ = held;
}

FontNode* OutlineGlyph::GetFont() {
  if (!font_ && g_scriptContext) HoldFont(g_scriptContext->GetFont(this, "Arial", 0, 0, 0, 0, 0.0, nullptr, 0));
  return font_;
}

void OutlineGlyph::DropContours() { ClearOutlineBuiltins(this); }

// Expects the glyph to have no contours yet: SetChar drops them first, and EnsureContours returns
// if there are any.
void OutlineGlyph::MakeContours(uint32_t code, FontNode* from, bool vflip, WH& size) {
  GetTextoutline(code, from, this, vflip ? 1 : 0, size);
  for (Outline* contour : OutlineChildren(this)) {
    PropagateOutlineStep(contour, step);
    contour->flags |= kObjInternal;
  }
}

void OutlineGlyph::SetChar(uint32_t code, FontNode* font, bool vflip, WH& size) {
  // Setting the same character and font again is cheap, but this return leaves `size` as the
  // caller had it.
  if (!OutlineChildren(this).empty() && code == ch && font == font_) return;
  ch = code;
  HoldFont(font);
  DropContours();
  MakeContours(code, font, vflip, size);
}

void OutlineGlyph::EnsureContours() {
  if (!OutlineChildren(this).empty()) return;
  FontNode* font = GetFont();
  // Without a font or with character code 0 the glyph stays without contours, and its callers then
  // get null points or an empty box.
  if (!font || ch == 0) return;
  WH size{0, 0};
  MakeContours(ch, font, style & kOutlineVFlip, size);
}

// ---- Points -----------------------------------------------------------------------------------

// The contours joined into one path, then placed with them.
OwnedGeoStream OutlineGlyph::BuildInterPoints() {
  EnsureContours();
  const std::vector<Outline*> contours = OutlineChildren(this);
  if (contours.empty()) return nullptr;
  // Placed points of a contour start again from the font's.
  for (Outline* contour : contours) contour->ClearInternalPoints();
  // Summed in 64 bits, so that many contours cannot overflow the total before it is compared with
  // the limit.
  int64_t total = 0;
  for (Outline* contour : contours) total += contour->InternalPointNumber();
  if (total > kMaxCurveSamples) return nullptr;
  std::vector<XYZ> joined;
  joined.reserve(size_t(total));
  for (Outline* contour : contours) {
    const GeoStream* own = contour->GetInterPoints();
    for (int i = 0; i < PointCount(own, 2); ++i) joined.push_back(PathPoint(own, 2, i));
  }
  OwnedGeoStream points = PointStream(joined);
  // The joined path was copied from unplaced contours, so the matrix is applied once to it and
  // once to each contour. Leaving out either would let the outline and its contours drift apart.
  if (const Matrix3* m = GetMatrix(); m && points) {
    ::Transform(*m, points.get());
    for (Outline* contour : contours) contour->TransformDrawPoints(*m);
  }
  return points;
}

int OutlineGlyph::GetPointCount() {
  // Called for its effect: the points have to be built before they are counted.
  GetInterPoints();
  return InternalPointNumber() + 1;
}

void OutlineGlyph::ClearInternalPoints() {
  OutlinePrimitive::ClearInternalPoints();
  for (Outline* contour : OutlineChildren(this)) contour->ClearInternalPoints();
}

void OutlineGlyph::GetFillAreas(std::vector<FillArea>& out) {
  // The contours are made and placed with the glyph's points.
  if (GetInterPoints()) out.push_back(PiecesFillArea(*this));
}

// ---- Measures ---------------------------------------------------------------------------------

float OutlineGlyph::CurveLength() {
  // Adding up the contours leaves out the jumps between them, which the joined path would count as
  // length.
  GetInterPoints();
  float total = 0;
  for (Outline* contour : OutlineChildren(this)) total += contour->CurveLength();
  return total;
}

XYWH OutlineGlyph::BoundRect(int mode) {
  GetInterPoints();
  const std::vector<Outline*> contours = OutlineChildren(this);
  if (contours.empty()) return XYWH{0, 0, 0, 0};
  // Starts from the first contour's box instead of an empty one, which would pull the origin in: a
  // box from 5 to 8 would grow to 0 to 8.
  XYWH box = contours.front()->BoundRect(mode);
  for (size_t i = 1; i < contours.size(); ++i) box = UniteBounds(box, contours[i]->BoundRect(mode));
  return box;
}

Outline* OutlineGlyph::ToLine(NamedObject* parent) {
  GetInterPoints();
  const std::vector<Outline*> contours = OutlineChildren(this);
  if (contours.empty()) return nullptr;
  auto* group = new OutlineGroup(nullptr, parent);
  group->style = style;
  for (Outline* contour : contours) contour->ToLine(group);
  group->Initialize();
  return group;
}

// ---- Transforms -------------------------------------------------------------------------------

void OutlineGlyph::Transform(const Matrix3& m) {
  OutlinePrimitive::Transform(m);
  for (Outline* contour : OutlineChildren(this)) contour->ClearInternalPoints();
  ClearSidePoints();
  cachedLength = -1.0f;
}

void OutlineGlyph::TransformDrawPoints(const Matrix3& m) {
  // Builds the points first if need be, then moves the contours and the joined points by the same
  // matrix so that they stay aligned.
  if (!GetInterPoints()) return;
  for (Outline* contour : OutlineChildren(this)) contour->TransformDrawPoints(m);
  TransformCache(m);
}

void OutlineGlyph::Translate(float dx, float dy) {
  center.x += dx;
  center.y += dy;
  ClearInternalPoints();
}

void OutlineGlyph::ScaleAtOrigon(float sx, float sy) {
  OutlinePrimitive::ScaleAtOrigon(sx, sy);
  for (Outline* contour : OutlineChildren(this)) contour->ClearInternalPoints();
}

// Mirroring the placement about the axis equals the placement mirrored about
// x = 0 of the contours' own space, so the contours turn there.
void OutlineGlyph::HFlip(float axis) {
  OutlinePrimitive::HFlip(axis);
  for (Outline* contour : OutlineChildren(this)) contour->HFlip(0);
  // Cleared last, so that the next request joins the mirrored contours and places them anew.
  ClearInternalPoints();
}

// ---- Areas and drawing ------------------------------------------------------------------------

std::optional<os::Region> OutlineGlyph::GetClipRegion(float x, float y, const WH& scale) {
  GetInterPoints();
  return CombinedMemberRegion(OutlineChildren(this), x, y, scale, style & kOutlineXorRegion);
}

bool OutlineGlyph::SetClip(float x, float y, const WH& scale, int mode) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return false;
  std::optional<os::Region> area = GetClipRegion(x, y, scale);
  if (!area) return false;
  // `mode` matters only when the device already has a clip; without one the glyph's area becomes
  // the clip as it is.
  if (std::optional<os::Region> current = device->GetClipRegion())
    area->Combine(*current, *area, draw_internal::RegionOpOfMode(mode));
  device->SetClipRegion(&*area);
  return true;
}

void OutlineGlyph::DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags,
                            float start, float end) {
  if (this->style & kOutlineHidden) return;
  // This has to come before the contours are listed, since it may be what creates them.
  if (!GetInterPoints()) return;
  const std::vector<Outline*> contours = OutlineChildren(this);
  if (!style || (flags & (kOutlineXorFeedback | kOutlineCopyFeedback))) {
    for (Outline* contour : contours) contour->DrawSelf(x, y, style, scale, flags, start, end);
    return;
  }
  // A styled glyph fills its contours as one path whether or not the exclusive-or flag is set,
  // unlike OutlineGroup, which tests the flag.
  DrawXorMembers(contours, x, y, style, scale, flags, start, end);
}
