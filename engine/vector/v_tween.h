// Vector tweens: two shapes and `step` in-between shapes, made afresh at
// every drawing and freed at once. The shapes are counted references; the
// tween draws them itself, from the first through the in-betweens to the
// last on top.
#pragma once

#include <functional>

#include "engine/vector/v_object.h"

class VShape;

class VTween : public VObject {
 public:
  VTween(const char* name, NamedObject* parent);
  VTween(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long SizeHint() override { return VObject::SizeHint() | 0x60; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;

  // ---- Drawing
  void DrawSelf(XY& origin, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  // The shapes are drawn by DrawSelf alone.
  void DrawChildren(XY& /*pos*/, WH& /*size*/, WinObject* /*win*/) override {}
  using NamedDrawingObject::DrawChildren;
  // Hands each shape of a drawing to `draw` in drawing order: the first,
  // the in-betweens (made under the tween and freed after the call), the
  // last. Nothing when Hidden or without a first shape.
  void ForEachDrawnShape(const std::function<void(VShape&)>& draw);
  // A group of the first's and the last's outlines with the step
  // in-betweens of both, the last's in front.
  Outline* GetOutline(NamedObject* owner, bool& owned) override;
  using VObject::GetOutline;

  // ---- Picking, flips and bounds
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char flag) override;
  void HFlip(float axis, bool keepParents) override;
  void VFlip(float axis, bool keepParents) override;
  XYWH BoundRect(int mode) override;
  using VObject::BoundRect;

  // ---- Passed to both shapes
  bool SetText(const char* text, unsigned char redraw) override;
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& colour, bool whole) override;
  void SetLineColor(RGBA colour, bool whole) override;
  void SetSoftEdge(int edge) override;
  void RemoveFill() override;
  virtual bool IsFilled();

  VShape* start_shape = nullptr;  // script "start_shape", counted
  VShape* end_shape = nullptr;    // script "end_shape", counted
  int32_t step = 4;               // script "step": the number of in-betweens
  int16_t reverse = 0;            // script "reverse"

 private:
  // The first drawn and the last drawn shape.
  VShape* First() const { return reverse ? start_shape : end_shape; }
  VShape* Last() const { return reverse ? end_shape : start_shape; }
  void Flip(bool vertical, float axis, bool keepParents);
  // The in-betweens a drawing makes, at most this many.
  int Steps() const;
};

// The most in-betweens a tween makes for one drawing.
constexpr int32_t kTweenStepLimit = 1000;
