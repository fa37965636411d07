// Drawing of particle systems: an emitter in a 3D world draws each particle
// as a sized point or as its template placed at the particle; a 2D emitter
// draws small pixel patterns and circles into the device of the current
// graphics context (its templates: particle_draw_2d.cpp); an explosion
// draws its fragments. Trails are drawn as lines.
#include <algorithm>
#include <cmath>
#include <optional>

#include <GL/gl.h>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

constexpr int32_t kBlendSrcColor = 0x0300;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kBlendSrcAlpha = 0x0302;

uint8_t RandomByte() { return uint8_t(std::min(ParticleRandomFraction(), 1.0f) * 255.0f); }

RGBA Faded(RGBA colour, float factor) {
  colour.alpha = uint8_t(float(colour.alpha) * factor);
  return colour;
}

// Runs `draw` over a ring of particles.
template <class Draw>
void ForEachParticle(ParticleNode* ring, Draw&& draw) {
  if (!ring) return;
  ParticleNode* p = ring;
  do {
    ParticleNode* next = p->Next();
    draw(p);
    p = next;
  } while (p != ring);
}

void DrawTrailLines3D(const ParticleNode* p, bool relative) {
  if (p->trail.empty()) return;
  const XYZ origin = relative ? p->xyz : XYZ{0, 0, 0};
  V3dStartRenderLineStrip();
  V3dColor(p->color);
  V3dVertex(p->xyz.x - origin.x, p->xyz.y - origin.y, p->xyz.z - origin.z);
  for (const TrailRecord& record : p->trail) {
    V3dColor(record.color);
    V3dVertex(record.x - origin.x, record.y - origin.y, record.z - origin.z);
  }
  V3dEndRender();
  V3dDefaultColor();
}

// The model-view matrix becomes a pure translation to where the current
// origin lies: what is drawn next faces the viewer unturned.
void LoadPureTranslation() {
  Matrix4 view;
  V3dGetModelViewMatrix(view);
  XYZ origin{0, 0, 0}, unused{0, 0, 1};
  TransformVector(view, origin, unused);
  Matrix4 moved;
  translation_3d(origin.x, origin.y, origin.z, moved);
  V3dLoadMatrix(moved);
}

// The model-view matrix of a billboard: a pure translation to where the
// current origin lies, turned about the view axis so that the picture's up
// points along `direction` as seen. Turning its plane toward the direction
// itself would show a direction near the view axis edge-on; such a
// direction leaves the picture upright.
void LoadBillboardFacing(const XYZ& direction) {
  Matrix4 view;
  V3dGetModelViewMatrix(view);
  XYZ origin{0, 0, 0}, seen = direction;
  TransformVector(view, origin, seen);
  Matrix4 facing;
  translation_3d(origin.x, origin.y, origin.z, facing);
  const float length = std::sqrt(seen.x * seen.x + seen.y * seen.y + seen.z * seen.z);
  if (std::hypot(seen.x, seen.y) > 1e-4f * length) {
    Matrix4 turn;
    rotation_arbitrary(std::atan2(-seen.x, seen.y), XYZ{0, 0, 1}, turn);
    array_multiplication_444(facing, turn, facing);
  }
  V3dLoadMatrix(facing);
}

// The points drawn are moved by modifiers: the placement goes through the
// stack's matrix.
bool Bends(const ModifierStack3D* stack) { return stack && !stack->Modifiers().empty(); }

void PushPlacement(ModifierStack3D* stack, const Matrix4& m) {
  if (Bends(stack))
    stack->PushMatrix(m);
  else
    V3dPushMatrix(m);
}

void PopPlacement(ModifierStack3D* stack) {
  if (Bends(stack))
    stack->PopMatrix();
  else
    V3dPopMatrix();
}

// Turns an object toward a particle's direction for one draw and puts it
// back afterwards. A group holds its orientation apart from its rotation
// and turns its reference direction onto the direction; any other object
// takes the turn of its x axis onto the direction as its rotation.
class FacingTurn {
 public:
  FacingTurn(Object3D& shown, const XYZ& direction)
      : shown_(shown), group_(dynamic_cast<Group3D*>(&shown)), angle_(shown.angle), axis_(shown.axis) {
    if (group_) {
      orientation_ = group_->currentOrientation;
      up_ = group_->currentUp;
    }
    shown_.SetOrientation(direction);
    // A turn of 0 leaves the placement marked valid.
    shown_.PlacementChanged();
  }
  ~FacingTurn() {
    if (group_) {
      group_->currentOrientation = orientation_;
      group_->currentUp = up_;
    }
    shown_.angle = angle_;
    shown_.axis = axis_;
    shown_.PlacementChanged();
  }
  FacingTurn(const FacingTurn&) = delete;
  FacingTurn& operator=(const FacingTurn&) = delete;

