/*
 * Builds trusses as polylines, each an index list closed by -1 over points stored chord after
 * chord. A straight truss is laid out along the y axis from the origin, then turned and moved onto
 * the first two control points of its guide line; its chords and bars become the child
 * "main_frame" and its web the child "sub_frame". A curved truss joins two outlines, draws chords
 * directly or as line sets when it has a cross-section, and draws its web as one polyline. Both
 * build on demand, remember this in `built`, and drop their geometry when a field or the
 * generation of a guide shape changes.
 */
#include "engine/3d/objects/architecture/truss.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/objects/architecture/generated_streams.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"

namespace {

// One web polyline: for each section i the pair of points
// (first chord, i + first shift) and (second chord, i + second shift).
struct WebPair {
  int32_t chordA, shiftA, chordB, shiftB;
};

// A web joins point i of one chord to point i + 1 of the other. In the four-chord shapes the
// shifted ends are chords 1 and 3, the same ones whose inner points sit half a step back, which
// makes the zigzag even.
constexpr WebPair kWebA{0, 0, 1, 1};
constexpr WebPair kWebB{2, 0, 1, 1};
constexpr WebPair kWebC{2, 0, 3, 1};
constexpr WebPair kWebD{0, 0, 3, 1};
// With kWebA these two lead round the triangle, from chord 0 to 1, 1 to 2 and 2 to 0.
constexpr WebPair kTriangleWebB{1, 0, 2, 1};
constexpr WebPair kTriangleWebC{2, 0, 0, 1};

// A chord of the cross-section at (x, z), and whether its inner points sit
// half a step back.
struct Chord {
  float x, z;
  bool offset;
};

// Point i of chord j has the index j * c + i, so the shift picks the level of the ring: 0 for the
// first end and c - 1 for the last.
void AppendRing(std::vector<int32_t>& out, const std::vector<int32_t>& chords, int32_t c, int32_t shift) {
  for (int32_t chord : chords) out.push_back(chord * c + shift);
  out.push_back(-1);
}

// Needs c to be at least n + 1, as the shifted end reaches point n. For kWebA with n = 2 and c = 3
// the list is 0, 4, 1, 5, -1: one line that swings between the chords.
void AppendWeb(std::vector<int32_t>& out, const WebPair& pair, int32_t n, int32_t c) {
  for (int32_t i = 0; i < n; ++i) {
    out.push_back(pair.chordA * c + i + pair.shiftA);
    out.push_back(pair.chordB * c + i + pair.shiftB);
  }
  out.push_back(-1);
}

// The web of an I girder with crossing diagonals.
void AppendCrossedWeb(std::vector<int32_t>& out, int32_t c) {
  // Two zigzags that mirror each other. With c = 4 they are 0, 5, 2, 7 and 4, 1, 6, 3.
  for (int32_t j = 0; j < c; j += 2) {
    out.push_back(j);
    // With an odd c the last point has no partner on the second chord. For c = 5 this line ends at
    // 4, and the second one is closed by the extra index 9 below.
    if (c + j + 1 < 2 * c) out.push_back(c + j + 1);
  }
  out.push_back(-1);
  for (int32_t j = 1; j < c; j += 2) {
    out.push_back(c + j - 1);
    out.push_back(j);
  }
  if (c % 2 == 1) out.push_back(2 * c - 1);
  out.push_back(-1);
}

void RefuseSections(NamedObject* truss) {
  if (!g_scriptContext) return;
  g_scriptContext->LogFault(std::string("\"") + (truss->Name() ? truss->Name() : "") +
                            "\": more than 100000 sections are refused; nothing is built");
}

// The section count for a length and a section length, as a double so that
// a huge count can be told apart before it is truncated.
double SectionsFromLength(float length, float sectionLength) {
  // The length loses its fraction before the division. A length of 10.7 with sections of 2.5 gives
  // 10 / 2.5 + 1 = 5.
  return std::trunc(double(float(std::trunc(length)) / sectionLength + 1.0));
}

LineSet* NewLineSet(const char* name, NamedObject* parent) {
  ObjType* cls = RegisteredType("LineSet");
  return cls ? dynamic_cast<LineSet*>(cls->NewObject(name, parent)) : nullptr;
}

// The visitor must not add or remove children, since the list is being walked; code that frees or
// draws them collects pointers first.
void ForLineSetChildren(NamedObject* owner, auto&& visit) {
  for (TreeNode* node : ChildrenOf(owner))
    if (auto* lines = dynamic_cast<LineSet*>(node)) visit(*lines);
}

void RemoveLineSetChildren(NamedObject* owner) {
  std::vector<LineSet*> gone;
  ForLineSetChildren(owner, [&](LineSet& lines) { gone.push_back(&lines); });
  for (LineSet* lines : gone) {
    lines->RemoveForDelete();
    TreeNode::Free(lines);
  }
}

void SetCrossSection(LineSet& lines, NamedObject* profile) {
  // The early return leaves the reference count alone when nothing changes. Otherwise the old
  // profile loses one reference and the new one gains one, held in the name of the line set.
  if (lines.cross_section == profile) return;
  if (lines.cross_section) lines.cross_section->SubRefObject(&lines);
  lines.cross_section = profile;
  if (profile) profile->AddRefObject(&lines);
  lines.WhenAttributeChanged(&lines.cross_section);
}

bool FrameHidden(const Object3D& node) { return node.draw_style & kDrawStyleHidden; }

}  // namespace

