// Modified vector objects: a copy of a source vector object changed by a
// modifier and moved by a transform of the object's own. The copy (the
// result) is a child made on first need and kept until an input changes;
// VGroupModified lets the modifier combine two sources into one outline.
#pragma once

#include "engine/vector/v_object.h"

class VShape;

class VObjectModified : public VObject {
 public:
  VObjectModified(const char* name, NamedObject* parent);
  VObjectModified(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  // The first vector child becomes the source when there is none.
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;

  // ---- The result
  // Made when missing; null without source or modifier.
  virtual VObject* GetModified();
  // The result unlinked and freed, the bounds and own matrix dropped.
  void ClearModified() override;
  // Whether the result is made from `object` (one of the sources).
  bool MadeFrom(const NamedObject* object);
  // A source changed its shape: the result is made again, and so are those
  // of the modified objects above; the area it leaves and the area it
  // takes are drawn again.
  void SourceReshaped();
  virtual bool IsFilled();
  // The result, hidden, modified once more: modifications nest.
  VObject* CreateModified(Modifier* with, VObject* under) override;
  void CopyModifiedFill(VShape* target, Modifier* with) override;
  void CopyModifiedStroke(VShape* target) override;

  // ---- Geometry and drawing
  WH OutlineBoundSize(NamedDrawingObject* graph) override;
  XYWH BoundRect(int mode) override;
  using VObject::BoundRect;
  Outline* GetOutline(NamedObject* owner, bool& owned) override;
  using VObject::GetOutline;
  // Makes the result, which is drawn among the children (the sources
  // below are hidden).
  void DrawSelf(XY& origin, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  void SetFrame(int frame, bool show) override;
  bool SetText(const char* text, unsigned char redraw) override;
  // Sizes and turns go into the own transform.
  bool SizeConfigure(float w, float h, unsigned char flag) override;
  void RotateOutline(XY pivot, double by) override;
  void HFlip(float axis, bool keepParents) override;
  void VFlip(float axis, bool keepParents) override;
  void ClearTransformMatrix() override { matrixMade_ = false; }

  using NamedDrawingObject::HitTest;
  // ---- Picking and colours: the result's
  float HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char flag) override;
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& colour, bool whole) override;
  void SetLineColor(RGBA colour, bool whole) override;
  void SetSoftEdge(int edge) override;
  void RemoveFill() override;
  void ResetImage() override;

  VObject* source = nullptr;     // script "source", counted
  Modifier* modifier = nullptr;  // script "modifier", counted
  XY translation{0, 0};          // script "translation"
  XY scaling{1, 1};              // script "scale"
  XY shear{0, 0};                // script "shear"
  double turn = 0;               // script "angle"
  VObject* result = nullptr;     // a child, made on need

 protected:
  // The objects the result is made from, in order.
  virtual std::vector<VObject*> Sources();
  // Follows a changed source: hidden when it lies below, result dropped.
  void SourceChanged(VObject* now);
  // Takes `object` as a counted, hidden source below the modified object.
  void HoldSource(VObject*& field, VObject* object);
  // The own transform, made from the attributes when needed; null: none.
  const Matrix3* OwnMatrix();
  // The own transform applied first, then `m`; back into the attributes.
  void CombineIntoOwn(const Matrix3& m);
  // The graph's pixels at an unset axis about the source's centre line.
  float FlipAxis(VObject* about, bool vertical, float axis);
  void FlipWith(bool vertical, float axis, bool keepParents);
  // The result's fill and stroke from the first shape down the sources.
  void CopyLooks(VShape* target);
  // Drops the result and tells the modified objects above.
  void Refresh();
  bool Clearing() const { return clearing_; }

 private:
  Matrix3 matrix_{};
  bool matrixMade_ = false;
  bool matrixNeutral_ = true;
  bool clearing_ = false;
};

// The outline hook of the modified objects: an outline under `holder`
// changed, so the modified object that holds `holder` (or the vector object
// above it) as a source makes its result again.
void RefreshModifiedAboveOutline(NamedObject* holder);

class VGroupModified : public VObjectModified {
 public:
  VGroupModified(const char* name, NamedObject* parent);
  VGroupModified(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;
  // After the source, the next vector child becomes source1.
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;

  // One shape whose outline the modifier combines from both sources.
  VObject* GetModified() override;
  // The first two objects become source and source1, moved below and
  // hidden; false unless both exist.
  virtual bool TakeSources(const std::vector<VObject*>& objects);
  void HFlip(float axis, bool keepParents) override;
  void VFlip(float axis, bool keepParents) override;
  void SetFrame(int frame, bool show) override;

  VObject* source1 = nullptr;  // script "source1", counted

 protected:
  std::vector<VObject*> Sources() override;
};
