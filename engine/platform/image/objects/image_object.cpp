/*
 * Draws, measures, transforms and hit-tests a picture held through the shared entries pixmap and
 * mask. Width and height are stored as coded numbers, which DecodeImageSide turns into lengths and
 * SizeConfigure writes back in the coding they had. RawSize gives the picture's own size and
 * DisplayedSize the decoded one; their ratio becomes the scale of the transform. The matrix is
 * built on demand and kept until ClearTransformMatrix drops it. The shared entries record this
 * object as a user, so loading, replacing and releasing have to stay in balance.
 */
#include "engine/platform/image/objects/image_object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/platform_context.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr float kDisplayWidthCode = 100020.0f;
constexpr float kDisplayHeightCode = 100021.0f;
// Values from 110000 up to 200000 are pixel counts around 120000, and values from 200000 are
// shares around 600000, in steps of one ten-thousandth. So 120050 means 50 pixels, 119990 means
// -10 pixels, and 605000 means half the encloser's side.
constexpr float kScaleUnitLow = 110000.0f;
constexpr float kScaleUnitZero = 120000.0f;
constexpr float kRelativeLow = 200000.0f;
constexpr float kRelativeZero = 600000.0f;
constexpr float kRelativeStep = 0.0001f;
// Environment changes that load "#" and "@" pictures again.
constexpr unsigned short kLanguageChange = 1;
constexpr unsigned short kStyleChange = 5;
// Load flag: a missing file gets an empty shared entry.
constexpr unsigned long kImageLoadEmptyIfMissing = 0x4;
constexpr unsigned long kHitStateImage = 0x8001;

// The length of one device pixel, as the pixel lengths of every drawable
// count it.
float UnitFactor() { return GetScreenMetrics().pixelSize; }

bool IsRelative(float value) { return value >= kRelativeLow; }

// Whether a stored side, a length or a pixel count, is the picture's own
// length.
bool IsPictureSide(float stored, float pictureLength) {
  // A side may be stored in either form. At a pixel length of 0.5, a picture 100 long matches both
  // 100 and 120200.
  const bool pixels = stored >= kScaleUnitLow && stored < kRelativeLow;
  return stored == pictureLength || (pixels && (stored - kScaleUnitZero) * UnitFactor() == pictureLength);
}

// The client size relative sides are measured against; none without an
// encloser.
bool EncloserClientSize(NamedObject* object, WH& size) {
  // On false the size is left untouched, and callers pass no reference to DecodeImageSide.
  NamedDrawingObject* encloser = DrawableOf(object->GetGraphicEncloser());
  if (!encloser) return false;
  size = (encloser->ObjTag() & kTagTopLevelWindow) ? encloser->ClientSize4PercentChildren() : encloser->ClientSize();
  return true;
}

// An angle moved once into [0, full turn).
double NormalisedAngle(double value) {
  // Corrects by one turn at most: minus a quarter turn becomes three quarters, but two and a half
  // turns come out as one and a half.
  if (value >= kFullTurn) return value - kFullTurn;
  if (value < 0) return value + kFullTurn;
  return value;
}

// The file-name part of an environment-dependent entry's name with its
// mark ("#" or "@"), for the environment change of its kind; empty
// otherwise.
std::string EnvironmentReloadName(DataShared* entry, unsigned short kind) {
  // Anonymous entries have no file to load again. The folder is dropped, so the next load has to
  // find the file afresh for the new style or language.
  if (!entry || entry->IsAnonymous() || !entry->Name()) return {};
  const char* name = entry->Name();
  const std::string file = GetPureFileName(name, true);
  if ((entry->dataFlags & kSharedByStyleName) && kind == kStyleChange) return "#" + file;
  if ((entry->dataFlags & kSharedByLanguageName) && kind == kLanguageChange) return "@" + file;
  return {};
}

}  // namespace

