/*
 * Draws a jagged random bolt from start towards hit_pos, with forks that are child Lightning
 * objects. Bolts are made lazily: RegenerateBolt only drops the present one, and DrawSelf calls
 * GenerateBolt when outline is null. GenerateBolt and MakeFork call each other and share one fork
 * counter. UpdateFlash turns the animator's frame and intensity into the drawn length and opacity
 * and passes them down to the forks, while FollowRunning starts and stops the sound.
 */
#include "engine/3d/objects/lines/lightning.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/3d/scene/material.h"
#include "engine/animation/animators/animate_flashing.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/evolvement_blending.h"

namespace {

// The default animator: 10 frames 20 ms apart, about 800 ms between
// flashes, the lightning hidden between them.
constexpr int32_t kFlashFrameInterval = 20;
constexpr int32_t kFlashFrames = 10;
constexpr int32_t kFlashPause = 800;

// A change may be reported for the whole point or for a single coordinate, so both count.
bool IsPoint(const void* member, const XYZ& p) { return member == &p || member == &p.x || member == &p.y || member == &p.z; }

// A fork's width: a width in pixels (a pixel code) is scaled as pixels,
// whole ones; a length as a length.
float ScaledThickness(float thick, float factor) {
  // A code 4 pixels above kGeoPixelZero with a factor of 0.6 becomes round(2.4) = 2 pixels.
  if (thick >= kGeoPixelBandStart && thick < kGeoRelativeStart)
    return PixelCode(std::round((thick - kGeoPixelZero) * factor));
  return thick * factor;
}

void FreeChild(NamedObject* child) {
  child->RemoveForDelete();
  TreeNode::Free(child);
}

}  // namespace

Lightning::Lightning(unsigned long classId, const char* name, NamedObject* parent)
    : Outline3D(classId, name, parent) {}

Lightning::Lightning(const char* name, NamedObject* parent)
    : Lightning(RegisteredType("Lightning") ? RegisteredType("Lightning")->ClassID() : 0, name, parent) {}

Lightning* AsLightning(TreeNode* node) { return dynamic_cast<Lightning*>(node); }

// Returns a separate list, so callers can free the forks while walking it without disturbing the
// child chain they came from.
std::vector<Lightning*> Lightning::Forks() {
  std::vector<Lightning*> forks;
  for (TreeNode* child : ChildrenOf(this))
    if (Lightning* fork = AsLightning(child)) forks.push_back(fork);
  return forks;
}

// ---- Object model

void Lightning::Initialize() {
  DropBolt();
  // Internal lightnings, the forks, get no animator of their own; the parent drives their opacity.
  if (!flash_animate && !(flags & kObjInternal)) MakeDefaultAnimator();
  Outline3D::Initialize();
}

void Lightning::MakeDefaultAnimator() {
  ObjType* kind = RegisteredType("AnimateFlashing");
  auto* animator = kind ? dynamic_cast<AnimateFlashing*>(kind->NewObject("flash_animate", this)) : nullptr;
  // Without the registered class there is no animator, and DrawSelf then draws the bolt without
  // waiting for a flash.
  if (!animator) return;
  animator->flags |= kObjSharedReference;
  animator->interval = kFlashFrameInterval;
  animator->frames = kFlashFrames;
  animator->flashInterval = kFlashPause;
  animator->showStyle = uint16_t(FlashingMode::kHidden);
  flash_animate = animator;
  // Matched by the SubRefObject in BeforeChildClearance.
  animator->AddRefObject(this);
  animator->Initialize();
}

void Lightning::BeforeChildClearance() {
  if (sound) {
    if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Stop();
    sound->SubRefObject(this);
    sound = nullptr;
  }
  if (flash_animate) flash_animate->SubRefObject(this);
  flash_animate = nullptr;
  Outline3D::BeforeChildClearance();
}

void* Lightning::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == sound) {
    sound = nullptr;
    return &sound;
  }
  if (gone && gone == flash_animate) {
    flash_animate = nullptr;
    return &flash_animate;
  }
  return Outline3D::RefObjectDeleted(gone);
}

void Lightning::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && sound == old) sound = now;
  if (old && flash_animate == old) flash_animate = now;
  Outline3D::RefObjectChanged(old, now);
}

