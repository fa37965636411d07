// Each quadrilateral is painted as two triangles into a picture of the
// patches' box (within the clip) that is then blended over the canvas: the
// texture coordinates and colours are spread linearly over each triangle
// and the nearest texel is taken.
#include "engine/os/textured_patches.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"
#include "engine/os/patch_box.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"

namespace os {
namespace {

// Everything that is interpolated for one corner; PaintTriangle weights texel and colour by the
// pixel's closeness to it.
struct TexturedCorner {
  PatchPoint at;
  PatchPoint texel;
  Color32 colour;
};

// Twice the signed area of the triangle a, b, (x, y): zero on the line through a and b, with
// opposite signs on its two sides. For a (0, 0), b (4, 0) and the point (0, 3) it is 12.
double EdgeSide(const PatchPoint& a, const PatchPoint& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Where in one copy of the picture a texture coordinate falls.
double WrappedCoordinate(double t, bool mirrored) {
  // Converting NaN or infinity to int in TexelAt would be undefined.
  if (!std::isfinite(t)) return 0;
  const double copy = std::floor(t);
  const double inside = t - copy;
  // For t = 1.25 the copy is 1 and inside 0.25, mirrored 0.75. For t = -0.25 the copy is -1 and
  // inside 0.75, mirrored 0.25; fabs is needed because fmod keeps the sign and would give -1.
  return mirrored && std::fmod(std::fabs(copy), 2.0) == 1.0 ? 1 - inside : inside;
}

Color32 TexelAt(const Surface& texture, double u, double v, bool mirrored) {
  const int w = texture.Width(), h = texture.Height();
  // A mirrored coordinate can be exactly 1 (t = 1 gives 1 - 0), which would index one texel past
  // the row without the clamp.
  const int x = std::clamp(int(WrappedCoordinate(u, mirrored) * w), 0, w - 1);
  const int y = std::clamp(int(WrappedCoordinate(v, mirrored) * h), 0, h - 1);
  return Color32::FromPacked(texture.Row(y)[x]);
}

// Multiplies two values on the 0 to 255 scale, rounded; 255 leaves a unchanged.
uint8_t ScaledByte(uint8_t a, double b) { return uint8_t(std::clamp(a * b / 255.0 + 0.5, 0.0, 255.0)); }

// Straight-alpha `top` over `under`.
uint32_t BlendOver(uint32_t under, Color32 top) {
  if (top.a == 255) return top.Packed();
  if (top.a == 0) return under;
  const Color32 u = Color32::FromPacked(under);
  const double ta = top.a / 255.0, ua = u.a / 255.0;
  // Above zero, since top.a is at least 1 here, so mix can divide by it. Over a fully transparent
  // pixel ua is 0 and mix returns the top colour unchanged.
  const double a = ta + ua * (1 - ta);
  auto mix = [&](uint8_t t, uint8_t b) {
    return uint8_t(std::clamp((t * ta + b * ua * (1 - ta)) / a + 0.5, 0.0, 255.0));
  };
  return Color32::FromRGB(mix(top.r, u.r), mix(top.g, u.g), mix(top.b, u.b), uint8_t(a * 255 + 0.5)).Packed();
}

void PaintTriangle(Surface& out, const IRect& box, const TexturedCorner& a, const TexturedCorner& b,
                   const TexturedCorner& c, const Surface& texture, bool mirrored) {
  const double area = EdgeSide(a.at, b.at, c.at.x, c.at.y);
  // Written as a negation so that a NaN area is rejected along with a degenerate triangle.
  if (!(std::fabs(area) > 1e-9)) return;
  // The pixel range is cut to box, which keeps the row and column offsets below inside out.
  const int left = std::max(box.left, int(std::floor(std::min({a.at.x, b.at.x, c.at.x}))));
  const int right = std::min(box.right, int(std::ceil(std::max({a.at.x, b.at.x, c.at.x}))) + 1);
  const int top = std::max(box.top, int(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
  const int bottom = std::min(box.bottom, int(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))) + 1);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = out.Row(y - box.top);
    for (int x = left; x < right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Dividing by the signed area makes the weights positive inside for either winding. With
      // corners (0, 0), (4, 0), (0, 4) the area is 16, and the first pixel's centre (0.5, 0.5)
      // gets the weights 0.75, 0.125 and 0.125.
      const double wa = EdgeSide(b.at, c.at, px, py) / area, wb = EdgeSide(c.at, a.at, px, py) / area, wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const double u = wa * a.texel.x + wb * b.texel.x + wc * c.texel.x;
      const double v = wa * a.texel.y + wb * b.texel.y + wc * c.texel.y;
      auto spread = [&](uint8_t Color32::*channel) {
        return wa * (a.colour.*channel) + wb * (b.colour.*channel) + wc * (c.colour.*channel);
      };
      const Color32 t = TexelAt(texture, u, v, mirrored);
      const Color32 tinted =
          Color32::FromRGB(ScaledByte(t.r, spread(&Color32::r)), ScaledByte(t.g, spread(&Color32::g)),
                           ScaledByte(t.b, spread(&Color32::b)), ScaledByte(t.a, spread(&Color32::a)));
      row[x - box.left] = BlendOver(row[x - box.left], tinted);
    }
  }
}

}  // namespace

bool FillTexturedPatches(Canvas& canvas, std::span<const TexturedPatch> patches, const Surface& texture,
                         bool mirrored) {
  // TexelAt needs at least one texel each way, or its clamp would have an upper bound below the
  // lower.
  if (patches.empty() || patches.size() > kMostTexturedPatches || texture.Width() < 1 || texture.Height() < 1)
    return false;
  IRect box = Intersect(PatchCornersBox(patches), canvas.Target().Bounds());
  if (const Region* clip = canvas.ClipRegionView()) box = Intersect(box, clip->Box());
  if (box.IsEmpty()) return false;
  std::unique_ptr<Surface> painted = Surface::Create(box.Width(), box.Height());
  if (!painted) return false;
  // Pixels no triangle reaches stay fully transparent and so add nothing to the canvas.
  painted->Fill(Color32::FromRGB(0, 0, 0, 0));
  for (const TexturedPatch& patch : patches) {
    TexturedCorner corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = TexturedCorner{patch.corners[k], patch.texels[k], patch.colours[k]};
    // The quadrilateral is split along the diagonal from corner 0 to corner 2.
    PaintTriangle(*painted, box, corners[0], corners[1], corners[2], texture, mirrored);
    PaintTriangle(*painted, box, corners[0], corners[2], corners[3], texture, mirrored);
  }
  canvas.AlphaBlend(box, *painted, painted->Bounds());
  return true;
}

}  // namespace os