 private:
  Object3D& shown_;
  Group3D* group_;
  double angle_;
  XYZ axis_;
  XYZ orientation_{0, 0, 1};
  XYZ up_{0, 1, 0};
};

}  // namespace

void ColourIntensity(RGBA colour, float (&intensity)[4]) {
  intensity[0] = colour.red / 255.0f;
  intensity[1] = colour.green / 255.0f;
  intensity[2] = colour.blue / 255.0f;
  intensity[3] = colour.alpha / 255.0f;
}

RGBA ParticleSystem::DrawnColour(const ParticleNode* p) {
  if (!(style & kParticleFlashing)) return p->color;
  return RGBA{RandomByte(), RandomByte(), RandomByte(), 255};
}

// ---- 3D

void ParticleEmitter::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  ParticleNode* ring = DrawnRing();
  if (!ring) return;
  int32_t oldSource = 0, oldDestination = 0;
  if (style & kParticleAdditive)
    V3dEnableBlend(oldSource, oldDestination, kBlendSrcColor, kBlendOne);
  else
    V3dEnableBlend(oldSource, oldDestination, kBlendSrcAlpha, kV3dBlendOneMinusSrcAlpha);
  // The pictures of a 2D template are flat cards: they write no depth, so
  // their clear pixels do not hide the particles behind them.
  const bool flat = particle && !dynamic_cast<Object3D*>(particle);
  GLboolean depthWrites = GL_FALSE;
  if (flat) glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  if (depthWrites) glDepthMask(GL_FALSE);
  ForEachParticle(ring, [&](ParticleNode* p) {
    if (DrawBentParticle(p, world, drawStyle, stack)) return;
    Object3D* shown = ShownObject(p);
    if (!shown) {
      DrawPointParticle(p, stack);
      return;
    }
    ShowParticleFrame(p->obj ? p->obj : TemplateOf(p), p->frame);
    DrawTemplateParticle(p, shown, world, drawStyle, stack);
  });
  if (depthWrites) glDepthMask(GL_TRUE);
  V3dDisableBlend(oldSource, oldDestination);
}

void ParticleEmitter::DrawPointParticle(ParticleNode* p, ModifierStack3D* stack) {
  const RGBA colour = DrawnColour(p);
  XYZ at = p->xyz;
  if (Bends(stack)) ModifyPoint(&stack->Modifiers(), at);
  V3dDrawSizedPoint(V3dSizedPoint{at, p->scale.x * p->size, colour.red, colour.green, colour.blue, colour.alpha});
  DrawTrailLines3D(p, false);
}

void ParticleEmitter::StackTurn(const ParticleNode* p, Matrix4& turn) {
  Matrix4 grown;
  rotation_arbitrary(p->angle, axis, turn);
  scale_3d(scale.x, scale.y, scale.z, grown);
  array_multiplication_444(turn, grown, turn);
}

void ParticleEmitter::DrawTemplateParticle(ParticleNode* p, Object3D* shown, Model3D* world, DrawStyle drawStyle,
                                           ModifierStack3D* stack) {
  const bool carrier = AsParticleSystem(p->obj) != nullptr;
  const bool bent = Bends(stack);
  const bool turned = !carrier && !(style & kParticleSimpleTranslate);
  // The substitute of a 2D template faces the viewer.
  const bool billboard = turned && !p->obj && !dynamic_cast<Object3D*>(TemplateOf(p));
  // A carrier's sub-system emits where the carrier is already: it is drawn
  // as it stands, without the particle's placement.
  Matrix4 placement, stackTurn;
  if (!carrier) {
    translation_3d(p->xyz.x, p->xyz.y, p->xyz.z, placement);
    if (bent) {
      StackTurn(p, stackTurn);
      if (!billboard) array_multiplication_444(placement, stackTurn, placement);
    }
    PushPlacement(stack, placement);
  }
  // The particle's angle and spin turn the matrix; the object's own
  // rotation holds the turn toward the direction meanwhile, so the
  // particle's angle is not written into it as well (that would turn the
  // object twice, and wipe the facing turn of an object that is no group).
  const auto turnOwn = [&] {
    if (bent) {
      V3dMultMatrix(stackTurn);
      return;
    }
    RotateGL(p->angle, axis);
    RotateGL(p->spin_angle, p->spin_axis);
  };
  if (turned && !billboard && !bent) turnOwn();
  std::optional<FacingTurn> facing;
  if (turned && !billboard) facing.emplace(*shown, p->dir);
  if (!carrier && (style & kParticleSimpleTranslate)) LoadPureTranslation();
  const XYZ keptScale = shown->scale;
  float intensity[4] = {1, 1, 1, 1};
  if (!carrier) {
    ColourIntensity(DrawnColour(p), intensity);
    if (keptScale.x != p->scale.x || keptScale.y != p->scale.y || keptScale.z != p->scale.z) {
      shown->scale = p->scale;
      shown->PlacementChanged();
    }
  }
  if (billboard) {
    Matrix4 same;
    InitialMatrix(same);
    PushPlacement(stack, same);
    LoadBillboardFacing(p->dir);
    turnOwn();
  }
  DrawWithMaterial(*shown, carrier ? nullptr : material, intensity, world, drawStyle, stack);
  if (billboard) PopPlacement(stack);
  if (shown->scale.x != keptScale.x || shown->scale.y != keptScale.y || shown->scale.z != keptScale.z) {
    shown->scale = keptScale;
    shown->PlacementChanged();
  }
  if (!carrier && p->level == 0) {
    if (style & kParticleMotionBlur)
      DrawTrailCopies(p, *shown, billboard, world, drawStyle, stack);
    else
      DrawTrailLines3D(p, true);
  }
  facing.reset();
  if (!carrier) PopPlacement(stack);
}

