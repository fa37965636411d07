/*
 * Builds a stair as a face set on demand: two curves on the ground are sampled once per step edge,
 * every step becomes four tread points, and the index, riser base and rails are derived from them.
 * Generate does the work behind GetPoints and GetIndex, and DropGeometry throws the results away
 * so that the next request rebuilds them. The four points of step i start at 4 * i in the order
 * right near, left near, right far, left far; the index, base, posts and height query all count on
 * that layout. The spiral stair replaces only the making and indenting of the treads and keeps the
 * same order, with inner and outer radius in place of right and left.
 */
#include "engine/3d/objects/architecture/stair.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/architecture/generated_streams.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/primitives/outline_circle.h"

namespace {

// Marks a sampled point that the curve has not filled in; SampleCurve looks for it in the last
// point.
constexpr float kUnsetCoordinate = 100000.0f;
constexpr float kStairHitTolerance = 0.001f;

// A curve the stair can stand on: a curve of control points in 3D. Its
// control points are laid onto the ground (y = 0).
OutlineCurve* UsableCurve(NamedObject* object) {
  auto* curve = dynamic_cast<OutlineCurve*>(object);
  if (!curve || curve->PointNumber() <= 0 || curve->Dimension() != 3) return nullptr;
  std::vector<XYZ> controls = curve->ControlPoints();
  bool raised = false;
  for (XYZ& p : controls)
    if (p.y != 0) {
      p.y = 0;
      raised = true;
    }
  // The flattened points are written back into the curve object itself, but only when one was off
  // the ground, so a flat curve is not touched on each rebuild.
  if (raised) curve->SetControlPoints(controls);
  return curve;
}

// steps + 1 points and directions spread over the curve's length.
void SampleCurve(OutlineCurve& curve, int32_t steps, std::vector<XYZ>& points, std::vector<XYZ>& directions) {
  // The division needs steps above 0, which Generate checks first. A length of 14 with 7 steps
  // gives the distances 0, 2, 4 up to 14.
  const float length = curve.CurveLength();
  const float increment = length / float(steps);
  std::vector<float> distances(size_t(steps) + 1);
  for (int32_t k = 0; k <= steps; ++k) distances[size_t(k)] = float(k) * increment;
  const XYZ unset{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};
  points.assign(size_t(steps) + 1, unset);
  directions.assign(size_t(steps) + 1, XYZ{0, 0, 0});
  const int answer = curve.CalculatePointsAtLength(steps + 1, 0, distances.data(), points.data(), directions.data(),
                                                   false);
  // Rounding can put the last distance, steps * increment, slightly past the curve's length. When
  // the curve answers with a negative value and leaves the last point unset, the end of its drawn
  // points is taken instead, with y at 0.
  XYZ& last = points.back();
  const bool lastUnset = last.x == kUnsetCoordinate || last.y == kUnsetCoordinate || last.z == kUnsetCoordinate;
  if (answer >= 0 || !lastUnset) return;
  const GeoStream* drawn = curve.GetDrawPoints();
  const int n = PointCount(drawn, 3);
  if (n > 0) last = XYZ{(*drawn)[(n - 1) * 3], 0, (*drawn)[(n - 1) * 3 + 2]};
}

XYZ FlatUnit(XYZ direction) {
  Normalization(direction);
  return direction;
}

// Appends two triangles, each closed by -1, so a call adds eight entries.
void AppendQuadPair(std::vector<int32_t>& out, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  out.insert(out.end(), {a, b, c, -1, d, e, f, -1});
}

NamedObject* NewStairPart(const char* className, const char* name, NamedObject* parent) {
  ObjType* cls = RegisteredType(className);
  return cls ? cls->NewObject(name, parent) : nullptr;
}

// Takes the field by reference and nulls it, so a caller that still needs the object must save the
// pointer first, as DressBase does.
void ReleaseStairReference(NamedObject*& field, NamedObject* holder) {
  if (field) field->SubRefObject(holder);
  field = nullptr;
}

void FreeStairPart(NamedObject* child) {
  if (!child) return;
  child->RemoveForDelete();
  TreeNode::Free(child);
}

}  // namespace

// ---- Stair ------------------------------------------------------------------