// A colour with all four parts 0 removes the colour stream; any other becomes a stream of one
// element, reused when it already has that size. A null line set is ignored.
void SetLineSetColor(LineSet* lines, RGBA c) {
  if (!lines) return;
  const bool any = c.red || c.green || c.blue || c.alpha;
  if (!any) {
    MemFree(lines->colors);
    lines->colors = nullptr;
    return;
  }
  if (ElementCount(lines->colors) != 1) {
    MemFree(lines->colors);
    lines->colors = NewColorStream(1);
  }
  if (lines->colors) (*lines->colors)[0] = c;
}

// ---- Truss ------------------------------------------------------------------

Truss::Truss(unsigned long classId, const char* name, NamedObject* parent) : Outline3D(classId, name, parent) {
  thick = 4.0f;
}

void Truss::BeforeChildClearance() {
  if (cross_section) cross_section->SubRefObject(this);
  cross_section = nullptr;
  Outline3D::BeforeChildClearance();
}

// The address of the cleared field is answered for the cross-section. The outline field is left to
// the base class, and only the frames built from it are dropped here.
void* Truss::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == cross_section) {
    cross_section = nullptr;
    return &cross_section;
  }
  // While the truss itself is being destroyed its frames go with it.
  if (gone && gone == outline && !(flags & kObjMarkedDestroy)) RemoveTrussFrames();
  return Outline3D::RefObjectDeleted(gone);
}

void Truss::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == cross_section) cross_section = now;
  if (old && old == outline) RemoveTrussFrames();
  Outline3D::RefObjectChanged(old, now);
}

bool Truss::AllowAttrChange(void* member, TaggedValue& value) {
  // Written as a negated comparison so that a NaN is refused along with zero and negative sizes.
  if (member == &size && !(value.value.f > 0)) return false;
  return Outline3D::AllowAttrChange(member, value);
}

// Fields that move points throw the frames away for a rebuild. Width, colour and cross-section are
// patched into the existing frames, which costs no new layout; when no frame exists yet the update
// finds none and returns.
void Truss::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  const bool reshaped = member == &outline || member == &size || member == &section_length ||
                        member == &section_num || member == &top_bar || member == &bottom_bar ||
                        member == &truss_shape || member == &pattern;
  if (reshaped) {
    if (initialised) RemoveTrussFrames();
  } else if (member == &cross_section || member == &thick || member == &color) {
    UpdateMainFrame();
  } else if (member == &sub_thick || member == &sub_color) {
    UpdateSubFrame();
  }
  Outline3D::WhenAttributeChanged(member);
}

void Truss::UpdateMainFrame() {
  LineSet* main = Frame("main_frame");
  if (!main) return;
  main->size = thick;
  SetCrossSection(*main, cross_section);
  SetLineSetColor(main, color);
  // The fields were written directly, so the display list that holds the old look has to be
  // cleared.
  main->ClearDrawList();
}

void Truss::UpdateSubFrame() {
  LineSet* sub = Frame("sub_frame");
  if (!sub) return;
  sub->size = sub_thick;
  SetLineSetColor(sub, sub_color);
  sub->ClearDrawList();
}

// The fields are set as well as the line sets, so that frames built later take the same colour.
void Truss::SetTrussColor(RGBA c) {
  color = c;
  currentColour = c;
  sub_color = c;
  ForLineSetChildren(this, [&](LineSet& lines) { SetLineSetColor(&lines, c); });
  if (LineSet* main = Frame("main_frame")) main->ClearDrawList();
}

