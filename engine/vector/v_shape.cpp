/*
 * Draws, measures, hit-tests and copies a shape made of one counted outline, a pen record, and
 * optional fill and stroke objects that take the place of the pen's plain colours. Attribute
 * changes pass AllowAttrChange first and then WhenAttributeChanged, which drops whatever was
 * derived from the old value: the cached bounds, the outline's side points, the images of fill and
 * stroke. DrawSelf chooses between one uniform call and separate fill and pen passes, and these
 * end in the outline with the pen record adjusted for the call. Widths are worked out in pixels by
 * PenThickness, while boxes and hit distances are normalized to the graph size, so the code keeps
 * dividing by that size.
 */
#include "engine/vector/v_shape.h"

#include <cstring>

#include <algorithm>
#include <string>

#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_drawing.h"
#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/arrow_heads.h"
#include "engine/vector/fills/v_fill_mesh.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/primitives/outline_polygon.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"

namespace {

// The largest dash mask or fill cell a script or file may give, in bytes.
constexpr uint32_t kPenMaskLimit = 4096;

// Null colours, or a colour stream type that is not available, count as no colours, so the pen
// then keeps its plain colour.
bool ColorEvolvementHasColours(const ColorEvolvement& evolve) {
  ObjType* type = KernelType(kKernelColorStream);
  return evolve.colors && type && ViewStream(type, evolve.colors).count > 0;
}

// The product is divided by 255 and truncated: channel 200 dimmed by 128 gives 25600 / 255 = 100.
// 255 leaves the channel as it is.
uint8_t Dimmed(uint8_t channel, uint8_t by) { return by == 255 ? channel : uint8_t(channel * by / 255); }

RGBA Dimmed(RGBA c, RGBA by) {
  return RGBA{Dimmed(c.red, by.red), Dimmed(c.green, by.green), Dimmed(c.blue, by.blue), Dimmed(c.alpha, by.alpha)};
}

// Restores the pen colours and width a uniform drawer changed.
class PenRestore {
 public:
  explicit PenRestore(StrokeAndFillStyle& pen)
      : pen_(pen), penColor_(pen.penColor), fillColor_(pen.fillColor), width_(pen.penWidth) {}
  ~PenRestore() {
    pen_.penColor = penColor_;
    pen_.fillColor = fillColor_;
    pen_.penWidth = width_;
  }
  // Not copyable, because each copy would write the saved values back once more when it ends.
  PenRestore(const PenRestore&) = delete;
  PenRestore& operator=(const PenRestore&) = delete;

 private:
  StrokeAndFillStyle& pen_;
  RGBA penColor_;
  RGBA fillColor_;
  float width_;
};

}  // namespace

VShape::VShape(const char* name, NamedObject* parent) : VShape(ClassIdByName("VShape"), name, parent) {}

VShape::VShape(unsigned long classId, const char* name, NamedObject* parent) : VObject(classId, name, parent) {
  InitState();
}

void VShape::InitState() {
  // The plain 100 % within 0 to 200. IsDefaultAttrValue compares with these same numbers, so the
  // two must change together.
  thickEvolve.base.style = kEvolvePercentage;
  thickEvolve.constValue = 100;
  thickEvolve.maxValue = 200;
  thickEvolve.minValue = 0;
  pen = StrokeAndFillStyle{};
  pen.penWidth = VectorScaleUnit();
  intensity = RGBA{255, 255, 255, 255};
  drawStart = 0.0f;
  drawEnd = 1.0f;
}

void VShape::Initialize() {
  VObject::Initialize();
  // The pen style is the master here: the script field is derived from its bit. Later changes of
  // either one are mirrored in WhenAttributeChanged.
  antialiasing = (pen.penStyle & kPenAntialiasing) != 0;
  UseOwnMasks();
  VGraph* graph = ArrowGraph();
  if (!graph || !(graph->flags & kObjInitialized)) return;
  // Built-in heads need no entry in the graph, and names the graph does not know are passed over.
  for (const char* name : {arrow1, arrow2})
    if (name && !IsBuiltInArrowName(name) && graph->FindArrow(name)) graph->AddArrow(nullptr, name);
}

void VShape::MarkDestroy() {
  ReleaseArrows();
  VObject::MarkDestroy();
}

void VShape::Clearance() {
  ReleaseArrows();
  // The pen record only borrows the mask blocks, so its pointers are cleared before the blocks are
  // freed.
  pen.lineMask = pen.fillMask = nullptr;
  MemFree(lineMask);
  MemFree(fillMask);
  lineMask = fillMask = nullptr;
  VObject::Clearance();
}

