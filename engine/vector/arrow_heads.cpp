/*
 * Builds, places, draws and measures the heads at the two ends of a shape's outline, and keeps the
 * reference counts of the head graphs that shapes share. A shape holds only two owned name
 * strings; a name starting with '#' is turned into points on each draw, while another name is
 * looked up in the dictionary of the enclosing graph. Drawing and measuring both find the end of
 * the path first and split a grouped outline into its strokes. Each named use holds one count on
 * its entry, so every change of a name has to pair AddArrow with RemoveArrow.
 */
#include "engine/vector/arrow_heads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/pen_shading.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/pen_shading.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr float kHalfTurn = 3.1415926f;
constexpr const char* kArrowDictionaryName = "__arrows";
constexpr int kBuiltInKinds = 9;

// The points of one built-in kind in units of m, the unit of the pen.
struct HeadShape {
  std::vector<XY> points;
  unsigned char filled;
};

// The origin of these points lands on the end of the path, so with m = 2 kind 1 reaches 20 pixels
// past the end and 10 to either side. The first point is repeated at the end in every kind but 9.
// An unknown kind gives no points, which callers take as no head.
HeadShape HeadOf(int kind, float m) {
  switch (kind) {
    case 1: return {{{10 * m, 0}, {0, 5 * m}, {0, -5 * m}, {10 * m, 0}}, 1};
    case 2: return {{{15 * m, 0}, {0, 3 * m}, {0, -3 * m}, {15 * m, 0}}, 1};
    case 3: return {{{10 * m, 0}, {-5 * m, 3.5f * m}, {0, 0}, {-5 * m, -3.5f * m}, {10 * m, 0}}, 1};
    case 4: return {{{20 * m, 0}, {5 * m, 3.5f * m}, {0, 0}, {5 * m, -3.5f * m}, {20 * m, 0}}, 1};
    case 5: return {{{15 * m, 0}, {0, 3.5f * m}, {0, -3.5f * m}, {15 * m, 0}}, 0};
    case 6: return {{{0, 0}, {-5 * m, 3.5f * m}, {10 * m, 0}, {-5 * m, -3.5f * m}, {0, 0}}, 0};
    case 7: return {{{0, 0}, {5 * m, 3.5f * m}, {20 * m, 0}, {5 * m, -3.5f * m}, {0, 0}}, 0};
    case 8: {
      // A circle through the end point, every 30 degrees from its far side.
      const float g = 2.5f * m;
      // Cosines in steps of 30 degrees. Reading the table nine places further on gives the sine of
      // the same angle: i = 3 takes c[3] = 0 and c[0] = 1, the point (g, g). At i = 6 the point is
      // (0, 0), the end of the path, and i = 12 wraps round to the first point to close the
      // circle.
      const float c[12] = {1, 0.866f, 0.5f, 0, -0.5f, -0.866f, -1, -0.866f, -0.5f, 0, 0.5f, 0.866f};
      HeadShape circle{{}, 0};
      for (int i = 0; i <= 12; ++i) circle.points.push_back(XY{g + g * c[i % 12], g * c[(i + 9) % 12]});
      return circle;
    }
    case 9: return {{{10 * m, 0}, {-5 * m, 5 * m}, {0, 0}}, 1};
    default: return {{}, 0};
  }
}

// The place and direction at one end of the outline, and the angle the
// head turns by there.
struct ArrowEnd {
  XYZ point{};
  float angle = 0;
};

// The direction follows the path, so at the start it points into the line; the half turn there
// makes the head look outwards. On a path running along +x the start head turns by pi and the end
// head by 0.
ArrowEnd EndOf(Outline* outline, bool atEnd) {
  ArrowEnd end;
  outline->GetDrawPoints();
  XYZ direction{};
  outline->CalculatePointAtLength(atEnd ? outline->CurveLength() : 0.0f, end.point, direction);
  end.angle = AngleWithX(XY{direction.x, direction.y}) + (atEnd ? 0.0f : kHalfTurn);
  return end;
}