LineSet* Truss::Frame(const char* name) {
  LineSet* found = nullptr;
  ForLineSetChildren(this, [&](LineSet& lines) {
    // A line set must be internal as well as carry the name, so another child that happens to be
    // called the same is not mistaken for a frame.
    if (!found && (lines.flags & kObjInternal) && lines.Name() && std::strcmp(lines.Name(), name) == 0) found = &lines;
  });
  return found;
}

// With `built` back at 0 the next draw or box query lays the truss out again.
void Truss::RemoveTrussFrames() {
  RemoveLineSetChildren(this);
  built = 0;
  ClearComponent();
}

void Truss::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  // The box may be asked for before the first draw, so the frames are built here too. A stored box
  // with a positive width is then answered without visiting the frames.
  BuildTrussFrames();
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  XYZWHD united{0, 0, 0, 0, 0, 0};
  ForLineSetChildren(this, [&](LineSet& lines) {
    if (!(lines.flags & kObjInternal)) return;
    XYZWHD own{0, 0, 0, 0, 0, 0};
    lines.BoundBoxBeforeTransform(own, flag);
    united = CombineBox(united, own);
  });
  boxBeforeTransform = united;
  out = united;
}

void Truss::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  BuildTrussFrames();
  std::vector<LineSet*> frames;
  ForLineSetChildren(this, [&](LineSet& lines) {
    if ((lines.flags & kObjInternal) && !FrameHidden(lines)) frames.push_back(&lines);
  });
  for (LineSet* lines : frames) {
    lines->style = style;
    lines->Draw(0, world, drawStyle, stack, 0);
  }
}

// s is half a section, the step between neighbouring web corners. With section_num 3 and a length
// of 10 it is 10 / 5 = 2. With neither field set there are no sections and just the two end points
// of each chord.
TrussSections Truss::GetTrussSections(float length) const {
  if (section_num > 0) {
    // The count is capped one above the limit: still too many, so LayOut refuses it, while n + 1
    // cannot overflow.
    const int32_t n = std::min(section_num, kMaxTrussSections + 1);
    return {n, n + 1, float(length / (2.0 * section_num - 1))};
  }
  if (section_length > 0) {
    const double n = SectionsFromLength(length, section_length);
    // The comparison is made on the double, before the conversion, because a huge or infinite
    // count does not fit an int32_t.
    const int32_t sections = n <= kMaxTrussSections ? int32_t(n) : kMaxTrussSections + 1;
    return {sections, sections + 1, section_length * 0.5f};
  }
  return {0, 2, length};
}

