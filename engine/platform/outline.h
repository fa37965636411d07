// The base of every vector outline: a named object that describes a 2D or
// 3D path and derives a stream of points from that description. Curves
// derive them from control points, groups from their outline children. The
// derived points are cached ("inter points"); a lace outline repeated along
// every segment may replace them ("draw points"). Every change of the
// description drops the cache and the next request rebuilds it. Lengths,
// points at lengths, hit and inside tests and transforms work on the cache.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/pen_outline.h"
#include "engine/os/region.h"
#include "engine/platform/point_stream_spare.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/script/objects/named_object.h"

// A new stream of the points in `dimension` (2 or 3) floats each; null for
// no points or more than kMaxCurveSamples.
OwnedGeoStream GeoStreamOfPoints(std::span<const XYZ> points, int dimension);

// The floats of a script block of floats (the type "Floats", which holds
// control, edit and tangent points), and a new such block (null for none).
std::span<float> FloatsOfBlock(void* block);
void* NewFloatsBlock(std::span<const float> floats);

// Bounds of curves and groups: never thinner than 0.0001, and the union of two.
XYWH WithLeastOutlineExtent(XYWH box);
XYWH UniteBounds(const XYWH& a, const XYWH& b);

// Bits of the "style" attribute (the set "OutlineStyle").
enum OutlineStyleBit : uint32_t {
  kOutlineHidden = 1u << 0,
  kOutlineStartSmooth = 1u << 1,
  kOutlineEndSmooth = 1u << 2,
  kOutlineSmooth = 1u << 3,
  kOutline3D = 1u << 4,
  kOutlinePie = 1u << 5,
  kOutlineArc = 1u << 6,
  kOutlineStartSymmetry = 1u << 7,
  kOutlineEndSymmetry = 1u << 8,
  kOutlineSymmetry = 1u << 9,
  kOutlineLogarithmic = 1u << 10,
  kOutlineSingleStroke = 1u << 11,
  kOutlineClosePath = 1u << 12,
  kOutlineXorRegion = 1u << 13,
  kOutlineVFlip = 1u << 14,
  kOutlineHFlip = 1u << 15,
};

// What CurveType() answers for each outline kind.
enum OutlineKind : int {
  kOutlineKindPlain = -1,
  kOutlineKindCatmull = 0,
  kOutlineKindLine = 1,
  kOutlineKindBSpline = 3,
  kOutlineKindHermite = 5,
  kOutlineKindBezier = 6,
  kOutlineKindGroup = 8,
  kOutlineKindGlyph = 40,
  kOutlineKindText = 41,
};

// The modules that follow outlines (the modified vector objects, the 3D
// surfaces and lines) learn of a change through their OutlineChangeHooks
// (engine/script/module_registry.h).

class Outline : public NamedObject, public OutlineInterface {
 public:
  Outline(unsigned long classId, const char* name, NamedObject* parent);

  // ---- The model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char flag) override;
  unsigned long ObjTag2() override { return 11; }
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  // A copy is 3D when its source is, whatever its class makes: the style
  // and points it takes over next are then read in the source's dimension.
  void TakeOverOutlineKind(Object* source) override;

  virtual int CurveType() { return kOutlineKindPlain; }
  virtual bool IsSingleStroke() { return true; }
  // The number of control points (0 for outlines without).
  virtual int PointNumber() { return 0; }
  bool Is3D() const { return style & kOutline3D; }
  int Dimension() const { return Is3D() ? 3 : 2; }
  void Hide() { style |= kOutlineHidden; }
  void Show() { style &= ~uint32_t(kOutlineHidden); }

  // A new Line under `parent` through a copy of the points (3D when the
  // outline is), initialised; null without points.
  virtual Outline* ToLine(NamedObject* parent);
  // Takes over the description of `from`, an outline of the same kind,
  // which is left without one; the caches are dropped. False, with both
  // left alone, for another kind.
  virtual bool TakeOverShape(Outline& from);

  // ---- The point pipeline
  // The derived points, built on the first request; null when there are none.
  const GeoStream* GetInterPoints();
  // The inter points, laced when the outline or an enclosing group has a
  // lace; from then on the laced points are the inter points too.
  const GeoStream* GetDrawPoints() override;
  int DrawPointStep() override { return Dimension(); }
  int InternalPointNumber();
  // Drops every cache of the outline and of the groups that enclose it.
  virtual void ClearInternalPoints();
  // Moves on whenever the caches are dropped: outlines made from this one
  // compare it to learn that their source changed.
  uint64_t ShapeGeneration() const { return shapeGeneration_; }
  void ClearSidePoints();
  // Tells the object the outline belongs to that its shape changed.
  void ClearRelated();
  // Adds the edit points to generated points (resampling them once when
  // their count differs).
  void Combine(std::vector<XYZ>& points);