bool VShape::AllowAttrChange(void* field, TaggedValue& value) {
  // The setter hands the value over: a refused one is freed here.
  if ((field == &arrow1 || field == &arrow2) &&
      !AllowArrowChange(*static_cast<char**>(field), static_cast<const char*>(value.value.p))) {
    value.Clearance();
    return false;
  }
  // A block of exactly 4096 bytes still passes; 4097 is refused and logged. Null is let through
  // and removes the mask.
  if ((field == &lineMask || field == &fillMask) && value.value.p &&
      static_cast<const Bit8ArrayVal*>(value.value.p)->count > kPenMaskLimit) {
    if (g_scriptContext)
      g_scriptContext->LogFault("Shape \"" + std::string(IsAnonymous() ? "" : Name()) + "\": a mask of more than " +
                                std::to_string(kPenMaskLimit) + " bytes");
    value.Clearance();
    return false;
  }
  if (field == &pen.penColor && outline) {
    // A pen that turns visible or invisible needs its side points anew.
    const bool shownBefore = pen.penColor.alpha != 0;
    // The new colour arrives as the raw bits of the value, so it is copied out bytewise to read
    // its alpha. Only a change between zero and nonzero matters here: going from 128 to 255 keeps
    // the side points.
    RGBA now;
    std::memcpy(&now, &value.value.u, sizeof now);
    const bool shownAfter = now.alpha != 0;
    if (shownBefore != shownAfter) {
      outline->ClearSidePoints();
      EmptyBox();
    }
  }
  return VObject::AllowAttrChange(field, value);
}

void VShape::BeforeChildClearance() {
  if (outline) outline->SubRefObject(this);
  outline = nullptr;
  VObject::BeforeChildClearance();
}

void* VShape::RefObjectDeleted(NamedObject* gone) {
  // Besides forgetting the outline, the cached box must go, since it was measured from it. The
  // address of the field that held the object is returned; other objects are left to the base
  // class.
  if (gone && gone == outline) {
    outline = nullptr;
    EmptyBox();
    return &outline;
  }
  return VObject::RefObjectDeleted(gone);
}

void VShape::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == outline) {
    outline = dynamic_cast<Outline*>(now);
    EmptyBox();
  }
  VObject::RefObjectChanged(old, now);
}

void VShape::UseOwnMasks() {
  pen.lineMask = static_cast<const Bit8ArrayVal*>(lineMask);
  pen.fillMask = static_cast<const Bit8ArrayVal*>(fillMask);
}

void VShape::WhenAttributeChanged(void* field) {
  // The exclusive or leaves just the bits that differ, so other style changes do not touch the
  // width. This relies on committedStyle still holding the style from before the change.
  if (field == &style && (flags & kObjInitialized) && ((style ^ committedStyle) & kVShapePenScale)) KeepPenWidth();
  if (field == &antialiasing)
    pen.penStyle = antialiasing ? (pen.penStyle | kPenAntialiasing) : (pen.penStyle & ~uint32_t(kPenAntialiasing));
  if (field == &pen.penStyle) antialiasing = (pen.penStyle & kPenAntialiasing) != 0;
  if (field == &lineMask || field == &fillMask) UseOwnMasks();
  if (field == &outline || field == &pen.penWidth || field == &style || field == &pen.penColor) EmptyBox();
  // Side points are built from the width and the calligraphy settings. DrawEvolvingPen itself
  // compares only the half width, so a new stretch or angle has to discard them here.
  const bool sideFields = field == &pen.penWidth || field == &thickEvolve.base.style || field == &style ||
                          field == &pen.calligraphyStretch || field == &pen.calligraphyAngle;
  if (sideFields && outline) outline->ClearSidePoints();
  if (field == &outline && (flags & kObjInitialized)) {
    if (fill) fill->ResetImage(this);
    if (stroke) stroke->ResetImage(this);
  }
  if (field == &intensity && (fill || stroke)) {
    float rgba[4] = {intensity.red / 255.0f, intensity.green / 255.0f, intensity.blue / 255.0f,
                     intensity.alpha / 255.0f};
    if (fill) fill->SetFillRGBAIntensity(rgba);
    if (stroke) stroke->SetRGBAIntensity(rgba);
  }
  VObject::WhenAttributeChanged(field);
}