void ParticleEmitter::DrawTrailCopies(ParticleNode* p, Object3D& shown, bool billboard, Model3D* world,
                                      DrawStyle drawStyle, ModifierStack3D* stack) {
  const size_t n = p->trail.size();
  if (n < 2 || p->trail[0].width == 0) return;
  const TrailRecord& newest = p->trail[0];
  const bool lends = material && dynamic_cast<Geometry3D*>(&shown);
  Material* paint = AsMaterial(lends ? material : shown.GetMaterial());
  const float transparency = paint ? paint->transparency : 0;
  for (size_t k = n - 1; k >= 1; --k) {
    const TrailRecord& record = p->trail[k];
    const float factor = record.width / newest.width;
    Matrix4 moved, grown;
    translation_3d(record.x - newest.x, record.y - newest.y, record.z - newest.z, moved);
    scale_3d(p->scale.x * factor, p->scale.y * factor, p->scale.z * factor, grown);
    if (billboard) {
      PushPlacement(stack, moved);
      LoadBillboardFacing(p->dir);
      V3dMultMatrix(grown);
    } else {
      array_multiplication_444(moved, grown, moved);
      PushPlacement(stack, moved);
    }
    if (paint) paint->transparency = 1 - record.color.alpha / 255.0f;
    DrawWithMaterial(shown, material, nullptr, world, drawStyle, stack);
    PopPlacement(stack);
  }
  if (paint) paint->transparency = transparency;
}

void ParticleEmitter::DrawWithMaterial(Object3D& shown, NamedObject* borrowed, float* intensity, Model3D* world,
                                       DrawStyle drawStyle, ModifierStack3D* stack) {
  auto* geometry = dynamic_cast<Geometry3D*>(&shown);
  Material* lent = geometry ? AsMaterial(borrowed) : nullptr;
  NamedObject* ownMaterial = geometry ? geometry->material : nullptr;
  NamedObject* lentTexture = lent ? lent->diffuse_map : nullptr;
  if (lent) {
    Material* own = AsMaterial(geometry->GetMaterial());
    lent->diffuse_map = own ? own->diffuse_map : nullptr;
    geometry->material = lent;
  }
  // The colour goes to the material the object is drawn with.
  if (intensity) shown.SetRGBAIntensity(intensity);
  const unsigned long hidden = shown.draw_style & kDrawStyleHidden;
  shown.draw_style &= ~kDrawStyleHidden;
  shown.Draw(0, world, drawStyle, stack, 0);
  shown.draw_style |= hidden;
  if (lent) {
    geometry->material = ownMaterial;
    lent->diffuse_map = lentTexture;
  }
}

void ParticleExplosion::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, kBlendSrcAlpha, kV3dBlendOneMinusSrcAlpha);
  if (run_state & (kRunRunning | kRunAsleep)) {
    DrawExplodeImage(world, drawStyle, stack);
    // The fragments show the broken object's material and texture.
    Object3D* painted = UnbrokenShape();
    auto* material = painted ? dynamic_cast<Material*>(painted->GetMaterial()) : nullptr;
    auto* texture = material ? dynamic_cast<Texture*>(material->diffuse_map) : nullptr;
    if (material) material->EnableMaterial(painted);
    if (texture) texture->EnableTexture(0, nullptr);
    ForEachParticle(particles, [&](ParticleNode* node) {
      auto* quad = static_cast<ParticleFragment*>(node);
      PlaceFragment(quad);
      if (style & kParticleMotionBlur)
        DrawFragmentTrail(world, quad, drawStyle, stack);
      else
        DrawTrailLines3D(quad, false);
      DrawFragment(quad, stack);
    });
    if (texture) Texture::DisableTexture();
    if (material) material->DisableMaterial();
  } else if (Object3D* whole = UnbrokenShape()) {
    const unsigned long hidden = whole->draw_style & kDrawStyleHidden;
    whole->draw_style &= ~kDrawStyleHidden;
    whole->Draw(0, world, drawStyle, stack, 0);
    whole->draw_style |= hidden;
  }
  V3dDisableBlend(oldSource, oldDestination);
}