// Shares are resolved first, since they need the reference: with a reference of 400, 605000 gives
// 5000 * 400 * 0.0001 = 200. Pixel counts need none: 120050 at a pixel length of 0.5 gives 25.
float DecodeImageSide(float value, const float* reference) {
  if (value >= kRelativeLow && reference) value = (value - kRelativeZero) * *reference * kRelativeStep;
  if (value == kDisplayWidthCode) return DisplayWidth();
  if (value == kDisplayHeightCode) return DisplayHeight();
  if (value >= kScaleUnitLow && value < kRelativeLow) return (value - kScaleUnitZero) * UnitFactor();
  // An unset side has no length here. Callers that want the picture's own side in that case test
  // for unset before calling, as DisplayedSize does.
  if (value >= kImageSideUnset) return 0;
  return value;
}

ImageObject::ImageObject(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {
  // The drawable's child drawing does not clip the picture to its region.
  modeFlags |= kModeSizable;
}

void ImageObject::Initialize() {
  ImageStruct* maskPicture = GetMaskImageStruct();
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (maskPicture && !pixmap && pool && maskPicture->Width() > 0 && maskPicture->Height() > 0) {
    // A mask alone shows through a clear picture of its size.
    pixmap =
        CreateSharedImage(*pool, nullptr, nullptr, maskPicture->Width(), maskPicture->Height(), true, RGBA{0, 0, 0, 0});
    // Release takes this object off the entry later, so it has to be recorded as a user here.
    if (pixmap) pixmap->Register(this);
  }
  // Remembered for SetOriginalCenter, which returns to the centre the object had at this point.
  initialCenter = center;
  NamedDrawingObject::Initialize();
}

// Takes the slot by reference so that giving up the entry and clearing the pointer cannot come
// apart. An empty slot is allowed.
void ImageObject::Release(DataShared*& entry) {
  if (entry) UnregisterSharedData(entry, this);
  entry = nullptr;
}

// Freed pointers are set to null at once, so a second pass finds nothing left to free.
void ImageObject::BeforeChildClearance() {
  MemFree(info);
  info = nullptr;
  MemFree(distort);
  distort = nullptr;
  Release(pixmap);
  Release(mask);
  hasMatrix_ = false;
  NamedDrawingObject::BeforeChildClearance();
}

void ImageObject::WhenAttributeChanged(void* field) {
  const bool transformField = field == &pixmap || field == &shear.x || field == &shear.y || field == &angle ||
                              field == &center.x || field == &center.y || field == &width || field == &height ||
                              field == &x || field == &y || field == &shear || field == &center;
  if (transformField) ClearTransformMatrix();
  // A distortion set directly replaces scale, shear and angle, as SetDistort does. Clearing it to
  // null leaves those as they are.
  if (field == &distort && distort) {
    scale = XY{1, 1};
    shear = XY{0, 0};
    angle = 0;
    ResetChildTransformMatrix();
  }
  NamedDrawingObject::WhenAttributeChanged(field);
}

bool ImageObject::EnvironmentChanged(unsigned short kind) {
  if (kind == kStyleChange || kind == kLanguageChange) {
    const std::string pixmapName = EnvironmentReloadName(pixmap, kind);
    const std::string maskName = EnvironmentReloadName(mask, kind);
    if (!pixmapName.empty() || !maskName.empty()) SetImage(pixmapName.c_str(), maskName.c_str(), 0.0f);
  }
  return NamedDrawingObject::EnvironmentChanged(kind);
}

// While this is nonzero, Copy gives the new object clones of the pictures in place of shared
// entries. It is static, so it affects the copies of all image objects made meanwhile.
unsigned char ImageObject::hard_copy = 0;

namespace {

// A copy of a shared picture or stream (every frame cloned); null for other
// data.
void* ClonePictureData(ObjType* type, void* data) {
  if (!data) return nullptr;
  if (type == KernelType(kKernelImageStruct)) return static_cast<ImageStruct*>(data)->Clone();
  if (type != KernelType(kKernelImageStream)) return nullptr;
  const auto* source = static_cast<ImageStream*>(data);
  ImageStream* copy = NewImageStream();
  // Empty frames are passed over, so the copy can hold fewer frames than the original.
  for (int i = 0; i < source->FrameCount(); ++i)
    if (ImageStruct* frame = source->Frame(i)) copy->AppendImage(frame->Clone());
  return copy;
}

}  // namespace

Object* ImageObject::Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char) {
  Object* made = NamedDrawingObject::Copy(parent, map, name, anonymousId, 1);
  auto* copy = made ? dynamic_cast<ImageObject*>(made->AsNamedObject()) : nullptr;
  if (copy && hard_copy) {
    copy->TakeOwnClone(copy->pixmap);
    copy->TakeOwnClone(copy->mask);
    copy->ClearTransformMatrix();
  }
  return made;
}