Stair::Stair(unsigned long classId, const char* name, NamedObject* parent) : FaceSet(classId, name, parent) {}

// A curve that is already set is kept. The defaults run from z = 0 to z = -14 at x = -3 and x = 3,
// a straight stair 6 wide.
void Stair::MakeDefaultCurve(NamedObject*& curve, float x) {
  if (curve) return;
  auto* line = dynamic_cast<OutlineCurveLine*>(NewStairPart("Line", nullptr, this));
  if (!line) return;
  // The 3D style goes on before the points are given; UsableCurve turns down a curve whose
  // dimension is not 3.
  line->style |= kOutline3D;
  line->SetControlPoints(std::vector<XYZ>{{x, 0, 0}, {x, 0, -14}});
  line->flags |= kObjSharedReference;
  line->AddRefObject(this);
  line->Initialize();
  curve = line;
}

void Stair::Initialize() {
  MakeDefaultCurve(right_curve, -3);
  MakeDefaultCurve(left_curve, 3);
  // Rail parts that are already set are hidden like those BuildRails makes, because the stair
  // draws them itself, once per post or side.
  for (NamedObject* part : {rail, rail_support})
    if (auto* node = dynamic_cast<Object3D*>(part)) node->draw_style |= kDrawStyleHidden;
  FaceSet::Initialize();
}

void Stair::Clearance() {
  MemFree(rawPoints_);
  rawPoints_ = nullptr;
  posts_.clear();
  FaceSet::Clearance();
}

// The default curves and rail parts are children of the stair as well as referenced by it, so the
// references are given back here, before the children are cleared.
void Stair::BeforeChildClearance() {
  for (NamedObject** field : {&right_curve, &left_curve, &base_material, &rail, &rail_support})
    ReleaseStairReference(*field, this);
  FaceSet::BeforeChildClearance();
}

// The object is going away, so its field is only nulled and no reference is given back. The
// address of the cleared field is returned to the caller.
void* Stair::RefObjectDeleted(NamedObject* gone) {
  if (!gone) return FaceSet::RefObjectDeleted(gone);
  for (NamedObject** field : {&right_curve, &left_curve, &rail, &rail_support})
    if (*field == gone) {
      *field = nullptr;
      if (field == &rail_support) postsComputed_ = false;
      return field;
    }
  if (gone == base_material) {
    base_material = nullptr;
    // While the stair itself is being destroyed the base goes with it.
    if (base_ && base_->material && !(flags & kObjMarkedDestroy)) {
      NamedObject* copy = base_->material;
      ReleaseStairReference(base_->material, base_);
      FreeStairPart(copy);
    }
    return &base_material;
  }
  return FaceSet::RefObjectDeleted(gone);
}

// Each field that holds the old object is switched, so one object used in two fields is replaced
// in both.
void Stair::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old)
    for (NamedObject** field : {&right_curve, &left_curve, &base_material, &rail, &rail_support, &source})
      if (*field == old) *field = now;
  Geometry3D::RefObjectChanged(old, now);
}

bool Stair::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &steps) {
    const int32_t wanted = IncomingInt(value, 0);
    // Zero and negative counts are refused silently; a count above kMaxStairSteps is also logged
    // when there is a script context. Generate tests the same range again before it sizes anything
    // by steps.
    if (wanted <= 0) return false;
    if (wanted > kMaxStairSteps) {
      if (g_scriptContext)
        g_scriptContext->LogFault(std::string("\"") + (Name() ? Name() : "") +
                                  "\": more than 100000 steps are refused");
      return false;
    }
  }
  return FaceSet::AllowAttrChange(member, value);
}

void Stair::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  // These members shape the treads or the index, so a change drops all geometry. Before
  // initialisation there is no need to, and the values are simply picked up by the first Generate.
  if (initialised && (member == &steps || member == &height || member == &indent || member == &thickness ||
                      member == &style || member == &stair_style || member == &right_curve ||
                      member == &left_curve))
    ClearPoints();
  // The offset and the support affect only where the posts stand, so the treads are kept and just
  // the posts are computed again.
  if (member == &guardrail_offset || member == &rail_support) postsComputed_ = false;
  if (member == &base_material && initialised) DressBase();
  FaceSet::WhenAttributeChanged(member);
}