void ParticleExplosion::PlaceFragment(ParticleFragment* quad) {
  Matrix4 m, step;
  translation_3d(quad->xyz.x - quad->center.x, quad->xyz.y - quad->center.y, quad->xyz.z - quad->center.z, m);
  quad->center = quad->xyz;
  if (quad->angle != 0) {
    rotation_arbitrary(quad->angle, axis, quad->center, step);
    array_multiplication_444(step, m, m);
  }
  if (quad->scale.x != 1 || quad->scale.y != 1 || quad->scale.z != 1) {
    scale_3d(quad->scale.x, quad->scale.y, quad->scale.z, quad->center, step);
    array_multiplication_444(step, m, m);
  }
  for (XYZ& corner : quad->corners) Transform(m, corner);
}

// ---- 2D

void ParticleEmitter::DrawPixelPattern(DrawDeviceInterface* device, float x, float y, float s, int pattern,
                                       float size, RGBA colour) {
  const RGBA faint = Faded(colour, 0.7f);
  const float s2 = 2 * s;
  switch (pattern) {
    case 1:
      device->BlendPoint(x, y, colour);
      break;
    case 2:
      device->BlendPoint(x, y, colour);
      device->BlendPoint(x + s, y + s, colour);
      device->BlendPoint(x + s, y, faint);
      device->BlendPoint(x, y + s, faint);
      break;
    case 3:
      for (const XY at : {XY{x, y}, XY{x, y - s}, XY{x - s, y}, XY{x + s, y}, XY{x, y + s}})
        device->BlendPoint(at.x, at.y, colour);
      break;
    case 4:
      for (const XY at : {XY{x, y}, XY{x + s, y}, XY{x, y + s}, XY{x + s, y + s}}) device->BlendPoint(at.x, at.y, colour);
      for (const XY at : {XY{x, y - s}, XY{x + s, y - s}, XY{x - s, y}, XY{x - s, y + s}, XY{x + s2, y},
                          XY{x + s2, y + s}, XY{x, y + s2}, XY{x + s, y + s2}})
        device->BlendPoint(at.x, at.y, faint);
      break;
    default:
      device->FillCircle(x, y, s * size * 0.5f, AllocColor(colour.red, colour.green, colour.blue));
      break;
  }
}

void ParticleEmitter::DrawTrailLines2D(DrawDeviceInterface* device, XY origin, WH area, const ParticleNode* p) {
  if (p->trail.empty()) return;
  const float s = GEO_SCALAR_X(1);
  XY from{origin.x + p->xyz.x * area.w, origin.y + p->xyz.y * area.h};
  const TrailRecord* before = nullptr;
  for (const TrailRecord& record : p->trail) {
    const XY to{origin.x + record.x * area.w, origin.y + record.y * area.h};
    const TrailRecord& pen = before ? *before : record;
    device->DrawLine(from.x, from.y, to.x, to.y, pen.width * s, AllocColor(pen.color.red, pen.color.green, pen.color.blue));
    from = to;
    before = &record;
  }
}

void ParticleExplosion::DrawFragmentTrail(Model3D* /*world*/, ParticleFragment* fragment, DrawStyle /*style*/,
                                          ModifierStack3D* stack) {
  const size_t n = fragment->trail.size();
  if (n < 2 || fragment->trail[0].width == 0) return;
  XYZ corners[4];
  std::copy(std::begin(fragment->corners), std::end(fragment->corners), std::begin(corners));
  const XYZ center = fragment->center, scale = fragment->scale;
  const RGBA colour = fragment->color;
  for (size_t k = n - 1; k >= 1; --k) {
    const TrailRecord& record = fragment->trail[k];
    const float factor = record.width / fragment->trail[0].width;
    Matrix4 m, grow;
    translation_3d(record.x - center.x, record.y - center.y, record.z - center.z, m);
    scale_3d(scale.x * factor, scale.y * factor, scale.z * factor, XYZ{record.x, record.y, record.z},
             grow);
    array_multiplication_444(grow, m, m);
    for (int c = 0; c < 4; ++c) {
      fragment->corners[c] = corners[c];
      Transform(m, fragment->corners[c]);
    }
    fragment->color.alpha = record.color.alpha;
    DrawFragment(fragment, stack);
  }
  std::copy(std::begin(corners), std::end(corners), std::begin(fragment->corners));
  fragment->color = colour;
}