// Swaps a shared entry for a private one. Data that is neither a picture nor a stream cannot be
// cloned, and the slot then keeps the shared entry.
void ImageObject::TakeOwnClone(DataShared*& slot) {
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (!slot || !pool) return;
  ObjType* type = nullptr;
  void* data = slot->GetData(type);
  void* clone = ClonePictureData(type, data);
  if (!clone) return;
  // An entry of its own, never found by name: a later load of the same file
  // shares the original picture, not this copy's.
  DataShared* own = pool->RegisterData(nullptr, clone, type, this);
  // The name must be copied before the slot is released, because the old entry may go with its
  // last user. A source already recorded comes before the entry's own name, so a copy of a copy
  // still knows its file.
  const char* source = slot->source ? slot->source : slot->IsAnonymous() ? nullptr : slot->Name();
  if (source) own->source = NewString(source);
  Release(slot);
  slot = own;
}

// Sides equal to the picture's own length are written as unset, so that the object read back takes
// its size from the picture. The members are changed just for the writing and put back afterwards.
void ImageObject::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f,
                                         int& lines, int indent, unsigned long options) {
  const float keptWidth = width;
  const float keptHeight = height;
  // Without a picture the raw size is the stored one, which must stay.
  const WH raw = GetPixmapImageStruct() ? RawSize() : WH{-1, -1};
  if (IsPictureSide(width, raw.w)) width = kImageSideUnset;
  if (IsPictureSide(height, raw.h)) height = kImageSideUnset;
  NamedDrawingObject::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
  width = keptWidth;
  height = keptHeight;
}

// ---- Size -------------------------------------------------------------------------------

WH ImageObject::RawSize() {
  // The picture's display size uses the same coding as the object's sides, hence the decoding; the
  // encloser plays no part. The call is virtual, and in ImageModified it may first have to make
  // the picture.
  if (ImageStruct* picture = GetPixmapImageStruct()) {
    const WH shown = picture->DisplaySize();
    return WH{DecodeImageSide(shown.w, nullptr), DecodeImageSide(shown.h, nullptr)};
  }
  WH size{width == kImageSideUnset ? 0 : width, height == kImageSideUnset ? 0 : height};
  ModifyObjectSize(this, size);
  return size;
}

// With a distortion the size is that of the box around the corners: (0, 0), (100, 10), (90, 80)
// and (-10, 60) give 110 by 80.
WH ImageObject::SizeBeforeTransform() {
  std::array<XY, 4> corners;
  if (!ResolvedDistort(corners)) return RawSize();
  XY low = corners[0];
  XY high = corners[0];
  for (const XY& corner : corners) {
    low = XY{std::min(low.x, corner.x), std::min(low.y, corner.y)};
    high = XY{std::max(high.x, corner.x), std::max(high.y, corner.y)};
  }
  return WH{high.x - low.x, high.y - low.y};
}