void VShape::KeepPenWidth() {
  if (!outline) return;
  const uint32_t now = style;
  // PenThickness reads the member style, so the old style is put in place for one call to get the
  // width as drawn before the switch.
  style = committedStyle;
  const float drawn = PenThickness();
  style = now;
  const XYWH box = outline->BoundRect(0);
  const WH graph = OutlineBoundSize(nullptr);
  // The mean pixel size of the outline's box, the same factor PenThickness applies under PenScale.
  // With a 200 x 100 graph and a 0.5 x 0.5 box it is 75: a 3 pixel pen becomes 3 / 75 = 0.04, and
  // 0.04 * 75 draws 3 pixels again. An empty box leaves the width alone.
  const float half = (graph.w * box.w + graph.h * box.h) * 0.5f;
  if (half <= 0) return;
  pen.penWidth = (style & kVShapePenScale) ? drawn / half : drawn;
}

bool VShape::IsDefaultAttrValue(void* field, void* /*value*/, unsigned char& isDefault) {
  if (field != &thickEvolve.base.style) return false;
  isDefault = thickEvolve.base.style == kEvolvePercentage && !thickEvolve.base.curvePoints &&
              thickEvolve.constValue == 100 && thickEvolve.minValue == 0 && thickEvolve.maxValue == 200;
  return true;
}

bool VShape::SetText(const char* text, unsigned char redraw) {
  bool taken = outline && outline->SetText(text, redraw);
  // The call stands before "|| taken" so that it is made even when the outline took the text
  // already; swapped, stroke and fill would be skipped.
  taken = (stroke && stroke->SetText(text, redraw)) || taken;
  taken = (fill && fill->SetText(text, redraw)) || taken;
  if (taken) boundBox.w = boundBox.h = 0;
  return taken;
}

bool VShape::Need3DDrawDevice() {
  return (fill && fill->Need3DDrawDevice()) || (stroke && stroke->Need3DDrawDevice());
}

void VShape::RemoveFill() {
  // IsFilled counts a visible fill colour as a fill even without a fill object, so the colour has
  // to go as well.
  pen.fillColor = RGBA{0, 0, 0, 0};
  VObject::RemoveFill();
}

void VShape::SetOutline(Outline* newOutline) {
  // Setting the same outline again must stop here: releasing it first could drop its last
  // reference before it is taken again.
  if (newOutline == outline) return;
  if (outline) outline->SubRefObject(this);
  outline = newOutline;
  if (outline) outline->AddRefObject(this);
  EmptyBox();
}

// ---- Pen and drawing --------------------------------------------------------------------------

float VShape::PenThickness() {
  float t = pen.penWidth;
  // The range of the value selects its unit. 120003 means 3 scale units; 600100 on a graph of mean
  // size 250 means 250 * 100 * 0.0001 = 2.5 pixels. Values below the base of their range come out
  // negative and end as 0.
  if (t >= 110000 && t < 200000) {
    t = (t - 120000) * VectorScaleUnit();
  } else if (t >= 200000) {
    const WH graph = OutlineBoundSize(nullptr);
    t = (graph.w + graph.h) * 0.5f * (t - 600000) * 0.0001f;
  }
  if (t < 0) return 0;
  // With PenScale the width is a fraction of the outline's mean drawn size, so the pen grows and
  // shrinks with the shape.
  if ((style & kVShapePenScale) && outline) {
    const XYWH box = outline->BoundRect(0);
    const WH graph = OutlineBoundSize(nullptr);
    t = (graph.w * box.w + graph.h * box.h) * t * 0.5f;
  }
  return t;
}

// Needs an outline; the callers test for it.
void VShape::DrawOutlineWithPen(XY& origin, WH& size, unsigned long flags) {
  outline->DrawSelf(origin.x, origin.y, &pen, size, flags, drawStart, drawEnd);
}

