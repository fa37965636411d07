// The vector shape: one outline drawn with a pen and a fill in normalized
// coordinates that its graph size turns into pixels. The fill is drawn
// first and the pen over it, or the pen first with PenBehind; the
// intensity scales the colours of both.
#pragma once

#include <optional>

#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/script/types/evolvement.h"
#include "engine/vector/v_object.h"

class VGraph;

class VShape : public VObject {
 public:
  VShape(const char* name, NamedObject* parent);
  VShape(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindVectorShape; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  // Refuses arrow names that name no head.
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  // Counts its named arrows in a graph that is set up already.
  void Initialize() override;
  // Releases its arrows while the shape is still in its graph.
  void MarkDestroy() override;
  void Clearance() override;
  // Answers for "thick_evolve" alone: default while it is the plain 100 %.
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;

  // Takes a counted reference to the outline (none: null).
  void SetOutline(Outline* newOutline);

  // ---- Pen and drawing
  // The pen width in pixels: scale units, a ten-thousandth of the mean
  // graph size for values from 600000, else pixels; never below 0.
  float PenThickness();
  // How far from the outline a point still hits the pen, in pixels: half
  // the pen and one scale unit, or the application's pick distance.
  float PenPickReach();
  void DrawSelf(XY& origin, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  // Pen and fill in one call, the fill alone, the pen alone; each leaves
  // the pen record as it found it.
  void DrawUniform(XY& origin, WH& size, unsigned long flags);
  void UniformFill(XY& origin, WH& size, unsigned long flags);
  void UniformOutline(XY& origin, WH& size, unsigned long flags);
  // The fill colour, the fill object removed.
  void SetUniformColor(RGBA colour);
  bool IsFilled() const { return pen.fillColor.alpha != 0 || fill; }

  // The outline's or the fill's text; the bounds are redone when taken.
  bool SetText(const char* text, unsigned char redraw) override;
  bool Need3DDrawDevice() override;
  void RemoveFill() override;
  void SetSoftEdge(int edge) override { softEdge = edge; }

  // ---- Arrow heads (arrow_heads.cpp): "arrow1" at the start, "arrow2" at
  // the end of the outline.
  // Draws the head of one end; an outline of several strokes gets it at
  // the end of each.
  void DrawArrow(bool atEnd, XY& origin, WH& size, Outline* line);
  // Grows the normalized box to take in the head of one end.
  void AddArrowRect(Outline* line, bool atEnd, XYWH& box);
  // The colour of the head of one end lit by the pen's light.
  RGBA GetCalliColor(bool atEnd, const RGBA* colour);
  // Kind 1 to 9: a built-in head; 0: none; below 0: the head `source`
  // shared under `name` (a new name when null) in the shape's graph.
  void SetStartArrow(int kind, VGraph* source, const char* name);
  void SetEndArrow(int kind, VGraph* source, const char* name);
  // Releases the name in `graph` (null: the shape's) and frees it; left
  // alone when there is no graph.
  void RemoveArrow(char*& name, VGraph* graph);

  // ---- Colours
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override { return intensity; }
  void SetRGBAIntensity(float* rgba) override;
  void SetLineColor(RGBA colour, bool whole) override;
  void SetFillColor(const RGBA& colour, bool whole) override;

  // ---- Geometry
  XYWH BoundRect(int mode) override;
  using VObject::BoundRect;
  void AddStrokeRect(XYWH& box) override;
  void TransformOutline(const Matrix3& m) override;
  void TranslateOutline(float dx, float dy) override;
  void RotateOutline(XY pivot, double by) override;
  void ClearInternalPoints() override;
  void ClearTransformMatrix() override { ClearInternalPoints(); }
  using NamedDrawingObject::HitTest;
  float HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) override;

  // ---- Shape geometry (v_shape_geometry.cpp). Primitives and texts take
  // shear, angle and size into their parameters; other outlines into their
  // points.
  void ShearOutline(float shear, uint32_t handle, const XYWH& box);
  // Interactive rotation about `pivot` (null: the outline centre) by the
  // turn from `from` to `to`, snapped to whole multiples of `step` degrees
  // when step is 1 or more: the turns below a step gather in `gathered`.
  // `turned` receives the angle turned (a primitive's angle parameter).
  void RotateOutline(XY from, XY to, const XY* pivot, double step, double& turned, double& gathered);
  using VObject::RotateOutline;
  void SetRotation(const XYZ& point, double to) override;
  double GetAngle() override;
  void SetAngle(double to) override;
  void SetShear(const XY& shear) override;
  XY GetShear() override;
  XY GetOutlineCenter() override;
  XY GetOriginalCenter() override;
  // The pixel size when first measured; SizeConfigure with its flag set
  // measures again.
  WH RawSize() override;
  bool SizeConfigure(float w, float h, unsigned char flag) override;
  // Mirrors at the pixel line `axis` (100000: the outline decides); with
  // `keepCopies` the modified copies above are kept.
  void HFlip(float axis, bool keepCopies) override;
  void VFlip(float axis, bool keepCopies) override;
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& hit, XY* local,
                      unsigned char flag) override;
  // The outline's area at the drawing origin and graph size.
  std::optional<os::Region> GetClipRegion(XY& origin, WH& size);
  using NamedDrawingObject::GetClipRegion;
  // Clips the device to the outline's area within its present clip, which
  // is handed back for the caller to restore (none: there was none).
  std::optional<os::Region> SetClip(XY& origin, WH& size);
  VObject* MakeInBetween(VObject* other, float t, NamedObject* parent) override;
  // This shape's pen between a's (t = 0) and b's (t = 1); returns a copy.
  StrokeAndFillStyle PenInBetween(VShape* a, VShape* b, float t);
  VObject* CreateModified(Modifier* modifier, VObject* parent) override;
  // The pen, evolvements and a copy of the fill of this shape go to
  // `target`, a rainbow's ends moved by the modifier.
  void CopyModifiedFill(VShape* target, Modifier* modifier) override;
  void CopyModifiedStroke(VShape* target) override;
  // The target takes this shape's arrow names, counted in its graph.
  void CopyArrowNames(VShape& target) const;