void Lightning::WhenAttributeChanged(void* member) {
  if (member == &lightning_style || IsPoint(member, start) || IsPoint(member, hit_pos)) {
    if (flags & kObjInitialized) RegenerateBolt();
  } else if (member == &flash_animate || (member && member == flash_animate)) {
    UpdateFlash();
  }
  Outline3D::WhenAttributeChanged(member);
}

// ---- Bolts

void Lightning::FreeBolt() {
  NamedObject* bolt = outline;
  if (!bolt) return;
  outline = nullptr;
  bolt->SubRefObject(this);
  // Only a line that is this object's child is freed; an outline from elsewhere just loses the
  // reference.
  if (bolt->ParentObject() == this) FreeChild(bolt);
}

void Lightning::DropBolt() {
  FreeBolt();
  if (spareBolt_) FreeChild(spareBolt_);
  spareBolt_ = nullptr;
}

// Drops the bolt and its forks without making new ones. After the line has moved to spareBolt_,
// outline is null and FreeBolt has nothing to do.
void Lightning::RegenerateBolt() {
  // The bolt's own line is kept for the next bolt to reuse.
  auto* own = dynamic_cast<OutlineCurveLine*>(outline);
  if (own && own->ParentObject() == this && !spareBolt_) {
    outline = nullptr;
    own->SubRefObject(this);
    spareBolt_ = own;
  }
  FreeBolt();
  ClearComponent();
  for (Lightning* fork : Forks()) FreeChild(fork);
}

void Lightning::GenerateBolt(int& forks) {
  if (outline) return;
  const int n = std::clamp(int(steps), 1, kMaxBoltSteps);
  XYZ dir{hit_pos.x - start.x, hit_pos.y - start.y, hit_pos.z - start.z};
  Normalization(dir);
  OutlineCurveLine* bolt = spareBolt_ ? spareBolt_ : new OutlineCurveLine(nullptr, this);
  // The line now belongs to outline; left here as well, it would be freed twice by DropBolt.
  spareBolt_ = nullptr;
  bolt->style |= kOutline3D;
  bolt->step = 1;
  outline = bolt;
  bolt->AddRefObject(this);
  // n points have n - 1 segments between them: a distance of 100 with 5 points gives segments of
  // 25. A single point would divide by zero.
  const float step = n > 1 ? Distance(start, hit_pos) / float(n - 1) : 0.0f;
  boltPoints_.clear();
  boltPoints_.push_back(start);
  for (int i = 1; i < n; ++i) {
    const XYZ prev = boltPoints_.back();
    // The last point is set exactly on the target; no deviates are drawn and no fork starts there.
    if ((lightning_style & kLightningFixedEnd) && i == n - 1) {
      boltPoints_.push_back(hit_pos);
      continue;
    }
    // The deviates are drawn x, y, z, in that order.
    const float dx = NormalDistribution(shift, 0);
    const float dy = NormalDistribution(shift, 0);
    const float dz = NormalDistribution(shift, 0);
    // Each segment deviates from the straight direction, not from the segment before, so the bolt
    // keeps heading for the target while its points wander.
    const XYZ d{dir.x + dx, dir.y + dy, dir.z + dz};
    boltPoints_.push_back(XYZ{prev.x + d.x * step, prev.y + d.y * step, prev.z + d.z * step});
    if (!(lightning_style & kLightningFork) || forks >= max_forks || i >= n - 1) continue;
    const double a = VectorAngle(d, dir);
    // Both ends are excluded: fork_angle 30 with fork_range 20 accepts angles between 20 and 40,
    // and a range of 0 accepts none.
    if (!(fork_angle - fork_range / 2 < a && a < fork_angle + fork_range / 2)) continue;
    // A point 200 from the target with gene_length 0.5 and a deviate of -12 gives 88. A length of
    // 0 or less makes no fork and uses up no count.
    const float length = Distance(prev, hit_pos) * gene_length + NormalDistribution(33, 0);
    if (length > 0) MakeFork(prev, d, length, i, forks);
  }
  bolt->SetControlPoints(boltPoints_);
  bolt->flags |= kObjInternal;
  bolt->Initialize();
}

