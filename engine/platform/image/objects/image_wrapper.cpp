#include "engine/platform/image/objects/image_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/transform_2d.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/image/objects/image_object.h"

namespace wrapper_parts {

constexpr float kSideUnset = 100000.0f;

double NormalisedAngle(double value) {
  if (value >= kFullTurn) return value - kFullTurn;
  if (value < 0) return value + kFullTurn;
  return value;
}

// `over` drawn over `under`, both RGBA bytes.
void Over(uint8_t* under, const uint8_t* over) {
  const unsigned a = over[3];
  if (a == 255) {
    std::memcpy(under, over, 4);
    return;
  }
  if (a == 0) return;
  for (int c = 0; c < 3; ++c) under[c] = uint8_t((over[c] * a + under[c] * (255 - a)) / 255);
  under[3] = uint8_t(a + under[3] * (255 - a) / 255);
}

}  // namespace wrapper_parts

ImageWrapper::ImageWrapper(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

// ---- Object -----------------------------------------------------------------------------

void ImageWrapper::BeforeChildClearance() {
  for (NamedDrawingObject* object : frozen_) object->SubRefObject(this);
  frozen_.clear();
  DropPicture();
  NamedDrawingObject::BeforeChildClearance();
}

void* ImageWrapper::RefObjectDeleted(NamedObject* gone) {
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

void ImageWrapper::SetTransformMatrix(const XY& position) {
  if (hasMatrix_ || position.x == wrapper_parts::kSideUnset || position.y == wrapper_parts::kSideUnset) return;
  if (angle == 0 && scale == XY{1, 1} && shear == XY{0, 0}) return;
  const WH size = SizeBeforeTransform();
  transform_2d(position, XY{size.w * center.x, size.h * center.y}, float(angle), scale, shear, matrix_);
  hasMatrix_ = true;
}

Matrix3* ImageWrapper::GetSelfTransformMatrix() {
  if (!hasMatrix_) {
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

bool ImageWrapper::MakePicture() {
  const WH size = Size();
  const DrawGC& gc = CurrentDrawGC();
  const int w = PixelIndex(std::round(double(size.w) * gc.logicalPitchX * gc.displayScaleX));
  const int h = PixelIndex(std::round(double(size.h) * gc.logicalPitchY * gc.displayScaleY));
  if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxWrapperPixels) return false;
  pictureWidth_ = int(w);
  pictureHeight_ = int(h);
  pictureOrigin_ = ActualDrawPosition();
  const RGB fill = Color2RGB(background);
  pixels_.resize(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.red;
    pixels_[i + 1] = fill.green;
    pixels_[i + 2] = fill.blue;
    pixels_[i + 3] = 255;
  }
  drawn_.assign(size_t(w) * size_t(h), 0);
  clearBackground_ = false;
  return true;
}

void ImageWrapper::DropPicture() {
  pixels_.clear();
  drawn_.clear();
  shown_.reset();
  pictureWidth_ = pictureHeight_ = 0;
  transparent = 1;
}

void ImageWrapper::ClearBackground(bool clear) {
  clearBackground_ = clear;
  UpdateShown();
}

void ImageWrapper::UpdateShown() {
  if (pixels_.empty()) return;
  PixelBlock block = NewPixelBlock(pixels_.size());
  if (!block) return;
  std::memcpy(block.get(), pixels_.data(), pixels_.size());
  if (clearBackground_)
    for (size_t i = 0; i < drawn_.size(); ++i)
      if (!drawn_[i]) std::memset(block.get() + i * 4, 0, 4);
  shown_.reset(CreateImage(std::move(block), pictureWidth_, pictureHeight_, true, RGBA{0, 0, 0, 0}, false));
}

bool ImageWrapper::CaptureObject(NamedDrawingObject* object, bool& allTransparent) {
  if (!object) return false;
  if (pixels_.empty() && !MakePicture()) return false;
  const XY at = object->ActualDrawPosition();
  const WH size = object->Size();
  const XY offset{at.x - pictureOrigin_.x, at.y - pictureOrigin_.y};
  const WH picture = Size();
  const bool overlaps = offset.x < picture.w && offset.y < picture.h && offset.x + size.w > 0 && offset.y + size.h > 0;
  if (overlaps) {
    int w = 0;
    int h = 0;
    AntialiasData ad;
    const std::vector<uint8_t> drawn = object->GetObjectRGBAPixels(w, h, ad, true, false);
    const DrawGC& gc = CurrentDrawGC();
    const int64_t left = PixelIndex(std::round(double(offset.x) * gc.logicalPitchX * gc.displayScaleX));
    const int64_t top = PixelIndex(std::round(double(offset.y) * gc.logicalPitchY * gc.displayScaleY));
    for (int j = 0; j < h && !drawn.empty(); ++j) {
      const int64_t row = top + j;
      if (row < 0 || row >= pictureHeight_) continue;
      for (int i = 0; i < w; ++i) {
        const int64_t column = left + i;
        if (column < 0 || column >= pictureWidth_) continue;
        const size_t to = size_t(pictureHeight_ - 1 - row) * size_t(pictureWidth_) + size_t(column);
        const uint8_t* from = &drawn[(size_t(h - 1 - j) * size_t(w) + size_t(i)) * 4];
        if (from[3] == 0) continue;
        wrapper_parts::Over(&pixels_[to * 4], from);
        drawn_[to] = 1;
      }
    }
  }
  transparent = transparent && object->IsTransparent();
  allTransparent = transparent;
  UpdateShown();
  return true;
}

void ImageWrapper::FreezeObject(NamedDrawingObject* object) {
  bool allTransparent = false;
  if (!CaptureObject(object, allTransparent)) return;
  if (allTransparent && !(style & kWrapperOpaque)) ClearBackground(true);
  if (IsAncestorOf(object, nullptr)) object->Hide(1);
  object->AddRefObject(this);
  frozen_.push_back(object);
}

void ImageWrapper::FreezeAll() {
  bool every = true;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || (child->draw_style & kDrawStyleHidden)) continue;
    bool allTransparent = false;
    if (!CaptureObject(child, allTransparent)) continue;
    every = every && allTransparent;
    child->Hide(1);
    child->AddRefObject(this);
    frozen_.push_back(child);
  }
  if (!pixels_.empty() && transparent && every && !(style & kWrapperOpaque)) ClearBackground(true);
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
  if (!object || pixels_.empty()) return;
  const auto listed = std::find(frozen_.begin(), frozen_.end(), object);
  if (listed == frozen_.end()) return;
  frozen_.erase(listed);
  if (std::find(frozen_.begin(), frozen_.end(), object) == frozen_.end()) object->SubRefObject(this);
  Recapture();
  if (IsAncestorOf(object, nullptr)) object->Show(1);
}

void ImageWrapper::Recapture() {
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
  if (!pixels_.empty() && transparent && every) ClearBackground(true);
}

void ImageWrapper::DrawSelf(XY& pos, WH&) {
  if (pixels_.empty() && (style & kWrapperCaptureAtStart)) FreezeAll();
  if (!shown_) return;
  shown_->SetIntensity(nullptr, 1.0f - transparency, 1.0f, 1.0f, 1.0f);
  DrawImagePart(shown_.get(), pos.x, pos.y, 0, 0, 0, 0, hasMatrix_, 0, nullptr, 0);
}
