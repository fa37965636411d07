/*
 * Runs an image button whose look follows phase and level. GetImage picks one of three drawables
 * and sets their hidden flags, so it is called before hit tests and after state changes, even
 * where its result is unused. Focus and press events stop the opposite sound and animation before
 * starting their own. Layout insets the images by the shape's border, while DrawSelf paints just
 * the shape and sets the offset that the margins report. The images, animations and sounds are
 * references, which must be dropped when their objects go away.
 */
#include "engine/ui/controls/buttons/button_animate.h"

#include "engine/app/app_context.h"
#include "engine/platform/platform_context.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// An image's size hint that keeps its own size inside the box.
constexpr unsigned long kSizeHintKeepSize = 0x100;
constexpr int kReferenceCount = 11;

void SetHidden(NamedDrawingObject* image, bool hidden) {
  if (!image) return;
  if (hidden)
    image->draw_style |= kDrawStyleHidden;
  else
    image->draw_style &= ~kDrawStyleHidden;
}

bool PlayingSound(NamedDrawingObject* self, NamedObject* sound) { return sound && self->EffectSoundPlaying(sound); }

}  // namespace

ButtonAnimate::ButtonAnimate(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingButton(classId, name, parent) {}

// Gives the address of the member itself, so callers can clear or replace the image and
// WhenAttributeChanged can tell which one was set. The index must be 0 to 2; it is not checked.
NamedDrawingObject** ButtonAnimate::ImageSlots(int i) {
  NamedDrawingObject** slots[] = {&gray_image, &focus_image, &active_image};
  return slots[i];
}

// Animations come first, at 0 to 3, and sounds follow at 4 to 7. BeforeChildClearance relies on
// this split to choose how to stop each one.
NamedObject** ButtonAnimate::ReferenceSlot(int i) {
  NamedObject** slots[] = {&grab_animation, &lose_animation, &press_animation, &release_animation,
                           &grab_sound,     &lose_sound,     &press_sound,     &release_sound};
  return slots[i];
}

// ---- Images --------------------------------------------------------------------------------

NamedDrawingObject* ButtonAnimate::GetImage() {
  NamedDrawingObject* const g = gray_image;
  NamedDrawingObject* const f = focus_image;
  NamedDrawingObject* const a = active_image;
  const bool on = level >= 0.5f;
  NamedDrawingObject* chosen = nullptr;
  // An inert button shows gray whatever its phase; without a gray image it goes through the normal
  // choice.
  if (IsInert() && g) {
    chosen = g;
  } else if (draw_style & kDrawStyleCursorSensitive) {
    if (IsToggle()) {
      switch (phase) {
        case kPhaseIdle:
          chosen = on ? a : g;
          break;
        case kPhaseFocused:
          chosen = on ? a : f;
          break;
        case kPhasePressed:
          chosen = a;
          break;
        case kPhasePressedOutside:
          // Pressed with the pointer outside, a toggle that is on shows focus, or active without
          // one; one that is off shows gray.
          chosen = on ? (f ? f : a) : g;
          break;
        default:
          break;
      }
    } else {
      // A plain button shows focus both when focused and when pressed with the pointer outside.
      chosen = phase == kPhaseIdle ? g : phase == kPhasePressed ? a : f;
    }
  } else {
    chosen = on ? a : f;
  }
  // Focus stands in for a missing choice. When it is missing too the result is null and all images
  // end up hidden, so callers must test for null.
  if (!chosen) chosen = f;
  // The comparison with chosen matters when one drawable fills two slots: it must not be hidden
  // through the other slot.
  for (int i = 0; i < 3; ++i)
    if (NamedDrawingObject* image = *ImageSlots(i); image && image != chosen) SetHidden(image, true);
  SetHidden(chosen, false);
  return chosen;
}

void ButtonAnimate::ResetButtonImage() {
  // Called for the hidden flags it sets, which must be right before the repaint.
  GetImage();
  UpdateSelf(0);
}

WH ButtonAnimate::ImageSize() {
  for (NamedDrawingObject* image : {active_image, focus_image, gray_image})
    if (image) return image->SizeBeforeTransform();
  return WH{PixelLength(16), PixelLength(16)};
}

XY ButtonAnimate::ImagePosition(NamedDrawingObject* image) {
  const WH outer = Size();
  const WH inner = image ? image->SizeBeforeTransform() : WH{PixelLength(16), PixelLength(16)};
  // Half the spare room goes on each side: a 40 wide image in a 100 wide button stands at x = 30.
  // An image larger than the button gets a negative position.
  return XY{(outer.w - inner.w) / 2, (outer.h - inner.h) / 2};
}

// ---- Effects -------------------------------------------------------------------------------

void ButtonAnimate::FocusSoundPair(NamedObject*& lose, NamedObject*& grab) {
  lose = lose_sound;
  grab = grab_sound;
  // The owners are asked only when both own sounds are missing. With just one set, the other stays
  // silent and is not filled in from the parent.
  if (!lose && !grab) FindFocusSounds(ParentObject(), lose, grab);
}

void ButtonAnimate::PressSoundPair(NamedObject*& press, NamedObject*& release) {
  press = press_sound;
  release = release_sound;
  if (!press && !release) FindPressSounds(ParentObject(), press, release);
}

void ButtonAnimate::SwitchAnimations(NamedObject* ending, NamedObject* starting) {
  if (ending) RunEffectAnimation(ending, kAnimationStop);
  if (starting) RunEffectAnimation(starting, kAnimationStart);
}

void ButtonAnimate::RedrawForFocusAnimation(NamedObject* animation) {
  const bool inside = animation && IsAncestorOf(animation, nullptr);
  // An animation inside the button brings no repaint from here; otherwise a cursor-sensitive
  // button is repainted, since its image depends on the phase.
  if (!inside && (draw_style & kDrawStyleCursorSensitive)) UpdateSelf(0);
}

void ButtonAnimate::GetFocus() {
  NamedDrawingObject::GetFocus();
  // Only an idle button becomes focused, so gaining the focus during a press does not undo the
  // pressed phase.
  if (phase == kPhaseIdle) phase = kPhaseFocused;
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FocusSoundPair(lose, grab);
  if (PlayingSound(this, lose)) PlayEffectSound(lose, false);
  if (grab) PlayEffectSound(grab, true);
  SwitchAnimations(lose_animation, grab_animation);
  RedrawForFocusAnimation(grab_animation);
}

void ButtonAnimate::LoseFocus() {
  NamedDrawingObject::LoseFocus();
  // Unlike gaining the focus, losing it resets every phase, a press included.
  phase = kPhaseIdle;
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FocusSoundPair(lose, grab);
  if (PlayingSound(this, grab)) PlayEffectSound(grab, false);
  if (lose) PlayEffectSound(lose, true);
  SwitchAnimations(grab_animation, lose_animation);
  RedrawForFocusAnimation(lose_animation);
}

void ButtonAnimate::ButtonPress() {
  button_press();
  NamedObject* press = nullptr;
  NamedObject* release = nullptr;
  PressSoundPair(press, release);
  if (PlayingSound(this, release)) PlayEffectSound(release, false);
  if (press) PlayEffectSound(press, true);
  SwitchAnimations(release_animation, press_animation);
}

void ButtonAnimate::ButtonRelease() {
  button_release();
  NamedObject* press = nullptr;
  NamedObject* release = nullptr;
  PressSoundPair(press, release);
  if (PlayingSound(this, press)) PlayEffectSound(press, false);
  if (release) PlayEffectSound(release, true);
  // The press animation is stopped here only when a release animation takes over from it.
  if (release_animation) SwitchAnimations(press_animation, release_animation);
}

// ---- Drawing and hits ----------------------------------------------------------------------

void ButtonAnimate::DrawSelf(XY& at, WH& size) {
  const bool shapeDrawn = DrawButtonShape(at, size, bkg_color);
  // Without any image there is no content to shift, and contentOffset keeps its last value.
  if (!focus_image && !active_image && !gray_image) return;
  float offset = 0;
  // The content moves one pixel up and left at a level up to 0.5, and one pixel down and right
  // above it. TopMargin and LeftMargin hand this offset on.
  if (shapeDrawn || (style & kButtonPushAnimate)) offset = level <= 0.5f ? -PixelLength(1) : PixelLength(1);
  contentOffset = XY{offset, offset};
}

bool ButtonAnimate::IsTransparent() {
  if (shape) return true;
  NamedDrawingObject* image = GetImage();
  return image ? image->IsTransparent() : true;
}

void ButtonAnimate::PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                            const XY* offset, const Matrix3* matrix) {
  // Brings the hidden flags up to date before the base class collects hits.
  GetImage();
  DrawingButton::PickHit(list, region, stopAt, offset, matrix);
}