bool ImageObject::ResolvedDistort(std::array<XY, 4>& corners) {
  const StreamView stream = distort ? ViewStream(KernelType(kKernelXYStream), distort) : StreamView{};
  // Fewer than four points count as no distortion, and corners is left as it was. Points after the
  // fourth are ignored.
  if (stream.count < 4) return false;
  const auto* values = reinterpret_cast<const float*>(stream.data);
  // Relative corners are shares of the displayed size.
  const WH raw = RawSize();
  WH extent{width > 0 && width != kImageSideUnset ? width : raw.w,
            height > 0 && height != kImageSideUnset ? height : raw.h};
  ModifyObjectSize(this, extent);
  // Each corner value is decoded like a side, so a corner can be a share: 602500 on an extent of
  // 200 lies at 50.
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = XY{DecodeImageSide(values[2 * i], &extent.w), DecodeImageSide(values[2 * i + 1], &extent.h)};
  return true;
}

// Without an encloser no reference is passed, and a relative side is then not resolved as a share.
WH ImageObject::DisplayedSize() {
  const WH raw = RawSize();
  WH client{0, 0};
  const bool enclosed = EncloserClientSize(this, client);
  const float shownWidth = width == kImageSideUnset ? raw.w : DecodeImageSide(width, enclosed ? &client.w : nullptr);
  const float shownHeight = height == kImageSideUnset ? raw.h : DecodeImageSide(height, enclosed ? &client.h : nullptr);
  return WH{shownWidth, shownHeight};
}

void ImageObject::SetSize(float w, float h) {
  width = w;
  height = h;
}

XY ImageObject::GetScale() {
  const WH raw = RawSize();
  // A picture without extent has no ratio, so the factors stay at 1 and nothing is divided by
  // zero.
  if (raw.w <= 0 || raw.h <= 0) return XY{1, 1};
  const WH shown = DisplayedSize();
  return XY{shown.w / raw.w, shown.h / raw.h};
}

// The factors have to reach width and height as well: SetTransformMatrix works scale out again
// from the displayed size, so a value set in scale alone would be lost.
void ImageObject::SetScale(XY factors) {
  scale = factors;
  const WH raw = RawSize();
  SizeConfigure(raw.w * factors.x, raw.h * factors.y, 1);
}

namespace {

// One side of a new displayed size in the coding the side had.
float StoredSide(float old, float length, float raw, const float* client, float screenLength, float displayCode,
                 float unitRatio) {
  // Storing the picture's own length as unset lets the side go on following the picture.
  if (length == raw) return kImageSideUnset;
  // A side that was a share stays one: a length of 100 in a client of 400 is stored as 602500.
  // With an empty client no share can be formed, and the old value is kept.
  if (IsRelative(old) && client) return *client > 0 ? length / *client * 10000.0f + kRelativeZero : old;
  // This test has to come before the next one. The display codes 100020 and 100021 lie below
  // 110000 and would otherwise be replaced by a plain length.
  if (length == screenLength && old == displayCode) return old;
  if (old < kScaleUnitLow) return length;
  // A pixel count stays a pixel count: at a ratio of 2, a length of 50 is stored as 120100.
  if (old < kRelativeLow) return length * unitRatio + kScaleUnitZero;
  return length;
}

}  // namespace

bool ImageObject::SizeConfigure(float w, float h, unsigned char) {
  const float oldWidth = width;
  const float oldHeight = height;
  // Read before width and height are written, because without a picture RawSize depends on them.
  const WH raw = RawSize();
  WH client{0, 0};
  const bool enclosed = EncloserClientSize(this, client);
  const DrawGC& gc = CurrentDrawGC();
  // Sizes are lengths: the display-size codes keep when the length is the
  // one they stand for.
  width = StoredSide(width, w, raw.w, enclosed ? &client.w : nullptr, DisplayWidth(), kDisplayWidthCode,
                     gc.logicalPitchX);
  height = StoredSide(height, h, raw.h, enclosed ? &client.h : nullptr, DisplayHeight(), kDisplayHeightCode,
                      gc.logicalPitchY);
  // The answer tells whether a stored value changed. If none did, the matrix and the texture stay
  // valid.
  if (width == oldWidth && height == oldHeight) return false;
  ClearTransformMatrix();
  return true;
}