void VShape::DrawSelf(XY& origin, WH& size) {
  if (!outline) return;
  UseOwnMasks();
  unsigned long flags = VectorDrawingMode();
  const bool behind = style & kVShapePenBehind;
  if (behind) flags |= kOutlinePenBehind;
  const bool feedback = flags & (kOutlineXorFeedback | kOutlineCopyFeedback);
  // Feedback drawing, and a shape with nothing but a pen, need no separate passes: one call draws
  // the outline.
  if (feedback || (!fill && !stroke && pen.fillColor.alpha == 0)) {
    DrawUniform(origin, size, flags);
    DrawArrows(origin, size);
    return;
  }
  if (behind) DrawPen(origin, size, flags);
  // The temporary fill becomes the shape's fill so that PaintFill finds it. It must be forgotten
  // and freed right after, or the next draw would take it for a real fill object.
  VFill* temporary = !fill && pen.fillColor.alpha != 255 ? TranslucentFill() : nullptr;
  const bool goOn = PaintFill(origin, size, flags);
  if (temporary) {
    ForgetFill(temporary);
    temporary->RemoveForDelete();
    TreeNode::Free(temporary);
  }
  // A rainbow without colours ends the drawing of a pen in front; a pen behind has been drawn by
  // now, and the arrows follow in either case.
  if (goOn && !behind) DrawPen(origin, size, flags);
  DrawArrows(origin, size);
}

void VShape::DrawArrows(XY& origin, WH& size) {
  if (VectorDrawingMode() & (kOutlineXorFeedback | kOutlineCopyFeedback)) return;
  DrawArrow(false, origin, size, outline);
  DrawArrow(true, origin, size, outline);
}

void VShape::DrawPen(XY& origin, WH& size, unsigned long flags) {
  // A mesh outline draws the stroke itself. The plain pen is used only when there is no stroke
  // object.
  if (auto* mesh = dynamic_cast<OutlineMesh*>(outline); mesh && stroke)
    mesh->DrawStroke(stroke, origin, size, drawStart, drawEnd);
  else if (stroke)
    stroke->DrawSelf(outline, origin, size, drawStart, drawEnd);
  else if (PenThickness() > 0)
    UniformOutline(origin, size, flags);
}

VFill* VShape::TranslucentFill() {
  auto* rainbow = new VFillRainbow(nullptr, this);
  rainbow->style = kVFillLinear;
  rainbow->startPos = XY{0, 0.5f};
  rainbow->endPos = XY{1, 0.5f};
  // Two equal stops, because PaintFill sends a rainbow of a single colour down the uniform path.
  const RGBA stops[2] = {pen.fillColor, pen.fillColor};
  rainbow->colours.SetValue(stops, {});
  rainbow->flags |= 0x80;
  TakeFill(rainbow);
  return rainbow;
}

bool VShape::PaintFill(XY& origin, WH& size, unsigned long flags) {
  if (auto* rainbow = dynamic_cast<VFillRainbow*>(fill)) {
    const int count = rainbow->ColourCount();
    if (count == 0) return false;
    if (count > 1) {
      rainbow->Fill(this, origin, size);
      return true;
    }
    // A single colour is as good as a uniform fill. It is stored in the pen record and stays there
    // after the draw.
    pen.fillColor = rainbow->GetFillRGBA();
  } else if (fill) {
    fill->Fill(this, origin, size);
    return true;
  }
  UniformFill(origin, size, flags);
  return true;
}

void VShape::SetUniformColor(RGBA colour) {
  pen.fillColor = colour;
  // The pointer is kept in a local, since the shape lets go of the fill before the object is
  // freed.
  if (VFill* own = fill) {
    ForgetFill(own);
    own->RemoveForDelete();
    TreeNode::Free(own);
  }
}

bool VShape::EvolvingPen() const { return thickEvolve.base.curvePoints || ColorEvolvementHasColours(colorEvolve); }

void VShape::DrawEvolvingPen(XY& origin, WH& size) {
  const WH graph = OutlineBoundSize(nullptr);
  if (graph.w + graph.h <= 0) return;
  PenShape shape;
  // Half the pen over the mean graph size: (t / 2) / ((w + h) / 2) is t / (w + h). A 10 pixel pen
  // on a 300 x 200 graph gives 10 / 500 = 0.02.
  shape.halfWidth = PenThickness() / (graph.w + graph.h);
  shape.stretch = pen.calligraphyStretch;
  shape.calligraphyAngle = pen.calligraphyAngle;
  if (thickEvolve.base.curvePoints)
    shape.thickness = [this](float distance, float total) {
      return float(thickEvolve.base.GetEvolveValue(distance, total));
    };
  // The side points are kept by the outline until its points change; they
  // are made again only for another width.
  if (!outline->LeftSidePoints() || !outline->RightSidePoints() || shape.halfWidth != sidesHalfWidth_) {
    outline->MakeUniformOutlines(shape, true);
    sidesHalfWidth_ = shape.halfWidth;
  }
  outline->DrawOutlineInAlpha(origin.x, origin.y, pen, size, drawStart, drawEnd);
}

