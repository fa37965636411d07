/*
 * Lays the ink along an outline in one of two ways, chosen by the ink's type. A graph is bent:
 * BentGraph maps the points of its shapes onto the outline and keeps the result in bent_, which
 * drawing, bounds and hit tests share. Other ink is drawn as a ribbon of textured quads, with the
 * cut strips kept in ribbon_ under ribbonKey_. Both results are built on first use, and
 * ClearResult must run when something they were built from changes, apart from the values held in
 * the ribbon's key.
 */
#include "engine/vector/strokes/v_stroke_bend.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/texture_pictures.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

// The most copies of the ink's shapes one bent graph holds.
constexpr int64_t kMostBentShapes = 4096;
constexpr unsigned long kStateBuiltIn = 1u << 7;

std::vector<VShape*> ShapesOf(NamedObject& graph) {
  std::vector<VShape*> out;
  for (TreeNode* node : ChildrenOf(&graph))
    if (auto* shape = dynamic_cast<VShape*>(NamedObjectOf(node))) out.push_back(shape);
  return out;
}

XY Unit(XYZ d) {
  const float length = std::hypot(d.x, d.y);
  return length > 0 ? XY{d.x / length, d.y / length} : XY{1, 0};
}

// The quadrilaterals of a ribbon's strips in the drawing's pixels: the
// picture's top on the side to the left of the way along, each point
// coloured by the shape's colour evolvement or its pen colour.
struct RibbonPainter {
  VShape& shape;
  XY origin;
  WH size;
  float halfWidth;
  // Points of all strips together, so colour and thickness evolve once along the whole ribbon
  // instead of starting again in each strip.
  size_t count;

  XY Pixel(XY p) const { return XY{origin.x + p.x * size.w, origin.y + p.y * size.h}; }
  RGBA Colour(size_t index) const {
    return shape.colorEvolve.colors ? shape.colorEvolve.GetEvolveValue(int(index), int(count)) : shape.pen.penColor;
  }
  float Half(size_t index) const {
    if (!shape.thickEvolve.base.curvePoints) return halfWidth;
    // The evolvement gives percentages: 50 halves the half width at that point.
    return halfWidth * float(shape.thickEvolve.base.GetEvolveValue(int(index), int(count))) / 100.0f;
  }
  // The side offset at point k of the strip, across the way it runs there.
  XY Across(const RibbonStrip& strip, size_t k, size_t index) const {
    // The direction is taken between the neighbouring points, or from one side at a strip's ends.
    // It is measured in pixels, so the ribbon keeps its width when size.w and size.h differ. Where
    // the way runs along +x, the offset is (0, -h).
    const XY a = Pixel(strip.centres[k > 0 ? k - 1 : k]);
    const XY b = Pixel(strip.centres[k + 1 < strip.centres.size() ? k + 1 : k]);
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (!(length > 0)) return XY{0, 0};
    const float h = Half(index);
    return XY{dy / length * h, -dx / length * h};
  }
  // The corners run forward along the left side and back along the right. The far edge is computed
  // just as the next quad's near edge, so neighbours in a strip meet without a gap. Point k + 1 is
  // read, so k must not be the strip's last point.
  TexturedQuad Quad(const RibbonStrip& strip, size_t k, size_t index) const {
    const XY p0 = Pixel(strip.centres[k]), p1 = Pixel(strip.centres[k + 1]);
    const XY a0 = Across(strip, k, index), a1 = Across(strip, k + 1, index + 1);
    const float u0 = strip.u[k], u1 = strip.u[k + 1];
    const RGBA c0 = Colour(index), c1 = Colour(index + 1);
    return TexturedQuad{{{p0.x + a0.x, p0.y + a0.y},
                         {p1.x + a1.x, p1.y + a1.y},
                         {p1.x - a1.x, p1.y - a1.y},
                         {p0.x - a0.x, p0.y - a0.y}},
                        {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}},
                        {c0, c1, c1, c0}};
  }
};

}  // namespace

VStrokeBend::VStrokeBend(const char* name, NamedObject* parent)
    : VStrokeBend(ClassIdByName("VStrokeBend"), name, parent) {}

