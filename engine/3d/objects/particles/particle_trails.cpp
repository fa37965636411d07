// Particles drawn along their trails: the line through a trail's records,
// a shared template copy bent along it (or a textured trail line for a 2D
// template) for DragonMove particles, and a 2D template repeated down the
// trail for MotionBlur.
#include <algorithm>
#include <cmath>

#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/animation/deformers/bend.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"

namespace {

constexpr float kUprightLimit = 1.5707963f;
constexpr float kTrailPercent = 100.0f;

// Writes the trail into the curve's points, newest first; the point block
// is made again only when the trail's length changed.
void FillTrailPoints(OutlineCurveLine& curve, const ParticleNode& p) {
  const size_t n = p.trail.size();
  std::span<float> floats = FloatsOfBlock(curve.points);
  if (floats.size() != n * 3) {
    const std::vector<float> zeros(n * 3, 0.0f);
    MemFree(curve.points);
    curve.points = NewFloatsBlock(zeros);
    floats = FloatsOfBlock(curve.points);
  }
  if (floats.size() != n * 3) return;
  for (size_t k = 0; k < n; ++k) {
    floats[3 * k] = p.trail[k].x;
    floats[3 * k + 1] = p.trail[k].y;
    floats[3 * k + 2] = p.trail[k].z;
  }
  curve.ClearInternalPoints();
}

// Puts the curve's points in reverse order, in place.
void ReversePoints(OutlineCurveLine& curve) {
  std::span<float> floats = FloatsOfBlock(curve.points);
  const size_t n = floats.size() / 3;
  for (size_t a = 0, b = n ? n - 1 : 0; a < b; ++a, --b)
    for (size_t c = 0; c < 3; ++c) std::swap(floats[3 * a + c], floats[3 * b + c]);
  curve.ClearInternalPoints();
}

// Takes `curve` in place of what `field` of holder referenced.
void TakeCurve(NamedObject*& field, NamedObject* holder, OutlineCurveLine* curve) {
  if (field == curve) return;
  if (field) field->SubRefObject(holder);
  field = curve;
  if (curve) curve->AddRefObject(holder);
}

// Lays the bent copy's curve along p's trail; a group template standing up
// (within a quarter turn of +y) is laid from its top, at the particle.
void BendAlongTrail(ObjectModified& bent, const ParticleNode& p, NamedObject* source) {
  auto* bend = dynamic_cast<Bend*>(bent.modifier);
  if (!bend) return;
  bent.ClearModified();
  OutlineCurveLine* curve = TrailCurve(bend->bendCurve, bend, &p);
  if (curve != bend->bendCurve) bend->SetCurve(curve);
  auto* group = dynamic_cast<Group3D*>(source);
  if (curve && group && VectorAngle(group->orientation, XYZ{0, 1, 0}) < kUprightLimit) ReversePoints(*curve);
}

// Lays the trail line along p's trail; while the trail still grows its
// newest width moves from the start size toward the end size.
void LineAlongTrail(Outline3D& line, const ParticleNode& p, const ParticleSystem& system) {
  line.ClearComponent();
  TakeCurve(line.outline, &line, TrailCurve(line.outline, &line, &p));
  std::span<float> widths = FloatsOfBlock(line.thick_evolve.base.curvePoints);
  const int steps = system.interval > 0 ? p.age / system.interval : 0;
  if (widths.size() < 4 || system.trail_length <= 0 || steps >= system.trail_length) return;
  const float grown = float(steps) / float(system.trail_length);
  widths[1] = kTrailPercent * (system.trail_start_size + (system.trail_end_size - system.trail_start_size) * grown);
  line.thick_evolve.base.SetEvolvePoints();
}

}  // namespace

OutlineCurveLine* TrailCurve(NamedObject* curve, NamedObject* owner, const ParticleNode* p) {
  if (!owner || !p || p->trail.empty()) return nullptr;
  auto* line = dynamic_cast<OutlineCurveLine*>(curve);
  if (line && !line->Is3D()) line = nullptr;
  // Only a curve the substitute made is deleted; one a script gave stays.
  if (curve && !line && curve->ParentObject() == owner && (curve->flags & kObjInternal)) {
    curve->RemoveForDelete();
    TreeNode::Free(curve);
  }
  if (!line) {
    line = new OutlineCurveLine(nullptr, owner);
    line->flags |= kObjInternal;
    line->style |= kOutline3D;
    line->step = 1;
    line->Initialize();
  }
  FillTrailPoints(*line, *p);
  return line;
}

void DrawTrail2D(ParticleSystem* system, float x0, float y0, float width, float height, const ParticleNode* p,
                 NamedDrawingObject* image) {
  if (!system || !p || !image || p->trail.empty()) return;
  const float newest = p->trail.front().width;
  if (newest == 0) return;
  const RGBA kept = image->GetRGBAIntensity();
  const WH size = image->SizeBeforeTransform();
  for (size_t k = p->trail.size(); k-- > 0;) {
    const TrailRecord& record = p->trail[k];
    system->ShowParticleFrame(image, p->frame);
    const float shrink = 1 - (newest - record.width) / newest;
    WH drawn{size.w * p->scale.x * shrink, size.h * p->scale.y * shrink};
    XY at{x0 + width * record.x - drawn.w / 2, y0 + height * record.y - drawn.h / 2};
    float tint[4] = {record.color.red / 255.0f, record.color.green / 255.0f, record.color.blue / 255.0f,
                     record.color.alpha / 255.0f};
    image->SetRGBAIntensity(tint);
    image->Draw(at, drawn, nullptr);
  }
  float back[4] = {kept.red / 255.0f, kept.green / 255.0f, kept.blue / 255.0f, kept.alpha / 255.0f};
  image->SetRGBAIntensity(back);
}

bool ParticleEmitter::DrawBentParticle(ParticleNode* p, Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if (!(style & kParticleDragonMove) || p->trail_points <= 0 || p->trail.empty() || p->obj || p->level > 0 ||
      !proto_list.empty())
    return false;
  NamedObject* source = trail ? trail : particle;
  auto* image = dynamic_cast<NamedDrawingObject*>(source);
  if (!image) return false;
  ShowParticleFrame(source, p->frame);
  if (!proto_copy) {
    if (auto* solid = dynamic_cast<Object3D*>(source))
      proto_copy = BentCopyFor(this, solid);
    else
      proto_copy = TrailLineFor(this, image);
  }
  auto* shown = dynamic_cast<Object3D*>(proto_copy);
  if (!shown) return false;
  if (auto* bent = dynamic_cast<ObjectModified*>(shown))
    BendAlongTrail(*bent, *p, particle);
  else if (auto* line = dynamic_cast<Outline3D*>(shown))
    LineAlongTrail(*line, *p, *this);
  float intensity[4];
  if (trail_color == 0) ColourIntensity(DrawnColour(p), intensity);
  DrawWithMaterial(*shown, trail_mat ? trail_mat : material, trail_color == 0 ? intensity : nullptr, world, drawStyle,
                   stack);
  return true;
}