// The counter is raised before the recursion, so the forks of this fork are counted along with
// those of its parent.
void Lightning::MakeFork(XYZ from, XYZ towards, float length, int i, int& forks) {
  ++forks;
  auto* fork = new Lightning(nullptr, this);
  fork->flags |= kObjInternal;
  fork->thick = ScaledThickness(thick, gene_thick);
  CopyFloatEvolvement(fork->thick_evolve, thick_evolve);
  // Without this the fork's reach would be length times the size of the deviated direction.
  Normalization(towards);
  fork->start = from;
  fork->hit_pos = XYZ{from.x + towards.x * length, from.y + towards.y * length, from.z + towards.z * length};
  fork->gene_thick = gene_thick;
  fork->gene_length = gene_length;
  fork->fork_angle = fork_angle;
  fork->fork_range = fork_range;
  // Where the fork leaves the parent, as a fraction: point 3 of 10 gives 0.3. PropagateToFork uses
  // it to delay the growth.
  fork->forkPosition = float(i) / float(std::clamp(int(steps), 1, kMaxBoltSteps));
  // Has to precede GenerateBolt, since Initialize drops any bolt already made.
  fork->Initialize();
  fork->currentColour = currentColour;
  fork->GenerateBolt(forks);
}

// ---- Flashes

void Lightning::UpdateFlash() {
  auto* animator = dynamic_cast<AnimateFlashing*>(flash_animate);
  if (!animator) return;
  // Frame 0 starts a new flash, which gets a new random shape.
  if (animator->frame == 0) RegenerateBolt();
  if (animator->running != running_) FollowRunning(animator->running);
  // A growing bolt at frame 3 of 10 is drawn to 0.3 of its length; otherwise it is drawn whole.
  draw_end = (lightning_style & kLightningGrow) && animator->frames > 0
                 ? float(animator->frame) / float(animator->frames)
                 : 1.0f;
  const float x = animator->maxIntensity != 0
                      ? std::clamp(animator->intensity / animator->maxIntensity, 0.0f, 1.0f)
                      : 0.0f;
  if (Material* paint = AsMaterial(material)) paint->transparency = 1 - x;
  // An intensity of 50 out of 200 gives x = 0.25, a transparency of 0.75 and an alpha of 63.
  currentColour.alpha = uint8_t(x * 255);
  for (Lightning* fork : Forks()) PropagateToFork(*fork);
}

// Called only when the running state differs from running_, so the sound is not started again on
// each frame.
void Lightning::FollowRunning(bool runningNow) {
  running_ = runningNow;
  auto* player = dynamic_cast<SoundObject*>(sound);
  if (!player) return;
  if (runningNow)
    player->Play(nullptr, false);
  else if (player->State() == kSoundPlaying)
    player->Stop();
}

void Lightning::PropagateToFork(Lightning& fork) {
  // The fork begins to grow once the parent has reached it: draw_end 0.5 and forkPosition 0.3 give
  // 0.2, and before that it stays at 0.
  if (lightning_style & kLightningGrow) fork.draw_end = std::max(0.0f, draw_end - fork.forkPosition);
  fork.currentColour.alpha = currentColour.alpha;
  for (Lightning* inner : fork.Forks()) fork.PropagateToFork(*inner);
}

// ---- Drawing

void Lightning::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  auto* animator = dynamic_cast<AnimateFlashing*>(flash_animate);
  // In the hidden mode nothing is drawn, and no bolt is made, between flashes.
  if (!running_ && animator && animator->showStyle == uint16_t(FlashingMode::kHidden)) return;
  if (!outline) {
    int forks = 0;
    GenerateBolt(forks);
  }
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Outline3D::DrawSelf(world, drawStyle, stack);
  V3dDisableBlend(oldSource, oldDestination);
  // The child traversal passes over built-in children: the forks are drawn
  // here, in the parent's frame.
  for (Lightning* fork : Forks()) fork->DrawSelf(world, drawStyle, stack);
  // Comes after the forks are drawn, because it frees them; the next draw then makes a different
  // bolt.
  if (lightning_style & kLightningElectric) RegenerateBolt();
}