// A relative side changes its length with the encloser while the stored value stays the same, so
// the scale in a kept matrix may no longer fit.
void ImageObject::DefaSizeSettings() {
  if (IsRelative(width) || IsRelative(height)) ClearTransformMatrix();
}

// ---- Transform --------------------------------------------------------------------------

void ImageObject::SetRotation(const XYZ& centre, double newAngle) {
  center = XY{centre.x, centre.y};
  angle = NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageObject::SetAngle(double newAngle) {
  angle = NormalisedAngle(newAngle);
  ClearTransformMatrix();
}

void ImageObject::SetShear(const XY& factors) {
  shear = factors;
  ClearTransformMatrix();
}

// The argument is ignored; the centre returns to the one kept by Initialize.
void ImageObject::SetOriginalCenter(const XY&) {
  center = initialCenter;
  ClearTransformMatrix();
}

void ImageObject::ClearTransform() {
  // With nothing to undo, the early return keeps the matrix and the captured texture.
  if (angle == 0 && shear == XY{0, 0} && scale == XY{1, 1}) return;
  angle = 0;
  shear = XY{0, 0};
  scale = XY{1, 1};
  ClearTransformMatrix();
}

// Takes the corners as they appear on the drawing, takes off the transform and the drawn position,
// and splits what remains: the object moves by the smallest x and y, and the corners are stored
// from that point. Drawn at 10 with a leftmost corner at 15, the object moves by 5 and that corner
// is stored as 0.
void ImageObject::SetDistort(const std::array<XY, 4>& given) {
  ObjType* streamType = KernelType(kKernelXYStream);
  // A stream of fewer corners (a script may give one) is made anew.
  if (distort && ViewStream(streamType, distort).count < given.size()) {
    MemFree(distort);
    distort = nullptr;
  }
  if (!distort) distort = NewStreamBlock(KernelType(kKernelXY), false, uint32_t(given.size()));
  if (!distort) return;
  const WH raw = RawSize();
  width = raw.w;
  height = raw.h;
  shear = XY{0, 0};
  scale = XY{1, 1};
  angle = 0;
  ResetChildTransformMatrix();
  std::array<XY, 4> corners = given;
  Matrix3 m;
  // When the matrix has no inverse, the corners are used as given.
  if (GetTransformMatrix(m) && GetInverseMatrix(m))
    for (XY& corner : corners) Transform(m, corner);
  const XY drawnAt = DrawPositionBeforeTransform(nullptr);
  for (XY& corner : corners) corner = XY{corner.x - drawnAt.x, corner.y - drawnAt.y};
  XY low = corners[0];
  for (const XY& corner : corners) low = XY{std::min(low.x, corner.x), std::min(low.y, corner.y)};
  const XY at = PositionBeforeTransform();
  PositionConfigure(at.x + low.x, at.y + low.y, 1);
  // The points lie as pairs of floats, x before y. A longer stream is reused, and its points after
  // the fourth keep their values, which ResolvedDistort does not read.
  auto* stored = reinterpret_cast<float*>(ViewStream(streamType, distort).data);
  for (const XY& corner : corners) {
    *stored++ = corner.x - low.x;
    *stored++ = corner.y - low.y;
  }
}

// Goes the way of SetDistort backwards: drawn position first, transform second. Without a
// distortion the plain rectangle is used in the same order of corners, and the answer is true in
// both cases.
bool ImageObject::GetDistort(std::array<XY, 4>& corners) {
  const XY drawnAt = DrawPositionBeforeTransform(nullptr);
  if (ResolvedDistort(corners)) {
    for (XY& corner : corners) corner = XY{corner.x + drawnAt.x, corner.y + drawnAt.y};
  } else {
    const WH size = SizeBeforeTransform();
    corners = {drawnAt, XY{drawnAt.x + size.w, drawnAt.y}, XY{drawnAt.x + size.w, drawnAt.y + size.h},
               XY{drawnAt.x, drawnAt.y + size.h}};
  }
  Matrix3 m;
  if (GetTransformMatrix(m))
    for (XY& corner : corners) Transform(m, corner);
  return true;
}

void ImageObject::ClearTransformMatrix() {
  hasMatrix_ = false;
  // The texture shows the pixels as transformed.
  state &= ~kDrawStateTextureValid;
  NamedDrawingObject::ClearTransformMatrix();
}

void ImageObject::SetTransformMatrix(const XY& position) {
  // A kept matrix is not built again, even for another position; it has to be cleared first.
  if (hasMatrix_ || position.x == kImageSideUnset || position.y == kImageSideUnset) return;
  const WH raw = RawSize();
  if (raw.w <= 0 || raw.h <= 0) return;
  const WH shown = DisplayedSize();
  scale = XY{shown.w / raw.w, shown.h / raw.h};
  // Without any transform hasMatrix_ stays false, and GetSelfTransformMatrix answers null instead
  // of an identity matrix. The scale has been brought up to date by then.
  if (angle == 0 && scale == XY{1, 1} && shear == XY{0, 0}) return;
  // The pivot is the centre in raw lengths: 0.5 and 0.5 on a picture of 200 by 100 give (100, 50).
  transform_2d(position, XY{raw.w * center.x, raw.h * center.y}, float(angle), scale, shear, matrix_);
  hasMatrix_ = true;
}

Matrix3* ImageObject::GetSelfTransformMatrix() {
  if (!hasMatrix_) {
    NamedDrawingObject* holder = DrawableOf(parent);
    // While the object is being captured, or has no drawable above it, its own position counts. A
    // matrix built for one case does not fit the other, so it has to be cleared when the state
    // changes.
    const bool own = (state & kDrawStateCapturing) || !holder;
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return hasMatrix_ ? &matrix_ : nullptr;
}

bool ImageObject::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  // The position is part of the matrix, so a real move makes the kept one stale.
  if (moved) ClearTransformMatrix();
  return moved;
}

// ---- Drawing and hits -------------------------------------------------------------------

void ImageObject::DrawSelf(XY& pos, WH&) {
  // At full transparency nothing would show, so the picture is not even asked for.
  ImageStruct* picture = transparency == 1.0f ? nullptr : GetPixmapImageStruct();
  if (!picture) return;
  ApplyEffects(picture);
  DistortPoints corners;
  const bool distorted = DistortCorners(corners);
  DrawImagePart(picture, pos.x, pos.y, 0, 0, 0, 0, quality == kQualityHigh, 0, distorted ? &corners : nullptr,
                blendMode);
}

void ImageObject::DrawOutline(unsigned long flags, unsigned long colour) {
  std::array<XY, 4> corners;
  if (!ResolvedDistort(corners)) {
    NamedDrawingObject::DrawOutline(flags, colour);
    return;
  }
  // The first call just finds out whether there is a distortion. This one fills the corners again,
  // now moved to the drawn position and transformed.
  GetDistort(corners);
  DrawOutlinePolygon(std::vector<XY>(corners.begin(), corners.end()), flags,
                     g_platformContext ? g_platformContext->outlineColor : uint32_t(colour));
}

bool ImageObject::DistortCorners(DistortPoints& corners) {
  std::array<XY, 4> resolved;
  if (!ResolvedDistort(resolved)) return false;
  for (size_t i = 0; i < resolved.size(); ++i) {
    corners.values[2 * i] = resolved[i].x;
    corners.values[2 * i + 1] = resolved[i].y;
  }
  return true;
}

bool ImageObject::IsTransparent() {
  // A turned or sheared picture does not fill its box, so something behind it may show even when
  // its pixels are opaque. A missing picture counts as transparent too.
  if (!pixmap || mask || transparency > 0 || angle != 0 || shear.x != 0 || shear.y != 0) return true;
  ImageStruct* picture = GetPixmapImageStruct();
  return !picture || picture->HasTransparency();
}

bool ImageObject::Need3DDrawDevice() {
  if (mask || transparency > 0 || redIntensity < 1 || greenIntensity < 1 || blueIntensity < 1 ||
      quality == kQualityHigh)
    return true;
  if (distort) return true;
  ImageStruct* picture = GetPixmapImageStruct();
  if (!picture) return false;
  // From here on the picture itself decides; one without bitmap data cannot be drawn the plain
  // way.
  if (!picture->BitmapInfo()) return true;
  const uint32_t a = picture->control.a;
  // Altered alpha counts just while the picture is not marked opaque. The other two flags count by
  // themselves.
  return (a & kImageUseAlpha) || ((a & kImageAlphaAltered) && !(a & kImageOpaque)) || (a & kImageReadBackPixels);
}

RGBA ImageObject::GetRGBAIntensity() {
  // Expects a factor from 0 to 1 and cuts off the fraction: 0.5 gives 127. Transparency is turned
  // round into alpha, so 0.25 gives 191.
  auto byte = [](float factor) { return uint8_t(int(factor * 255.0f) & 0xFF); };
  return RGBA{byte(redIntensity), byte(greenIntensity), byte(blueIntensity), byte(1.0f - transparency)};
}

// Reads four floats. A negative entry leaves its value unchanged, so a caller can set one channel
// alone. Alpha is also ignored above 1; an alpha of 0.25 sets the transparency to 0.75.
void ImageObject::SetRGBAIntensity(float* rgba) {
  if (rgba[3] >= 0 && rgba[3] <= 1) transparency = 1.0f - rgba[3];
  if (rgba[0] >= 0) redIntensity = rgba[0];
  if (rgba[1] >= 0) greenIntensity = rgba[1];
  if (rgba[2] >= 0) blueIntensity = rgba[2];
}

const char* ImageObject::GetInfoText() { return info ? info : NamedDrawingObject::GetInfoText(); }

unsigned long ImageObject::GetTransparentColor() {
  ImageStruct* picture = GetPixmapImageStruct();
  return picture ? picture->TransparentColor() : 0;
}

float ImageObject::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                 unsigned char boxOnly) {
  code = 0;
  child = nullptr;
  XY point{0, 0};
  // HitBox checks the box and gives the point in the object's own coordinates, which HitImage then
  // needs. The boxOnly flag goes to HitBox alone, so the picture is tested in either case, and
  // local is written just on a hit.
  if (!HitBox(px, py, &point, boxOnly) || !HitImage(point.x, point.y)) return kHitMissDistance;
  if (local) *local = point;
  code |= kHitStateImage;
  return 0;
}