void VShape::DrawUniform(XY& origin, WH& size, unsigned long flags) {
  if (intensity.alpha == 0 || !outline) return;
  if (EvolvingPen() && !(flags & (kOutlineXorFeedback | kOutlineCopyFeedback))) {
    DrawEvolvingPen(origin, size);
    return;
  }
  PenRestore restore(pen);
  pen.penColor = Dimmed(pen.penColor, intensity);
  pen.fillColor = Dimmed(pen.fillColor, intensity);
  pen.penWidth = PenThickness();
  DrawOutlineWithPen(origin, size, flags);
}

void VShape::UniformFill(XY& origin, WH& size, unsigned long flags) {
  if (intensity.alpha == 0 || pen.fillColor.alpha == 0 || !outline) return;
  PenRestore restore(pen);
  pen.fillColor = Dimmed(pen.fillColor, intensity);
  // A transparent pen colour leaves the fill alone to be drawn; the guard puts the real colour
  // back on return.
  pen.penColor.alpha = 0;
  pen.penWidth = PenThickness();
  DrawOutlineWithPen(origin, size, flags);
}

void VShape::UniformOutline(XY& origin, WH& size, unsigned long flags) {
  const float width = PenThickness();
  if (intensity.alpha == 0 || width <= 0 || !outline) return;
  // Tested before the pen's alpha, so an evolving pen is drawn even when the plain pen colour is
  // transparent.
  if (EvolvingPen()) {
    DrawEvolvingPen(origin, size);
    return;
  }
  if (pen.penColor.alpha == 0) return;
  PenRestore restore(pen);
  pen.penColor = Dimmed(pen.penColor, intensity);
  pen.fillColor.alpha = 0;
  pen.penWidth = width;
  DrawOutlineWithPen(origin, size, flags);
}

// ---- Colours ----------------------------------------------------------------------------------

RGBA VShape::GetRGBA() {
  if (fill) return fill->GetFillRGBA();
  // Without a fill object the more opaque of the two colours answers; on a tie it is the pen's.
  return pen.penColor.alpha < pen.fillColor.alpha ? pen.fillColor : pen.penColor;
}

void VShape::SetRGBAIntensity(float* rgba) {
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255); };
  intensity = RGBA{byte(rgba[0]), byte(rgba[1]), byte(rgba[2]), byte(rgba[3])};
  if (fill) fill->SetFillRGBAIntensity(rgba);
}

void VShape::SetLineColor(RGBA colour, bool whole) {
  if (!whole) colour.alpha = pen.penColor.alpha;
  pen.penColor = colour;
}

void VShape::SetFillColor(const RGBA& colour, bool whole) {
  // Unless whole is set, the present alpha is kept. The fill object gets this merged colour, not
  // the one passed in.
  pen.fillColor = RGBA{colour.red, colour.green, colour.blue, whole ? colour.alpha : pen.fillColor.alpha};
  if (fill) fill->SetFillColor(pen.fillColor, whole);
}

// ---- Geometry ---------------------------------------------------------------------------------

XYWH VShape::BoundRect(int mode) {
  if (!outline) return mode == 0 ? boundBox : XYWH{0, 0, 0, 0};
  if (mode == 1 || mode == 2) return outline->BoundRect(mode);
  // A box without width or height counts as not measured, which is how SetText forces a new
  // measurement. The outline's box is taken first and then grown by stroke and arrow heads.
  if (boundBox.w <= 0 || boundBox.h <= 0) {
    boundBox = outline->BoundRect(0);
    if (pen.penColor.alpha != 0 || stroke) AddStrokeRect(boundBox);
    AddArrowRect(outline, false, boundBox);
    AddArrowRect(outline, true, boundBox);
  }
  if (mode == 0) return boundBox;
  // Other modes return the smallest box around both the drawn bounds and the outline's own mode 2
  // box.
  const XYWH own = outline->BoundRect(2);
  const float left = std::min(boundBox.x, own.x), top = std::min(boundBox.y, own.y);
  return XYWH{left, top, std::max(boundBox.x + boundBox.w, own.x + own.w) - left,
              std::max(boundBox.y + boundBox.h, own.y + own.h) - top};
}