  // ---- Copies for modifiers
  // The shape's own outline (never fresh).
  Outline* GetOutline(NamedObject* parent, bool& fresh) override;
  using VObject::GetOutline;
  // A shape of this name under `graph` with a copy of the pen and the
  // outline as the modifiers change it; not initialised.
  VObject* CreateShape(NamedDrawingObject* graph, std::span<Modifier* const> before, Modifier* extra,
                       std::span<Modifier* const> after) override;

  Outline* outline = nullptr;  // script "outline", a counted reference
  StrokeAndFillStyle pen;
  RGBA intensity{255, 255, 255, 255};  // script "rgba"
  float drawStart = 0.0f;              // script "draw_start"
  float drawEnd = 1.0f;                // script "draw_end"
  WH rawSize{-1, -1};                  // the RawSize cache; a width below 0: not measured
  FloatEvolvement thickEvolve;         // script "thick_evolve": the width along the outline, in percent
  ColorEvolvement colorEvolve;         // script "color_evolve"
  int softEdge = 0;
  char* arrow1 = nullptr;  // script "arrow1", owned
  char* arrow2 = nullptr;  // script "arrow2", owned
  // The dash mask of CustomLine and the cell of CustomFill ("Bytes"
  // blocks, owned): the pen record points at them while the shape draws.
  void* lineMask = nullptr;  // script "line_mask"
  void* fillMask = nullptr;  // script "fill_mask"
  uint16_t antialiasing = 0;  // Bool, script "antialiasing": bit 0 of the pen style

 private:
  // The pen record's masks are the shape's own.
  void UseOwnMasks();
  VGraph* ArrowGraph();
  void SetArrow(char*& field, int kind, VGraph* source, const char* name);
  // Mirrors the outline and what follows it at the normalized axis.
  void Flip(bool vertical, float axis, bool keepCopies);
  // Both heads, unless outlines alone are drawn.
  void DrawArrows(XY& origin, WH& size);
  void DrawBuiltInArrow(bool atEnd, XY& origin, WH& size, Outline* line);
  bool AllowArrowChange(char* const& field, const char* now);
  // Releases both arrow names.
  void ReleaseArrows();
  void InitState();
  float sidesHalfWidth_ = -1;  // the half width the outline's side points were made for
  // A translucent fill colour is painted through a two-stop rainbow of it,
  // made for the draw and freed after it.
  VFill* TranslucentFill();
  // The fill: the fill object's, else the uniform fill colour; false when a
  // rainbow without colours ends the drawing.
  bool PaintFill(XY& origin, WH& size, unsigned long flags);
  // Whether the pen's width or colour varies along the outline.
  bool EvolvingPen() const;
  // The evolving pen: its side points built once, then drawn between.
  void DrawEvolvingPen(XY& origin, WH& size);
  // The stroke when there is one, else the pen.
  void DrawPen(XY& origin, WH& size, unsigned long flags);
  // Draws the outline with the pen record as it stands now.
  void DrawOutlineWithPen(XY& origin, WH& size, unsigned long flags);
  // PenScale was switched: the pen width is rewritten so that the pen is
  // drawn as wide as before.
  void KeepPenWidth();
};