bool ImageObject::HitImage(float px, float py) {
  ImageStruct* picture = GetPixmapImageStruct();
  if (!picture) return false;
  std::array<XY, 4> corners;
  // A distorted picture is tested by its outline; the alpha of its pixels plays no part.
  if (ResolvedDistort(corners)) return HitDistorted(corners, px, py);
  const DrawGC& gc = CurrentDrawGC();
  float color[4] = {};
  if (!picture->GetPixelColor(int(gc.PixelX(px)), int(gc.PixelY(py)), color, false)) return false;
  // The pixel is hit when its transparency lies below the threshold. At 0.5, an alpha of 0.7 is
  // hit and one of 0.4 lets the point through; at 0 even opaque pixels are missed.
  return 1.0f - color[3] < threshold;
}

bool ImageObject::HitDistorted(const std::array<XY, 4>& corners, float px, float py) {
  // The closed outline of the quadrilateral.
  std::unique_ptr<GeoStream, MemBlockFree> outline(NewGeoStream(2 * int(corners.size() + 1)));
  if (!outline) return false;
  float* at = outline->Elements();
  // Runs one step past the last corner, and the remainder brings the first one back to close the
  // outline: five points, the ten floats asked for above.
  for (size_t i = 0; i <= corners.size(); ++i) {
    *at++ = corners[i % corners.size()].x;
    *at++ = corners[i % corners.size()].y;
  }
  const WH raw = RawSize();
  // The tolerance is divided by the mean side: 4 on a picture of 300 by 100 becomes 4 / 200 =
  // 0.02. A picture without extent uses it undivided.
  const float average = (raw.w + raw.h) * 0.5f;
  const HitSettings& settings = GetHitSettings();
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(outline.get(), px, py, hit, settings.interiorTest,
                average > 0 ? settings.hitTolerance / average : settings.hitTolerance, index);
  return hit != 0;
}

