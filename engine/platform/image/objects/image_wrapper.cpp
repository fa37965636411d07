/*
 * Captures drawables into one off-screen picture and draws that picture in their place. Freezing
 * captures an object, hides it if it lies inside the wrapper and lists it in frozen_; melting
 * reverses this. Captures go into picture_, and UpdateShown must follow them, because DrawSelf
 * draws only the image made from it. Separately, the wrapper keeps a transform matrix that is
 * built on demand and dropped whenever position, scale, angle or shear changes.
 */
#include "engine/platform/image/objects/image_wrapper.h"

#include <algorithm>

#include "engine/geometry/transform_2d.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_from_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawable_capture.h"
#include "engine/platform/image/objects/image_object.h"

namespace wrapper_parts {

// Marks a side or coordinate nobody has set. It is compared exactly, so it must be stored
// unchanged.
constexpr float kSideUnset = 100000.0f;

// Corrects by one turn at most: minus a quarter turn becomes three quarters, but a value two or
// more turns up stays out of range.
double NormalisedAngle(double value) {
  if (value >= kFullTurn) return value - kFullTurn;
  if (value < 0) return value + kFullTurn;
  return value;
}

}  // namespace wrapper_parts

ImageWrapper::ImageWrapper(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

ImageWrapper::~ImageWrapper() = default;

// ---- Object -----------------------------------------------------------------------------

void ImageWrapper::BeforeChildClearance() {
  // The references are given back before the base class goes on with clearing, while the listed
  // objects can still be called.
  for (NamedDrawingObject* object : frozen_) object->SubRefObject(this);
  frozen_.clear();
  DropPicture();
  NamedDrawingObject::BeforeChildClearance();
}

void* ImageWrapper::RefObjectDeleted(NamedObject* gone) {
  // Takes out every entry of the object, which may be listed more than once. Objects that are not
  // listed are the base class's concern.
  const auto listed = std::remove(frozen_.begin(), frozen_.end(), gone);
  if (listed == frozen_.end()) return NamedDrawingObject::RefObjectDeleted(gone);
  frozen_.erase(listed, frozen_.end());
  return nullptr;
}

// ---- Size and transform -----------------------------------------------------------------

void ImageWrapper::SetSize(float w, float h) {
  width = w;
  height = h;
}

void ImageWrapper::DefaSizeSettings() {
  const WH children = DefaChildrenSize();
  if (width == wrapper_parts::kSideUnset) width = children.w;
  if (height == wrapper_parts::kSideUnset) height = children.h;
}

// A new size is kept as a scale of the untransformed size: 300 asked of a raw width of 200 gives
// 1.5. A raw side of zero gives 1 and avoids the division. False means the scale already fits.
bool ImageWrapper::SizeConfigure(float w, float h, unsigned char apply) {
  if (!apply) return true;
  const WH raw = SizeBeforeTransform();
  const XY wanted{raw.w > 0 ? w / raw.w : 1, raw.h > 0 ? h / raw.h : 1};
  if (wanted == scale) return false;
  scale = wanted;
  ClearTransformMatrix();
  ConfigureChildren(nullptr);
  return true;
}

// The centre is a fraction of the size, not a position: 0.5, 0.5 on a 200 x 100 wrapper turns
// about 100, 50.
void ImageWrapper::SetRotation(const XYZ& centre, double newAngle) {
  center = XY{centre.x, centre.y};
  angle = wrapper_parts::NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageWrapper::SetAngle(double newAngle) {
  angle = wrapper_parts::NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageWrapper::SetShear(const XY& factors) {
  shear = factors;
  ClearTransformMatrix();
}

void ImageWrapper::ClearTransformMatrix() { hasMatrix_ = false; }

// Does nothing while a matrix is held, so changes must clear it first. Without turn, scale or
// shear none is made, and GetSelfTransformMatrix then answers null.
void ImageWrapper::SetTransformMatrix(const XY& position) {
  if (hasMatrix_ || position.x == wrapper_parts::kSideUnset || position.y == wrapper_parts::kSideUnset) return;
  if (angle == 0 && scale == XY{1, 1} && shear == XY{0, 0}) return;
  const WH size = SizeBeforeTransform();
  transform_2d(position, XY{size.w * center.x, size.h * center.y}, float(angle), scale, shear, matrix_);
  hasMatrix_ = true;
}

Matrix3* ImageWrapper::GetSelfTransformMatrix() {
  if (!hasMatrix_) {
    // During a capture, or without a drawable parent, the wrapper's own position counts instead of
    // its drawing position.
    const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return hasMatrix_ ? &matrix_ : nullptr;
}

bool ImageWrapper::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  if (moved) ClearTransformMatrix();
  return moved;
}

// ---- Picture ----------------------------------------------------------------------------

void ImageWrapper::Draw(XY& pos, WH& size, WinObject* win) {
  if (!capturing_) NamedDrawingObject::Draw(pos, size, win);
}

bool ImageWrapper::MakePicture() {
  // The wrapper draws nothing meanwhile: the new picture holds only the
  // background laid down for it.
  capturing_ = true;
  XY origin;
  WH size;
  picture_ = GetObjectRasterImage(origin, size, background, nullptr, nullptr);
  capturing_ = false;
  // A picture without a device cannot take captures, so it is dropped and the next capture tries
  // again.
  if (!picture_ || !picture_->GetDrawDevice()) {
    picture_.reset();
    return false;
  }
  pictureOrigin_ = origin;
  pictureSize_ = size;
  clearBackground_ = false;
  return true;
}

void ImageWrapper::DropPicture() {
  picture_.reset();
  shown_.reset();
  pictureSize_ = WH{0, 0};
  clearBackground_ = false;
  // Starts as true because CaptureObject joins each object's answer to it with "and"; one opaque
  // object turns it off until the picture is dropped.
  transparent = 1;
}

void ImageWrapper::UpdateShown() {
  // Made anew from the captured pixels each time, so making the background transparent touches
  // this image and not picture_.
  shown_.reset(picture_ ? CreateImage(picture_.get()) : nullptr);
  if (shown_ && clearBackground_) shown_->SetTransparentColor(background, 0, 0, true);
}

// The flag handed back speaks for everything captured since the picture was made, not just for
// this object. False means nothing could be captured at all.
bool ImageWrapper::CaptureObject(NamedDrawingObject* object, bool& allTransparent) {
  if (!object) return false;
  if (!picture_ && !MakePicture()) return false;
  const XY at = object->ActualDrawPosition();
  const WH size = object->Size();
  const XY offset{at.x - pictureOrigin_.x, at.y - pictureOrigin_.y};
  // Offsets are relative to the picture: an object 40 wide at -30 still shows 10 and is drawn, one
  // at -40 is skipped.
  const bool overlaps = offset.x < pictureSize_.w && offset.y < pictureSize_.h && offset.x + size.w > 0 &&
                        offset.y + size.h > 0;
  // A device the context cannot switch to leaves the drawable undrawn; the
  // capture still counts.
  if (overlaps) DrawObjectIntoDevice(*object, *picture_->GetDrawDevice(), pictureSize_, offset);
  transparent = transparent && object->IsTransparent();
  allTransparent = transparent;
  return true;
}

void ImageWrapper::FreezeObject(NamedDrawingObject* object) {
  bool allTransparent = false;
  if (!CaptureObject(object, allTransparent)) return;
  if (allTransparent && !(style & kWrapperOpaque)) clearBackground_ = true;
  UpdateShown();
  // Hidden only after its capture. Objects outside the wrapper are captured as well but stay
  // visible.
  if (IsAncestorOf(object, nullptr)) object->Hide(1);
  object->AddRefObject(this);
  frozen_.push_back(object);
}

// Leaves the object visible and unlisted, so melting has nothing to restore for it.
void ImageWrapper::PaintObject(NamedDrawingObject* object) {
  bool allTransparent = false;
  if (CaptureObject(object, allTransparent)) UpdateShown();
}

void ImageWrapper::FreezeAll() {
  bool every = true;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    // Children already hidden are left out, so MeltAll does not show them.
    if (!child || (child->draw_style & kDrawStyleHidden)) continue;
    bool allTransparent = false;
    if (!CaptureObject(child, allTransparent)) continue;
    every = every && allTransparent;
    child->Hide(1);
    child->AddRefObject(this);
    frozen_.push_back(child);
  }
  if (picture_ && transparent && every && !(style & kWrapperOpaque)) clearBackground_ = true;
  UpdateShown();
}

void ImageWrapper::MeltAll() {
  for (NamedDrawingObject* object : frozen_) {
    if (IsAncestorOf(object, nullptr)) object->Show(1);
    object->SubRefObject(this);
  }
  frozen_.clear();
  DropPicture();
}

void ImageWrapper::MeltObject(NamedDrawingObject* object) {
  if (!object || !picture_) return;
  const auto listed = std::find(frozen_.begin(), frozen_.end(), object);
  if (listed == frozen_.end()) return;
  frozen_.erase(listed);
  // An object listed twice keeps its reference until its last entry is gone.
  if (std::find(frozen_.begin(), frozen_.end(), object) == frozen_.end()) object->SubRefObject(this);
  Recapture();
  if (IsAncestorOf(object, nullptr)) object->Show(1);
}

void ImageWrapper::Recapture() {
  // With nothing left to show, the picture goes too, and the next freeze starts on a new one.
  if (frozen_.empty()) {
    DropPicture();
    return;
  }
  bool every = true;
  for (NamedDrawingObject* object : frozen_) {
    bool allTransparent = false;
    CaptureObject(object, allTransparent);
    every = every && allTransparent;
  }
  if (picture_ && transparent && every) clearBackground_ = true;
  UpdateShown();
}

void ImageWrapper::DrawSelf(XY& pos, WH&) {
  // Freezes the children on the first draw, and again on a later draw if the picture has been
  // dropped.
  if (!picture_ && (style & kWrapperCaptureAtStart)) FreezeAll();
  if (!shown_) return;
  shown_->SetIntensity(nullptr, 1.0f - transparency, 1.0f, 1.0f, 1.0f);
  // Smoothing is on only while a matrix is held, so an untransformed picture is drawn without it.
  DrawImagePart(shown_.get(), pos.x, pos.y, 0, 0, 0, 0, hasMatrix_, 0, nullptr, 0);
}
