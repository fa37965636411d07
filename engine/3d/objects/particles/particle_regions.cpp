// The screen regions of a 2D particle system: what its particles cover,
// what a RepaintLocal step asks to have redrawn (where the particles were
// and where they are now) and what a NoUpdate step hands to its
// connections; and the emitter's pick on its emission point.
#include <algorithm>
#include <cmath>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/platform_context.h"

namespace {

// The pick reaches this many hit tolerances around the emission point.
constexpr float kEmitterPickReach = 2.5f;

void AddRect(os::Region& out, XY centre, WH half) {
  const os::IRect rect =
      drawable_clip::StandardPixelRect(XY{centre.x - half.w, centre.y - half.h}, WH{2 * half.w, 2 * half.h});
  out.Combine(out, os::Region(rect), os::RegionOp::Or);
}

}  // namespace

// ---- What the particles cover

void ParticleSystem::AddParticleRegion(const ParticleNode* p, NamedDrawingObject* shown, XY origin, WH area,
                                       os::Region& out) {
  const float s = GEO_SCALAR_X(1);
  const XY at{origin.x + p->xyz.x * area.w, origin.y + p->xyz.y * area.h};
  WH half;
  if (!shown) {
    // Pixel patterns reach two pixels right and down, circles half the size
    // around the particle; a rectangle loses its last pixel to rounding.
    const float reach = (std::max(p->size, 2.0f) + 2) * s;
    half = WH{reach, reach};
  } else {
    const WH size = shown->SizeBeforeTransform();
    const float w = size.w * std::fabs(p->scale.x), h = size.h * std::fabs(p->scale.y);
    if (style & kParticleSimpleTranslate) {
      half = WH{w / 2, h / 2};
    } else {
      // Turned to its direction, the template stays within its diagonal.
      const float reach = std::sqrt(w * w + h * h) / 2;
      half = WH{reach, reach};
    }
  }
  AddRect(out, at, half);
  // Trail lines run from the particle through its records.
  XY from = at;
  for (const TrailRecord& record : p->trail) {
    const XY to{origin.x + record.x * area.w, origin.y + record.y * area.h};
    const float pen = std::max(record.width * s, s);
    const XY centre{(from.x + to.x) / 2, (from.y + to.y) / 2};
    AddRect(out, centre, WH{std::fabs(to.x - from.x) / 2 + pen, std::fabs(to.y - from.y) / 2 + pen});
    from = to;
  }
}

bool ParticleSystem::GetThisClipRegion(bool margin, os::Region& out) {
  if (!Is2D()) return Group3D::GetThisClipRegion(margin, out);
  // The region of a NoUpdate step, handed out once; it holds where the
  // particles were even when none is left.
  if (repaint_region) {
    out = std::move(*repaint_region);
    repaint_region.reset();
    return true;
  }
  if (!particles || dynamic_cast<Object3D*>(particle)) return false;
  const bool pixels = !particle || (style & (kParticlePixelIn | kParticlePixelOut));
  const XY origin = DrawPositionBeforeTransform(nullptr);
  const WH area = SizeBeforeTransform();
  out.Clear();
  ParticleNode* p = particles;
  do {
    AddParticleRegion(p, pixels ? nullptr : Template2DOf(p), origin, area, out);
    p = p->Next();
  } while (p != particles);
  return true;
}

// ---- The redraw after a step

std::optional<os::Region> ParticleEmitter::RegionBeforeStep() {
  if (!Is2D() || !(style & kParticleRepaintLocal) || (draw_style & kDrawStyleHidden)) return std::nullopt;
  os::Region covered;
  if (!GetThisClipRegion(true, covered)) covered.Clear();
  return covered;
}

void ParticleEmitter::RequestStepRedraw(std::optional<os::Region> before) {
  if (draw_style & kDrawStyleHidden) return;
  os::Region now;
  const bool covers = Is2D() && GetThisClipRegion(true, now);
  if (style & kParticleNoUpdate) {
    os::Region covered = before ? std::move(*before) : os::Region();
    if (covers) covered.Combine(covered, now, os::RegionOp::Or);
    repaint_region = std::move(covered);
    if (!NotifyConnection(this, 39, nullptr))
      if (auto* up = dynamic_cast<NamedObject*>(parent)) up->ActionNotify(this, 39, nullptr);
    repaint_region.reset();
    return;
  }
  if (!before || !g_platformContext) {
    RequestRedraw();
    return;
  }
  os::Region region = std::move(*before);
  if (covers) region.Combine(region, now, os::RegionOp::Or);
  g_platformContext->RequestUpdate(this, std::move(region));
  auto* keeper = dynamic_cast<NamedDrawingObject*>(dead_keeper);
  if (keeper && (run_state & kRunDeadImageChanged)) {
    g_platformContext->RequestUpdate(keeper, std::nullopt);
    run_state &= ~kRunDeadImageChanged;
  }
}

// ---- Picking the emitter

NamedDrawingObject* ParticleEmitter::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                          XYZ& normal, XY& texcoord, bool flag) {
  if (draw_style & kDrawStylePickDisable) return nullptr;
  if (mode & 1) {
    if (!(draw_style & kDrawStyleCursorSensitive)) return nullptr;
    mode &= ~1ul;
  }
  Matrix4 placement, combined;
  Matrix4* through = matrix;
  if (GetGeometryMatrix(placement)) {
    if (matrix) {
      array_multiplication_444(*matrix, placement, combined);
      through = &combined;
    } else {
      through = &placement;
    }
  }
  unsigned long kind = 0;
  float depth = kNoPickDepth;
  if (PickOnNode(point, GetHitSettings().hitTolerance * kEmitterPickReach, through, emit_pos, kind, depth)) {
    value = depth;
    hit = emit_pos;
    return this;
  }
  return Group3D::Pick(point, matrix, mode, value, hit, normal, texcoord, flag);
}