void Truss::BuildTrussFrames() {
  auto* guide = dynamic_cast<OutlineCurveLine*>(GetOutline());
  // The guide can be edited without any field of the truss changing, so its generation is compared
  // at every build request.
  if (built && guide && guide->ShapeGeneration() != builtGeneration_) RemoveTrussFrames();
  if (built || !guide) return;
  const std::vector<XYZ> controls = guide->ControlPoints();
  if (controls.size() < 2) return;
  const XYZ p0 = controls[0], p1 = controls[1];
  builtGeneration_ = guide->ShapeGeneration();
  // Set before the layout, so that a refused truss is reported once and not again at every draw.
  built = 1;

  const XYZ v{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const XYZ up{0, 1, 0};
  const float a = VectorAngle(up, v);
  Matrix4 turn;
  const bool turned = a != 0;
  if (turned) {
    // When the line points straight down, the cross product with the up vector vanishes and gives
    // no axis, so a half turn about x is used.
    if (a > 3.141f && a < 3.142f) {
      rotation_x(3.1415925f, turn);
    } else {
      XYZ axis{0, 0, 0};
      CrossProduct(up, v, axis);
      rotation_arbitrary(a, axis, turn);
    }
  }
  Matrix4 placement;
  const bool moved = p0.x != 0 || p0.y != 0 || p0.z != 0;
  if (moved) {
    translation_3d(p0.x, p0.y, p0.z, placement);
    // The layout begins at the origin, so it has to be turned there before it is moved to p0; the
    // order of the product matters.
    if (turned) {
      Matrix4 product;
      array_multiplication_444(placement, turn, product);
      std::memcpy(placement, product, sizeof placement);
    }
  } else if (turned) {
    std::memcpy(placement, turn, sizeof placement);
  }

  Layout layout;
  if (!LayOut(Distance(p0, p1), layout)) {
    RefuseSections(this);
    return;
  }
  MakeFrames(layout, moved || turned ? &placement : nullptr);
}

// Fills out in local coordinates and answers false when there are too many sections. The count is
// checked before any points are made.
bool Truss::LayOut(float length, Layout& out) {
  if (truss_shape == kTrussTriangle) {
    if (section_num > kMaxTrussSections) return false;
    // The negated form also refuses a count that is NaN.
    if (section_num <= 0 && section_length > 0 && !(SectionsFromLength(length, section_length) <= kMaxTrussSections))
      return false;
    LayOutTriangle(length, out);
    return true;
  }
  const TrussSections sec = GetTrussSections(length);
  if (sec.n > kMaxTrussSections) return false;
  const float h = size / 2;
  std::vector<Chord> chords;
  std::vector<int32_t> ring;
  std::vector<WebPair> webs;
  switch (truss_shape) {
    case kTrussLShape:
      chords = {{size, 0, false}, {0, 0, true}, {0, size, false}};
      ring = {0, 1, 2};
      webs = {kWebA, kWebB};
      break;
    case kTrussUShape:
      chords = {{h, h, false}, {h, -h, true}, {-h, -h, false}, {-h, h, true}};
      // The ring stops at chord 3 and leaves one side open; the default shape repeats chord 0 to
      // close it.
      ring = {0, 1, 2, 3};
      webs = {kWebA, kWebB, kWebC};
      break;
    case kTrussIShape:
      chords = {{h, 0, false}, {-h, 0, true}};
      ring = {0, 1};
      webs = {kWebA};
      break;
    default:
      chords = {{h, h, false}, {h, -h, true}, {-h, -h, false}, {-h, h, true}};
      ring = {0, 1, 2, 3, 0};
      webs = {kWebA, kWebB, kWebC, kWebD};
      break;
  }
  const int32_t n = sec.n, c = sec.c, last = c - 1;
  // These patterns keep all chords at the same levels, so each web line runs from one level to the
  // next.
  const bool straight = pattern == kTrussPatternN || pattern == kTrussPatternX;
  for (const Chord& chord : chords)
    for (int32_t i = 0; i < c; ++i) {
      // For a length of 10 and 3 sections (s = 2) a plain chord has y = 0, 4, 8, 10 and an offset
      // one 0, 2, 6, 10. The ends are pinned to 0 and the length, so that bars and chords meet
      // whatever the step.
      float y = 2.0f * float(i) * sec.s;
      if (i == 0) y = 0;
      else if (i == last) y = length;
      else if (chord.offset && !straight) y -= sec.s;
      out.points.push_back(XYZ{chord.x, y, chord.z});
    }
  if (top_bar) AppendRing(out.frame, ring, c, 0);
  if (bottom_bar) AppendRing(out.frame, ring, c, last);
  for (size_t j = 0; j < chords.size(); ++j) {
    for (int32_t i = 0; i < c; ++i) out.frame.push_back(int32_t(j) * c + i);
    out.frame.push_back(-1);
  }
  // Without sections there is no web, and MakeFrames makes no sub frame from an empty list.
  if (n == 0) return true;
  if (truss_shape == kTrussIShape && pattern == kTrussPatternX) {
    AppendCrossedWeb(out.web, c);
    return true;
  }
  for (const WebPair& pair : webs) AppendWeb(out.web, pair, n, c);
  return true;
}

void Truss::LayOutTriangle(float length, Layout& out) {
  int32_t n = 0;
  float t = length;
  if (section_num > 0) {
    n = section_num;
    t = length / float(n);
  } else if (section_length > 0) {
    n = int32_t(SectionsFromLength(length, section_length));
    t = section_length;
  }
  // At least two points a chord, so that the chords still run from end to end when there are no
  // sections.
  const int32_t c = n + 1 > 2 ? n + 1 : 2, last = c - 1;
  const float half = size * 0.5f;
  // The angle is about 30 degrees, which puts the chords at the corners of an equilateral triangle
  // of side `size` centred on the axis. Size 2 gives (1, 0.577), (0, -1.155) and (-1, 0.577).
  const double a = 0.5235987666666667;
  const Chord chords[] = {{half, float(half * std::tan(a)), false},
                          {0, float(-half / std::cos(a)), false},
                          {-half, float(half * std::tan(a)), false}};
  for (const Chord& chord : chords)
    for (int32_t i = 0; i < c; ++i) {
      const float y = i == 0 ? 0 : i == last ? length : float(i) * t;
      out.points.push_back(XYZ{chord.x, y, chord.z});
    }
  if (top_bar) AppendRing(out.frame, {0, 1, 2, 0}, c, 0);
  if (bottom_bar) AppendRing(out.frame, {0, 1, 2, 0}, c, last);
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < c; ++i) out.frame.push_back(j * c + i);
    out.frame.push_back(-1);
  }
  if (n == 0) return;
  for (const WebPair& pair : {kWebA, kTriangleWebB, kTriangleWebC}) {
    AppendWeb(out.web, pair, n, c);
    // With 2 sections the list 0, 4, 1, 5, -1 becomes 0, 4, 1, -1, so the web stops one corner
    // short of the end.
    if (section_num < 0) {
      // The terminator takes the place of the last index.
      out.web.pop_back();
      out.web.back() = -1;
    }
  }
}

