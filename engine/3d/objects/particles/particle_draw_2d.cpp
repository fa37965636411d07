// A 2D emitter's drawing: plain particles as pixel patterns or circles, or
// its 2D template placed, stretched, turned and coloured on every particle
// (with "OnParticleDraw" before each under DrawCallback); the whole
// template while a pixel emission has not broken it yet. Removed particles
// are painted into "dead_keeper" by drawing the system with its dead ring.
#include <algorithm>
#include <cmath>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/image/objects/image_wrapper.h"
#include "engine/platform/win_object.h"

namespace {

constexpr unsigned long kTagTransformMark = 0x200000;
constexpr double kHalfTurn = 3.1415926;

// Draws `shown` at pos and size although it is hidden from normal drawing.
void DrawHiddenTemplate(NamedDrawingObject* shown, XY pos, WH size) {
  const unsigned long hidden = shown->draw_style & kDrawStyleHidden;
  shown->draw_style &= ~kDrawStyleHidden;
  shown->Draw(pos, size, nullptr);
  shown->draw_style |= hidden;
}

// Moves the template so that the tree draws it at `at`: a template that
// turns and stretches builds its matrix about its own place.
void PlaceTemplate(NamedDrawingObject* shown, XY at) {
  const XY drawn = shown->DrawPositionBeforeTransform(nullptr);
  if (drawn.x != at.x || drawn.y != at.y) {
    const XY placed = shown->PositionBeforeTransform();
    shown->PositionConfigure(placed.x + at.x - drawn.x, placed.y + at.y - drawn.y, 1);
  }
  shown->ClearTransformMatrix();
}

}  // namespace

NamedDrawingObject* ParticleSystem::Template2DOf(const ParticleNode* p) {
  auto* shown = dynamic_cast<NamedDrawingObject*>(p->obj ? p->obj : TemplateOf(p));
  return dynamic_cast<Object3D*>(shown) ? nullptr : shown;
}

bool ParticleEmitter::ShowsWholeTemplate() {
  if (!Is2D() || !particle || dynamic_cast<Object3D*>(particle)) return false;
  if ((style & kParticlePixelOut) && !Running()) return true;
  return (style & kParticlePixelIn) && (run_state & kRunAsleep) && sleep_count == 1;
}

void ParticleEmitter::DrawSelf(XY& origin, WH& area) {
  DrawDeviceInterface* device = drawable_clip::CurrentDevice();
  if (!device) return;
  if (ShowsWholeTemplate()) {
    auto* whole = static_cast<NamedDrawingObject*>(particle);
    XY pos;
    WH size;
    whole->BoundRectBeforeTransform(pos, size);
    DrawHiddenTemplate(whole, XY{origin.x + pos.x, origin.y + pos.y}, size);
    return;
  }
  ParticleNode* ring = DrawnRing();
  if (!ring || dynamic_cast<Object3D*>(particle)) return;
  const bool pixels = !particle || (Is2D() && (style & (kParticlePixelIn | kParticlePixelOut)));
  const float s = GEO_SCALAR_X(1);
  ParticleNode* p = ring;
  do {
    ParticleNode* next = p->Next();
    if (pixels) {
      const float x = origin.x + p->xyz.x * area.w, y = origin.y + p->xyz.y * area.h;
      RGBA colour = p->color;
      if (style & kParticleFlashing)
        colour.alpha = uint8_t(float(colour.alpha) * std::min(ParticleRandomFraction(), 1.0f));
      DrawPixelPattern(device, x, y, s, int(p->size), p->size, colour);
      DrawTrailLines2D(device, origin, area, p);
    } else if (NamedDrawingObject* shown = Template2DOf(p)) {
      if (!DrawTemplate2D(device, p, shown, origin, area)) return;
    }
    p = next;
  } while (p != ring);
}

bool ParticleEmitter::RaiseParticleDraw(ParticleNode* p, NamedDrawingObject* shown) {
  const uint32_t generation = ring_generation;
  Dictionary* args = NewInputDictionary();
  AddObjectInput(args, "obj", shown);
  Particle* copy = Particle::FromParticle(*p);
  AddObjectInput(args, "par", copy);
  TaggedValue result;
  CallScript("OnParticleDraw", args, result);
  result.Clearance();
  const bool kept = ring_generation == generation;
  if (copy && kept) copy->CopyInto(*p);
  if (copy) TreeNode::Free(copy);
  return kept;
}

bool ParticleEmitter::DrawTemplate2D(DrawDeviceInterface* device, ParticleNode* p, NamedDrawingObject* shown, XY origin,
                                     WH area) {
  if ((style & kParticleDrawCallback) && !painting_dead_) {
    if (!RaiseParticleDraw(p, shown)) return false;
    // The handler may have replaced or deleted the template.
    if (Template2DOf(p) != shown) return true;
  }
  shown->SetCenterPosition(XYZ{0.5f, 0.5f, 0});
  ShowParticleFrame(shown, p->frame);
  // The template is shared by every particle: a stretch is taken back after
  // the draw, so that stretches do not pile up from particle to particle.
  const bool stretched = (p->scale.x != 1 || p->scale.y != 1) && p->scale.x != 0 && p->scale.y != 0;
  if (stretched) shown->Strech(p->scale.x, p->scale.y);
  WH size;
  if (shown->ObjTag() & kTagTransformMark) {
    XY ignored;
    shown->BoundRectBeforeTransform(ignored, size);
  } else {
    size = shown->SizeBeforeTransform();
  }
  if (!(style & kParticleSimpleTranslate)) {
    double turn = double(AngleWithX(XY{p->dir.x, p->dir.y})) + double(p->angle);
    if (style & kParticleReverseOrientation) turn += kHalfTurn;
    shown->SetAngle(turn);
  }
  const RGBA colour = DrawnColour(p);
  float intensity[4] = {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, colour.alpha / 255.0f};
  shown->SetRGBAIntensity(intensity);
  if (style & kParticleMotionBlur) {
    // The trail stretches its copies from the template's own size.
    if (stretched) shown->Strech(1 / p->scale.x, 1 / p->scale.y);
    DrawTrail2D(this, origin.x, origin.y, area.w, area.h, p, shown);
    if (stretched) shown->Strech(p->scale.x, p->scale.y);
  } else {
    DrawTrailLines2D(device, origin, area, p);
  }
  const XY at{origin.x + p->xyz.x * area.w - size.w / 2, origin.y + p->xyz.y * area.h - size.h / 2};
  PlaceTemplate(shown, at);
  DrawHiddenTemplate(shown, at, size);
  if (stretched) shown->Strech(1 / p->scale.x, 1 / p->scale.y);
  return true;
}

// ---- The dead keeper

void ParticleSystem::PaintDeadParticles() {
  auto* keeper = dynamic_cast<ImageWrapper*>(dead_keeper);
  if (!keeper || !dead_particles) return;
  WinObject* window = GetOSWindow();
  if (!window) return;
  NamedDrawingObject* painted = this;
  if (Model3D* world = Is2D() ? nullptr : GetOutmostModel()) painted = world;
  const unsigned long hidden = draw_style & kDrawStyleHidden;
  draw_style &= ~kDrawStyleHidden;
  painting_dead_ = true;
  window->StartDraw();
  keeper->PaintObject(painted);
  window->EndDraw();
  painting_dead_ = false;
  draw_style |= hidden;
  run_state |= kRunDeadImageChanged;
}