VStrokeBend::VStrokeBend(unsigned long classId, const char* name, NamedObject* parent)
    : VStroke(classId, name, parent) {}

bool VStrokeBend::SetText(const char*, unsigned char) {
  ClearResult();
  return false;
}

// The extent of the bent shapes depends on scale, so the owner's box has to be emptied too.
void VStrokeBend::WhenAttributeChanged(void* field) {
  if (field == &scale)
    if (VShape* shape = OwnerShape()) shape->EmptyBox();
  VStroke::WhenAttributeChanged(field);
}

// The key is reset with the strips, or Ribbon would match the old key and return an empty list.
// bent_ is nulled before the graph is removed, so a nested call finds nothing to free again.
void VStrokeBend::ClearResult() {
  ribbon_.clear();
  ribbonKey_ = RibbonKey{};
  if (!bent_) return;
  VGraph* gone = bent_;
  bent_ = nullptr;
  gone->RemoveForDelete();
  TreeNode::Free(gone);
}

bool VStrokeBend::Need3DDrawDevice() { return ink && ink->Need3DDrawDevice(); }

bool VStrokeBend::ResetImage(VObject*) {
  ClearResult();
  return false;
}

// Returns true even when the bent box is empty. Ribbon ink has no bent graph and gives false,
// which leaves the pen's margin to be added.
bool VStrokeBend::ExtendBounds(XYWH& box, Outline* outline, WH) {
  VGraph* graph = BentGraph(outline);
  if (!graph) return false;
  const XYWH bent = graph->BoundRect();
  if (bent.w > 0 || bent.h > 0) box = UnitedBox(box, bent);
  return true;
}

// Length 10 with 4 copies and spacing 0.4 gives (10 - 1.2) / 4 = 2.2. BendShape multiplies by each
// shape's box width, so the ink's width is divided out here; widths 0 and 1 skip that.
float VStrokeBend::PieceLength(float length, int repeat, float spacing, float inkWidth) {
  if (repeat < 1) return length;
  float piece = (length - float(repeat - 1) * spacing) / float(repeat);
  if (inkWidth != 0 && inkWidth != 1) piece /= inkWidth;
  return piece;
}

VGraph* VStrokeBend::BentGraph(Outline* outline) {
  // The kept graph is returned without looking at `outline`, so a changed outline needs
  // ClearResult first.
  if (bent_) return bent_;
  auto* inkGraph = dynamic_cast<VGraph*>(ink);
  VShape* owner = OwnerShape();
  if (!inkGraph || !outline || !owner) return nullptr;
  const std::vector<VShape*> shapes = ShapesOf(*inkGraph);
  const std::vector<Outline*> pieces = SingleStrokePieces(outline);
  const int copies = repeatNumber < 2 ? 1 : repeatNumber;
  // Counted in 64 bits before anything is made: 10 shapes, 5 pieces and 100 copies make 5000, over
  // the limit, so nothing is bent.
  if (int64_t(shapes.size()) * int64_t(pieces.size()) * copies > kMostBentShapes) return nullptr;
  bent_ = new VGraph(nullptr, this);
  bent_->state |= kStateBuiltIn;
  const WH graphSize = owner->OutlineBoundSize(nullptr);
  bent_->width = graphSize.w;
  bent_->height = graphSize.h;
  bent_->Initialize();
  const float inkWidth = inkGraph->BoundRect().w;
  widthScale = scale;
  for (Outline* piece : pieces) {
    // BendShape reads pieceLength, so it is set for each piece before the copies are made.
    if (repeatNumber >= 2) pieceLength = PieceLength(piece->CurveLength(), repeatNumber, spacing, inkWidth);
    for (VShape* shape : shapes)
      for (int i = 0; i < copies; ++i) BendShape(*shape, *piece, repeatNumber < 2 ? -1 : i);
  }
  // The tint is skipped while the three intensities are at least 1 and transparency is negative.
  // Otherwise alpha is 1 - transparency, so 0.3 gives 0.7.
  if (!(redIntense >= 1 && greenIntense >= 1 && blueIntense >= 1 && transparency < 0)) {
    float tint[4] = {redIntense, greenIntense, blueIntense, 1 - transparency};
    bent_->SetRGBAIntensity(tint);
  }
  return bent_;
}