void Truss::MakeFrames(Layout& layout, const Matrix4* placement) {
  XYZStream* points = XYZStreamOf(layout.points);
  if (!points) return;
  if (placement) Transform(*placement, points);
  LineSet* main = NewLineSet("main_frame", this);
  if (!main) {
    // Until they are assigned to the line set the points belong to this function, so they are
    // freed when no line set could be made.
    MemFree(points);
    return;
  }
  main->points = points;
  main->index = IntegerStreamOf(layout.frame);
  // A colour with alpha 0 is not applied, and the line set keeps the colours it was made with.
  if (color.alpha) SetLineSetColor(main, color);
  main->flags |= kObjInternal;
  main->size = thick;
  if (cross_section) {
    main->cross_section = cross_section;
    // The reference is held for the line set, as in SetCrossSection, which later gives it back.
    cross_section->AddRefObject(main);
  }
  main->Initialize();
  if (layout.web.empty()) return;
  LineSet* sub = NewLineSet("sub_frame", this);
  if (!sub) return;
  sub->index = IntegerStreamOf(layout.web);
  if (sub_color.alpha) SetLineSetColor(sub, sub_color);
  // The web's indices refer to the same points as the main frame, but it gets a stream made for it
  // rather than the same pointer.
  sub->points = NewXYZStream(main->points);
  sub->flags |= kObjInternal;
  sub->size = sub_thick;
  sub->Initialize();
}

// ---- CurvedTruss ------------------------------------------------------------

CurvedTruss::CurvedTruss(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {}

void CurvedTruss::Clearance() {
  web_.clear();
  Geometry3D::Clearance();
}

void CurvedTruss::BeforeChildClearance() {
  for (NamedObject** field : {&outline1, &outline2, &cross_section}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  Geometry3D::BeforeChildClearance();
}

void* CurvedTruss::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** field : {&outline1, &outline2, &cross_section})
    if (gone && *field == gone) {
      *field = nullptr;
      // The lines are dropped only while the truss lives on; during its own destruction its
      // children are left to the normal teardown.
      if (!(flags & kObjMarkedDestroy)) RemoveCurvedTrussLines();
      return field;
    }
  return Geometry3D::RefObjectDeleted(gone);
}

void CurvedTruss::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // The loop does not stop at the first match, so an object that serves in two fields is replaced
  // in both.
  for (NamedObject** field : {&outline1, &outline2, &cross_section})
    if (old && *field == old) {
      *field = now;
      RemoveCurvedTrussLines();
    }
  Geometry3D::RefObjectChanged(old, now);
}

void CurvedTruss::WhenAttributeChanged(void* member) {
  if (flags & kObjInitialized) {
    if (member == &section_num || member == &section_length || member == &outline1 || member == &outline2 ||
        member == &cross_section) {
      RemoveCurvedTrussLines();
    } else if ((member == &top_bar || member == &bottom_bar) && cross_section) {
      RemoveCurvedTrussLines();
    } else if (member == &color && cross_section) {
      ForLineSetChildren(this, [&](LineSet& lines) {
        SetLineSetColor(&lines, color);
        lines.ClearDrawList();
      });
    }
  }
  Geometry3D::WhenAttributeChanged(member);
}

void CurvedTruss::SetCurvedTrussColor(RGBA c) {
  color = c;
  sub_color = c;
}