// With a shape the button's box decides; without one the current image does. Either way the answer
// is the button itself: child stays null, and the image's own code and inner hit are dropped. A
// miss returns kHitMissDistance and code 0.
float ButtonAnimate::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                   unsigned char boxOnly) {
  child = nullptr;
  bool hit = false;
  if (shape) {
    hit = HitBox(x, y, local, boxOnly);
  } else if (NamedDrawingObject* image = GetImage()) {
    unsigned long imageCode = 0;
    NamedDrawingObject* inner = nullptr;
    hit = image->CheckHitState(x, y, imageCode, inner, local, boxOnly) < kHitMissDistance;
  }
  code = hit ? static_cast<unsigned long>(kHitCodeHit) : 0ul;
  return hit ? 0.0f : kHitMissDistance;
}

// ---- Geometry ------------------------------------------------------------------------------

WH ButtonAnimate::DefaChildrenSize() {
  WH size{0, 0};
  for (NamedDrawingObject* image : {active_image, focus_image, gray_image}) {
    // In a nested call the flag is set, so every image is skipped and the size falls through to 16
    // pixels square, which ends the loop.
    if (!image || askingImages_) continue;
    askingImages_ = true;
    size = image->DefaSize();
    askingImages_ = false;
    break;
  }
  // Each side falls back by itself, so an image with a width but no height keeps its width.
  if (size.w <= 0) size.w = PixelLength(16);
  if (size.h <= 0) size.h = PixelLength(16);
  return size;
}