// Keeps the ink before startAnchor and after endAnchor at its own size and stretches only the
// middle. With graph width 1, anchors 0.2 and 0.8 and length 3, middle is (3 - 0.4) / 0.6, about
// 4.33: x = 0.1 stays at 0.1, 0.5 lands at 1.5, 0.8 at 2.8 and 1 at 3.
VStrokeBend::AnchoredPlace VStrokeBend::Anchored(float x, float length) const {
  const auto* graph = dynamic_cast<const VGraph*>(ink);
  auto side = [](float v) { return v > 0 && v < kGeoUnset ? v : 1.0f; };
  const float w = side(graph ? graph->width : 0), h = side(graph ? graph->height : 0);
  const float middle = endAnchor >= 1 ? (length - startAnchor) / (1 - startAnchor)
                                      : (length - startAnchor - (1 - endAnchor)) / (endAnchor - startAnchor);
  const bool inside = x > startAnchor && x <= endAnchor;
  const float sx = inside ? w * middle : w;
  if (endAnchor < 1 && x >= endAnchor) return {(x - endAnchor) * sx + length - (1 - endAnchor), h};
  if (startAnchor > 0 && x > startAnchor) return {(x - startAnchor) * sx + startAnchor, h};
  return {sx * x, h};
}

// Piece -1 bends the shape over the whole path, piece i is the i-th of the
// repeated copies.
void VStrokeBend::BendShape(VShape& source, Outline& path, int piece) {
  if (!source.outline) return;
  const GeoStream* points = source.outline->GetDrawPoints();
  const int dimension = source.outline->Dimension();
  const int count = PointCount(points, dimension);
  const float length = path.CurveLength();
  if (count < 2 || !(length > 0)) return;
  float sx = length, sy = scale, offset = 0;
  const bool anchored = startAnchor > 0 || endAnchor < 1;
  if (piece < 0 && anchored) {
    if (startAnchor >= 1 || endAnchor <= 0) return;
  } else if (piece < 0) {
    const float inkHeight = ink->SizeBeforeTransform().h;
    sy = inkHeight > 0 ? inkHeight * scale : scale;
  } else {
    const XYWH box = source.outline->BoundRect(0);
    sx = box.w > 0 ? box.w * pieceLength : 1;
    // Copies start one scaled width plus the spacing apart. With box width 1, pieceLength 2.2 and
    // spacing 0.4, copy 3 starts at 7.8 and its x = 1 falls at 10, the path's full length in the
    // PieceLength example.
    offset = box.w > 0 ? float(piece) * (sx + spacing) : float(piece) * (spacing + 1);
    sy = box.h > 0 ? box.h * scale : scale;
  }
  const GeoStream* pathPoints = path.GetDrawPoints();
  const int pathDimension = path.Dimension();
  const int pathCount = PointCount(pathPoints, pathDimension);
  if (pathCount < 1) return;
  std::vector<XYZ> bent;
  bent.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    const XYZ p = PathPoint(points, dimension, k);
    float s = sx * p.x + offset;
    if (anchored) {
      const AnchoredPlace place = Anchored(p.x, length);
      s = place.along;
      sy = place.across;
    }
    // Points before the start or past the end collapse onto the path's end point, without a
    // sideways offset.
    if (s < 0) {
      bent.push_back(PathPoint(pathPoints, pathDimension, 0));
      continue;
    }
    if (s > length) {
      bent.push_back(PathPoint(pathPoints, pathDimension, pathCount - 1));
      continue;
    }
    XYZ at{0, 0, 0}, direction{1, 0, 0};
    path.CalculatePointAtLength(s, at, direction);
    const XY t = Unit(direction);
    // y = 0.5 lies on the path: with sy 0.4 and factor 1, y = 0.75 moves the point by 0.1 along
    // (-t.y, t.x).
    const float w = (p.y - 0.5f) * sy * CalligraphicFactor(t);
    bent.push_back(XYZ{at.x - t.y * w, at.y + t.x * w, 0});
  }
  auto* copy = new VShape(source.Name(), bent_);
  copy->pen = source.pen;
  copy->style = source.style;
  copy->intensity = source.intensity;
  auto* line = new OutlineCurveLine(nullptr, copy);
  line->SetControlPoints(bent);
  line->Initialize();
  copy->SetOutline(line);
  copy->Initialize();
}

