#include "engine/3d/objects/transitions/transition_3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/3d/geometry/keyframe_surface.h"
#include "engine/3d/objects/transitions/transition_world.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/pixels/image_resize.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/animate_object.h"

namespace {

Decal* FirstDecal(Shape3D& shape) {
  for (TreeNode* node : ChildrenOf(&shape))
    if (auto* decal = dynamic_cast<Decal*>(NamedObjectOf(node))) return decal;
  return nullptr;
}

// The shape's first decal, made as a picture decal when it has none.
Decal* DecalToShow(Shape3D& shape) {
  if (Decal* decal = FirstDecal(shape)) return decal;
  ObjType* type = RegisteredType("DecalImage");
  auto* made = type ? dynamic_cast<Decal*>(type->NewObject(nullptr, &shape)) : nullptr;
  if (!made) return nullptr;
  made->Initialize();
  return made;
}

// The object whose picture the shape shows: its material's texture, else
// its first decal.
NamedObject* TextureCarrier(Shape3D& shape) {
  if (auto* texture = dynamic_cast<Texture*>(shape.GetTexture())) return texture;
  return FirstDecal(shape);
}

// A size in device pixels; 0 for a side that is not positive.
struct PixelSide {
  long width = 0;
  long height = 0;
};

PixelSide DeviceSize(WH size) {
  // Far beyond any texture side, and kept within what the conversion to
  // whole pixels can count.
  static constexpr float kLargestLength = 1e6f;
  const auto length = [](float v) { return v > 0 ? std::min(v, kLargestLength) : 0.0f; };
  const DrawGC& gc = CurrentDrawGC();
  return PixelSide{gc.PixelX(length(size.w)), gc.PixelY(length(size.h))};
}

// The picture's pixels brought to `side`. A side beyond `limit`, which the
// target could not take anyway, is taken at the limit; a side below one
// pixel leaves the picture at its captured size.
std::vector<uint8_t> PixelsAtSize(ImageStruct& picture, PixelSide side, int limit, int& width, int& height) {
  std::vector<uint8_t> pixels = PicturePixels(picture, nullptr, 1.0f, 0, width, height);
  if (pixels.empty() || side.width < 1 || side.height < 1) return pixels;
  limit = std::max(limit, 1);
  const int targetWidth = int(std::min<long>(side.width, limit));
  const int targetHeight = int(std::min<long>(side.height, limit));
  if (targetWidth == width && targetHeight == height) return pixels;
  PixelBlock resized =
      ResizePixels(pixels, PixelLayout{width, height, 4, false}, targetWidth, targetHeight, ResizeFilter::kResample);
  if (!resized) return pixels;
  width = targetWidth;
  height = targetHeight;
  return std::vector<uint8_t>(resized.get(), resized.get() + size_t(width) * size_t(height) * 4);
}

// The picture's pixels, at `side` (the transition's size in device
// pixels), go to the shape: into its texture when it has one, else into
// its decal. The picture is freed either way.
void PictureToShape(ImagePtr& picture, Shape3D* shape, PixelSide side) {
  if (!picture || !shape) return;
  auto* texture = dynamic_cast<Texture*>(shape->GetTexture());
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels =
      PixelsAtSize(*picture, side, texture ? TextureSideLimit() : TextureSizeLimit(), width, height);
  picture.reset();
  if (pixels.empty()) return;
  if (texture) {
    texture->SetTexture(std::move(pixels), width, height, kV3dTextureRGBA, true);
    return;
  }
  if (Decal* decal = DecalToShow(*shape)) decal->SetTexture(std::move(pixels), width, height, true);
}

// The animations under `object` brought to the progress `delta`. A
// drawable keeps its animators among its control nodes, its key-frame
// animations among its children.
void BringAnimationsTo(NamedObject* object, float delta) {
  if (!object) return;
  std::vector<NamedObject*> children;
  NamedDrawingObject* drawn = DrawableOf(object);
  for (NamedObject* holder : {object, drawn ? static_cast<NamedObject*>(drawn->controlNodes) : nullptr}) {
    if (!holder) continue;
    for (TreeNode* node : ChildrenOf(holder))
      if (NamedObject* child = NamedObjectOf(node)) children.push_back(child);
  }
  for (NamedObject* child : children) {
    if (auto* animator = dynamic_cast<AnimateObject*>(child)) {
      const int32_t last = std::max(animator->frames - 1, 0);
      const double frame = std::trunc(double(animator->frames) * double(delta));
      animator->frame = int32_t(std::clamp(frame, 0.0, double(last)));
    } else if (auto* animation = dynamic_cast<KPAnimation*>(child)) {
      const uint32_t before = animation->style;
      animation->style |= kStyleNoUpdate;
      animation->StepAnimation(false);
      animation->style = (animation->style & ~kStyleNoUpdate) | (before & kStyleNoUpdate);
    }
  }
}

bool SectionHolds(KPSection* holder, NamedObject* child) {
  if (!holder || !child) return false;
  for (TreeNode* node : ChildrenOf(holder))
    if (NamedObjectOf(node) == child) return true;
  return false;
}

bool LiesInside(TreeNode* inner, TreeNode* outer) {
  for (TreeNode* up = inner ? inner->parent : nullptr; up; up = up->parent)
    if (up == outer) return true;
  return false;
}

}  // namespace

