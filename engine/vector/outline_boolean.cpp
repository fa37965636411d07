/*
 * Unites, intersects and subtracts outlines by reducing them to cleaned polygons, combining those
 * and building closed Lines from the result. OutlineOP and its group forms gather the contours of
 * both sides and combine them in one go. The two-argument functions instead descend through the
 * members of the first outline, and use the combined polygons only where boundaries meet;
 * otherwise they decide by which outline contains the other. Their Or and And may answer with one
 * of the arguments itself, a new outline without parent, or null, so a caller must compare before
 * freeing the result.
 */
#include "engine/vector/outline_boolean.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/path_measure.h"
#include "engine/geometry/polygon_boolean.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/script_context.h"
#include "engine/vector/outline_conversion.h"

namespace {

using Contours = std::vector<std::vector<XY>>;

// Points closer than this in x and y to the last kept one are dropped.
constexpr float kCleanTolerance = 0.0001f;

// The draw points of a piece without repeated points; none for fewer than
// three.
std::vector<XY> CleanPolygon(Outline& piece) {
  const GeoStream* points = piece.GetDrawPoints();
  const int d = piece.Dimension();
  const int n = PointCount(points, d);
  std::vector<XY> kept;
  for (int i = 0; i < n; ++i) {
    const XYZ p = PathPoint(points, d, i);
    // The comparison is with the last point kept, not the last one read. A run of tiny steps thus
    // still yields a point as soon as it has drifted beyond the tolerance.
    if (!kept.empty() && std::fabs(p.x - kept.back().x) <= kCleanTolerance &&
        std::fabs(p.y - kept.back().y) <= kCleanTolerance)
      continue;
    kept.push_back({p.x, p.y});
  }
  // The ring closes implicitly from the last point to the first, so repeats of the first point at
  // the end are removed: a square drawn through five points keeps four.
  while (kept.size() > 1 && std::fabs(kept.back().x - kept.front().x) <= kCleanTolerance &&
         std::fabs(kept.back().y - kept.front().y) <= kCleanTolerance)
    kept.pop_back();
  if (kept.size() < 3) kept.clear();
  return kept;
}

// Every closed single-stroke piece, depth first.
void CollectContours(Outline* outline, Contours& contours) {
  if (!outline) return;
  if (outline->IsSingleStroke()) {
    std::vector<XY> contour = CleanPolygon(*outline);
    if (!contour.empty()) contours.push_back(std::move(contour));
    return;
  }
  // A group's lace takes no part in the shape; the member loops further down leave it out as well.
  for (Outline* child : OutlineChildren(outline))
    if (child != outline->lace) CollectContours(child, contours);
}

std::string NameOf(Outline* outline) { return outline && !outline->IsAnonymous() ? outline->Name() : ""; }

PolygonBooleanResult Combine(Outline* first, Outline* second, PolygonOperation operation) {
  Contours a;
  Contours b;
  CollectContours(first, a);
  CollectContours(second, b);
  PolygonBooleanResult result = CombinePolygons(a, b, operation);
  // Without a script context the fault goes unlogged. In either case the result returns to the
  // caller with the fault text in it.
  if (!result.fault.empty() && g_scriptContext)
    g_scriptContext->LogFault("Outlines \"" + NameOf(first) + "\" and \"" + NameOf(second) + "\" not combined: " +
                              result.fault);
  return result;
}

// A new closed Line through the contour (its first point repeated).
OutlineCurveLine* NewClosedLine(const std::vector<XY>& contour, NamedObject* parent) {
  // The contour must not be empty, since its front is read to close the line: 4 points become 5
  // control points.
  std::vector<XYZ> points;
  points.reserve(contour.size() + 1);
  for (const XY& p : contour) points.push_back({p.x, p.y, 0});
  points.push_back(points.front());
  auto* line = new OutlineCurveLine(nullptr, parent);
  line->SetControlPoints(points);
  line->Initialize();
  return line;
}

OutlineGroup* NewResultGroup(NamedObject* parent, uint32_t style) {
  auto* group = new OutlineGroup(nullptr, parent);
  group->style = style;
  group->Initialize();
  return group;
}

// The new lines need no other holder here, as each is made with the group as its parent.
void AddContours(const Contours& contours, OutlineGroup* group) {
  for (const auto& contour : contours) NewClosedLine(contour, group);
}

void FreeOutline(Outline* outline) {
  if (!outline) return;
  outline->RemoveForDelete();
  TreeNode::Free(outline);
}

}  // namespace