VStroke* VStrokeBend::MakeInBetween(VShape* other, float t, VObject* newShape) {
  if (!other || !newShape) return nullptr;
  auto* made = new VStrokeBend(nullptr, newShape);
  auto* far = dynamic_cast<VStrokeBend*>(other->stroke);
  // Without a bend stroke on the other shape, b is this stroke itself, so the blends below yield
  // its own values.
  const VStrokeBend& b = far ? *far : *this;
  auto between = [t](float x, float y) { return x + (y - x) * t; };
  auto betweenXY = [&](XY x, XY y) { return XY{between(x.x, y.x), between(x.y, y.y)}; };
  made->tiltDirection = betweenXY(tiltDirection, b.tiltDirection);
  made->lightDirection = betweenXY(lightDirection, b.lightDirection);
  made->tiltRate = between(tiltRate, b.tiltRate);
  made->redRate = between(redRate, b.redRate);
  made->greenRate = between(greenRate, b.greenRate);
  made->blueRate = between(blueRate, b.blueRate);
  made->alphaRate = between(alphaRate, b.alphaRate);
  made->pieceLength = between(pieceLength, b.pieceLength);
  made->widthScale = between(widthScale, b.widthScale);
  made->spacing = between(spacing, b.spacing);
  made->startAnchor = between(startAnchor, b.startAnchor);
  made->endAnchor = between(endAnchor, b.endAnchor);
  made->scale = between(scale, b.scale);
  made->angle = between(float(angle), float(b.angle));
  made->transparency = between(transparency, b.transparency);
  made->redIntense = between(redIntense, b.redIntense);
  made->greenIntense = between(greenIntense, b.greenIntense);
  made->blueIntense = between(blueIntense, b.blueIntense);
  // The cast truncates: halfway between 2 and 5 repeats is 3.5, taken as 3.
  made->repeatNumber = int(between(float(repeatNumber), float(b.repeatNumber)));
  made->style = t < 0.5f ? style : b.style;
  auto* mine = dynamic_cast<VGraph*>(ink);
  auto* theirs = far ? dynamic_cast<VGraph*>(far->ink) : nullptr;
  if (mine && theirs) {
    // The graphs' in-between is made under the drawable new shape, then
    // moved under the new stroke as its ink; t of 0 or 1 gives a key ink.
    VGraph* blended = mine->MakeInBetween(theirs, t, newShape);
    if (blended && blended != mine && blended != theirs) blended->Reparent(made);
    made->ink = blended;
    if (blended) blended->AddRefObject(made);
  }
  // Comes last because it initialises made. If no graph was blended, made->ink is still null and
  // Hand shares this stroke's ink.
  Hand(made, newShape);
  return made;
}

void VStrokeBend::DrawSelf(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd) {
  if (ink && !dynamic_cast<VGraph*>(ink)) {
    DrawRibbon(outline, origin, size, drawStart, drawEnd);
    return;
  }
  VGraph* graph = BentGraph(outline);
  if (!graph) return;
  for (VShape* shape : ShapesOf(*graph)) shape->DrawSelf(origin, size);
}