WH ButtonAnimate::DefaSize() {
  WH size = DefaChildrenSize();
  AddShapeMargins(shape, size, this);
  return size;
}

bool ButtonAnimate::SizeConfigure(float w, float h, unsigned char force) {
  if (!DrawingButton::SizeConfigure(w, h, force)) return false;
  // Runs only after the base class accepted the new size, because the image box is worked out from
  // it.
  ConfigureChildren(nullptr);
  return true;
}

void ButtonAnimate::PlaceImage(NamedDrawingObject* image, const XY& boxAt, const WH& box) {
  const WH natural = image->SizeBeforeTransform();
  if (image->IsObjectOf("Label")) {
    // A label keeps its natural size and is centred one pixel further right and down: 40 wide in a
    // 100 wide box that starts at 4, it stands at 4 + 30 plus one pixel.
    const float p = PixelLength(1);
    const XY at{boxAt.x + (box.w - natural.w) / 2 + p, boxAt.y + (box.h - natural.h) / 2 + p};
    SetNewPosition(image, at, natural, false);
    return;
  }
  if (image->SizeHint() & kSizeHintKeepSize) {
    SetNewPosition(image, XY{boxAt.x + (box.w - natural.w) / 2, boxAt.y + (box.h - natural.h) / 2}, natural, false);
    return;
  }
  // Any other image is stretched over the whole box.
  SetNewPosition(image, boxAt, box, false);
}

bool ButtonAnimate::ConfigureChildren(void*) {
  flags |= kObjConfiguring;
  const bool badW = UnusableButtonSide(width);
  const bool badH = UnusableButtonSide(height);
  if (badW || badH) {
    const WH d = DefaSize();
    // The base version is named on purpose: this class's own SizeConfigure would call
    // ConfigureChildren again. Only the unusable side is replaced by its default.
    DrawingButton::SizeConfigure(badW ? d.w : width, badH ? d.h : height, 1);
  }
  const WH raw = RawSize();
  float dx = 0;
  float dy = 0;
  GetShapeInsets(shape, raw, this, dx, dy);
  // The inset is taken off both sides: a raw width of 100 with dx 4 leaves a box 92 wide starting
  // at 4.
  const WH box{raw.w - 2 * dx, raw.h - 2 * dy};
  for (int i = 0; i < 3; ++i) {
    NamedDrawingObject* image = *ImageSlots(i);
    // An image that is merely referenced and has another parent is left where it is.
    if (image && image->parent == this) PlaceImage(image, XY{dx, dy}, box);
  }
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}

// ---- References ----------------------------------------------------------------------------

void* ButtonAnimate::RefObjectDeleted(NamedObject* gone) {
  for (int i = 0; i < 3; ++i) {
    if (*ImageSlots(i) == gone) {
      *ImageSlots(i) = nullptr;
      return ImageSlots(i);
    }
  }
  for (int i = 0; i < 8; ++i) {
    if (*ReferenceSlot(i) == gone) {
      *ReferenceSlot(i) = nullptr;
      return ReferenceSlot(i);
    }
  }
  return DrawingButton::RefObjectDeleted(gone);
}