Outline* OutlineOP(Outline* first, Outline* second, int operation, NamedObject* parent) {
  // The number is checked before it is cast to a PolygonOperation. This relies on the kBool
  // constants running from And to Diff without gaps.
  if (operation < kBoolAnd || operation > kBoolDiff) return nullptr;
  const PolygonBooleanResult result = Combine(first, second, PolygonOperation(operation));
  // A parent that is itself an outline group takes the contours directly and is returned even when
  // there are none. Under any other parent a new group is made, but only when it has something to
  // hold.
  auto* group = dynamic_cast<OutlineGroup*>(parent);
  if (group) {
    AddContours(result.contours, group);
    return group;
  }
  if (result.contours.empty()) return nullptr;
  group = NewResultGroup(parent, kOutlineXorRegion);
  AddContours(result.contours, group);
  return group;
}

void AndOutline(Outline* first, Outline* second, OutlineGroup* group) { OutlineOP(first, second, kBoolAnd, group); }
void OrOutline(Outline* first, Outline* second, OutlineGroup* group) { OutlineOP(first, second, kBoolOr, group); }
void DiffOutline(Outline* first, Outline* second, OutlineGroup* group) { OutlineOP(first, second, kBoolDiff, group); }

namespace {

// How two single outlines lie when their boundaries do not meet.
enum class Placement { kApart, kFirstInSecond, kSecondInFirst };

// Valid only when the boundaries do not meet: a contour then lies wholly inside or wholly outside,
// and one of its points decides. For squares from 0 to 10 and from 2 to 4, the first point of the
// large one is outside the small one, but that of the small one is inside the large one:
// kSecondInFirst. Contours of fewer than three points were dropped earlier, so each has a first
// point.
Placement PlacementOf(const Contours& a, const Contours& b) {
  if (!a.empty() && !b.empty() && InsideEvenOdd(b, a.front().front())) return Placement::kFirstInSecond;
  if (!a.empty() && !b.empty() && InsideEvenOdd(a, b.front().front())) return Placement::kSecondInFirst;
  return Placement::kApart;
}

// The traced contours as one SingleStroke Line, or a group of Lines.
Outline* Traced(const Contours& contours, uint32_t groupStyle) {
  if (contours.empty()) return nullptr;
  if (contours.size() == 1) {
    OutlineCurveLine* line = NewClosedLine(contours.front(), nullptr);
    line->style |= kOutlineSingleStroke;
    return line;
  }
  OutlineGroup* group = NewResultGroup(nullptr, groupStyle);
  AddContours(contours, group);
  return group;
}

OutlineGroup* CopiesOfBoth(Outline& a, Outline& b, uint32_t style) {
  // The group gets copies, so a and b themselves are not moved out of their own parents.
  OutlineGroup* group = NewResultGroup(nullptr, style);
  MakeCopy(a, group);
  MakeCopy(b, group);
  return group;
}

// Folds a group's members: r = combine(member, r), freeing the results
// passed over (never the arguments).
template <typename Combine>
Outline* FoldMembers(Outline& group, Outline* b, Combine combine) {
  Outline* r = b;
  // Tells whether r was made during the fold and so has to be freed once another result replaces
  // it. It starts false because b belongs to the caller.
  bool owned = false;
  for (Outline* member : OutlineChildren(&group)) {
    if (member == group.lace) continue;
    // Once a step answers null the remaining ones do too, since Or and And both answer null for a
    // missing outline.
    Outline* next = combine(member, r);
    // A result that is the running one passed through keeps its status; any other counts as made
    // here unless it is null, b or the member. If the first step makes r1 and the second makes r2,
    // r1 is freed; if the second step returns r1, it lives on.
    const bool nextOwned = next == r ? owned : next && next != b && next != member;
    if (owned && next != r) FreeOutline(r);
    r = next;
    owned = nextOwned;
  }
  return r;
}

struct Operands {
  Contours a;
  Contours b;
};

Operands ContoursOf(Outline& a, Outline& b) {
  Operands operands;
  CollectContours(&a, operands.a);
  CollectContours(&b, operands.b);
  return operands;
}

}  // namespace