void CurvedTruss::RemoveCurvedTrussLines() {
  RemoveLineSetChildren(this);
  built = 0;
  // The web depends on the same outlines and sections as the lines, so both are forgotten
  // together.
  web_.clear();
  webComputed_ = false;
}

// The new generations are stored while comparing, so a change is reported just once and the caller
// has to act on it. A missing outline counts as generation 0.
bool CurvedTruss::ShapesChanged() {
  auto* first = dynamic_cast<Outline*>(outline1);
  auto* second = dynamic_cast<Outline*>(outline2);
  const uint64_t g1 = first ? first->ShapeGeneration() : 0, g2 = second ? second->ShapeGeneration() : 0;
  const bool changed = g1 != generation1_ || g2 != generation2_;
  generation1_ = g1;
  generation2_ = g2;
  return changed;
}

namespace {

// The draw points of an outline as 3D points (z 0 for a 2D outline).
std::vector<XYZ> DrawPoints3D(Outline* shape) {
  std::vector<XYZ> out;
  const GeoStream* points = shape ? shape->GetDrawPoints() : nullptr;
  const int d = shape ? shape->Dimension() : 2;
  const int n = PointCount(points, d);
  out.reserve(size_t(n));
  for (int k = 0; k < n; ++k)
    out.push_back(XYZ{(*points)[k * d], (*points)[k * d + 1], d == 3 ? (*points)[k * d + 2] : 0.0f});
  return out;
}

// A line width in pixels, as the line sets take theirs, within the widths
// OpenGL lines are drawn with.
float LineWidth(float thick) {
  // NaN is caught first, because std::clamp would hand it back unchanged.
  return std::isnan(thick) ? kOutline3DMinWidth : std::clamp(thick, kOutline3DMinWidth, kOutline3DMaxWidth);
}

void DrawSegment(XYZ a, XYZ b, RGBA colour, float width) {
  GeoStream* line = NewGeoStream(6);
  if (!line) return;
  const float floats[] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::memcpy(line->Elements(), floats, sizeof floats);
  DrawOutline3D(line, 3, colour, width, -1.0f, nullptr, nullptr, 0.0f, 1.0f);
  MemFree(line);
}

}  // namespace

void CurvedTruss::AddLines(std::vector<XYZ> points) {
  LineSet* lines = NewLineSet(nullptr, this);
  if (!lines) return;
  lines->points = XYZStreamOf(points);
  if (color.alpha) SetLineSetColor(lines, color);
  lines->flags |= kObjInternal;
  if (cross_section) {
    lines->cross_section = cross_section;
    cross_section->AddRefObject(lines);
  }
  lines->Initialize();
}

void CurvedTruss::BuildCurvedTrussLines() {
  if (built) return;
  // Set before the work, so that outlines without points are not tried again until something
  // changes.
  built = 1;
  auto* first = dynamic_cast<Outline*>(outline1);
  auto* second = dynamic_cast<Outline*>(outline2);
  // Only an outline that lies below the truss in the object tree gets a chord here. One that lives
  // elsewhere still shapes the bars and the web.
  const bool own1 = first && IsAncestorOf(first, nullptr);
  const bool own2 = second && IsAncestorOf(second, nullptr);
  const std::vector<XYZ> p1 = DrawPoints3D(first), p2 = DrawPoints3D(second);
  if (own1 && !p1.empty()) AddLines(p1);
  if (own2 && !p2.empty()) AddLines(p2);
  if (p1.empty() || p2.empty()) return;
  if (top_bar) AddLines({p1.front(), p2.front()});
  if (bottom_bar) AddLines({p1.back(), p2.back()});
}

