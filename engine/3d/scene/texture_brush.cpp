/*
 * Paints a filtered stamp rectangle over the nearest texture above a brush, on a separate copy of
 * its pixels. Field changes and Reset only set flags; ApplyTextureBrush acts on them later,
 * copying the whole original back, erasing one rectangle or calling Paint. The filter is given the
 * texture's original pixels as input and working_ as its target, so a stamp can be taken back by
 * copying its rectangle from the original. brushPicture_ caches the brush drawing at stamp size
 * until the size or the brush changes.
 */
#include "engine/3d/scene/texture_brush.h"

#include <algorithm>
#include <cstring>

#include "engine/3d/scene/texture.h"
#include "engine/pixels/image_in_blocks.h"
#include "engine/pixels/image_resize.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/named_drawing_object.h"

namespace {

constexpr int kBrushBlockSide = 128;

Texture* TextureAbove(NamedObject* brush) {
  for (NamedObject* up = brush->ParentObject(); up; up = up->ParentObject())
    if (auto* texture = dynamic_cast<Texture*>(up)) return texture;
  return nullptr;
}

// Rows r of a rectangle clipped to the picture: the first memory row (rows
// are stored bottom-up) and the clipped sides.
struct ClippedRect {
  int left, firstRow, width, height;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Takes y from the top and returns a bottom-up memory row. In a picture 100 rows high, y = 10 and
// h = 20 give firstRow 100 - 10 - 20 = 70, so memory rows 70 to 89 are covered. A rectangle wholly
// outside gets a side of zero or less, so test Empty before indexing.
ClippedRect Clip(int x, int y, int w, int h, int width, int height) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int cw = std::min(x + w, width) - left;
  const int ch = std::min(y + h, height) - top;
  return {left, height - top - std::max(ch, 0), cw, ch};
}

}  // namespace

void EraseEnclosingWorld(NamedObject* from) {
  for (NamedObject* up = from ? from->ParentObject() : nullptr; up; up = up->ParentObject())
    if (up->IsObjectOf("World3D")) {
      if (auto* world = dynamic_cast<NamedDrawingObject*>(up)) world->Erase(nullptr, true, nullptr, nullptr);
      return;
    }
}

TextureBrush::TextureBrush(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

void TextureBrush::Clearance() {
  FreeWorkingCopies();
  NamedObject::Clearance();
}

void TextureBrush::BeforeChildClearance() {
  for (NamedObject** slot : {&modifier, &brush})
    if (*slot) (*slot)->SubRefObject(this);
  modifier = brush = nullptr;
  NamedObject::BeforeChildClearance();
}

void* TextureBrush::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : {&modifier, &brush})
    if (gone && *slot == gone) {
      *slot = nullptr;
      if (slot == &brush) brushPicture_ = {};
      return slot;
    }
  return NamedObject::RefObjectDeleted(gone);
}

void TextureBrush::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** slot : {&modifier, &brush})
    if (old && *slot == old) *slot = now;
  NamedObject::RefObjectChanged(old, now);
}

void TextureBrush::WhenAttributeChanged(void* field) {
  // The field arrives either as the address of a member or as the object that member points to;
  // the second form stands for a change in the object itself.
  const bool shape = field == &size || field == &brush || (brush && field == brush);
  if (shape || field == &modifier || field == &center || (modifier && field == modifier))
    applicationPending_ = true;
  if (shape && (flags & kObjInitialized)) brushPicture_ = {};
  NamedObject::WhenAttributeChanged(field);
}

void TextureBrush::Reset() {
  // The copying waits for ApplyTextureBrush, because the upload needs the OpenGL texture bound.
  resetPending_ = true;
  applicationPending_ = true;
  EraseEnclosingWorld(this);
}

void TextureBrush::FreeWorkingCopies() {
  working_ = {};
  brushPicture_ = {};
}

// Center and size are fractions of the picture, and the results are cut to whole pixels. On 512 x
// 256, center (0.5, 0.5) and size (0.25, 0.5) give x = 192, y = 64 and a stamp of 128 x 128.
TextureBrush::Stamp TextureBrush::StampAt(XY stampCenter, XY stampSize, int width, int height) const {
  return {int((stampCenter.x - stampSize.x * 0.5f) * float(width)), int((stampCenter.y - stampSize.y * 0.5f) * float(height)),
          int(float(width) * stampSize.x), int(float(height) * stampSize.y)};
}

void TextureBrush::Restore(const Stamp& stamp, std::span<const uint8_t> original, int width, int height) {
  const ClippedRect clip = Clip(stamp.x, stamp.y, stamp.w, stamp.h, width, height);
  if (clip.Empty()) return;
  for (int r = 0; r < clip.height; ++r) {
    const size_t at = (size_t(clip.firstRow + r) * width + clip.left) * 4;
    std::memcpy(&working_[at], &original[at], size_t(clip.width) * 4);
  }
  UploadTextureRect(working_, width, height, stamp.x, stamp.y, stamp.w, stamp.h);
}