Transition3D::Transition3D(unsigned long classId, const char* name, NamedObject* parent)
    : Transition(classId, name, parent) {}

TransitionWorld* Transition3D::World() const { return dynamic_cast<TransitionWorld*>(world); }

// ---- Life cycle and references ----------------------------------------------------------------

void Transition3D::Initialize() {
  Transition::Initialize();
  TransitionWorld* shown = World();
  if (!shown) return;
  if (size.w > 0 && size.h > 0) shown->SizeConfigure(size.w, size.h, true);
  shown->PositionConfigure(0, 0, true);
  shown->Hide(0);
}

void* Transition3D::RefObjectDeleted(NamedObject* deleted) {
  if (deleted && deleted == world) {
    world = nullptr;
    return &world;
  }
  return Transition::RefObjectDeleted(deleted);
}

void Transition3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && world == old) world = now;
  Transition::RefObjectChanged(old, now);
}

void Transition3D::BeforeChildClearance() {
  NamedObject* held = world;
  world = nullptr;
  if (held) held->SubRefObject(this);
  Transition::BeforeChildClearance();
}

void Transition3D::WhenAttributeChanged(void* field) {
  if (field == &world) {
    TransitionWorld* shown = World();
    if (shown && LiesInside(shown, this)) shown->Hide(0);
    FirstImageToTexture();
    SecondImageToTexture();
  } else if (world && field == world) {
    FirstImageToTexture();
    SecondImageToTexture();
  } else if (field == &objIn) {
    FirstImageToTexture();
  } else if (field == &objOut) {
    SecondImageToTexture();
  }
  Transition::WhenAttributeChanged(field);
}

// ---- Pictures ---------------------------------------------------------------------------------

void Transition3D::FirstImageToTexture() {
  TransitionWorld* shown = World();
  if (shown) PictureToShape(firstImage, shown->ShapeIn(), DeviceSize(size));
}

void Transition3D::SecondImageToTexture() {
  TransitionWorld* shown = World();
  if (shown) PictureToShape(secondImage, shown->ShapeOut(), DeviceSize(size));
}

void Transition3D::SetObjectImages() {
  Transition::SetObjectImages();
  FirstImageToTexture();
  SecondImageToTexture();
}

void Transition3D::SetCompositeObjectImage(DrawingComposite* composite) {
  Transition::SetCompositeObjectImage(composite);
  FirstImageToTexture();
  SecondImageToTexture();
}

// ---- The run ----------------------------------------------------------------------------------

Transition3D::HeldSurface Transition3D::ShapeBySurface(KPSection* section, Shape3D* shape, const char* name,
                                                      const char* fallback) {
  if (!section || !shape) return {};
  auto* kind = dynamic_cast<KPSurface*>(NamedObjectOf(section->MyChild(name)));
  if (!kind && fallback) kind = dynamic_cast<KPSurface*>(NamedObjectOf(section->MyChild(fallback)));
  if (!kind) return {};
  Surface* inBetween = nullptr;
  // A shape without a surface of its own takes the in-between itself.
  if (kind->GetInBetweenSurface(section, inBetween) && shape->SetSurface(inBetween)) kind->GiveUpCurrentSurface();
  if (Decal* decal = FirstDecal(*shape)) decal->ClearInternalPoints();
  HeldSurface held{kind, kind->interpolatorFlags & kInterpolatorHeld};
  // The drawable's step must not apply the surface to the transition.
  kind->interpolatorFlags |= kInterpolatorHeld;
  return held;
}