bool Stair::IsAttribute(Object3D* object) {
  if (object && (object == rail || object == rail_support)) return true;
  return FaceSet::IsAttribute(object);
}

// ---- Geometry

XYZStream* Stair::GetPoints() {
  // The curves are objects of their own and can change without the stair being told, so their
  // generations are compared on each request. A rebuild frees the old stream; a pointer from an
  // earlier call must not be kept across this one.
  if (points && CurvesChanged()) {
    DropGeometry();
  }
  Generate();
  return points;
}

// Builds what is lacking but does not compare the curves; that happens in GetPoints, so after a
// curve edit the points have to be asked for first.
IntegerStream* Stair::GetIndex() {
  Generate();
  return index;
}

const IntegerStream* Stair::FaceIndices() {
  GetIndex();
  return FaceSet::FaceIndices();
}

// A missing curve counts as generation 0, the same value Generate records for it.
bool Stair::CurvesChanged() {
  auto* right = dynamic_cast<Outline*>(right_curve);
  auto* left = dynamic_cast<Outline*>(left_curve);
  return (right ? right->ShapeGeneration() : 0) != rightGeneration_ ||
         (left ? left->ShapeGeneration() : 0) != leftGeneration_;
}

void Stair::Generate() {
  // generating_ stops a call that comes back here while the base and rails are being built.
  // refused_ stays set for a bad step count until DropGeometry clears it, so the count is not
  // judged again on each request.
  if (generating_ || refused_ || (points && index)) return;
  if (steps <= 0 || steps > kMaxStairSteps) {
    refused_ = true;
    return;
  }
  generating_ = true;
  if (!points) {
    std::vector<XYZ> treads, rightDirections, leftDirections;
    if (TreadPoints(treads, rightDirections, leftDirections)) {
      // The treads are saved before the indent moves their edges, because the risers of the base
      // have to stay on the original step lines.
      if (indent > 0) {
        MemFree(rawPoints_);
        rawPoints_ = XYZStreamOf(treads);
        Indent(treads, rightDirections, leftDirections);
      }
      const float rise = std::fabs(StepHeight());
      // A slab thinner than the rise gets a second set of points, lowered by the thickness, after
      // all the upper ones: 3 steps give 12 points, then 12 more. A thickness of the full rise or
      // more adds none, and BuildIndex makes a closed strip instead.
      if (thickness > 0 && thickness < rise) {
        const size_t treadCount = treads.size();
        for (size_t k = 0; k < treadCount; ++k) treads.push_back(XYZ{treads[k].x, treads[k].y - thickness, treads[k].z});
      }
      points = XYZStreamOf(treads);
    }
    // The generations are read after TreadPoints, since sampling may itself flatten the control
    // points of the curves.
    auto* right = dynamic_cast<Outline*>(right_curve);
    auto* left = dynamic_cast<Outline*>(left_curve);
    rightGeneration_ = right ? right->ShapeGeneration() : 0;
    leftGeneration_ = left ? left->ShapeGeneration() : 0;
  }
  if (points && !index) BuildIndex();
  generating_ = false;
}

// Returns false when either curve is unusable; the points then stay null and the next request
// tries again. The two far points of a step lie at the same height as its near ones, and the next
// step repeats their x and z one rise higher.
bool Stair::TreadPoints(std::vector<XYZ>& treads, std::vector<XYZ>& rightDirections,
                        std::vector<XYZ>& leftDirections) {
  OutlineCurve* right = UsableCurve(right_curve);
  OutlineCurve* left = UsableCurve(left_curve);
  if (!right || !left) return false;
  std::vector<XYZ> rightPoints, leftPoints;
  SampleCurve(*right, steps, rightPoints, rightDirections);
  SampleCurve(*left, steps, leftPoints, leftDirections);
  const float rise = StepHeight();
  treads.reserve(size_t(steps) * 8);
  for (int32_t i = 0; i < steps; ++i) {
    const float y = float(i) * rise;
    const size_t here = size_t(i), next = size_t(i) + 1;
    for (const XYZ& p : {rightPoints[here], leftPoints[here], rightPoints[next], leftPoints[next]})
      treads.push_back(XYZ{p.x, y, p.z});
  }
  return true;
}