void CurvedTruss::ComputeCurvedTrussWeb() {
  if (webComputed_) return;
  // Set first, so that a refusal is logged once and not at each draw.
  webComputed_ = true;
  web_.clear();
  auto* first = dynamic_cast<Outline*>(outline1);
  auto* second = dynamic_cast<Outline*>(outline2);
  if (!first || !second || section_length < 0.001f || section_num == 0) return;
  const float e = first->CurveLength();
  const float e2 = second->CurveLength();
  std::vector<float> d1, d2;
  int32_t n = 0;
  if (section_num < 0) {
    // A first curve no longer than one section gets no web.
    if (e <= section_length) return;
    const double sections = SectionsFromLength(e, section_length);
    if (!(sections <= kMaxTrussSections)) {
      RefuseSections(this);
      return;
    }
    n = int32_t(sections);
    // The second curve is divided in proportion to its length and shifted by half a section. With
    // lengths 10 and 20 and sections of 3 there are 4 sections: d1 is 0, 3, 6, 9 and d2 is 3, 9,
    // 15, 21.
    const float r = e2 / e;
    for (int32_t k = 0; k < n; ++k) {
      d1.push_back(float(k) * section_length);
      d2.push_back(r * section_length * 0.5f + float(k) * r * section_length);
    }
    // The half-section shift can carry the last distance past the end of the second curve, as the
    // 21 above, which becomes 20.
    d2.back() = std::min(d2.back(), e2);
  } else {
    if (section_num > kMaxTrussSections) {
      RefuseSections(this);
      return;
    }
    n = section_num;
    for (int32_t k = 0; k < n; ++k) {
      // Here the sections divide each curve evenly. For 4 sections on lengths 8 and 16, d1 is 0,
      // 2, 4, 6 and d2 is 2, 6, 10, 14.
      d1.push_back(float(k) * e / float(n));
      d2.push_back((float(k) + 0.5f) * e2 / float(n));
    }
  }
  std::vector<XYZ> q1(static_cast<size_t>(n)), q2(static_cast<size_t>(n)), directions(static_cast<size_t>(n));
  // Both calls write to the same directions, which nothing reads; only the points are used.
  first->CalculatePointsAtLength(n, 0, d1.data(), q1.data(), directions.data(), false);
  second->CalculatePointsAtLength(n, 0, d2.data(), q2.data(), directions.data(), false);
  // The points alternate between the curves, so that drawing them in order gives the zigzag.
  for (int32_t k = 0; k < n; ++k) {
    web_.push_back(q1[size_t(k)]);
    web_.push_back(q2[size_t(k)]);
  }
  // The last corner on the first curve lies one section before its end, so its end point is added
  // to close the web.
  if (section_num > 0) {
    const std::vector<XYZ> p1 = DrawPoints3D(first);
    if (!p1.empty()) web_.push_back(p1.back());
  }
}

// Both outlines must exist, which DrawSelf checks before it calls this.
void CurvedTruss::DrawChords() {
  auto* first = dynamic_cast<Outline*>(outline1);
  auto* second = dynamic_cast<Outline*>(outline2);
  for (Outline* shape : {first, second}) {
    if (!IsAncestorOf(shape, nullptr)) continue;
    if (const GeoStream* points = shape->GetDrawPoints())
      DrawOutline3D(const_cast<GeoStream*>(points), shape->Dimension(), color, LineWidth(thick), -1.0f, nullptr,
                    nullptr, 0.0f, 1.0f);
  }
  const std::vector<XYZ> p1 = DrawPoints3D(first), p2 = DrawPoints3D(second);
  if (p1.empty() || p2.empty()) return;
  if (top_bar) DrawSegment(p1.front(), p2.front(), color, LineWidth(thick));
  if (bottom_bar) DrawSegment(p1.back(), p2.back(), color, LineWidth(thick));
}

void CurvedTruss::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if (!dynamic_cast<Outline*>(outline1) || !dynamic_cast<Outline*>(outline2)) return;
  // This has to come before the lines and the web are used, or they would show the earlier curves.
  if (ShapesChanged()) RemoveCurvedTrussLines();
  if (!cross_section) {
    DrawChords();
  } else {
    BuildCurvedTrussLines();
    // The sets are gathered before drawing, so that the walk over the children is finished when
    // Draw runs.
    std::vector<LineSet*> lines;
    ForLineSetChildren(this, [&](LineSet& set) {
      if (!FrameHidden(set)) lines.push_back(&set);
    });
    for (LineSet* set : lines) set->Draw(0, world, drawStyle, stack, 0);
  }
  ComputeCurvedTrussWeb();
  if (web_.empty()) return;
  std::vector<float> floats;
  floats.reserve(web_.size() * 3);
  // The stream holds plain floats, three a point, and the count passed to NewGeoStream is of
  // floats, not points.
  for (const XYZ& p : web_) floats.insert(floats.end(), {p.x, p.y, p.z});
  GeoStream* line = NewGeoStream(int(floats.size()));
  if (!line) return;
  std::memcpy(line->Elements(), floats.data(), floats.size() * sizeof(float));
  DrawOutline3D(line, 3, sub_color, LineWidth(sub_thick), -1.0f, nullptr, nullptr, 0.0f, 1.0f);
  MemFree(line);
}