// Multiplies translation, rotation and scaling in that order, each new step as the second operand.
// The product goes to a matrix of its own and is copied back, so the operand is not overwritten
// while it is still being read.
void ArrowMatrix(Outline* outline, const WH& size, bool atEnd, Matrix3& out) {
  const ArrowEnd end = EndOf(outline, atEnd);
  translation_2d(end.point.x, end.point.y, out);
  Matrix3 step, product;
  if (end.angle != 0) {
    rotation_2d(end.angle, step);
    array_multiplication_333(out, step, product);
    std::memcpy(out, product, sizeof(Matrix3));
  }
  // Pixels become fractions of the outline's size: 10 pixels in a width of 200 become 0.05. A zero
  // side would divide by zero.
  if (size.w != 0 && size.h != 0) {
    scale_2d(1 / size.w, 1 / size.h, step);
    array_multiplication_333(out, step, product);
    std::memcpy(out, product, sizeof(Matrix3));
  }
}

// Grows the box (x, y, w, h) to take in the extent min to max.
void Include(XYWH& box, XY min, XY max) {
  // The near edges move first and widen the box by the same amount, which keeps the far edges in
  // place for the tests below. A box (0, 0, 10, 10) taking in (-2, 3) to (12, 8) becomes x = -2, w
  // = 12, and then w = 14; y and h stay.
  if (box.x > min.x) {
    box.w += box.x - min.x;
    box.x = min.x;
  }
  if (box.y > min.y) {
    box.h += box.y - min.y;
    box.y = min.y;
  }
  if (box.x + box.w < max.x) box.w = max.x - box.x;
  if (box.y + box.h < max.y) box.h = max.y - box.y;
}

// Also hands back the number of colours, which is 0 without a stream or without the kernel's
// stream type.
bool HasColours(const ColorEvolvement& evolve, int& count) {
  ObjType* type = KernelType(kKernelColorStream);
  count = evolve.colors && type ? ViewStream(type, evolve.colors).count : 0;
  return count > 0;
}

// The outlines that carry heads: the outline itself when it is one stroke,
// else its outline children.
std::vector<Outline*> StrokesOf(Outline* outline) {
  // Children that are not outlines are passed over. A child may be a group itself, so callers
  // recurse into what they get.
  if (outline->IsSingleStroke()) return {outline};
  std::vector<Outline*> strokes;
  for (TreeNode* node : ChildrenOf(outline))
    if (auto* child = dynamic_cast<Outline*>(NamedObjectOf(node))) strokes.push_back(child);
  return strokes;
}

}  // namespace

OwnedGeoStream MakeArrowHead(int kind, float width, unsigned char& filled) {
  const float unit = VectorScaleUnit();
  float w = width;
  // With a unit of 1, a width of 120003 becomes 3. A result below one unit, negative ones
  // included, is raised to the unit on the next line.
  if (w >= 110000 && w < 200000) w = (w - 120000) * unit;
  w = std::max(w, unit);
  // A pen at the minimum keeps a whole unit for m, others take half their width: with a unit of 1,
  // a width of 4 gives m = 2.
  const float m = w == unit ? unit : w * 0.5f;
  const HeadShape head = HeadOf(kind, m);
  if (head.points.empty()) return nullptr;
  OwnedGeoStream points(NewGeoStream(int(head.points.size() * 2)));
  if (!points) return nullptr;
  for (size_t i = 0; i < head.points.size(); ++i) {
    (*points)[int(2 * i)] = head.points[i].x;
    (*points)[int(2 * i + 1)] = head.points[i].y;
  }
  // Written only on success, so a caller has to initialise its variable before the call.
  filled = head.filled;
  return points;
}

bool IsBuiltInArrowName(const char* name) { return name && name[0] == '#'; }

int BuiltInArrowKind(const char* name) {
  if (!IsBuiltInArrowName(name)) return 0;
  // Reading stops at the first character that is no digit, so "#3" gives 3, while "#" and "#12"
  // give 0.
  const long kind = std::strtol(name + 1, nullptr, 10);
  return kind >= 1 && kind <= kBuiltInKinds ? int(kind) : 0;
}

void StartArrowMatrix(Outline* outline, const WH& size, Matrix3& out) { ArrowMatrix(outline, size, false, out); }