// Does nothing while a picture is cached, so whatever changes the brush or its size must empty
// brushPicture_ first. On failure it stays empty, and Paint then passes no weights.
void TextureBrush::MakeBrushPicture(int w, int h) {
  auto* drawing = dynamic_cast<NamedDrawingObject*>(brush);
  if (!drawing || !brushPicture_.empty() || w <= 0 || h <= 0) return;
  int pw = 0;
  int ph = 0;
  AntialiasData transparent;
  std::vector<uint8_t> picture = drawing->GetObjectRGBAPixels(pw, ph, transparent, false, false);
  if (picture.empty() || pw <= 0 || ph <= 0) return;
  if (pw != w || ph != h) picture = ImageResize32(picture, pw, ph, w, h);
  if (picture.empty()) return;
  brushPicture_ = std::move(picture);
  brushWidth_ = w;
  brushHeight_ = h;
}

void TextureBrush::Paint(Texture& texture, std::span<const uint8_t> original) {
  auto* filter = dynamic_cast<ImageModifier*>(modifier);
  if (!filter) return;
  const int width = texture.PixelWidth();
  const int height = texture.PixelHeight();
  // Without the progressive style the previous stamp is taken back first, so a moving brush leaves
  // no trail. lastSize_ is zero until the first stamp, which therefore restores nothing.
  if (!(style & kBrushProgressive) && lastSize_.x > 0 && lastSize_.y > 0)
    Restore(StampAt(lastCenter_, lastSize_, width, height), original, width, height);
  const Stamp stamp = StampAt(center, size, width, height);
  MakeBrushPicture(stamp.w, stamp.h);
  const bool shaped = !brushPicture_.empty() && brushWidth_ == stamp.w && brushHeight_ == stamp.h;
  ImageInBlocks blocks(width, height, 4, kBrushBlockSide);
  if (const ClippedRect clip = Clip(stamp.x, stamp.y, stamp.w, stamp.h, width, height); !clip.Empty())
    blocks.CopyRectToBlocks(original.data(), width * 4, clip.left, height - clip.firstRow - clip.height, clip.width,
                            clip.height, true);
  const auto* weights = shaped ? reinterpret_cast<const RGBA*>(brushPicture_.data()) : nullptr;
  // The filter receives the address of the local blocks, so both branches call Reset before that
  // object goes out of scope.
  if (filter->SetImagePixels(working_.data(), &blocks, width, height, stamp.x, stamp.y, stamp.w, stamp.h, true,
                             weights, shaped ? stamp.w : 0, shaped ? stamp.h : 0, nullptr, 0, 32)) {
    filter->Modify(nullptr);
    filter->Reset();
    UploadTextureRect(working_, width, height, stamp.x, stamp.y, stamp.w, stamp.h);
  } else {
    filter->Reset();
  }
  lastCenter_ = center;
  lastSize_ = size;
}

void ApplyTextureBrush(TextureBrush* brush) {
  if (!brush || (brush->style & kBrushInactive)) return;
  Texture* texture = TextureAbove(brush);
  // The pixels are asked for before the sides, because a TextureImage may convert, filter and
  // resize its picture inside GetImagePixels.
  const std::span<const uint8_t> original = texture ? texture->GetImagePixels() : std::span<const uint8_t>{};
  const int width = texture ? texture->PixelWidth() : 0;
  const int height = texture ? texture->PixelHeight() : 0;
  const size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4;
  if (!texture || original.empty() || texture->PixelFormat() != kV3dTextureRGBA || bytes == 0 ||
      original.size() < bytes) {
    brush->applicationPending_ = false;
    return;
  }
  // A reset ends this application without a stamp; painting resumes when a later change sets
  // applicationPending_. With no working copy nothing has been painted, so there is nothing to
  // upload.
  if (brush->resetPending_) {
    if (!brush->working_.empty()) {
      std::memcpy(brush->working_.data(), original.data(), bytes);
      UploadTextureRect(brush->working_, width, height, 0, 0, width, height);
    }
    brush->resetPending_ = false;
    brush->applicationPending_ = false;
    return;
  }
  if (brush->working_.size() != bytes) brush->working_.assign(original.begin(), original.begin() + bytes);
  // Erasing copies the full rectangle from the original; neither the modifier nor the brush
  // picture takes part.
  if (brush->style & kBrushEraser) {
    if (brush->size.x > 0 && brush->size.y > 0)
      brush->Restore(brush->StampAt(brush->center, brush->size, width, height), original, width, height);
  } else {
    brush->Paint(*texture, original);
  }
  brush->applicationPending_ = false;
}