  // The side points of a thick pen along the points (of each stroke of a
  // group of separate strokes), kept until the points change.
  void MakeUniformOutlines(const PenShape& pen, bool merge);
  const GeoStream* LeftSidePoints() const { return leftSidePoints_.get(); }
  const GeoStream* RightSidePoints() const { return rightSidePoints_.get(); }

  // ---- Measures
  virtual float CurveLength();
  // The length (cached), with the segment lengths summed into
  // sectionLengths.size() − 1 equal runs of segments, one an element (the
  // last element is left alone); without points the vector is emptied.
  virtual float CurveLength(std::vector<float>& sectionLengths);
  float TotalCurveLength();
  // Among this outline and its siblings taken as one path: the outline
  // whose stretch holds `length`, with the point and direction there; null
  // (and the unset point when the length is past the end) otherwise.
  Outline* CalculateTotalPointAtLength(float length, XYZ& point, XYZ& direction);
  // The same for `count` ascending lengths; entries no outline serves are
  // left as the unset point.
  void CalculateTotalPointsAtLength(int count, const float* lengths, XYZ* points, XYZ* directions);
  int CalculatePointAtLength(float length, XYZ& point, XYZ& direction);
  int CalculatePointsAtLength(int count, int first, const float* lengths, XYZ* points, XYZ* directions,
                              bool lastAtEnd);
  float CalculateLengthAtPoint(const XYZ& point);
  // n points spread evenly over the length; none for n below 1 or no length.
  std::vector<XYZ> GetEvenPoints(int n);
  virtual void GetInternalDirection(int index, XYZ& direction);
  // mode 0 and 1: the bounds of the draw points; curves also know 2 (the
  // control points) and 3 (both).
  virtual XYWH BoundRect(int mode);
  XYWH BoundRect() override { return BoundRect(0); }
  // Appends where the segment from -> to crosses the outline (the members
  // of a group of separate strokes each) to `hits` and answers their
  // number, sorted by x; kNoOutlinePoints without points. With `all`
  // false the first crossing answers 1, followed by the crossed segment's
  // vector. Segments that touch an axis-parallel line only at an end count
  // at their lower end, so a line through a vertex meets the outline once
  // where it passes and not at all, or twice, where it only touches.
  int IntersectionWithLine(XY from, XY to, std::vector<XY>& hits, bool all);
  static constexpr int kNoOutlinePoints = 100000;
  virtual int IsClockwise(float tolerance);
  static int IsInside(const GeoStream* points, XY point);
  // The hit word (0, kHitVertex, kHitEdge, with mode not 0 also kHitInside)
  // with the hit tolerance; status is left alone without points.
  virtual void HitTest(float x, float y, unsigned long& status, unsigned long mode);
  uint32_t HitTest(float x, float y, uint32_t interior) override;
  // 0 with `status` set and `hit` the outline when (x, y) touches the path,
  // or lies in its filled area on the current device (status bit 1);
  // 100000 with `hit` null otherwise (outline_clip.cpp).
  virtual float HitTest(float x, float y, unsigned long& status, Outline*& hit);
  // Where (x, y) touches the path within the tolerance: the length along
  // it, the foot and the direction there.
  virtual bool EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction);
  // The same on given points in the outline's dimension (one section of a
  // curve), measured with the outline's whole length at its end.
  bool SectionEdgeHitStatus(const GeoStream* points, float x, float y, float tolerance, float& length, XY& hit,
                            XY& direction);
  // A control point within the tolerance (status 512, node its index, −3 for
  // the last) or the curve itself (status 2); the control points are first
  // transformed by `matrix` when one is given. False for outlines without
  // control points.
  virtual bool NodeHitStatus(float /*x*/, float /*y*/, float /*tolerance*/, int& /*node*/, float& /*length*/,
                             XY& /*hit*/, XY& /*direction*/, unsigned long& /*status*/, const Matrix4* /*matrix*/) {
    return false;
  }

  float KnownLength();

  // ---- Clip shapes and areas, on the current device (outline_clip.cpp).
  // Modes of combining with the device clip: 1 and, 2 or, 3 exclusive or,
  // 4 difference, 5 copy.
  // The filled area of the draw points placed at (x, y) with the scale, in
  // device pixels; none for a scale not above 0, no points or no device.
  virtual std::optional<os::Region> GetClipRegion(float x, float y, const WH& scale);
  // Combines the filled area of the inter points into the device clip by
  // `mode`; false without points or device.
  virtual bool SetClip(float x, float y, const WH& scale, int mode);
  // `count` copies of the area (at least one, at most 10000), each at a
  // random offset of up to the scale from the copy centred at `centre`: the
  // device clip is cut to the first and the others are added to it.
  void SetClipRandom(const XY& centre, const WH& scale, int count);
  // Copies of the area over the area of `scale` from `origin`, one every
  // `tile` (fractions of the scale; the area's own size where not above
  // 0), placed in each tile by `offset`: the device clip is cut to the first
  // and the others are added. Nothing where more than 10000 would be needed.
  void SetClipTile(const XY& origin, const WH& scale, const XY& offset, const WH& tile);
  // ---- Drawing on the current device (outline_drawing.cpp)
  // Draws the outline at (x, y) scaled by `scale` with the pen and fill of
  // `style` (none: a one-pixel line); `flags` are the drawing-mode bits
  // (drag feedback, pen behind) and [start, end] the drawn part of the
  // points, as fractions of their count.
  virtual void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                        float end);
  void DrawOutline(float x, float y, const GeoStream* points, int dimension, const StrokeAndFillStyle* style, WH scale,
                   unsigned long flags, float start, float end);
  // The pen as OpenGL polygons between the side points; nothing without
  // them.
  virtual void DrawOutlineInAlpha(float x, float y, const StrokeAndFillStyle& style, WH scale, float start, float end);
  // Builds the side points of a pen `width` logical units wide (a width not
  // above 0 is a fifth of a device pixel) drawn at horizontal scale
  // `scaleX`, in the outline's own units, with the style's calligraphy and
  // merging on, when either side is missing. Nothing at a scale of 0.
  void EnsureSidePoints(float width, float scaleX, const StrokeAndFillStyle* style);

  // ---- Triangles of the filled area (outline_tessellation.cpp)
  // The closed contours of one filled area, combined by exclusive or (a
  // contour inside another cuts a hole).
  using FillArea = std::vector<std::vector<XY>>;
  // The triangle strip list of the area the outline encloses, ended by a
  // single 0.0 (just that without points); a 3D outline is first laid flat
  // onto the plane of its two largest extents. An area that cannot be cut
  // into triangles is left out, with the fault logged.
  std::vector<float> GetTriangleStrips();
  // Appends the areas the outline fills (their union is what it encloses)
  // as GetTriangleStrips cuts them: cleaned, in the same plane.
  virtual void GetFillAreas(std::vector<FillArea>& out);

  // ---- Transforms of the derived points
  virtual void Transform(const Matrix3& m);
  virtual void Transform(const Matrix4& m);
  // Moves the derived points (built first) of a 2D outline by `m`, leaving
  // its description alone; groups move their members' points too.
  virtual void TransformDrawPoints(const Matrix3& m);
  // The same with a 3D matrix: a 2D outline's points go as (x, y, 0, 1),
  // divided by w unless w is 0 or 1.
  virtual void TransformDrawPoints(const Matrix4& m);
  virtual void Translate(float dx, float dy);
  virtual void ScaleAtOrigon(float sx, float sy);
  virtual void ScaleAtOrigin(float sx, float sy, float sz);
  virtual void HFlip(float /*axis*/) {}
  virtual void VFlip(float /*axis*/) {}
  virtual void DirectionReverse() {}

  int32_t step = 10;          // script "step": sub-points a section
  int32_t stepLastUsed = 10;  // the step of the cached points
  uint32_t style = 0;         // script "style", an OutlineStyle set
  float cachedLength = -1.0f;  // −1: not measured
  void* editPoints = nullptr;  // script "edit_points": a Floats block, owned
  NamedObject* lace = nullptr;  // script "lace": a counted reference

 protected:
  // The kind's own points, in its dimension; none in the base.
  virtual OwnedGeoStream BuildInterPoints() { return nullptr; }
  // Drops caches that a change made behind the attributes' back (a new
  // step) left stale; runs before every request for the points.
  virtual void DropStaleCaches() {}
  // A stream of the points in the outline's dimension, written into the
  // block of the points dropped last when it holds them.
  OwnedGeoStream PointStream(std::span<const XYZ> points);
  // Drops the derived points; their block is kept for the next ones.
  void DropDrawPoints();
  // Applies a stream transform to the cache and the side points.
  void TransformCache(const Matrix3& m);

  OwnedGeoStream drawPoints_;
  OwnedGeoStream leftSidePoints_;
  OwnedGeoStream rightSidePoints_;
  StreamSpare drawSpare_;
  StreamSpare leftSpare_;
  StreamSpare rightSpare_;

 private:
  OwnedGeoStream LacedPoints(Outline& laceOutline);
  Outline* FindLace();

  // Whether the lace was laid (or found missing) on the cached points.
  bool laceLookedFor_ = false;
  uint64_t shapeGeneration_ = 0;
};

// The outline of a tree node, or null.
Outline* OutlineOf(TreeNode* node);
// Every outline child of `parent`, in order.
std::vector<Outline*> OutlineChildren(NamedObject* parent);