void EndArrowMatrix(Outline* outline, const WH& size, Matrix3& out) { ArrowMatrix(outline, size, true, out); }

std::string ArrowNameFault(const char* name, VGraph* graph) {
  // No name means no arrow, which is allowed.
  if (!name) return {};
  if (std::strlen(name) > kArrowNameLimit) return "an arrow name longer than 255 characters";
  if (IsBuiltInArrowName(name))
    return BuiltInArrowKind(name) ? std::string() : std::string("no built-in arrow head \"") + name + "\"";
  if (graph && !graph->FindArrow(name)) return std::string("no arrow head \"") + name + "\" in the graph";
  return {};
}

// ---- The graph's arrow dictionary ---------------------------------------------------------------

VGraph* VGraph::FindArrow(const char* name) {
  return arrows && name ? dynamic_cast<VGraph*>(arrows->Lookup(name)) : nullptr;
}

// Adds one use of a head and returns its entry. An entry already under that name is shared and the
// source is ignored; a null source can therefore only share, never create. Without a name the
// source is copied under a new one.
VGraph* VGraph::AddArrow(VGraph* source, const char* name) {
  if (!arrows) {
    arrows = new Dictionary(kArrowDictionaryName, this);
    arrows->Detach();
  }
  if (VGraph* shared = FindArrow(name)) {
    ++shared->referenceCount;
    return shared;
  }
  if (!source) return nullptr;
  std::string made;
  if (!name) {
    for (int i = 0; made.empty(); ++i) {
      const std::string candidate = "A#" + std::to_string(i);
      // Asks the dictionary directly, since an entry of another type also occupies its name. With
      // "A#0" and "A#1" taken the result is "A#2".
      if (!arrows->Lookup(candidate.c_str())) made = candidate;
    }
    name = made.c_str();
  }
  auto* entry = dynamic_cast<VGraph*>(source->Copy(arrows, name, 0, 1));
  if (!entry) return nullptr;
  entry->referenceCount = 1;
  return entry;
}

void VGraph::RemoveArrow(const char* name) {
  VGraph* entry = FindArrow(name);
  // A count of 2 drops to 1 and the entry stays; a count of 1 drops to 0 and the entry is unhooked
  // and then freed.
  if (!entry || --entry->referenceCount > 0) return;
  entry->RemoveForDelete();
  TreeNode::Free(entry);
}

// Rebuilds the counts from the shapes instead of adjusting them. All counts go to 0 first, or a
// second run would add to the first. A shape naming the same head at both ends counts twice, and
// an entry nobody names stays in the dictionary with 0.
void VGraph::RecountArrows() {
  if (!arrows) return;
  for (TreeNode* node : ChildrenOf(arrows))
    if (auto* entry = dynamic_cast<VGraph*>(NamedObjectOf(node))) entry->referenceCount = 0;
  std::vector<NamedObject*> pending{this};
  while (!pending.empty()) {
    NamedObject* at = pending.back();
    pending.pop_back();
    for (TreeNode* node : ChildrenOf(at)) {
      auto* vector = dynamic_cast<VObject*>(NamedObjectOf(node));
      if (!vector) continue;
      if (auto* shape = dynamic_cast<VShape*>(vector))
        for (const char* name : {shape->arrow1, shape->arrow2})
          if (VGraph* entry = IsBuiltInArrowName(name) ? nullptr : FindArrow(name)) ++entry->referenceCount;
      pending.push_back(vector);
    }
  }
}

// ---- A shape's arrows ----------------------------------------------------------------------------

VGraph* VShape::ArrowGraph() { return dynamic_cast<VGraph*>(EnclosedGraph()); }

void VShape::RemoveArrow(char*& name, VGraph* graph) {
  if (!graph) graph = ArrowGraph();
  // Without a graph the name is kept, because its count could not be given back.
  if (!graph || !name) return;
  if (!IsBuiltInArrowName(name)) graph->RemoveArrow(name);
  MemFree(name);
  name = nullptr;
}