void ButtonAnimate::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // There is no early exit, so an object used in several slots is replaced in each of them.
  for (int i = 0; i < 3; ++i)
    if (*ImageSlots(i) == old) *ImageSlots(i) = DrawableOf(now);
  for (int i = 0; i < 8; ++i)
    if (*ReferenceSlot(i) == old) *ReferenceSlot(i) = now;
  DrawingButton::RefObjectChanged(old, now);
}

// Effects are stopped while their objects can still be reached, then each reference is given back
// and its slot nulled. The base class comes last, when no slot points at a child any more.
void ButtonAnimate::BeforeChildClearance() {
  for (int i = 0; i < 3; ++i) {
    if (NamedDrawingObject*& image = *ImageSlots(i)) {
      image->SubRefObject(this);
      image = nullptr;
    }
  }
  for (int i = 0; i < 8; ++i) {
    NamedObject*& reference = *ReferenceSlot(i);
    if (!reference) continue;
    if (i < 4)
      RunEffectAnimation(reference, kAnimationStop);
    else if (EffectSoundPlaying(reference))
      PlayEffectSound(reference, false);
    reference->SubRefObject(this);
    reference = nullptr;
  }
  DrawingButton::BeforeChildClearance();
}

NamedObject* ButtonAnimate::IsAnimateObj(List<NamedObject*>& out) {
  NamedObject* found = DrawingButton::IsAnimateObj(out);
  // The grab animation replaces the base class's answer, but never turns a null answer into a
  // found one.
  return found && grab_animation ? grab_animation : found;
}

int ButtonAnimate::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == 38 || code == 39) {
    // When data is given, it names the origin in place of the sender. Either code coming from one
    // of the three images ends here with a repaint request; everything else goes to the base
    // class.
    NamedObject* from = data ? static_cast<NamedObject*>(data) : sender;
    if (from && (from == gray_image || from == focus_image || from == active_image)) {
      if (code == 39)
        UpdateSelf(0);
      else if (g_platformContext)
        g_platformContext->RequestUpdate(this, std::nullopt);
      return 0;
    }
  }
  return DrawingButton::ActionNotify(sender, code, data);
}

// ---- Attributes ----------------------------------------------------------------------------

void ButtonAnimate::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  if ((member == &x || member == &y) && initialised) {
    for (int i = 0; i < 3; ++i)
      if (NamedDrawingObject* image = *ImageSlots(i)) image->ClearTransformMatrix();
  } else if ((member == &width || member == &height) && initialised) {
    UpdateSelf(0);
  } else {
    for (int i = 0; i < 3; ++i) {
      NamedDrawingObject* image = *ImageSlots(i);
      // An image newly set inside the button starts hidden, so it does not show beside the current
      // one until GetImage chooses it.
      if (member != ImageSlots(i) || !image || !IsAncestorOf(image, nullptr)) continue;
      SetHidden(image, true);
      if (image->IsObjectOf("Image")) image->ClearTransformMatrix();
    }
  }
  DrawingButton::WhenAttributeChanged(member);
}

void ButtonAnimate::Initialize() {
  DrawingButton::Initialize();
  // Runs after the base class so that just one image is visible from the start.
  GetImage();
}

// ---- Texts and colours ---------------------------------------------------------------------

bool ButtonAnimate::SetText(const char* text, unsigned char redraw) {
  bool changed = false;
  for (int i = 0; i < 3; ++i)
    if (NamedDrawingObject* image = *ImageSlots(i)) changed = image->SetText(text, redraw) || changed;
  return changed;
}

void ButtonAnimate::SetFillColor(const RGBA& c, bool) {
  // Red is the lowest byte: red 255, green 128, blue 0 gives 0x020080FF. The high bits keep opaque
  // black (0x02000000) apart from 0, which means no colour. Any alpha above zero counts as opaque.
  bkg_color = c.alpha ? 0x02000000u | (uint32_t(c.blue) << 16) | (uint32_t(c.green) << 8) | c.red : 0;
}

RGBA ButtonAnimate::GetRGBA() {
  if (!bkg_color) return DrawingButton::GetRGBA();
  // The stored word is resolved first, then split in the same byte order that SetFillColor packs;
  // the alpha comes back as 255.
  const uint32_t word = ResolveFace(bkg_color);
  return RGBA{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF), 255};
}