void VShape::AddStrokeRect(XYWH& box) {
  if (!outline) return;
  // With absolute scale the coordinates are pixels already, so nothing is divided.
  const WH graph = (style & kVShapeAbsoluteScale) ? WH{1, 1} : OutlineBoundSize(nullptr);
  if (stroke && graph.w > 0 && graph.h > 0 && stroke->ExtendBounds(box, outline, graph)) return;
  const float unit = VectorScaleUnit();
  float a = PenThickness();
  // A visible pen thinner than one scale unit is measured as one unit.
  if (a > 0 && a < unit) a = unit;
  if (a <= 0 || graph.w <= 0 || graph.h <= 0) return;
  if (pen.calligraphyStretch > 0) a *= 1 + 0.01f * pen.calligraphyStretch;
  // Half the pen goes to the left and top, and the size grows by the whole pen plus one unit. With
  // a 10 pixel pen, a unit of 1 and a width of 200, x moves by 0.025 and w grows by 0.055, leaving
  // 6 pixels at the right.
  box.x -= a / graph.w * 0.5f;
  box.y -= a / graph.h * 0.5f;
  box.w += (a + unit) / graph.w;
  box.h += (a + unit) / graph.h;
}

void VShape::TransformOutline(const Matrix3& m) {
  EmptyBox();
  if (outline) {
    outline->Transform(m);
    // The centre moves along only when one was set; the unset marker must not be transformed into
    // an ordinary number.
    if (outlineCentre.x != kUnsetValue) ::Transform(m, outlineCentre);
  }
  if (fill) fill->Transform(m, this);
  // The stroke's result was made from the old points. Modified parents are not told here;
  // RotateOutline does that itself after this call.
  if (stroke) stroke->ClearResult();
}

void VShape::TranslateOutline(float dx, float dy) {
  VObject::TranslateOutline(dx, dy);
  if (outline) outline->Translate(dx, dy);
  if (stroke) stroke->ClearResult();
  if (fill) {
    // The fill takes its shift as a matrix, so that it stays in place relative to the moved
    // outline.
    Matrix3 m;
    translation_2d(dx, dy, m);
    fill->Transform(m, this);
  }
  ClearParentModified();
}

void VShape::RotateOutline(XY pivot, double by) {
  Matrix3 m;
  rotation_2d(float(by), pivot, m);
  TransformOutline(m);
  ClearParentModified();
}

void VShape::ClearInternalPoints() {
  if (outline) outline->ClearInternalPoints();
  EmptyBox();
  if (auto* mesh = dynamic_cast<VFillMesh*>(fill)) mesh->MarkForRebuilding();
  if (stroke) stroke->ClearResult();
  ClearParentModified();
}

float VShape::PenPickReach() { return std::max(GetHitSettings().hitTolerance, PenThickness() * 0.5f + VectorScaleUnit()); }

float VShape::HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) {
  hit = nullptr;
  if (!outline) return kHitMissDistance;
  // The pick distance is turned into the outline's normalized units.
  const float reach = PenPickReach();
  const float mean = (size.w + size.h) / 2;
  // A reach of 6 pixels on a 300 x 100 graph has the mean 200 and becomes 0.03. The scope object
  // has to live until the tests below are done.
  HitToleranceScope tolerance(mean > 0 ? reach / mean : reach);
  unsigned long status = 0;
  outline->HitTest(x, y, status, (IsFilled() || (style & kVShapeSolidPick)) ? 1ul : 0ul);
  code = status;
  // The stroke is asked only when the outline itself was missed, and its hit always sets bit 2.
  if (!code && stroke && stroke->HitTest(x, y, code, outline, size) < kStrokeMissed) code |= 2;
  if (!code) return kHitMissDistance;
  hit = outline;
  return 0.0f;
}

// ---- Copies for modifiers ---------------------------------------------------------------------

Outline* VShape::GetOutline(NamedObject* /*parent*/, bool& fresh) {
  fresh = false;
  return outline;
}

VObject* VShape::CreateShape(NamedDrawingObject* graph, std::span<Modifier* const> before, Modifier* extra,
                             std::span<Modifier* const> after) {
  if (!outline) return nullptr;
  auto* shape = new VShape(Name(), graph);
  // The copied record still points at this shape's mask blocks until UseOwnMasks runs on the copy,
  // in Initialize or DrawSelf.
  shape->pen = pen;
  std::vector<ModifierBase*> first(before.begin(), before.end());
  std::vector<ModifierBase*> last(after.begin(), after.end());
  // When the modifiers yield no outline the shape is returned without one, so callers can get a
  // shape whose outline is null.
  if (Outline* changed = Modify(*outline, shape, first, extra, last)) shape->SetOutline(changed);
  return shape;
}