// Gives back the old head before taking the new one. A kind from 1 up stores "#" and the number, a
// negative kind shares or copies the source graph, and 0 just removes the arrow.
void VShape::SetArrow(char*& field, int kind, VGraph* source, const char* name) {
  VGraph* graph = ArrowGraph();
  if (field) {
    if (graph && !IsBuiltInArrowName(field)) graph->RemoveArrow(field);
    MemFree(field);
    field = nullptr;
  }
  std::string made;
  if (kind >= 1) {
    made = "#" + std::to_string(kind);
  } else if (kind < 0 && source && graph) {
    // The stored name comes from the entry, because AddArrow makes one up when none is given.
    if (VGraph* entry = graph->AddArrow(source, name)) made = entry->Name();
  }
  if (!made.empty()) field = NewString(made.c_str());
  EmptyBox();
}

void VShape::SetStartArrow(int kind, VGraph* source, const char* name) { SetArrow(arrow1, kind, source, name); }

void VShape::SetEndArrow(int kind, VGraph* source, const char* name) { SetArrow(arrow2, kind, source, name); }

void VShape::ReleaseArrows() {
  VGraph* graph = ArrowGraph();
  for (char** field : {&arrow1, &arrow2}) {
    // Unlike RemoveArrow, this frees the names even when there is no graph left to count in.
    if (graph && *field && !IsBuiltInArrowName(*field)) graph->RemoveArrow(*field);
    MemFree(*field);
    *field = nullptr;
  }
}

// Runs before the new name is stored: `field` still holds the old name and is only read here. A
// refused name is logged and changes no count.
bool VShape::AllowArrowChange(char* const& field, const char* now) {
  VGraph* graph = (flags & kObjInitialized) ? ArrowGraph() : nullptr;
  const std::string fault = ArrowNameFault(now, graph);
  if (!fault.empty()) {
    if (g_scriptContext) g_scriptContext->LogFault("Shape \"" + std::string(IsAnonymous() ? "" : Name()) + "\": " + fault);
    return false;
  }
  // The counts follow the names a script gives an initialised shape; names
  // read from a file are counted when their graph is initialised.
  if (graph) {
    // The new name is counted before the old one is released. When both are the same the count
    // goes from 1 to 2 and back to 1; the other way round the entry would be freed in between. The
    // name is known to exist here, so no source is needed.
    if (now && !IsBuiltInArrowName(now)) graph->AddArrow(nullptr, now);
    if (field && !IsBuiltInArrowName(field)) graph->RemoveArrow(field);
  }
  EmptyBox();
  return true;
}

RGBA VShape::GetCalliColor(bool atEnd, const RGBA* colour) {
  if (!outline) return pen.penColor;
  XYZ direction{};
  outline->GetInternalDirection(atEnd ? -1 : 0, direction);
  return ShadeColor(PenShadeStyleOf(pen), -direction.x, direction.y, colour);
}

void VShape::DrawArrow(bool atEnd, XY& origin, WH& size, Outline* line) {
  const char* arrow = atEnd ? arrow2 : arrow1;
  int colours = 0;
  if (!arrow || !line || intensity.alpha == 0) return;
  // A transparent pen still gets heads when a colour evolvement supplies their colour.
  if ((pen.penColor.alpha == 0 && !HasColours(colorEvolve, colours)) || PenThickness() <= 0) return;
  if (!line->IsSingleStroke()) {
    for (Outline* stroke : StrokesOf(line)) DrawArrow(atEnd, origin, size, stroke);
    return;
  }
  if (IsBuiltInArrowName(arrow)) {
    DrawBuiltInArrow(atEnd, origin, size, line);
    return;
  }
  VGraph* graph = ArrowGraph();
  VGraph* entry = graph ? graph->FindArrow(arrow) : nullptr;
  if (!entry) return;
  const ArrowEnd end = EndOf(line, atEnd);
  WH headSize = entry->SizeBeforeTransform();
  entry->state |= 0x10000;
  // Centres the head on the end of the path. For an end at (0.5, 0.25), a size of 200 by 100, an
  // origin of (10, 10) and a head of 20 by 10, it starts at (100, 30).
  XY at{end.point.x * size.w + origin.x - headSize.w * 0.5f, end.point.y * size.h + origin.y - headSize.h * 0.5f};
  // The entry is shared, so its position and angle are those of the last head drawn and must be
  // set again before each drawing.
  entry->PositionConfigure(at.x, at.y, 1);
  entry->SetAngle(end.angle);
  entry->Draw(at, headSize, nullptr);
}