Outline* OrOutline(Outline* a, Outline* b) {
  if (!a || !b) return nullptr;
  if (!a->IsSingleStroke()) return FoldMembers(*a, b, [](Outline* m, Outline* r) { return OrOutline(m, r); });
  const Operands o = ContoursOf(*a, *b);
  const PolygonBooleanResult result = Combine(a, b, PolygonOperation::kOr);
  // A union can enclose a hole, as two facing C shapes that touch at their tips do, so several
  // contours are grouped under the XOR style.
  if (result.boundariesMeet) return Traced(result.contours, kOutlineXorRegion);
  // With nested outlines the outer one already is the union, and it is returned itself, not as a
  // copy. Only outlines that lie apart need a group of both.
  switch (PlacementOf(o.a, o.b)) {
    case Placement::kFirstInSecond:
      return b;
    case Placement::kSecondInFirst:
      return a;
    case Placement::kApart:
      break;
  }
  return CopiesOfBoth(*a, *b, 0);
}

Outline* AndOutline(Outline* a, Outline* b) {
  if (!a || !b) return nullptr;
  if (!a->IsSingleStroke()) return FoldMembers(*a, b, [](Outline* m, Outline* r) { return AndOutline(m, r); });
  const Operands o = ContoursOf(*a, *b);
  const PolygonBooleanResult result = Combine(a, b, PolygonOperation::kAnd);
  if (result.boundariesMeet) return Traced(result.contours, 0);
  // With nested outlines the inner one is the whole overlap and is returned itself. Outlines that
  // lie apart share nothing, hence the null at the end.
  switch (PlacementOf(o.a, o.b)) {
    case Placement::kFirstInSecond:
      return a;
    case Placement::kSecondInFirst:
      return b;
    case Placement::kApart:
      break;
  }
  return nullptr;
}

Outline* MinusOutline(Outline* a, Outline* b) {
  if (!a) return nullptr;
  // With nothing to subtract the caller still gets a copy, not a itself.
  if (!b) return MakeCopyInCurve(*a, nullptr);
  if (!a->IsSingleStroke()) {
    OutlineGroup* group = NewResultGroup(nullptr, 0);
    for (Outline* member : OutlineChildren(a)) {
      if (member == a->lace) continue;
      // Each member loses b on its own, and what remains moves into the group. A stroke that lies
      // wholly inside b gives null and adds nothing, so the group can end up empty.
      Outline* part = MinusOutline(member, b);
      if (part) part->Reparent(group);
    }
    return group;
  }
  const Operands o = ContoursOf(*a, *b);
  const PolygonBooleanResult result = Combine(a, b, PolygonOperation::kDiff);
  if (result.boundariesMeet) return Traced(result.contours, 0);
  switch (PlacementOf(o.a, o.b)) {
    case Placement::kFirstInSecond:
      return nullptr;
    case Placement::kSecondInFirst:
      // Removing an inner outline leaves a hole, which is expressed by copies of both outlines
      // under the XOR style instead of a traced polygon.
      return CopiesOfBoth(*a, *b, kOutlineXorRegion);
    case Placement::kApart:
      break;
  }
  return MakeCopyInCurve(*a, nullptr);
}
