// A collector keeps what it catches: the particle's picture is painted into
// the collector's texture where it hit.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/collision/collision.h"
#include "engine/pixels/pixel_transform.h"

namespace {

// A painted picture larger than this on either side is not painted: a tiny
// collector box would otherwise blow a particle picture up without bound.
constexpr float kCollectorPaintSide = 8192;
// Turns an alpha byte into a weight from 0 to 1: 128 becomes about 0.502.
constexpr float kByteFraction = 0.003921569f;

// Null passes through both casts, so a missing material, another kind of material or an absent map
// all give null.
Texture* DiffuseTextureOf(NamedObject* material) {
  auto* paint = dynamic_cast<Material*>(material);
  return paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr;
}

// The texture a collected particle is painted into: a modified copy paints
// into its source's material.
Texture* CollectorTexture(NamedObject* object) {
  auto* shape = dynamic_cast<Object3D*>(object);
  if (!shape) return nullptr;
  if (shape->ObjTag3D() & kTag3DModified) {
    auto* copy = dynamic_cast<ObjectModified*>(shape);
    auto* source = copy ? dynamic_cast<Object3D*>(copy->source) : nullptr;
    // The source is only checked for being a shape; the material itself is asked of the copy.
    if (!source || !(source->ObjTag3D() & kTag3DShape)) return nullptr;
    return DiffuseTextureOf(copy->GetTargetMat());
  }
  if (shape->ObjTag3D() & kTag3DShape) return DiffuseTextureOf(shape->GetMaterial());
  return nullptr;
}

// The product is formed in size_t so that large sides do not overflow int. A 256 by 256 texture
// needs 262144 bytes. A longer buffer is accepted too, which is why callers cut their copies to w
// * h * 4.
bool HoldsRGBA(Texture* texture, std::span<const uint8_t> pixels) {
  const int w = texture->PixelWidth(), h = texture->PixelHeight();
  return texture->PixelFormat() == kV3dTextureRGBA && w > 0 && h > 0 && pixels.size() >= size_t(w) * size_t(h) * 4;
}

// RGBA pixels of the particle's picture; empty when it has none.
std::vector<uint8_t> CollectedPicture(NamedObject* source, int& w, int& h) {
  // Cleared first, so the early returns below report a size of 0 along with the empty vector.
  w = h = 0;
  auto* drawing = dynamic_cast<NamedDrawingObject*>(source);
  if (!drawing) return {};
  // A 3D source answers with its diffuse texture or with nothing; it never reaches the two pixel
  // requests below.
  if (auto* shape = dynamic_cast<Object3D*>(source)) {
    if (!(shape->ObjTag3D() & kTag3DDrawn)) return {};
    Texture* texture = DiffuseTextureOf(shape->GetMaterial());
    if (!texture) return {};
    const std::span<const uint8_t> pixels = texture->GetImagePixels();
    if (!HoldsRGBA(texture, pixels)) return {};
    w = texture->PixelWidth();
    h = texture->PixelHeight();
    // A copy, because FitCollectedPicture rewrites the pixels and the template's texture must stay
    // as it is.
    return {pixels.begin(), pixels.begin() + ptrdiff_t(size_t(w) * size_t(h) * 4)};
  }
  bool opaque = false;
  std::vector<uint8_t> pixels = drawing->GetRGBAPixels(w, h, 0, false, opaque, nullptr, false);
  if (!pixels.empty()) return pixels;
  AntialiasData ad;
  return drawing->GetObjectRGBAPixels(w, h, ad, false, true);
}

// Scales and turns the picture as the particle is; false when it cannot.
bool FitCollectedPicture(std::vector<uint8_t>& pixels, int& w, int& h, float sx, float sy, double angle) {
  if (angle == 0 && sx == 1 && sy == 1) return true;
  // Written as a negated "<=" so that a NaN size is refused as well. The absolute value lets
  // mirrored scales through: a width of 512 at scale -20 counts as 10240 and is refused.
  if (!(std::fabs(float(w) * sx) <= kCollectorPaintSide && std::fabs(float(h) * sy) <= kCollectorPaintSide))
    return false;
  XY scale{sx, sy}, shear{0, 0};
  bool changed = false;
  PixelBlock turned = ImageTransform(w, h, 32, pixels, scale, shear, angle, changed, false);
  w = std::abs(w);
  h = std::abs(h);
  // Unchanged means the pixels already in the vector are still the right ones.
  if (!changed) return true;
  if (!turned || w <= 0 || h <= 0) return false;
  pixels.assign(turned.get(), turned.get() + size_t(w) * size_t(h) * 4);
  return true;
}

// Lays the picture over the target's opaque pixels with its top-left at
// (left, top).
void LayOver(std::vector<uint8_t>& target, int tw, int th, const std::vector<uint8_t>& picture, int w, int h,
             int left, int top) {
  // Only the right and bottom edges are clipped. left and top must not be negative, or the index
  // into target would run below its start; PaintIntoTexture clamps both to 0.
  for (int row = 0; row < h && top + row < th; ++row)
    for (int column = 0; column < w && left + column < tw; ++column) {
      const uint8_t* from = &picture[(size_t(row) * size_t(w) + size_t(column)) * 4];
      uint8_t* to = &target[(size_t(top + row) * size_t(tw) + size_t(left + column)) * 4];
      // Clear target pixels stay clear, so the picture does not spread past the collector's opaque
      // area.
      if (to[3] == 0 || from[3] == 0) continue;
      if (from[3] == 255) {
        std::memcpy(to, from, 3);
      } else {
        // With alpha 128, a target value of 100 and a picture value of 200, the result is 0.498 *
        // 100 + 0.502 * 200, cut to 150.
        const float k = float(from[3]) * kByteFraction;
        for (int c = 0; c < 3; ++c) to[c] = uint8_t((1 - k) * float(to[c]) + k * float(from[c]));
      }
      to[3] = std::max(to[3], from[3]);
    }
}

}  // namespace