const std::vector<RibbonStrip>& VStrokeBend::Ribbon(Outline* outline, const RibbonKey& key) {
  // The anchors and repeatNumber are not in the key; a change to them takes effect through
  // WhenAttributeChanged, which calls ClearResult.
  if (key == ribbonKey_) return ribbon_;
  ribbon_.clear();
  ribbonKey_ = key;
  // The picture's length along the outline when it is as high as the pen
  // is thick, in the outline's units.
  const float unit = VectorScaleUnit();
  const float height = float(std::max(8, key.textureHeight));
  // With unit 1, thickness 20, a picture 100 wide and 50 high and graph width 400, a tile is 20 /
  // 50 * 100 / 400 = 0.1.
  const float tile = key.thickness / (unit * height) * std::max(float(key.textureWidth) * unit, unit) / key.graphWidth;
  const RibbonLayout layout{tile, startAnchor, endAnchor, repeatNumber};
  for (Outline* piece : SingleStrokePieces(outline)) {
    // Checked between pieces, so the piece that reaches the limit still keeps all its strips.
    if (ribbon_.size() >= kMostRibbonStrips) break;
    const GeoStream* points = piece->GetDrawPoints();
    const int dimension = piece->Dimension();
    std::vector<XY> path;
    for (int k = 0; k < PointCount(points, dimension); ++k) {
      const XYZ p = PathPoint(points, dimension, k);
      path.push_back(XY{p.x, p.y});
    }
    std::vector<RibbonStrip> strips = CutRibbon(path, layout);
    ribbon_.insert(ribbon_.end(), std::make_move_iterator(strips.begin()), std::make_move_iterator(strips.end()));
  }
  return ribbon_;
}

void VStrokeBend::DrawRibbon(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd) {
  VShape* shape = OwnerShape();
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!shape || !outline || !device || !(size.w > 0) || !(size.h > 0)) return;
  const float thickness = shape->PenThickness();
  if (thickness < 0.9f * VectorScaleUnit()) return;
  std::unique_ptr<os::Surface> texture = TextureOfDrawable(*ink, shape->GetOSWindow());
  if (!texture) return;
  const std::vector<RibbonStrip>& strips =
      Ribbon(outline, RibbonKey{outline, thickness, texture->Width(), texture->Height(), size.w});
  size_t total = 0;
  for (const RibbonStrip& strip : strips) total += strip.centres.size();
  // The drawn part runs from point trunc(drawStart × n) to point
  // trunc(drawEnd × n) of all n points.
  const size_t first = size_t(std::clamp(drawStart, 0.0f, 1.0f) * float(total));
  const size_t last = std::min(total, size_t(std::clamp(drawEnd, 0.0f, 1.0f) * float(total)) + 1);
  RibbonPainter painter{*shape, origin, size, thickness * 0.5f, total};
  std::vector<TexturedQuad> quads;
  size_t index = 0;
  for (const RibbonStrip& strip : strips) {
    // A quad spans points index and index + 1, and both must be in the drawn part. With 8 points,
    // drawStart 0.25 and drawEnd 0.5, first is 2 and last is 5, so quads 2 and 3 are drawn, ending
    // at point 4.
    for (size_t k = 0; k + 1 < strip.centres.size(); ++k, ++index)
      if (index >= first && index + 2 <= last) quads.push_back(painter.Quad(strip, k, index));
    // Steps over the strip's last point, which starts no quad, to keep index in line with the
    // count in total.
    ++index;
  }
  if (!quads.empty()) device->FillTexturedQuads(quads, *texture, false);
}

// Only bent copies are tested, so ribbon ink counts as missed. The code a shape reports is
// replaced by 2.
float VStrokeBend::HitTest(float x, float y, unsigned long& code, Outline* outline, WH& size) {
  VGraph* graph = BentGraph(outline);
  if (!graph) return kStrokeMissed;
  for (VShape* shape : ShapesOf(*graph)) {
    Outline* hit = nullptr;
    if (shape->HitTest(x, y, code, hit, size) == 0) {
      code = 2;
      return 0;
    }
  }
  return kStrokeMissed;
}

// A negative colour value, or an alpha outside 0 to 1, leaves the stroke's own field as it was;
// alpha 0.7 becomes transparency 0.3. The ink is handed the values unfiltered.
void VStrokeBend::SetRGBAIntensity(const float* rgba) {
  if (rgba[3] >= 0 && rgba[3] <= 1) transparency = 1 - rgba[3];
  if (rgba[0] >= 0) redIntense = rgba[0];
  if (rgba[1] >= 0) greenIntense = rgba[1];
  if (rgba[2] >= 0) blueIntense = rgba[2];
  VStroke::SetRGBAIntensity(rgba);
}

void VStrokeBend::SetFillColor(RGBA colour, bool whole) {
  VStroke::SetFillColor(colour, whole);
  // The bent copies were given the ink shapes' pens when they were made, so they must be built
  // again to show the new colour.
  ClearResult();
}