void Transition3D::Unhold(KPSection* section, const HeldSurface& held) {
  // The step's handlers may have dropped the section's kinds.
  KPSurface* kind = held.interpolator;
  if (!kind || !SectionHolds(section, kind)) return;
  kind->interpolatorFlags = (kind->interpolatorFlags & ~kInterpolatorHeld) | held.flagsBefore;
}

void Transition3D::FollowProgress(Shape3D* shape) {
  if (!shape) return;
  BringAnimationsTo(shape, delta);
  BringAnimationsTo(TextureCarrier(*shape), delta);
}

KPSectionInterface* Transition3D::KPAnimationStep(KPAnimationInterface* running, XYWH& rect, ClipRegion& region) {
  KPSectionInterface* current = running ? running->CurrentSection() : nullptr;
  auto* section = current ? dynamic_cast<KPSection*>(current->SectionObject()) : nullptr;
  TransitionWorld* shown = World();
  const HeldSurface heldIn = shown ? ShapeBySurface(section, shown->ShapeIn(), "surface_in", "surface") : HeldSurface{};
  const HeldSurface heldOut = shown ? ShapeBySurface(section, shown->ShapeOut(), "surface_out", nullptr) : HeldSurface{};
  KPSectionInterface* stepped = Transition::KPAnimationStep(running, rect, region);
  Unhold(section, heldIn);
  Unhold(section, heldOut);
  // The step's handlers may have changed the world.
  if ((shown = World())) {
    FollowProgress(shown->ShapeIn());
    FollowProgress(shown->ShapeOut());
  }
  return stepped;
}

// ---- Drawing ----------------------------------------------------------------------------------

void Transition3D::DrawSelf(XY& pos, WH& extent) {
  if (inTransition == kTransitionIdle) return;
  if (firstImage) {
    // Without a background captured there is no background rectangle: the
    // picture stays where it was captured.
    const bool background = backgroundSize.w > 0 && backgroundSize.h > 0;
    const XY at = background ? backgroundPosition : pos;
    DrawImage(firstImage.get(), at.x, at.y);
  }
  TransitionWorld* shown = World();
  if (!shown) return;
  // The world is kept hidden from its parent's drawing; its nodes take the
  // world's draw style, so it draws here as a shown world. It draws into
  // the transition's device, never into a window of its own.
  const auto hidden = shown->draw_style & kDrawStyleHidden;
  const auto ownDevice = shown->state & kDrawStateTempDevice;
  shown->draw_style &= ~kDrawStyleHidden;
  shown->state |= kDrawStateTempDevice;
  shown->DrawSelf(pos, extent);
  shown->draw_style |= hidden;
  shown->state = (shown->state & ~kDrawStateTempDevice) | ownDevice;
}

// ---- The world turned and coloured in the transition's place -----------------------------------

RGBA Transition3D::GetRGBA() { return World() ? World()->GetRGBA() : Transition::GetRGBA(); }

RGBA Transition3D::GetRGBAIntensity() {
  return World() ? World()->GetRGBAIntensity() : Transition::GetRGBAIntensity();
}

void Transition3D::SetRotation(const XYZ& centre, double turn) {
  if (TransitionWorld* shown = World())
    shown->SetRotation(centre, turn);
  else
    Transition::SetRotation(centre, turn);
}

void Transition3D::SetAngle(double turn) {
  if (TransitionWorld* shown = World())
    shown->SetAngle(turn);
  else
    Transition::SetAngle(turn);
}

double Transition3D::GetAngle() { return World() ? World()->GetAngle() : 0; }

void Transition3D::SetOrientation(KPSectionInterface* section, const XYZ& direction) {
  if (TransitionWorld* shown = World())
    shown->SetOrientation(section, direction);
  else
    Transition::SetOrientation(section, direction);
}

void Transition3D::SetCenterPosition(const XYZ& centre) {
  if (TransitionWorld* shown = World()) shown->SetCenterPosition(centre);
}