void Stair::Indent(std::vector<XYZ>& treads, const std::vector<XYZ>& rightDirections,
                   const std::vector<XYZ>& leftDirections) {
  const bool up = height > 0;
  const float sign = up ? -indent : indent;
  // Climbing, the near edge moves back against the curve's direction; otherwise the far edge moves
  // forward. The tread gets deeper by the indent either way. With the direction (0, 0, -1) and an
  // indent of 0.5, a near edge at z = 0 goes to z = 0.5. The height of the points is not changed.
  for (int32_t i = 0; i < steps; ++i) {
    const size_t sample = size_t(up ? i : i + 1);
    const size_t first = size_t(4 * i) + (up ? 0 : 2);
    const XYZ toRight = FlatUnit(rightDirections[sample]);
    const XYZ toLeft = FlatUnit(leftDirections[sample]);
    treads[first].x += sign * toRight.x;
    treads[first].z += sign * toRight.z;
    treads[first + 1].x += sign * toLeft.x;
    treads[first + 1].z += sign * toLeft.z;
  }
}

void Stair::BuildIndex() {
  const int32_t total = ElementCount(points);
  const int32_t n = 4 * steps;
  std::vector<int32_t> list;
  const bool solid = std::fabs(StepHeight()) <= thickness;
  if (solid) {
    // Consecutive pairs of right and left points are joined into one strip, which alternates tread
    // and riser. Two steps have 8 points and give three quads: tread 0, the riser between points 2
    // to 5, and tread 1.
    for (int32_t k = 0; k <= total / 2 - 2; ++k)
      AppendQuadPair(list, 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 2, 2 * k + 1, 2 * k + 3);
    // Closes the two sides with triangles over the even points (right) and the odd points (left).
    // For two steps the right side gets 0, 2, 4 and 2, 4, 6. A single step has 4 points and no
    // sides.
    if (total > 5) {
      if (!(style & kFaceNoTop))
        for (int32_t k = 0; k <= total / 2 - 3; ++k) list.insert(list.end(), {2 * k, 2 * k + 2, 2 * k + 4, -1});
      if (!(style & kFaceNoBottom))
        for (int32_t k = 0; k <= total / 2 - 3; ++k) list.insert(list.end(), {2 * k + 1, 2 * k + 3, 2 * k + 5, -1});
    }
  } else {
    for (int32_t j = 0; j < steps; ++j) {
      const int32_t b = 4 * j;
      AppendQuadPair(list, b, b + 1, b + 2, b + 2, b + 1, b + 3);
    }
    // The lower twin of point p is n + p: with 3 steps n is 12, and point 4 has its twin at 16.
    // The size test keeps the index inside the points when they hold no lower set.
    if (thickness >= 0.001f && total >= 2 * n) {
      for (int32_t j = 0; j < steps; ++j) {
        const int32_t b = 4 * j;
        // The front of the slab is the near edge when climbing and the far edge otherwise, the
        // same edge that Indent moves.
        const int32_t f = height > 0 ? b : b + 2;
        AppendQuadPair(list, f, n + f, n + f + 1, f, n + f + 1, f + 1);
        if (!(style & kFaceNoTop)) AppendQuadPair(list, b, n + b + 2, n + b, b, b + 2, n + b + 2);
        if (!(style & kFaceNoBottom)) AppendQuadPair(list, b + 1, n + b + 1, n + b + 3, b + 1, n + b + 3, b + 3);
      }
    }
  }
  index = IntegerStreamOf(list);
  // The solid strip already holds the risers, so only separate treads need the base.
  if (!solid) BuildStairBase();
  BuildRails();
}

// Hands the saved points over to the caller and forgets them, so that Clearance does not free them
// a second time. Null without an indent.
XYZStream* Stair::TakeBasePoints() {
  if (indent <= 0) return nullptr;
  XYZStream* taken = rawPoints_;
  rawPoints_ = nullptr;
  return taken;
}

