// The filled area of outlines as triangle strips for OpenGL.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry/path_measure.h"
#include "engine/geometry/polygon_tessellation.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"
#include "engine/script/script_context.h"

namespace {

// Points closer than this share of (width + height) to the last kept one
// are dropped before cutting, and turns below this angle are straight.
constexpr float kTessellationDistance = 0.001f;
constexpr float kTessellationAngle = 0.01f;

// The draw points of one piece in 2D, cleaned for cutting: a 3D piece
// keeps the two coordinates of its two largest extents.
std::vector<XY> TessellationContour(Outline& piece) {
  const GeoStream* points = piece.GetDrawPoints();
  const int d = piece.Dimension();
  const int n = PointCount(points, d);
  if (n < 1) return {};
  std::vector<XYZ> raw(size_t(n), XYZ{0, 0, 0});
  for (int i = 0; i < n; ++i) raw[size_t(i)] = PathPoint(points, d, i);
  const auto [minX, maxX] = std::minmax_element(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.x < b.x; });
  const auto [minY, maxY] = std::minmax_element(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.y < b.y; });
  const auto [minZ, maxZ] = std::minmax_element(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.z < b.z; });
  const float w = maxX->x - minX->x;
  const float h = maxY->y - minY->y;
  const float depth = maxZ->z - minZ->z;
  std::vector<XY> flat;
  flat.reserve(raw.size());
  float width = w;
  float height = h;
  if (d == 3 && w < depth && w < h) {
    for (const XYZ& p : raw) flat.push_back({p.y, p.z});
    width = h;
    height = depth;
  } else if (d == 3 && h < depth && h < w) {
    for (const XYZ& p : raw) flat.push_back({p.x, p.z});
    height = depth;
  } else {
    for (const XYZ& p : raw) flat.push_back({p.x, p.y});
  }
  return CleanTessellationContour(flat, (width + height) * kTessellationDistance, kTessellationAngle);
}

// The single-stroke pieces below a group, depth first.
void CollectPieces(Outline& outline, std::vector<Outline*>& pieces) {
  if (outline.IsSingleStroke()) {
    pieces.push_back(&outline);
    return;
  }
  for (Outline* child : OutlineChildren(&outline))
    if (child != outline.lace) CollectPieces(*child, pieces);
}

void Tessellate(Outline& owner, std::span<const std::vector<XY>> contours, std::vector<float>& out) {
  const TessellationResult result = TessellateEvenOdd(contours);
  if (!result.fault.empty() && g_scriptContext)
    g_scriptContext->LogFault("Outline \"" + std::string(owner.IsAnonymous() ? "" : owner.Name()) +
                              "\": no triangles, " + result.fault);
  out.insert(out.end(), result.strips.begin(), result.strips.end());
}

}  // namespace

std::vector<float> Outline::GetTriangleStrips() {
  std::vector<FillArea> areas;
  GetFillAreas(areas);
  std::vector<float> strips;
  for (const FillArea& area : areas) Tessellate(*this, area, strips);
  strips.push_back(0.0f);
  return strips;
}

void Outline::GetFillAreas(std::vector<FillArea>& out) { out.push_back({TessellationContour(*this)}); }

Outline::FillArea PiecesFillArea(Outline& outline) {
  std::vector<Outline*> pieces;
  CollectPieces(outline, pieces);
  Outline::FillArea area;
  area.reserve(pieces.size());
  for (Outline* piece : pieces) area.push_back(TessellationContour(*piece));
  return area;
}

void OutlineGroup::GetFillAreas(std::vector<FillArea>& out) {
  if (IsSingleStroke()) {
    Outline::GetFillAreas(out);
  } else if (style & kOutlineXorRegion) {
    out.push_back(PiecesFillArea(*this));
  } else {
    for (Outline* member : Members()) member->GetFillAreas(out);
  }
}
