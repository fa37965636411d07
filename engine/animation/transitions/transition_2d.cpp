/*
 * Adds a transform, clipping and blending to the base transition. Instead of wiping, DrawSelf sets
 * the clip from an envelope and a pattern and then paints the whole picture, blended by the mask
 * and the transparency. The transform matrix is a cache: changes to its inputs reset it, and
 * GetSelfTransformMatrix rebuilds it on demand. The mask's picture is likewise made at the first
 * draw that needs it, and firstImage points at it, so the two must be released in the right order.
 */
#include "engine/animation/transitions/transition_2d.h"

#include <memory>

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_appearance_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_from_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline.h"

namespace {

// The section's outline kind named "envelope", or null.
KPOutline* EnvelopeInterpolator(KPSection* section) {
  return section ? dynamic_cast<KPOutline*>(NamedObjectOf(section->MyChild("envelope"))) : nullptr;
}

// A pattern cell: one over the count, the whole side below two.
float Cell(int32_t count) { return count < 2 ? 1.0f : 1.0f / float(count); }

}  // namespace

// An outline is a tree node and is released through TreeNode::Free, not by a plain delete.
void Transition2D::OutlineFree::operator()(Outline* outline) const { TreeNode::Free(outline); }

Transition2D::Transition2D(unsigned long classId, const char* name, NamedObject* parent)
    : Transition(classId, name, parent) {}

// ---- Life cycle and references ----------------------------------------------------------------

void Transition2D::Initialize() {
  Transition::Initialize();
  // The mask serves as the source of a picture and must not be drawn as an object of its own.
  if (NamedDrawingObject* hidden = DrawableOf(mask)) hidden->draw_style |= kDrawStyleHidden;
}

void Transition2D::Clearance() {
  matrix.reset();
  animatedEnvelope.reset();
  // The picture goes before the mask it points at.
  firstImage.reset();
  maskImage.reset();
  Transition::Clearance();
}

// The picture lets go of the mask's picture before it goes.
void Transition2D::DropMaskImage() {
  if (firstImage && maskImage) {
    firstImage->SetIntensity(nullptr, 1, 1, 1, 1);
    blended_ = false;
  }
  maskImage.reset();
}

void Transition2D::BeforeChildClearance() {
  // Copied and emptied first, so the slots are already null while the references are being given
  // up.
  NamedObject* held[] = {envelope, clip, mask};
  envelope = clip = mask = nullptr;
  for (NamedObject* object : held)
    if (object) object->SubRefObject(this);
  Transition::BeforeChildClearance();
}

void* Transition2D::RefObjectDeleted(NamedObject* deleted) {
  for (NamedObject** held : {&envelope, &clip, &mask}) {
    if (deleted && *held == deleted) {
      *held = nullptr;
      // The stored picture was drawn from the object that is going, so it is dropped together with
      // it.
      if (held == &mask) DropMaskImage();
      return held;
    }
  }
  return Transition::RefObjectDeleted(deleted);
}

void Transition2D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&envelope, &clip, &mask})
    if (old && *held == old) *held = now;
  Transition::RefObjectChanged(old, now);
}

void Transition2D::WhenAttributeChanged(void* field) {
  // A script writes the field directly; passing the value through SetAngle gives it the same
  // wrapping as a call would.
  if (field == &angle) SetAngle(angle);
  // The position belongs to this list because the matrix is built from it as well.
  if (field == &center || field == &scale || field == &shear || field == &x || field == &y) matrix.reset();
  if (field == &mask) {
    DropMaskImage();
    if (NamedDrawingObject* hidden = DrawableOf(mask)) hidden->draw_style |= kDrawStyleHidden;
  }
  Transition::WhenAttributeChanged(field);
}

// ---- The run ----------------------------------------------------------------------------------

void Transition2D::StartTransition(bool timed) {
  matrix.reset();
  Transition::StartTransition(timed);
}

void Transition2D::ClearObjectImages() {
  // The base call releases the first picture, which points at the mask's, before the mask's own
  // goes. The next picture starts unblended, hence the cleared flag.
  Transition::ClearObjectImages();
  maskImage.reset();
  blended_ = false;
}

KPSectionInterface* Transition2D::KPAnimationStep(KPAnimationInterface* running, XYWH& rect, ClipRegion& region) {
  // Dropped before the step, so that nothing in it uses the last step's matrix, and again
  // afterwards, because the step may change the values a matrix rebuilt meanwhile was made from.
  matrix.reset();
  KPSectionInterface* current = running ? running->CurrentSection() : nullptr;
  auto* section = current ? dynamic_cast<KPSection*>(current->SectionObject()) : nullptr;
  KPOutline* shaper = EnvelopeInterpolator(section);
  // Just this one bit is remembered and put back, so other flags changed during the step keep
  // their new values.
  const uint32_t heldBefore = shaper ? shaper->interpolatorFlags & kInterpolatorHeld : 0;
  if (shaper) {
    // The drawable's step must not apply the envelope to the transition.
    shaper->interpolatorFlags |= kInterpolatorHeld;
    // The step's in-between becomes the transition's own.
    animatedEnvelope.reset(dynamic_cast<Outline*>(shaper->MakeValueObject(section)));
  }
  KPSectionInterface* stepped = Transition::KPAnimationStep(running, rect, region);
  // The step's handlers may have dropped the section and its kinds.
  if (shaper && EnvelopeInterpolator(section) == shaper)
    shaper->interpolatorFlags = (shaper->interpolatorFlags & ~kInterpolatorHeld) | heldBefore;
  matrix.reset();
  return stepped;
}