// The particle's own object comes first, then its entry in proto_list, then the system's template.
// An index outside the list falls through to the template.
NamedObject* ParticleSystem::CollectedSource(const ParticleNode* p) {
  if (p->obj) return p->obj;
  if (p->proto_index >= 0 && size_t(p->proto_index) < proto_list.size()) return proto_list[size_t(p->proto_index)];
  return particle;
}

void ParticleSystem::PaintIntoTexture(NamedObject* object, ParticleNode* p, const CollisionStruct& record) {
  Texture* texture = CollectorTexture(object);
  if (!texture) return;
  const std::span<const uint8_t> current = texture->GetImagePixels();
  if (!HoldsRGBA(texture, current)) return;
  const int tw = texture->PixelWidth(), th = texture->PixelHeight();
  int w = 0, h = 0;
  std::vector<uint8_t> picture = CollectedPicture(CollectedSource(p), w, h);
  if (picture.empty() || w <= 0 || h <= 0) return;
  auto* shape = dynamic_cast<Object3D*>(object);
  const XYZWHD box = shape->BoundBox();
  const float extent = std::max({box.w, box.h, box.d});
  // Stops a box without size before the division below; the negated form catches NaN too.
  if (!(extent > 0)) return;
  // An extent of 100 and a texture 256 wide give 0.6, so a picture 64 wide at particle scale 1
  // shrinks to about 38. The same factor serves both axes.
  const float e = 15360.0f / (extent * float(tw));
  if (!FitCollectedPicture(picture, w, h, e * p->scale.x, e * p->scale.y, p->angle)) return;
  // Centres the picture on the hit: u 0.5 on a width of 256 with a picture 40 wide gives 128 - 20
  // = 108. Near the left edge, u 0.05 gives 12 - 20, which becomes 0, so the picture is shifted
  // inward and not cut.
  const int left = std::max(0, int(float(tw) * std::clamp(record.tex_u, 0.0f, 1.0f)) - w / 2);
  const int top = std::max(0, int(float(th) * std::clamp(record.tex_v, 0.0f, 1.0f)) - h / 2);
  // The painting is done on a copy, since GetImagePixels gives a read-only view; the finished
  // buffer is then moved into the texture.
  std::vector<uint8_t> painted(current.begin(), current.begin() + ptrdiff_t(size_t(tw) * size_t(th) * 4));
  LayOver(painted, tw, th, picture, w, h, left, top);
  texture->SetTexture(std::move(painted), tw, th, kV3dTextureRGBA, false);
}