// ---- Picture ----------------------------------------------------------------------------

ImageStruct* ImageObject::GetPixmapImageStruct() { return SharedEntryPicture(pixmap); }

ImageStruct* ImageObject::GetMaskImageStruct() { return SharedEntryPicture(mask); }

int ImageObject::GetResolution() {
  ImageStruct* picture = GetPixmapImageStruct();
  // A missing picture, or one without a positive resolution, answers 72.
  return picture && picture->dotsPerInch > 0 ? picture->dotsPerInch : 72;
}

void ImageObject::SetResolution(int dpi) {
  // Written into the shared picture itself, so other objects showing the same entry get the new
  // value as well.
  if (ImageStruct* picture = GetPixmapImageStruct()) picture->dotsPerInch = dpi;
}

// Replaces both slots on each call: a null or empty name leaves its slot empty. The transparency
// is set too, limited to the range from 0 to 1.
void ImageObject::SetImage(const char* pixmapFile, const char* maskFile, float newTransparency) {
  auto load = [&](const char* file) -> DataShared* {
    if (!file || !*file) return nullptr;
    return LoadOneSharedImage(file, sourceFolder, this, kImageLoadEmptyIfMissing, nullptr);
  };
  DataShared* newPixmap = load(pixmapFile);
  DataShared* newMask = load(maskFile);
  // The new entries hold this object already: a picture shown before and
  // after stays.
  Release(pixmap);
  Release(mask);
  pixmap = newPixmap;
  mask = newMask;
  transparency = std::clamp(newTransparency, 0.0f, 1.0f);
  ClearTransformMatrix();
}