void Stair::BuildStairBase() {
  if ((stair_style & kStairNoBase) || base_ || steps < 2) return;
  std::vector<int32_t> risers;
  // A riser joins the far edge of tread k to the near edge of tread k + 1, so there is one fewer
  // than steps. For k = 0 the triangles are 2, 3, 4 and 4, 3, 5. The numbers fit both the saved
  // and the final points, as the lower slab points come after them.
  for (int32_t k = 0; k <= steps - 2; ++k) {
    const int32_t r = 4 * k + 2;
    AppendQuadPair(risers, r, r + 1, r + 2, r + 2, r + 1, r + 3);
  }
  base_ = new FaceSet(nullptr, this);
  base_->index = IntegerStreamOf(risers);
  base_->points = TakeBasePoints();
  base_->flags |= kObjInternal;
  DressBase();
  base_->Initialize();
}

// Puts a fresh copy of base_material on the base, replacing the one before; with no base_material
// the base is left without a material. Called when the base is made and when the attribute
// changes.
void Stair::DressBase() {
  if (!base_) return;
  if (NamedObject* old = base_->material) {
    ReleaseStairReference(base_->material, base_);
    // Only a material that is a child of the base is freed; one owned elsewhere just loses the
    // base's reference.
    if (old->ParentObject() == base_) FreeStairPart(old);
  }
  if (!base_material) return;
  Object* made = base_material->Copy(base_, "base_material", 0, 1);
  NamedObject* copy = made ? made->AsNamedObject() : nullptr;
  if (!copy) return;
  base_->material = copy;
  copy->AddRefObject(base_);
  copy->flags |= kObjSharedReference;
  base_->AddControlNode(copy);
  base_->ClearDrawList();
}

// Makes only the parts that are lacking, so a rail or support set beforehand is kept. The posts
// are marked stale in the end because the treads have just been rebuilt.
void Stair::BuildRails() {
  if (!(stair_style & (kStairRightRail | kStairLeftRail))) return;
  if (!rail) {
    auto* lines = dynamic_cast<LineSet*>(NewStairPart("LineSet", nullptr, this));
    if (lines) {
      // Zeroed points stand in until DrawRails puts the real ones in place, just before each side
      // is drawn.
      lines->points = NewXYZStream(steps);
      if (lines->points) std::memset(lines->points->Elements(), 0, sizeof(XYZ) * size_t(steps));
      if (auto* circle = dynamic_cast<OutlineCircle*>(NewStairPart("Circle", nullptr, lines))) {
        circle->r = 0.2f;
        circle->flags |= kObjSharedReference;
        circle->AddRefObject(lines);
        circle->Initialize();
        lines->cross_section = circle;
      }
      lines->AddRefObject(this);
      lines->flags |= kObjSharedReference;
      lines->draw_style |= kDrawStyleHidden;
      lines->Initialize();
      rail = lines;
    }
  }
  if (!rail_support) {
    if (auto* post = dynamic_cast<GeoCylinder*>(NewStairPart("GeoCylinder", nullptr, this))) {
      post->draw_style |= kDrawStyleHidden;
      post->h = 4.0f;
      post->r_bottom = post->r_top = 0.1f;
      post->Initialize();
      post->AddRefObject(this);
      post->flags |= kObjSharedReference;
      rail_support = post;
    }
  }
  postsComputed_ = false;
}

const std::vector<XYZ>& Stair::ComputeRailPosts() {
  if (postsComputed_) return posts_;
  posts_.clear();
  auto* support = dynamic_cast<Object3D*>(rail_support);
  XYZStream* treads = points;
  // Returning before postsComputed_ is set means the posts are tried again on the next call, once
  // there are a support and enough points.
  if (!support || ElementCount(treads) < 4 * steps) return posts_;
  postsComputed_ = true;
  XYZWHD box{0, 0, 0, 0, 0, 0};
  support->BoundBoxBeforeTransform(box, 0);
  // Half the support's height lifts the post's centre so that it stands on the tread: a post 4
  // high on a tread at y = 1 has its centre at y = 3.
  const float raise = box.h / 2;
  Matrix4 quarter;
  rotation_y(1.5707963f, quarter);
  const XYZStream& p = *treads;
  // Places a post at the middle of a tread's side edge, then shifts it by guardrail_offset at
  // right angles to that edge. The edges of both sides run the same way, so the opposite values of
  // side shift them in opposite directions.
  auto post = [&](int32_t a, int32_t b, float side) {
    XYZ edge{p[a].x - p[b].x, p[a].y - p[b].y, p[a].z - p[b].z};
    TransformVector(quarter, edge);
    Normalization(edge);
    const XYZ middle{(p[a].x + p[b].x) / 2, (p[a].y + p[b].y) / 2, (p[a].z + p[b].z) / 2};
    posts_.push_back(XYZ{middle.x + side * edge.x * guardrail_offset, middle.y + raise,
                         middle.z + side * edge.z * guardrail_offset});
  };
  // Each rail adds a block of exactly steps posts, the right one first. DrawRails cuts the list by
  // that size.
  if (stair_style & kStairRightRail)
    for (int32_t i = 0; i < steps; ++i) post(4 * i + 1, 4 * i + 3, -1);
  if (stair_style & kStairLeftRail)
    for (int32_t i = 0; i < steps; ++i) post(4 * i, 4 * i + 2, 1);
  return posts_;
}

