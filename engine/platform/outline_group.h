// An outline whose points come from its outline children: glyph contours,
// compound paths. As a single stroke (style SingleStroke) it is one path
// through all its children's points, closed back to the first point with
// ClosePath; otherwise a set of separate paths.
#pragma once

#include <span>

#include "engine/platform/outline.h"

// The style every contour group of a glyph outline carries: one closed path.
constexpr uint32_t kGlyphContourStyle = kOutlineSingleStroke | kOutlineClosePath;

class OutlineGroup : public Outline {
 public:
  OutlineGroup(const char* name, NamedObject* parent);
  OutlineGroup(unsigned long classId, const char* name, NamedObject* parent);

  int CurveType() override { return kOutlineKindGroup; }
  bool IsSingleStroke() override { return style & kOutlineSingleStroke; }
  float CurveLength() override;
  using Outline::CurveLength;
  using Outline::BoundRect;
  XYWH BoundRect(int mode) override;
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  float HitTest(float x, float y, unsigned long& status, Outline*& hit) override;
  using Outline::HitTest;
  bool EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) override;
  void ClearInternalPoints() override;
  // A separate-strokes group's area is its members' areas united, or
  // combined by exclusive or with XorRegion (so nested members cut holes).
  std::optional<os::Region> GetClipRegion(float x, float y, const WH& scale) override;
  bool SetClip(float x, float y, const WH& scale, int mode) override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  void Transform(const Matrix3& m) override;
  using Outline::Transform;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void DirectionReverse() override;
  void TransformDrawPoints(const Matrix3& m) override;
  void TransformDrawPoints(const Matrix4& m) override;
  // A group with XorRegion is one area of all its contours (inner ones
  // become holes); other groups fill each member's areas.
  void GetFillAreas(std::vector<FillArea>& out) override;
  // Another group's members replace this group's, with its style.
  bool TakeOverShape(Outline& from) override;

 protected:
  OwnedGeoStream BuildInterPoints() override;
  // The members' points joined in the group's dimension (closed back to
  // the first point with ClosePath); null without members.
  OwnedGeoStream ChildPoints();
  // Members of the group's points: the outline children but the lace.
  std::vector<Outline*> Members();
};

// Draws the members as one area: the fill covers what an odd number of
// them enclose, the pen draws each member (before the fill with the
// pen-behind flag); `style` is required.
void DrawXorMembers(std::span<Outline* const> members, float x, float y, const StrokeAndFillStyle* style, WH scale,
                    unsigned long flags, float start, float end);
// The members' areas united, or combined by exclusive or with `exclusive`;
// none without members.
std::optional<os::Region> CombinedMemberRegion(std::span<Outline* const> members, float x, float y, const WH& scale,
                                               bool exclusive);

// The area of the single-stroke pieces below `outline` (depth first, the
// lace left out) combined by exclusive or.
Outline::FillArea PiecesFillArea(Outline& outline);

// Sets the step of the outline and of every outline below it.
void PropagateOutlineStep(NamedObject* outline, int step);
// Frees the outline's generated children, then drops its points.
void ClearOutlineBuiltins(NamedObject* outline);