// A null or empty name changes nothing here, unlike in SetImage, but a load that gives no entry
// clears the picture. A size of 0 or less loads the picture unscaled.
void ImageObject::LoadPicture(const char* file, int size, float threshold) {
  if (!file || !*file) return;
  DataShared* loaded = size <= 0 ? LoadOneSharedImage(file, nullptr, this, 0, nullptr)
                                 : LoadSharedImageScaled(file, nullptr, this, 0, nullptr,
                                                         CompiledPasswords::Get().ContentPassword(), size, threshold);
  if (loaded == pixmap && loaded) {
    // Already shown: the load recorded this object once more.
    loaded->Unregister(this);
    return;
  }
  Release(pixmap);
  pixmap = loaded;
  ClearTransformMatrix();
}

// Takes over just the picture and mask kinds of a preload; anything else goes to the base class.
// The entry ends up in the slot, so null is returned whether or not the load gave one.
NamedObject* ImageObject::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                      ThreadPreload* worker) {
  const bool picture = worker && (worker->kind == kPreloadImage || worker->kind == kPreloadImageMask);
  if (!picture) return NamedDrawingObject::LoadContent(path, type, key, folder, worker);
  // Held until the function returns, so the load and the exchange of the slot happen under one
  // lock.
  GlobalLock lock;
  DataShared* loaded = LoadSharedImage(path, nullptr, this, 0, worker, nullptr);
  DataShared*& slot = worker->kind == kPreloadImageMask ? mask : pixmap;
  // The same entry came back, and loading it recorded this object a second time. Taking one record
  // off leaves the slot with exactly the one that Release will remove.
  if (loaded && loaded == slot) {
    loaded->Unregister(this);
    return nullptr;
  }
  Release(slot);
  slot = loaded;
  ClearTransformMatrix();
  return nullptr;
}