void Stair::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // Must come first: it can replace base_ as well as the points, and the posts are computed from
  // the points it leaves.
  GetPoints();
  if (base_) base_->DrawSelf(world, drawStyle, stack);
  FaceSet::DrawSelf(world, drawStyle, stack);
  DrawRailSupports(world, drawStyle, stack);
}

void Stair::DrawRailSupports(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  const std::vector<XYZ>& posts = ComputeRailPosts();
  auto* support = dynamic_cast<Object3D*>(rail_support);
  if (posts.empty() || !support) return;
  // One support object serves all the posts. It is moved and drawn at each, with PlacementChanged
  // after every move, and its own centre is put back afterwards.
  const XYZ home = support->center;
  for (const XYZ& at : posts) {
    support->center = at;
    support->PlacementChanged();
    support->Draw(0, world, drawStyle, stack, 0);
  }
  support->center = home;
  support->PlacementChanged();
  XYZWHD box{0, 0, 0, 0, 0, 0};
  support->BoundBoxBeforeTransform(box, 0);
  // The posts hold centres, so another half height reaches their tops, where the rail runs.
  DrawRails(world, drawStyle, stack, box.h / 2);
}

void Stair::DrawRails(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, float raise) {
  auto* lines = dynamic_cast<LineSet*>(rail);
  if (!lines) return;
  const size_t half = size_t(steps);
  if (half == 0) return;
  // The same line set is reused for each side. With 10 steps and both rails, entries 0 to 9 are
  // drawn first, then 10 to 19; the draw list is cleared each time because the points under it
  // were replaced.
  for (size_t first = 0; first + half <= posts_.size(); first += half) {
    std::vector<XYZ> tops(posts_.begin() + std::ptrdiff_t(first), posts_.begin() + std::ptrdiff_t(first + half));
    for (XYZ& top : tops) top.y += raise;
    MemFree(lines->points);
    lines->points = XYZStreamOf(tops);
    lines->ClearDrawList();
    lines->Draw(0, world, drawStyle, stack, 0);
  }
}

// Used for changed attributes, where the room around the stair has to follow. GetPoints calls
// DropGeometry alone, so a rebuild after a curve edit does not touch the room.
void Stair::ClearPoints() {
  DropGeometry();
  ReleaseRoomFootline();
}

void Stair::DropGeometry() {
  MemFree(points);
  points = nullptr;
  MemFree(index);
  index = nullptr;
  posts_.clear();
  postsComputed_ = false;
  refused_ = false;
  // The field is nulled before the base is freed, so nothing reached during the deletion finds a
  // half-destroyed base through it.
  if (base_) {
    FaceSet* old = base_;
    base_ = nullptr;
    FreeStairPart(old);
  }
  FaceSet::ClearPoints();
}

void Stair::ReleaseRoomFootline() {
  Room* room = AsRoom(ParentObject());
  if (!room || !(room->flags & kObjInitialized) || !(flags & kObjInitialized)) return;
  NamedObject* footline = room->footline;
  // Only a footline marked internal is thrown away and derived again; any other stays as it is.
  if (!footline || !(footline->flags & kObjInternal)) return;
  room->footline = nullptr;
  footline->SubRefObject(room);
  FreeStairPart(footline);
  // The walls follow the stairs' sides as they are now.
  room->AdoptStairFootline();
  room->ClearComponent();
}

