// The vector shape: one outline drawn with a pen and a fill in normalized
// coordinates that its graph size turns into pixels. The fill is drawn
// first and the pen over it, or the pen first with PenBehind; the
// intensity scales the colours of both.
#pragma once

#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/script/types/evolvement.h"
#include "engine/vector/v_object.h"

class VShape : public VObject {
 public:
  VShape(const char* name, NamedObject* parent);
  VShape(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindVectorShape; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  // Answers for "thick_evolve" alone: default while it is the plain 100 %.
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;

  // Takes a counted reference to the outline (none: null).
  void SetOutline(Outline* newOutline);

  // ---- Pen and drawing
  // The pen width in pixels: scale units, a ten-thousandth of the mean
  // graph size for values from 600000, else pixels; never below 0.
  float PenThickness();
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

  // ---- Colours
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override { return intensity; }
  void SetRGBAIntensity(float* rgba) override;
  void SetLineColor(RGBA colour, bool whole) override;
  void SetFillColor(RGBA colour, bool whole) override;

  // ---- Geometry
  XYWH BoundRect(int mode) override;
  using VObject::BoundRect;
  void AddStrokeRect(XYWH& box) override;
  void TransformOutline(const Matrix3& m) override;
  void TranslateOutline(float dx, float dy) override;
  void RotateOutline(XY pivot, double by) override;
  void ClearInternalPoints() override;
  void ClearTransformMatrix() override { ClearInternalPoints(); }
  float HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) override;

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
  FloatEvolvement thickEvolve;         // script "thick_evolve": the width along the outline, in percent
  ColorEvolvement colorEvolve;         // script "color_evolve"
  int softEdge = 0;

 private:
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
};
