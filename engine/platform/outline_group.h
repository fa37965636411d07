// An outline whose points come from its outline children: glyph contours,
// compound paths. As a single stroke (style SingleStroke) it is one path
// through all its children's points, closed back to the first point with
// ClosePath; otherwise a set of separate paths.
#pragma once

#include "engine/platform/outline.h"

// The object flags every group a glyph outline makes carries.
constexpr unsigned long kOutlineGroupFlags = 0x1800;

class OutlineGroup : public Outline {
 public:
  OutlineGroup(const char* name, NamedObject* parent);
  OutlineGroup(unsigned long classId, const char* name, NamedObject* parent);

  int CurveType() override { return kOutlineKindGroup; }
  bool IsSingleStroke() override { return style & kOutlineSingleStroke; }
  float CurveLength() override;
  XYWH BoundRect(int mode) override;
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  float HitTest(float x, float y, unsigned long& status, Outline*& hit) override;
  using Outline::HitTest;
  bool EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) override;
  void ClearInternalPoints() override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  void Transform(const Matrix3& m) override;
  using Outline::Transform;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void DirectionReverse() override;

 protected:
  OwnedGeoStream BuildInterPoints() override;

 private:
  OwnedGeoStream ChildPoints();
  // Members of the group's points: the outline children but the lace.
  std::vector<Outline*> Members();
};