// ---- Drawing ----------------------------------------------------------------------------------

void Transition2D::ClipToPattern(Outline& pattern, const XY& pos, const WH& extent) {
  DrawDeviceInterface* device = drawable_clip::CurrentDevice();
  if (!device) return;
  // The region in force, which may already hold the envelope's clip, is kept and intersected with
  // the pattern's afterwards, so the pattern can narrow the drawing but not widen it. With no
  // earlier region the pattern's clip stands alone.
  const std::optional<os::Region> before = device->GetClipRegion();
  // Tiling uses cells as fractions of the extent: 4 columns give a width of 0.25. The random
  // pattern takes a cell count instead, 4 by 3 giving 12, multiplied in 64 bits and held to at
  // least 1.
  if (clipMode == kClipModeTile)
    pattern.SetClipTile(pos, extent, clipXY, WH{Cell(clipCol), Cell(clipRow)});
  else
    pattern.SetClipRandom(pos, extent, int(std::clamp<int64_t>(int64_t(clipCol) * clipRow, 1, INT32_MAX)));
  if (!before) return;
  std::optional<os::Region> after = device->GetClipRegion();
  if (!after) return;
  after->Combine(*after, *before, os::RegionOp::And);
  device->SelectClipRegion(&*after);
}

void Transition2D::DrawWhole(const XY& pos, const WH& extent) {
  const bool blended = transparency > 0 || mask;
  // A picture blended before is made plain again when neither is left.
  if (blended || blended_) {
    NamedDrawingObject* shape = DrawableOf(mask);
    if (shape && !maskImage) {
      // The mask is fitted to the picture's extent before it is captured. The capture is then
      // reused until the pictures are cleared or the mask changes.
      shape->SizeConfigure(extent.w, extent.h, 1);
      XY at{};
      WH maskSize{};
      std::unique_ptr<DrawDeviceContext> raster = shape->GetObjectRasterImage(at, maskSize, 0, nullptr, nullptr);
      maskImage = ImagePtr(raster ? CreateImage(raster.get()) : nullptr);
    }
    // A transparency of 0.25 gives an intensity of 0.75; values outside 0 to 1 are clamped.
    firstImage->SetIntensity(maskImage.get(), std::clamp(1.0f - transparency, 0.0f, 1.0f), 1, 1, 1);
    blended_ = blended;
  }
  DrawImagePart(firstImage.get(), pos.x, pos.y, 0, 0, 0, 0, false, 0, nullptr, 0);
}

void Transition2D::DrawSelf(XY& pos, WH& extent) {
  if (inTransition == kTransitionIdle || !firstImage) return;
  // An envelope that was set on the transition takes precedence over the in-between made by the
  // animation step.
  Outline* shape = dynamic_cast<Outline*>(envelope);
  if (!shape) shape = animatedEnvelope.get();
  auto* pattern = dynamic_cast<Outline*>(clip);
  drawable_clip::ClipBracket saved;
  // The clip is saved before either outline changes it, and only if there is one to apply.
  if (shape || pattern) saved.Save(drawable_clip::CurrentDevice());
  // The envelope must come first, because ClipToPattern intersects with the region it finds on the
  // device.
  if (shape) shape->SetClip(pos.x, pos.y, extent, 1);
  if (pattern) ClipToPattern(*pattern, pos, extent);
  DrawWhole(pos, extent);
}

// ---- Transform --------------------------------------------------------------------------------

bool Transition2D::IsIdentityTransform() const { return angle == 0 && scale == unitPoint && shear == zeroPoint; }

void Transition2D::SetRotation(const XYZ& centre, double turn) {
  center = XY{centre.x, centre.y};
  SetAngle(turn);
}

void Transition2D::SetAngle(double turn) {
  angle = TurnWrappedOnce(turn);
  matrix.reset();
}

void Transition2D::SetShear(const XY& value) {
  shear = value;
  matrix.reset();
}

void Transition2D::SetCenterPosition(const XYZ& centre) {
  center = XY{centre.x, centre.y};
  matrix.reset();
}

bool Transition2D::SizeConfigure(float w, float h, unsigned char) {
  XY factors = scale;
  // The request becomes a scale factor and the captured size stays as it is: a width of 100 for a
  // picture 200 wide gives 0.5. A zero dimension keeps its old factor, which avoids a division by
  // zero.
  if (size.w != 0) factors.x = w / size.w;
  if (size.h != 0) factors.y = h / size.h;
  if (factors == scale) return false;
  scale = factors;
  matrix.reset();
  return true;
}

void Transition2D::SetTransformMatrix(const XY& position) {
  // An existing matrix is kept, so whoever changes an input has to reset it first. An unset
  // position builds none.
  if (matrix || position.x == kUnsetValue || position.y == kUnsetValue) return;
  // An identity transform leaves the matrix null, and GetSelfTransformMatrix then answers null.
  if (IsIdentityTransform()) return;
  matrix = std::make_unique<MatrixBox>();
  // The center is a fraction of the size: 0.5 of a width of 200 puts the pivot at 100.
  transform_2d(position, XY{size.w * center.x, size.h * center.y}, float(angle), scale, shear, matrix->m);
}

Matrix3* Transition2D::GetSelfTransformMatrix() {
  if (!matrix) SetTransformMatrix(DrawPositionBeforeTransform(nullptr));
  return matrix ? &matrix->m : nullptr;
}