void VShape::DrawBuiltInArrow(bool atEnd, XY& origin, WH& size, Outline* line) {
  const char* arrow = atEnd ? arrow2 : arrow1;
  unsigned char filled = 0;
  const float width = PenThickness();
  OwnedGeoStream points = MakeArrowHead(BuiltInArrowKind(arrow), width, filled);
  if (!points) return;
  Matrix3 placement;
  ArrowMatrix(line, size, atEnd, placement);
  Transform(placement, points.get());
  StrokeAndFillStyle head = pen;
  head.penWidth = width;
  int colours = 0;
  RGBA c = pen.penColor;
  if (HasColours(colorEvolve, colours)) {
    // The start takes the evolvement's first step and the end its last, so each head matches the
    // line where it sits. HasColours has to run first, as it sets the count.
    c = colorEvolve.GetEvolveValue(atEnd ? colours : 0, colours);
    if (pen.lightStrength > 0) c = GetCalliColor(atEnd, &c);
  } else if (pen.lightStrength > 0) {
    c = GetCalliColor(atEnd, nullptr);
  }
  head.penColor = c;
  // An open head keeps the colour but gets a fill alpha of 0, so only its line shows.
  head.fillColor = filled ? c : RGBA{c.red, c.green, c.blue, 0};
  head.fillStyle = kSolidFill;
  head.lineStyle = kSolidLine;
  line->DrawOutline(origin.x, origin.y, points.get(), 2, &head, size, VectorDrawingMode(), 0, 1);
}

void VShape::AddArrowRect(Outline* line, bool atEnd, XYWH& box) {
  const char* arrow = atEnd ? arrow2 : arrow1;
  if (!arrow || !line || intensity.alpha == 0 || pen.penColor.alpha == 0 || PenThickness() <= 0) return;
  if (!line->IsSingleStroke()) {
    for (Outline* stroke : StrokesOf(line)) AddArrowRect(stroke, atEnd, box);
    return;
  }
  NamedDrawingObject* enclosing = EnclosedGraph();
  // A size of 1 by 1 leaves the matrix without any effective scaling, so the head keeps its pixel
  // measures.
  const WH size = (style & kVShapeAbsoluteScale) || !enclosing ? WH{1, 1} : OutlineBoundSize(enclosing);
  Matrix3 placement;
  XY min{}, max{};
  if (IsBuiltInArrowName(arrow)) {
    unsigned char filled = 0;
    OwnedGeoStream points = MakeArrowHead(BuiltInArrowKind(arrow), PenThickness(), filled);
    if (!points) return;
    ArrowMatrix(line, size, atEnd, placement);
    Transform(placement, points.get());
    GetMax(2, points.get(), min, max);
  } else {
    auto* graph = dynamic_cast<VGraph*>(enclosing);
    VGraph* entry = graph ? graph->FindArrow(arrow) : nullptr;
    if (!entry || size.w == 0 || size.h == 0) return;
    const XYWH b = entry->BoundRect();
    XY corners[4] = {{(b.x - 0.5f) / size.w, (b.y - 0.5f) / size.h},
                     {(b.x + b.w - 0.5f) / size.w, (b.y - 0.5f) / size.h},
                     {(b.x + b.w - 0.5f) / size.w, (b.y + b.h - 0.5f) / size.h},
                     {(b.x - 0.5f) / size.w, (b.y + b.h - 0.5f) / size.h}};
    ArrowMatrix(line, size, atEnd, placement);
    min = max = XY{kUnsetValue, kUnsetValue};
    // All four corners are turned, since after a rotation any of them may be the outermost. The
    // first one replaces the unset marks, which must not enter the minimum and maximum.
    for (XY& corner : corners) {
      Transform(placement, corner);
      if (min.x == kUnsetValue) {
        min = max = corner;
        continue;
      }
      min = XY{std::min(min.x, corner.x), std::min(min.y, corner.y)};
      max = XY{std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
  }
  Include(box, min, max);
}
