/*
 * Gives the filters their common ground: access to a lent picture, blending by weight, and the
 * loan itself. SetImagePixels stores the borrowed pointers and the clipped area, and the pixel
 * accessors, merge functions and snapshots all rely on that state until Reset clears the pointers.
 * Filters compute new pixels either in a buffer from CreateModifyPixels, finished by
 * MergeModifyPixels, or in the image bits, finished by CombineModifyPixels. ModifierLoan wraps the
 * sequence for a plain colour array and makes sure the modifier lets go of it.
 */
#include "engine/platform/image/modifiers/image_modifier.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/row_bytes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

// n modulo m, never negative.
int Wrap(int n, int m) {
  // The remainder takes the sign of n: -3 % 10 is -3, which becomes 7.
  const int r = n % m;
  return r < 0 ? r + m : r;
}

// Four-byte pixels have their fourth byte blended like a colour.
int ColorBytes(int bytesPerPixel) { return bytesPerPixel == 4 ? 4 : 3; }

}  // namespace

ImageModifier::ImageModifier(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void ImageModifier::Initialize() {
  flags |= kObjSingleton;
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  NamedObject::Initialize();
}

// Climbs through nested modifiers to the outermost one. When the object two levels above that is
// an ImageModified, it is told that the outermost modifier changed, in place of the single
// attribute; otherwise the change is handled as for any object.
void ImageModifier::WhenAttributeChanged(void* attribute) {
  const unsigned long modifierClass = ClassIdByName("ImageModifier");
  NamedObject* outermost = this;
  NamedObject* parent = ParentObject();
  while (parent && parent->IsObjectOf(modifierClass)) {
    outermost = parent;
    parent = parent->ParentObject();
  }
  NamedObject* image = parent ? parent->ParentObject() : nullptr;
  if (image && image->IsObjectOf(ClassIdByName("ImageModified"))) {
    image->WhenAttributeChanged(outermost);
    return;
  }
  NamedObject::WhenAttributeChanged(attribute);
}

bool ImageModifier::SetImagePixels(uint8_t* pixels, ImageInBlocks* copy, int pictureWidth, int pictureHeight, int x,
                                   int y, int w, int h, bool rowsBottomUp, const RGBA* weightPixels, int weightsWide,
                                   int weightsHigh, const uint8_t* maskBytes, uint8_t extra, int format) {
  // Both rectangles have inclusive edges, hence the -1. On failure only requestedArea has changed;
  // the earlier loan's pointers stay as they were.
  requestedArea = RECT{x, y, x + w - 1, y + h - 1};
  const RECT clipped{std::max(x, 0), std::max(y, 0), std::min(requestedArea.right, pictureWidth - 1),
                     std::min(requestedArea.bottom, pictureHeight - 1)};
  if (!pixels || clipped.left > clipped.right || clipped.top > clipped.bottom) return false;
  int64_t unpadded = 0, added = 0;
  const int64_t rowBytes = RowBytes(pictureWidth, format, 4, unpadded, added);
  if (rowBytes <= 0) return false;
  area = clipped;
  imageBits = pixels;
  savedCopy = copy;
  mask = maskBytes;
  width = pictureWidth;
  height = pictureHeight;
  // The weight picture starts at the requested corner, not the clipped one. With x = -5 the area
  // begins at column 0 and the offset is 5, so area column 0 reads weight column 5.
  weightOffsetX = area.left - x;
  weightOffsetY = area.top - y;
  weights = weightPixels;
  weightWidth = weightsWide;
  weightHeight = weightsHigh;
  extraFlag = extra;
  bottomUp = rowsBottomUp;
  pixelFormat = format;
  stride = int(rowBytes);
  rowPadding = int(added);
  // Taken from the unpadded length: a 24-bit row one pixel wide has 3 bytes but a stride of 4.
  bytesPerPixel = int(unpadded / pictureWidth);
  return true;
}

// Row and column count from the area's corner but are checked against the picture, so a filter may
// reach beyond the area for neighbours. Outside the picture this returns null, where
// GetModifyPixel2 repeats the edge pixel and GetModifyPixel3 wraps to the opposite side.
uint8_t* ImageModifier::GetModifyPixel(int r, int c) const {
  const int x = area.left + c, y = MemoryRow(r);
  if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
  return imageBits + size_t(y) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
}

uint8_t* ImageModifier::GetModifyPixel2(int r, int c) const {
  const int x = std::clamp(area.left + c, 0, width - 1), y = std::clamp(MemoryRow(r), 0, height - 1);
  return imageBits + size_t(y) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
}

uint8_t* ImageModifier::GetModifyPixel3(int r, int c) const {
  const int x = Wrap(area.left + c, width), y = Wrap(MemoryRow(r), height);
  return imageBits + size_t(y) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
}

// The saved copy at a picture point that lies inside the picture.
const uint8_t* ImageModifier::SavedPixel(int x, int memoryRow) const {
  const size_t offset = size_t(memoryRow) * size_t(stride) + size_t(x) * size_t(bytesPerPixel);
  // The sources are tried in order: the whole picture, then a saved tile, then the current image
  // bits.
  if (savedCopy && savedCopy->wholePicture) return savedCopy->wholePicture + offset;
  if (savedCopy && x < savedCopy->Width() && memoryRow < savedCopy->Height()) {
    // Tiles are addressed with rows from the top, so the memory row is flipped: with height 100,
    // memory row 0 is row 99.
    if (const uint8_t* tile = savedCopy->SavedPixel(x, height - memoryRow - 1)) return tile;
  }
  return imageBits + offset;
}

const uint8_t* ImageModifier::SnapshotPixel(int r, int c) const {
  // Snapshot rows are packed without padding, as MakeCopyInTempBits writes them, so the stride
  // must not be used here.
  return savedCopy->temporarySnapshot.get() + (size_t(r) * size_t(AreaWidth()) + size_t(c)) * size_t(bytesPerPixel);
}

const uint8_t* ImageModifier::GetModifyPixelInCopy(int r, int c) {
  if (savedCopy && savedCopy->temporarySnapshot) {
    // The snapshot holds the area only: positions outside it have none.
    if (r < 0 || c < 0 || r >= AreaHeight() || c >= AreaWidth()) return nullptr;
    // The remembered position is relative to the area when a snapshot is read, but is a picture
    // column and memory row otherwise.
    lastCopyColumn = c;
    lastCopyRow = r;
    return SnapshotPixel(r, c);
  }
  const int x = area.left + c, y = MemoryRow(r);
  if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
  lastCopyColumn = x;
  lastCopyRow = y;
  return SavedPixel(x, y);
}

const uint8_t* ImageModifier::GetModifyPixelInCopy2(int r, int c) {
  if (savedCopy && savedCopy->temporarySnapshot) {
    r = std::clamp(r, 0, AreaHeight() - 1);
    c = std::clamp(c, 0, AreaWidth() - 1);
    lastCopyColumn = c;
    lastCopyRow = r;
    return SnapshotPixel(r, c);
  }
  const int x = std::clamp(area.left + c, 0, width - 1), y = std::clamp(MemoryRow(r), 0, height - 1);
  lastCopyColumn = x;
  lastCopyRow = y;
  return SavedPixel(x, y);
}

const uint8_t* ImageModifier::GetModifyPixelInCopy3(int r, int c) const {
  if (savedCopy && savedCopy->temporarySnapshot) return SnapshotPixel(Wrap(r, AreaHeight()), Wrap(c, AreaWidth()));
  return SavedPixel(Wrap(area.left + c, width), Wrap(MemoryRow(r), height));
}

// Takes the column first, unlike its siblings. Without a snapshot the arguments are a picture
// column and memory row; with one they are a column and row of the area.
const uint8_t* ImageModifier::GetModifyPixelInImageCopy(int x, int y) const {
  if (savedCopy && savedCopy->temporarySnapshot)
    return SnapshotPixel(std::clamp(y, 0, AreaHeight() - 1), std::clamp(x, 0, AreaWidth() - 1));
  return SavedPixel(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

const uint8_t* ImageModifier::GetReferencePixel(int row, int column) const {
  if (!referencePixels || column < 0 || column > area.right - area.left || row < 0 || row > area.bottom - area.top)
    return nullptr;
  // The reference picture covers the area only, and its rows are padded to four bytes.
  return referencePixels + size_t(row) * size_t(RowBytes(AreaWidth(), pixelFormat, 4)) +
         size_t(column) * size_t(bytesPerPixel);
}

int ImageModifier::CoverageWeight(ImageInBlocks* coverage, int x, int y, int weight) const {
  // Outside the coverage the weight passes through without the pressure.
  if (x < 0 || y < 0 || x >= coverage->Width() || y >= coverage->Height()) return weight;
  const int covered = AddBlockCoverage(coverage, x, y, weight);
  return std::clamp(int(covered * (pressure * 0.01)), 0, 255);
}

int ImageModifier::MergeWeight(int r, int c, ImageInBlocks* coverage) const {
  int weight = 255;
  if (weights) {
    const int wy = weightOffsetY + r, wx = weightOffsetX + c;
    const bool inside = wx >= 0 && wy >= 0 && wx < weightWidth && wy < weightHeight;
    // Pixels beyond the weight picture get 0 and so keep their saved colour.
    weight = inside ? weights[size_t(wy) * size_t(weightWidth) + size_t(wx)].alpha : 0;
  }
  // The mask has one byte per pixel for the whole picture, rows from the bottom, and scales the
  // weight: mask 128 on weight 200 gives 100.
  if (mask) weight = mask[size_t(height - area.top - r - 1) * size_t(width) + size_t(area.left + c)] * weight / 255;
  if (coverage) weight = CoverageWeight(coverage, area.left + c, area.top + r, weight);
  return weight;
}

void ImageModifier::MergeModifyPixels(const uint8_t* pixels, ImageInBlocks* coverage) {
  if (!pixels || !imageBits) return;
  const size_t rowBytes = size_t(RowBytes(AreaWidth(), pixelFormat, 4));
  const int bytes = ColorBytes(bytesPerPixel);
  for (int r = 0; r < AreaHeight(); ++r) {
    for (int c = 0; c < AreaWidth(); ++c) {
      uint8_t* target = GetModifyPixel(r, c);
      const uint8_t* copy = GetModifyPixelInCopy(r, c);
      const uint8_t* fresh = pixels + size_t(r) * rowBytes + size_t(c) * size_t(bytesPerPixel);
      const int w = MergeWeight(r, c, coverage);
      // Weight 255 takes the fresh value and 0 the saved one. Fresh 200 over saved 100 at weight
      // 51 gives (10200 + 20400) / 255 = 120.
      for (int i = 0; i < bytes; ++i) target[i] = uint8_t((fresh[i] * w + copy[i] * (255 - w)) / 255);
    }
  }
}

// Expects the filtered pixels to be in the image bits already. It needs a copy or snapshot to mix
// with: without either, the accessor returns the target itself and the blend leaves it unchanged,
// whatever the weight.
void ImageModifier::CombineModifyPixels(ImageInBlocks* coverage) {
  if (!imageBits) return;
  const int bytes = ColorBytes(bytesPerPixel);
  for (int r = 0; r < AreaHeight(); ++r) {
    for (int c = 0; c < AreaWidth(); ++c) {
      uint8_t* target = GetModifyPixel(r, c);
      const uint8_t* copy = GetModifyPixelInCopy(r, c);
      const int w = MergeWeight(r, c, coverage);
      for (int i = 0; i < bytes; ++i) target[i] = uint8_t((target[i] * w + copy[i] * (255 - w)) / 255);
    }
  }
}

PixelBlock ImageModifier::CreateModifyPixels(int& areaWidth, int& areaHeight) {
  // The sizes are set even when no buffer can be made, so callers must test the returned block.
  areaWidth = AreaWidth();
  areaHeight = AreaHeight();
  if (!imageBits) return nullptr;
  stride = int(RowBytes(width, bytesPerPixel == 4 ? 32 : 24, 4));
  PixelBlock buffer = NewPixelBlock(size_t(areaHeight) * size_t(RowBytes(areaWidth, pixelFormat, 4)));
  if (!buffer) return nullptr;
  if (savedCopy) {
    savedCopy->GetBits(buffer.get(), imageBits, stride, area.left, area.top, areaWidth, areaHeight, bottomUp, 4);
  } else {
    const size_t rowBytes = size_t(RowBytes(areaWidth, pixelFormat, 4));
    for (int r = 0; r < areaHeight; ++r)
      std::memcpy(buffer.get() + size_t(r) * rowBytes, GetModifyPixel(r, 0), size_t(areaWidth * bytesPerPixel));
  }
  return buffer;
}

// Freezes the area as it stands now, earlier passes included. From then on the copy accessors read
// this snapshot instead of the saved picture, until FreeTempBits.
void ImageModifier::MakeCopyInTempBits() {
  if (!savedCopy || !imageBits) return;
  const size_t rowBytes = size_t(AreaWidth()) * size_t(bytesPerPixel);
  const size_t bytes = rowBytes * size_t(AreaHeight());
  // A snapshot of another area's size is made anew.
  if (!savedCopy->temporarySnapshot || savedCopy->temporarySnapshotBytes != bytes) {
    savedCopy->temporarySnapshot = NewPixelBlock(bytes);
    // After a failed allocation the size is 0 and the accessors go on reading the saved copy.
    savedCopy->temporarySnapshotBytes = savedCopy->temporarySnapshot ? bytes : 0;
    if (!savedCopy->temporarySnapshot) return;
  }
  for (int r = 0; r < AreaHeight(); ++r)
    std::memcpy(savedCopy->temporarySnapshot.get() + size_t(r) * rowBytes, GetModifyPixel(r, 0), rowBytes);
}

void ImageModifier::FreeTempBits() {
  if (!savedCopy) return;
  savedCopy->temporarySnapshot.reset();
  savedCopy->temporarySnapshotBytes = 0;
}

// Runs the filter's own Modify over the whole picture on a private copy; the input stays untouched
// and the size unchanged.
bool ImageModifier::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  ModifierLoan loan(*this, in, pictureWidth, pictureHeight);
  if (!loan.Lent()) return false;
  loan.Modify();
  out = loan.TakeResult();
  return bool(out);
}

// Drops the borrowed pointers only; sizes, stride and format keep their last values. Methods that
// test imageBits then do nothing.
void ImageModifier::Reset() {
  area = RECT{0, 0, 0, 0};
  imageBits = nullptr;
  weights = nullptr;
  savedCopy = nullptr;
  mask = nullptr;
  referencePixels = nullptr;
}

ModifierLoan::ModifierLoan(ImageModifier& modifier, const RGBA* source, int width, int height, int x, int y, int w,
                           int h, const Weights& weights)
    : modifier_(&modifier),
      blocks_(ImagePixelCount(width, height) ? width : 1, ImagePixelCount(width, height) ? height : 1, 4, 128) {
  const int64_t count = ImagePixelCount(width, height);
  if (!source || count == 0) return;
  bits_ = NewPixelBlock(size_t(count) * 4);
  if (!bits_) return;
  std::memcpy(bits_.get(), source, size_t(count) * 4);
  // The source itself serves as the saved copy, so it must outlive the loan.
  blocks_.wholePicture = reinterpret_cast<const uint8_t*>(source);
  lent_ = modifier.SetImagePixels(bits_.get(), &blocks_, width, height, x, y, w, h, true, weights.pixels,
                                  weights.width, weights.height, weights.mask, 0, 32);
}

ModifierLoan::ModifierLoan(ImageModifier& modifier, const RGBA* source, int width, int height)
    : ModifierLoan(modifier, source, width, height, 0, 0, width, height, Weights{}) {}

ModifierLoan::~ModifierLoan() { End(); }

void ModifierLoan::Modify(ImageInBlocks* coverage) {
  if (lent_ && modifier_) modifier_->Modify(coverage);
}

PixelBlock ModifierLoan::TakeResult() {
  // The modifier must let go before the block is handed over, or it would keep pointing into
  // pixels it no longer borrows. A second call returns an empty block.
  End();
  return std::move(bits_);
}

void ModifierLoan::End() {
  if (!modifier_) return;
  // Only a loan that succeeded resets the modifier. Clearing modifier_ afterwards makes further
  // calls harmless, such as the destructor's after TakeResult.
  if (lent_) modifier_->Reset();
  modifier_ = nullptr;
  lent_ = false;
}

namespace {

unsigned long IsAreaDependentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* modifier = dynamic_cast<ImageModifier*>(self);
  object_natives::values::SetBool(result, modifier && modifier->IsAreaDependent());
  return 0;
}

}  // namespace

void AddIsAreaDependentMethod(ObjClass* cls) {
  AddNativeMethods(cls, {{"IsAreaDependent", "Bool", IsAreaDependentNative, {}}}, 1, RegisteredTypeOrAny);
}

ObjClass* InitializeImageModifierClass() {
  if (!g_scriptContext) return nullptr;
  // Repeated calls return the class already registered.
  if (auto* known = dynamic_cast<ObjClass*>(RegisteredType("ImageModifier"))) return known;
  // Only the filters make objects: the class itself makes none.
  auto* cls = new ObjClass("ImageModifier", KernelType(kKernelObject));
  SampleFields<ImageModifier> fields(cls);
  fields.Add("pressure", KernelType(kKernelInt), &ImageModifier::pressure, IntValue(100));
  AddIsAreaDependentMethod(cls);
  return cls;
}