// Finds the tread under a point given in the space of the stair's placement and returns its height
// in that space. The first match in step order wins; out is left alone when there is none.
bool Stair::GetHeight(XYZ point, float& out) {
  XYZStream* treads = GetPoints();
  const int32_t n = ElementCount(treads);
  if (n < 4) return false;
  Matrix4 placement;
  Matrix4 back;
  const bool placed = GetGeometryMatrix(placement);
  bool inverted = false;
  if (placed) {
    // The inverse is made in place, so a copy is used and the placement itself is kept to bring
    // the answer back.
    std::memcpy(back, placement, sizeof back);
    inverted = GetInverseMatrix(back);
    if (inverted) Transform(back, point);
  }
  GeoStream* quad = NewGeoStream(8);
  if (!quad) return false;
  const XYZStream& p = *treads;
  bool found = false;
  for (int32_t i = 0; i + 3 < n && !found; i += 4) {
    // The last two corners are swapped so that the outline runs around the tread; in stored order
    // it would cross itself.
    const int32_t corners[] = {i, i + 1, i + 3, i + 2};
    for (int k = 0; k < 4; ++k) {
      (*quad)[2 * k] = p[corners[k]].z;
      (*quad)[2 * k + 1] = p[corners[k]].x;
    }
    uint32_t hit = 0;
    int which = 0;
    CommonHitTest(quad, point.z, point.x, hit, kHitInside, kStairHitTolerance, which);
    // The tread must lie strictly below the point, so a point exactly at tread level does not
    // match that tread.
    if (!hit || !(p[i].y < point.y)) continue;
    XYZ answer = p[i];
    if (inverted) Transform(placement, answer);
    out = answer.y;
    found = true;
  }
  MemFree(quad);
  return found;
}

// ---- SpiralStair ------------------------------------------------------------

SpiralStair::SpiralStair(unsigned long classId, const char* name, NamedObject* parent)
    : Stair(classId, name, parent) {}

unsigned long SpiralStair::ObjTag2() { return kKindSpiralStair; }

void SpiralStair::WhenAttributeChanged(void* member) {
  if ((flags & kObjInitialized) &&
      (member == &inner_r || member == &outer_r || member == &angle || member == &start_angle))
    ClearPoints();
  Stair::WhenAttributeChanged(member);
}

// The turns shift the near and far edge of every step, in radians. With an angle of 0.5 and a
// start of 0, step 2 spans 1.0 to 1.5. Angle 0 points along +z, and each edge gives its inner
// point before its outer one, as the shared index expects.
std::vector<XYZ> SpiralStair::Helix(double nearTurn, double farTurn) {
  std::vector<XYZ> out;
  out.reserve(size_t(steps) * 8);
  const float rise = StepHeight();
  for (int32_t i = 0; i < steps; ++i) {
    const float y = float(i) * rise;
    const double nearAngle = double(i) * angle + start_angle + nearTurn;
    const double farAngle = double(i + 1) * angle + start_angle + farTurn;
    for (double a : {nearAngle, farAngle})
      for (float r : {inner_r, outer_r}) out.push_back(XYZ{float(std::sin(a) * r), y, float(std::cos(a) * r)});
  }
  return out;
}

// Uses the radii and angles, not the curves, and leaves both direction lists empty; the Indent
// below therefore must not read them.
bool SpiralStair::TreadPoints(std::vector<XYZ>& treads, std::vector<XYZ>&, std::vector<XYZ>&) {
  treads = Helix(0, 0);
  return true;
}

void SpiralStair::Indent(std::vector<XYZ>& treads, const std::vector<XYZ>&, const std::vector<XYZ>&) {
  // The indent is an arc length at the mean radius: an indent of 0.2 with radii 1 and 3 is a turn
  // of 0.1. The treads are computed afresh with one edge turned, and a height of 0 leaves them as
  // they are.
  const double turn = 2.0 * indent / (inner_r + outer_r);
  if (height > 0) treads = Helix(-turn, 0);
  else if (height < 0) treads = Helix(0, turn);
}
