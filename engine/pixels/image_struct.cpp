/*
 * Holds a picture in two main forms, native rows with a header and colour table and packed RGBA
 * pixels, and builds one from the other on demand. Methods that need the pixels first take back
 * buffers lent to the pool, then serve a form that exists or convert. Both forms store the bottom
 * row first. Gray pixels are cached and dropped when the pixels change. Transparency comes from a
 * 1-bit mask, a key colour or alpha values, while control flags and colour factors decide whether
 * the alpha path is taken.
 */
#include "engine/pixels/image_struct.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/pixels/row_bytes.h"
#include "engine/pixels/image_environment.h"
#include "engine/pixels/image_proxy.h"
#include "engine/pixels/image_resize.h"
#include "engine/pixels/pixel_buffer.h"
#include "engine/pixels/pixel_conversion.h"

namespace {

constexpr uint32_t kDrawModeAlphaPixels = 9;

uint32_t DrawMode(const ImageStruct& image) { return (image.control.a & kImageDrawModeMask) >> kImageDrawModeShift; }

DibImageStruct* AsDib(ImageStruct* image) { return dynamic_cast<DibImageStruct*>(image); }

PixelBlock CopyBlock(const uint8_t* from, int64_t size) {
  if (!from || size <= 0) return nullptr;
  PixelBlock block = NewPixelBlock(size_t(size));
  if (block) std::memcpy(block.get(), from, size_t(size));
  return block;
}

// Whether the mask bit of column x in a mask row is set (1 = opaque).
bool MaskBit(const uint8_t* row, int x) { return row[x >> 3] & (0x80 >> (x & 7)); }

}  // namespace

PixelBlock NewPixelBlock(size_t size) {
  if (size == 0) return nullptr;
  return PixelBlock(static_cast<uint8_t*>(MemAlloc(size)));
}

// 0 stands for a refused size, so callers need one test. The sides are bounded first and the
// product is taken in 64 bits.
int64_t ImagePixelCount(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  const int64_t count = int64_t(width) * height;
  return count <= kMaxImagePixels ? count : 0;
}

// The value is limited to ±2^30 before the cast, which would be undefined outside the range of
// int. The cast drops the fraction: 3.9 gives 3, -3.9 gives -3, and 1e12 gives 1073741824.
int PixelIndex(double value) {
  constexpr double kLimit = double(1 << 30);
  return std::isnan(value) ? 0 : int(std::clamp(value, -kLimit, kLimit));
}

// ---- DibInfo --------------------------------------------------------------------------------

std::unique_ptr<DibInfo> DibInfo::Make(int width, int height, int bits, int colorCount) {
  auto info = std::make_unique<DibInfo>();
  info->header.width = width;
  info->header.height = height;
  info->header.bitCount = uint16_t(bits);
  info->colors.resize(size_t(std::max(colorCount, 0)));
  return info;
}

// The entries that may be read: the number the depth allows, lowered by colorsUsed and by the real
// table length. At 8 bits, 16 colours used and 256 stored give 16; colorsUsed 0 with 200 stored
// gives 200.
int DibInfo::ColorCount() const {
  int count = 0;
  switch (header.bitCount) {
    case 1:
      count = 2;
      break;
    case 4:
      count = 16;
      break;
    case 8:
      count = 256;
      break;
    default:
      return 0;
  }
  if (header.colorsUsed != 0 && header.colorsUsed < uint32_t(count)) count = int(header.colorsUsed);
  return std::min(count, int(colors.size()));
}

// ---- DibImageStruct: sizes and forms ----------------------------------------------------------

DibImageStruct::~DibImageStruct() {
  attachment.reset();
  // The buffers go with their members, shared or not: the shared bits only
  // keep other holders from deleting the image. Lent ones go back to the
  // pool.
  ReleasePoolEntry(nativePoolIndex);
  ReleasePoolEntry(rgbaPoolIndex);
}

// ---- DibImageStruct: the buffer pool -----------------------------------------------------------

void DibImageStruct::ReleasePoolEntry(int32_t& index) {
  if (index >= 0 && pool) pool->ReleaseEntry(index, true);
  index = -1;
}

// True when nothing is lent or the block is back. When the pool cannot give the entry, the index
// stays, so a later call can try again.
bool DibImageStruct::TakeBack(int32_t& index, PixelBlock& block) {
  if (index < 0 || !pool) return true;
  if (!pool->GetEntry(index)) return false;
  block = pool->ReleaseEntry(index, false);
  index = -1;
  return true;
}

bool DibImageStruct::TakeBackPooledPixels() {
  // Both run before the results are joined, so a failure of the first does not leave the second
  // lent.
  const bool native = TakeBack(nativePoolIndex, nativePixels);
  const bool rgba = TakeBack(rgbaPoolIndex, rgbaPixels);
  return native && rgba;
}

bool DibImageStruct::PoolPixels(ImageProxy& to) {
  // An index means something only in the pool that gave it, so while a buffer is lent to one pool
  // another is refused.
  if (pool && pool != &to && (nativePoolIndex >= 0 || rgbaPoolIndex >= 0)) return false;
  pool = &to;
  const int w = Width(), h = Height();
  bool lent = false;
  if (nativePixels && info) {
    const int64_t size = RetrieveImageSize(w, h, info->header.bitCount, false);
    const int index = size > 0 ? to.SetEntry(nativePixels, size) : -1;
    if (index >= 0) nativePoolIndex = index;
    lent = lent || index >= 0;
  }
  if (rgbaPixels) {
    const int64_t size = ImagePixelCount(w, h) * 4;
    const int index = size > 0 ? to.SetEntry(rgbaPixels, size) : -1;
    if (index >= 0) rgbaPoolIndex = index;
    lent = lent || index >= 0;
  }
  return lent;
}

WH DibImageStruct::DisplaySize() {
  const float length = ImageHooks().pixelLength ? ImageHooks().pixelLength() : 1.0f;
  // The picture's size, from the header when there is one: a picture read
  // from a file has no size members of its own.
  return WH{float(Width()) * length, float(Height()) * length};
}

int DibImageStruct::Width() { return info ? info->header.width : width; }

int DibImageStruct::Height() { return info ? info->header.height : height; }

// Usable RGBA pixels win over the header: a picture with 24-bit native rows still answers 32 while
// IfUseAlpha holds. Without header or pixels the screen's depth decides, then 24.
int DibImageStruct::BitsPerPixel() {
  if (IfUseAlpha(this)) return 32;
  if (info) return info->header.bitCount;
  if (HasRGBAPixels()) return 32;
  return ImageHooks().screenDepth ? ImageHooks().screenDepth() : 24;
}

// kImageOpaque overrules all the other signs. A missing header is enough by itself, as is a single
// colour factor other than 1.
bool DibImageStruct::TakesAlphaPath() const {
  if (control.a & kImageOpaque) return false;
  const bool factored = alphaFactor != 1.0f || redFactor != 1.0f || greenFactor != 1.0f || blueFactor != 1.0f;
  return alphaMask || factored || !info || (control.a & kImageAlphaAltered) ||
         (HasRGBAPixels() && DrawMode(*this) == kDrawModeAlphaPixels);
}

bool DibImageStruct::HasTransparency() {
  // The mask counts even for a picture marked opaque. Unlike in TakesAlphaPath, colour factors and
  // a missing header do not count.
  if (maskBits) return true;
  if (control.a & kImageOpaque) return false;
  return alphaMask || alphaFactor != 1.0f || (control.a & kImageAlphaAltered) ||
         (HasRGBAPixels() && DrawMode(*this) == kDrawModeAlphaPixels);
}

// Gives the effect pixels if there are some, else the RGBA pixels, building these from the native
// rows when needed. With base set and native rows at hand, the effect pixels are passed over. Null
// when nothing can be built or a build is already running.
RGBA* DibImageStruct::GetRGBABuffer(int& rowBytes, bool base) {
  TakeBackPooledPixels();
  rowBytes = 4 * Width();
  RGBA* result = nullptr;
  if (!nativePixels || !info || (!base && (effectPixels || rgbaPixels))) {
    result = effectPixels ? EffectRgba() : Rgba();
  } else if (control.a & kImageBusy) {
    return nullptr;
  } else {
    // Guards against a nested call during the conversion; the nested call returns null above
    // without clearing the outer call's flag.
    control.a |= kImageBusy;
    result = BuildRGBABuffer();
    control.a &= ~uint32_t(kImageBusy);
  }
  // Once the RGBA form stands, the native rows, header and mask are freed unless kImageKeepNative
  // is set, so a pointer from NativeBuffer must not be kept across this call.
  if (!(control.b & kImageKeepNative) && result) FreeImagePixels(this);
  return result;
}

uint8_t* DibImageStruct::GetNativeBuffer(int& rowBytes, bool make) {
  TakeBackPooledPixels();
  if (make && !nativePixels && rgbaPixels) {
    const int w = Width(), h = Height();
    const RGBA* from = effectPixels ? EffectRgba() : Rgba();
    nativePixels = ConvertToNativePixels({from, size_t(ImagePixelCount(w, h))}, rowBytes, w, h);
    if (!nativePixels) return nullptr;
    info = DibInfo::Make(w, h, 24);
    return nativePixels.get();
  }
  rowBytes = int(RowBytes(Width(), 24, 4));
  return nativePixels.get();
}

bool DibImageStruct::CopyNativeBuffer(std::span<uint8_t> destination) {
  TakeBackPooledPixels();
  const RGBA* from = effectPixels ? EffectRgba() : Rgba();
  if (!from) return false;
  const int w = Width(), h = Height();
  int rowBytes = 0;
  return ConvertCopyToNativePixels({from, size_t(ImagePixelCount(w, h))}, destination, rowBytes, w, h);
}

RGBA* DibImageStruct::RGBABuffer() {
  int rowBytes = 0;
  return GetRGBABuffer(rowBytes, true);
}

uint8_t* DibImageStruct::NativeBuffer() {
  int rowBytes = 0;
  return GetNativeBuffer(rowBytes, true);
}

// Builds the RGBA form once and keeps it. The work happens in a local block that becomes the
// member at the end, so a failed conversion leaves the picture as it was.
RGBA* DibImageStruct::BuildRGBABuffer() {
  TakeBackPooledPixels();
  if (rgbaPixels) return Rgba();
  if (!nativePixels) return nullptr;
  const int w = Width(), h = Height();
  const int64_t count = ImagePixelCount(w, h);
  if (count == 0) return nullptr;
  PixelBlock rgba = NewPixelBlock(size_t(count) * 4);
  if (!rgba) return nullptr;
  std::span<RGBA> pixels{reinterpret_cast<RGBA*>(rgba.get()), size_t(count)};
  const int bits = info ? info->header.bitCount : 24;
  std::span<const RgbQuad> table;
  if (info) table = {info->colors.data(), size_t(info->ColorCount())};
  const std::span<const uint8_t> native{nativePixels.get(), size_t(RowBytes(w, bits, 4) * h)};
  if (!PixelsToRGBA(w, h, bits, table, native, pixels, false, 1.0f, false)) return nullptr;
  // A second pass brings the mask into the pixels, stretched when its size differs from the
  // picture's. The key colour with its tolerances is applied only when there is no mask.
  if (maskBits && maskInfo) {
    const int mw = maskInfo->header.width, mh = maskInfo->header.height;
    // A mask in device form has its rows padded to 2 bytes and the top row first, otherwise to 4
    // bytes and the bottom row first: a mask 10 pixels wide takes 2 or 4 bytes a row.
    const bool deviceForm = control.a & kImageMaskDeviceForm;
    const std::span<const uint8_t> mask{maskBits.get(), size_t(RetrieveImageSize(mw, mh, 1, deviceForm))};
    if (mw == w && mh == h) {
      PixelsToRGBA(w, h, 1, {}, mask, pixels, true, 1.0f, !deviceForm);
    } else {
      StretchedPixelsToRGBA(w, h, 1, {}, mask, mw, mh, pixels, true, 1.0f, !deviceForm);
    }
  } else if (transparentColor) {
    ColorToleranceAlpha(pixels, transparentColor, toleranceLow, toleranceHigh);
  }
  rgbaPixels = std::move(rgba);
  return Rgba();
}

bool DibImageStruct::GetPixelColor(int x, int y, float (&color)[4], bool honourMode) {
  TakeBackPooledPixels();
  const uint32_t mode = DrawMode(*this);
  // x and y count from the top left. Under honourMode, draw modes 1 to 3 pass over the RGBA pixels
  // and read the native rows and the mask.
  if (rgbaPixels && !(honourMode && mode >= 1 && mode <= 3)) {
    const int w = Width(), h = Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // The top row is the last one stored: with h = 10, y = 0 reads row 9. The 64-bit product keeps
    // the index from overflowing.
    const RGBA p = Rgba()[int64_t(h - 1 - y) * w + x];
    color[0] = p.red / 255.0f;
    color[1] = p.green / 255.0f;
    color[2] = p.blue / 255.0f;
    color[3] = p.alpha / 255.0f;
    return true;
  }
  bool read = false;
  if (nativePixels && info) {
    const int w = info->header.width, h = info->header.height;
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const int bits = info->header.bitCount;
    const uint8_t* row = nativePixels.get() + RowBytes(w, bits, 4) * (h - 1 - y);
    auto fromTable = [&](int index) {
      const RgbQuad e = index < info->ColorCount() ? info->colors[size_t(index)] : RgbQuad{};
      color[0] = e.red / 255.0f;
      color[1] = e.green / 255.0f;
      color[2] = e.blue / 255.0f;
      color[3] = 1.0f;
      read = true;
    };
    auto fromBytes = [&](int r, int g, int b, float a) {
      color[0] = r / 255.0f;
      color[1] = g / 255.0f;
      color[2] = b / 255.0f;
      color[3] = a;
      read = true;
    };
    switch (bits) {
      case 1:
        fromTable(MaskBit(row, x) ? 1 : 0);
        break;
      case 4:
        // The even column is in the high half of the byte: 0x5A gives 5 for x = 0 and 10 for x =
        // 1.
        fromTable(x & 1 ? row[x / 2] & 0xF : row[x / 2] >> 4);
        break;
      case 8:
        fromTable(row[x]);
        break;
      case 24:
        fromBytes(row[3 * x + 2], row[3 * x + 1], row[3 * x], 1.0f);
        break;
      case 32:
        fromBytes(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3] / 255.0f);
        break;
      case 34:
        fromBytes(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3], 1.0f);
        break;
      default:
        break;
    }
  }
  if (maskBits && maskInfo) {
    const int mw = maskInfo->header.width, mh = maskInfo->header.height;
    if (x >= 0 && y >= 0 && x < mw && y < mh) {
      const bool deviceForm = control.a & kImageMaskDeviceForm;
      const int64_t stride = RowBytes(mw, 1, deviceForm ? 2 : 4);
      const uint8_t* row = maskBits.get() + stride * (deviceForm ? y : mh - 1 - y);
      // The mask overrules the alpha read from the native pixel; outside the mask that alpha
      // stands.
      color[3] = MaskBit(row, x) ? 1.0f : 0.0f;
      read = true;
    }
  }
  // An image with no pixels at all has no colour to give.
  return read;
}

// Makes one gray byte a pixel, rows packed and in the order of the source, and keeps the result.
// Native rows are preferred to RGBA pixels.
uint8_t* DibImageStruct::GrayBuffer() {
  TakeBackPooledPixels();
  if (grayPixels) return grayPixels.get();
  if (!nativePixels && !rgbaPixels) return nullptr;
  const int w = Width(), h = Height();
  const int64_t count = ImagePixelCount(w, h);
  if (count == 0) return nullptr;
  PixelBlock gray = NewPixelBlock(size_t(count));
  if (!gray) return nullptr;
  const int bits = nativePixels ? (info ? info->header.bitCount : 24) : 32;
  const uint8_t* source = nativePixels ? nativePixels.get() : rgbaPixels.get();
  const int64_t stride = RowBytes(w, bits, 4);
  // The weights 4, 6 and 6 add up to 16, so shifting by 4 keeps 255 at 255. Values 100, 50 and 200
  // give (400 + 1500) >> 4 = 118.
  auto level = [](int weighted4, int a, int b) { return uint8_t((4 * weighted4 + 6 * (a + b)) >> 4); };
  auto entryLevel = [&](int index) {
    const RgbQuad e = info && index < info->ColorCount() ? info->colors[size_t(index)] : RgbQuad{};
    return level(e.blue, e.green, e.red);
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = source + stride * y;
    uint8_t* out = gray.get() + int64_t(w) * y;
    for (int x = 0; x < w; ++x) {
      switch (bits) {
        case 1:
          out[x] = MaskBit(row, x) ? 255 : 0;
          break;
        case 4:
          out[x] = entryLevel(x & 1 ? row[x / 2] & 0xF : row[x / 2] >> 4);
          break;
        case 8:
          out[x] = entryLevel(row[x]);
          break;
        case 24:
          out[x] = level(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
          break;
        case 32:
          out[x] = level(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
          break;
        case 34:
          out[x] = level(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
          break;
        default:
          out[x] = 0;
          break;
      }
    }
  }
  grayPixels = std::move(gray);
  return grayPixels.get();
}

// ---- DibImageStruct: setters ----------------------------------------------------------------

void DibImageStruct::SetRGBAImage(std::unique_ptr<DibInfo> newInfo, PixelBlock rgba) {
  // Entries still lent belong to the old picture; if they stayed lent, the next TakeBack would put
  // them over the new pixels.
  ReleasePoolEntry(nativePoolIndex);
  ReleasePoolEntry(rgbaPoolIndex);
  deviceBitmaps.reset();
  nativePixels.reset();
  grayPixels.reset();
  info = std::move(newInfo);
  rgbaPixels = std::move(rgba);
  control.a |= kImageAlphaAltered | kImageUseAlpha;
}

void DibImageStruct::SetImage(std::unique_ptr<DibInfo> newInfo, PixelBlock bits) {
  ReleasePoolEntry(nativePoolIndex);
  deviceBitmaps.reset();
  grayPixels.reset();
  info = std::move(newInfo);
  nativePixels = std::move(bits);
}

void DibImageStruct::SetImageDCSustained(bool sustained) {
  if (sustained) {
    control.a |= kImageDeviceSustained;
  } else {
    control.a &= ~uint32_t(kImageDeviceSustained);
  }
}

void DibImageStruct::SetRGBA(RGBA color) {
  // 255 gives exactly 1, the neutral factor that TakesAlphaPath compares with; 51 gives 0.2.
  alphaFactor = color.alpha / 255.0f;
  redFactor = color.red / 255.0f;
  blueFactor = color.blue / 255.0f;
  greenFactor = color.green / 255.0f;
}

// A deep copy that the caller owns. Lent pixels are taken back first, since the copy would
// otherwise miss them. The key colour and the gray and effect pixels are not carried over.
ImageStruct* DibImageStruct::Clone() {
  TakeBackPooledPixels();
  auto copy = std::make_unique<DibImageStruct>();
  const int w = Width(), h = Height();
  if (info) copy->info = std::make_unique<DibInfo>(*info);
  if (nativePixels) {
    const int bits = info ? info->header.bitCount : 24;
    copy->nativePixels = CopyBlock(nativePixels.get(), RetrieveImageSize(w, h, bits, false));
  }
  if (maskInfo && maskBits) {
    // The mask is copied in the form it is stored in.
    copy->maskInfo = std::make_unique<DibInfo>(*maskInfo);
    copy->maskBits = CopyBlock(maskBits.get(), RetrieveImageSize(maskInfo->header.width, maskInfo->header.height, 1,
                                                                 control.a & kImageMaskDeviceForm));
  }
  if (rgbaPixels) copy->rgbaPixels = CopyBlock(rgbaPixels.get(), ImagePixelCount(w, h) * 4);
  copy->alphaFactor = alphaFactor;
  copy->redFactor = redFactor;
  copy->blueFactor = blueFactor;
  copy->greenFactor = greenFactor;
  copy->width = width;
  copy->height = height;
  // The mask form flag has to go with the copied mask, and the alpha flags with the copied RGBA
  // pixels.
  constexpr uint32_t kCloned = kImageMaskDeviceForm | kImageAlphaAltered | kImageUseAlpha;
  copy->control.a = (copy->control.a & ~kCloned) | (control.a & kCloned);
  return copy.release();
}

// Turns native rows of another depth into 24 bits, or else writes the native rows anew from the
// RGBA pixels. Rows that are 24-bit already, with no RGBA pixels, stay as they are.
void DibImageStruct::ConvertToRGB24() {
  TakeBackPooledPixels();
  const int w = Width(), h = Height();
  if (nativePixels && info && info->header.bitCount != 24) {
    const int bits = info->header.bitCount;
    const std::span<const RgbQuad> table{info->colors.data(), size_t(info->ColorCount())};
    const std::span<const uint8_t> source{nativePixels.get(), size_t(RowBytes(w, bits, 4) * h)};
    PixelBlock converted = ConvertRGB(w, h, bits, table, source, false);
    if (!converted) return;
    // The 24-bit rows have no alpha, so the old block lives on as the RGBA form; it must be moved
    // before nativePixels is replaced.
    if (bits == 32 && !rgbaPixels) {
      // 32-bit native pixels are laid out as RGBA pixels.
      rgbaPixels = std::move(nativePixels);
      control.a |= kImageAlphaAltered | kImageUseAlpha;
    }
    nativePixels = std::move(converted);
    info->header = DibHeader{};
    info->header.width = w;
    info->header.height = h;
    info->header.bitCount = 24;
    info->colors.clear();
    return;
  }
  if (rgbaPixels) {
    int rowBytes = 0;
    nativePixels = ConvertToNativePixels({Rgba(), size_t(ImagePixelCount(w, h))}, rowBytes, w, h);
    if (!info) info = DibInfo::Make(w, h, 24);
    info->header.bitCount = 24;
  }
}

// The colour table is lent, not copied: the pointer holds until info or its colours change, as in
// ConvertToRGB24.
void DibImageStruct::GetFormat(int& formatWidth, int& formatHeight, int& bits, const RgbQuad*& colorTable,
                               int& colorCount) {
  TakeBackPooledPixels();
  formatWidth = Width();
  formatHeight = Height();
  colorTable = nullptr;
  colorCount = 0;
  if (IfUseAlpha(this)) {
    bits = 32;
  } else if (!info || !nativePixels) {
    bits = rgbaPixels ? 32 : 24;
  } else {
    bits = info->header.bitCount;
    if (bits != 24) {
      colorTable = info->colors.data();
      colorCount = info->ColorCount();
    }
  }
}

// Scales the RGBA pixels if there are some, else the native rows, and brings the size records and
// dependent buffers into line. True also when the size is already right.
bool DibImageStruct::ResampleSize(float newWidthUnits, float newHeightUnits, int filter) {
  TakeBackPooledPixels();
  if (!rgbaPixels && (!nativePixels || !info)) return false;
  float fw = newWidthUnits, fh = newHeightUnits;
  if (ImageHooks().toDevicePixels) ImageHooks().toDevicePixels(fw, fh);
  int newWidth = int(fw), newHeight = int(fh);
  if (newWidth == 0 && newHeight == 0) return false;
  const int w = Width(), h = Height();
  if (w == 0 || h == 0) return false;
  // A side of 0 follows from the other by the picture's proportions: 400 x 300 brought to width
  // 200 gets the height 200 x 300 / 400 = 150. A side that still comes out as 0 is refused below.
  if (newWidth == 0) newWidth = int(int64_t(newHeight) * w / h);
  if (newHeight == 0) newHeight = int(int64_t(newWidth) * h / w);
  if (newWidth == w && newHeight == h) return true;
  if (ImagePixelCount(w, h) == 0 || ImagePixelCount(newWidth, newHeight) == 0) return false;
  // Table indices cannot be averaged, and the native resize below takes 24-bit rows. 32-bit rows
  // become RGBA pixels here and go through the first branch.
  if (info && info->header.bitCount != 24) ConvertToRGB24();
  effectPixels.reset();
  deviceBitmaps.reset();
  // Copies, because ImageResize sets its sizes to 0 when it refuses.
  int resizedWidth = newWidth;
  int resizedHeight = newHeight;
  bool changed = false;
  if (rgbaPixels) {
    const size_t bytes = size_t(ImagePixelCount(w, h)) * 4;
    PixelBlock block = ImageResize(w, h, 32, {rgbaPixels.get(), bytes}, resizedWidth, resizedHeight, changed,
                                   filter, false);
    if (!block) return false;
    rgbaPixels = std::move(block);
    // These rows have the old size. They are made again here only under kImageKeepNative;
    // otherwise NativeBuffer builds them on demand.
    nativePixels.reset();
    if (control.b & kImageKeepNative) {
      const std::span<const uint8_t> source{rgbaPixels.get(), size_t(ImagePixelCount(newWidth, newHeight)) * 4};
      nativePixels = ConvertRGB(newWidth, newHeight, 32, {}, source, false);
      if (!info) info = DibInfo::Make(newWidth, newHeight, 24);
      info->header.bitCount = 24;
    }
  } else {
    const size_t bytes = size_t(RowBytes(w, 24, 4) * h);
    PixelBlock block =
        ImageResize(w, h, {nativePixels.get(), bytes}, resizedWidth, resizedHeight, changed, filter);
    if (!block) return false;
    nativePixels = std::move(block);
  }
  if (info) {
    // Width and Height read the header when there is one and the members otherwise, so both must
    // carry the new size.
    info->header.width = newWidth;
    info->header.height = newHeight;
  }
  width = newWidth;
  height = newHeight;
  grayPixels.reset();
  // The mask was made for the old size.
  RemoveMaskBits(this);
  return true;
}

// ---- DibImageStruct: transparent colour ---------------------------------------------------

void DibImageStruct::RestoreTransparentColor() {
  // Undoes BuildColorMask: where the mask is clear, the old key colour is written back over the
  // white that was painted there. Red is the lowest byte of the colour: 0x0080FF gives red 255,
  // green 128, blue 0.
  const uint32_t old = transparentColor & kColorMarkerMask;
  const uint8_t r = old & 0xFF, g = old >> 8 & 0xFF, b = old >> 16 & 0xFF;
  if (maskBits && maskInfo) {
    const int w = Width(), h = Height();
    const int mw = maskInfo->header.width, mh = maskInfo->header.height;
    const bool deviceForm = control.a & kImageMaskDeviceForm;
    const int64_t maskStride = RowBytes(mw, 1, deviceForm ? 2 : 4);
    const int bits = info && nativePixels ? info->header.bitCount : 0;
    const int64_t stride = RowBytes(w, bits, 4);
    for (int y = 0; y < std::min(h, mh); ++y) {
      // y counts stored rows from the bottom here, so the device form, top row first, is the one
      // to flip.
      const uint8_t* maskRow = maskBits.get() + maskStride * (deviceForm ? mh - 1 - y : y);
      uint8_t* row = bits ? nativePixels.get() + stride * y : nullptr;
      for (int x = 0; x < std::min(w, mw); ++x) {
        if (MaskBit(maskRow, x)) continue;
        if (rgbaPixels) Rgba()[int64_t(y) * w + x] = RGBA{r, g, b, 255};
        if (bits == 32) {
          row[4 * x] = r, row[4 * x + 1] = g, row[4 * x + 2] = b, row[4 * x + 3] = 255;
        } else if (bits == 34) {
          row[4 * x + 1] = r, row[4 * x + 2] = g, row[4 * x + 3] = b;
        } else if (bits == 24) {
          row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r;
        }
      }
    }
    // At 8 bits and below the pixels kept their index, so restoring the one entry restores them
    // all.
    if (info && bits <= 8 && transparentIndex >= 0 && transparentIndex < int(info->colors.size())) {
      info->colors[size_t(transparentIndex)] = RgbQuad{b, g, r, 0};
    }
  }
  transparentColor = 0;
  transparentIndex = -1;
}

// Makes a mask of the picture's size that is clear where a pixel has the key colour, and paints
// those pixels or their table entry white. The native rows and header must exist, which
// SetTransparentColor checks.
bool DibImageStruct::BuildColorMask(uint32_t color) {
  const int w = Width(), h = Height();
  const int bits = info->header.bitCount;
  if (ImagePixelCount(w, h) == 0) return false;
  const uint32_t key = color & kColorMarkerMask;
  const uint8_t r = key & 0xFF, g = key >> 8 & 0xFF, b = key >> 16 & 0xFF;
  int index = -1;
  if (bits <= 8) {
    const int count = info->ColorCount();
    for (int i = 0; i < count && index < 0; ++i) {
      const RgbQuad e = info->colors[size_t(i)];
      if (e.red == r && e.green == g && e.blue == b) index = i;
    }
    // At 4 bits a colour missing from the table still gives a mask: no pixel equals -1, so all are
    // opaque.
    if (index < 0 && bits != 4) return false;
    if (index >= 0) info->colors[size_t(index)] = RgbQuad{255, 255, 255, 0};
    transparentIndex = index;
  } else if (bits != 24 && bits != 32 && bits != 34) {
    return false;
  }
  const bool deviceForm = control.a & kImageMaskDeviceForm;
  const int64_t maskStride = RowBytes(w, 1, deviceForm ? 2 : 4);
  PixelBlock mask = NewPixelBlock(size_t(maskStride * h));
  if (!mask) return false;
  std::memset(mask.get(), 0, size_t(maskStride * h));
  const int64_t stride = RowBytes(w, bits, 4);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = nativePixels.get() + stride * y;
    uint8_t* maskRow = mask.get() + maskStride * (deviceForm ? h - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      bool transparent = false;
      switch (bits) {
        case 1:
          transparent = int(MaskBit(row, x)) == index;
          break;
        case 4:
          transparent = (x & 1 ? row[x / 2] & 0xF : row[x / 2] >> 4) == index;
          break;
        case 8:
          transparent = row[x] == index;
          break;
        case 24:
          // Blue is stored first, so moving the first byte to the top gives the order of the key,
          // red lowest.
          transparent = uint32_t(row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]) == key;
          if (transparent) std::memset(row + 3 * x, 255, 3);
          break;
        default: {
          // 32 bits: red, green, blue first; 34 bits: after one ignored byte.
          uint8_t* p = row + 4 * x + (bits == 34 ? 1 : 0);
          transparent = p[0] == r && p[1] == g && p[2] == b;
          if (transparent) std::memset(p, 255, 3);
          break;
        }
      }
      // Column 10, for example, is bit 0x20 of byte 1.
      if (!transparent) maskRow[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
  }
  maskBits = std::move(mask);
  maskInfo = DibInfo::Make(w, h, 1, 2);
  maskInfo->header.colorsUsed = 2;
  maskInfo->header.colorsImportant = 2;
  maskInfo->colors = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  return true;
}

bool DibImageStruct::SetTransparentColor(uint32_t color, int low, int high, bool apply) {
  TakeBackPooledPixels();
  if (!apply) {
    transparentColor = color;
    toleranceLow = low;
    toleranceHigh = high;
    return false;
  }
  // The mask must also be in the state the colour calls for: a colour noted earlier with apply
  // false has no mask yet, so the call goes on.
  if (color == transparentColor && low == toleranceLow && high == toleranceHigh && bool(maskBits) == (color != 0)) {
    return false;
  }
  // Needs the old mask and the old colour, so it comes before both are replaced below.
  RestoreTransparentColor();
  toleranceLow = low;
  toleranceHigh = high;
  grayPixels.reset();
  if (color == 0) {
    RemoveMaskBits(this);
    return false;
  }
  const uint32_t key = color & kColorMarkerMask;
  if (rgbaPixels) {
    const uint8_t r = key & 0xFF, g = key >> 8 & 0xFF, b = key >> 16 & 0xFF;
    for (RGBA& p : std::span<RGBA>(Rgba(), size_t(ImagePixelCount(Width(), Height())))) {
      // Only an exact match counts here; the tolerances are used by BuildRGBABuffer.
      if (p.red == r && p.green == g && p.blue == b) p.alpha = 0;
    }
  }
  RemoveMaskBits(this);
  transparentColor = color;
  // With RGBA pixels alone the alpha written above is the whole effect, and the answer is still
  // false: true means that a mask was built.
  if (!nativePixels || !info) return false;
  return BuildColorMask(color);
}

// ---- Free functions ---------------------------------------------------------------------------

ImageStruct* CreateEmptyImage() { return new DibImageStruct(); }

void DeleteImageStruct(ImageStruct* image) {
  if (!image) return;
  // A shared image is only marked; the image and its pixels stay for the other holders.
  if (image->control.b & kImageSharedMask) {
    image->control.b |= kImageDeleteRequested;
    return;
  }
  delete image;
}

// Drops the native rows, lent or not, with their header and the mask, and keeps the RGBA pixels. A
// shared image is left untouched.
void FreeImagePixels(ImageStruct* image) {
  if (!image || (image->control.b & kImageSharedMask)) return;
  image->nativePixels.reset();
  if (DibImageStruct* dib = AsDib(image)) {
    dib->ReleasePoolEntry(dib->nativePoolIndex);
    if (dib->info) {
      // The size outlives the header: the RGBA pixels that remain need it.
      image->width = dib->info->header.width;
      image->height = dib->info->header.height;
      dib->info.reset();
    }
  }
  RemoveMaskBits(image);
}

void RemoveMaskBits(ImageStruct* image) {
  if (!image) return;
  image->maskBits.reset();
  if (DibImageStruct* dib = AsDib(image)) dib->maskInfo.reset();
}

void RemoveMaskInImage(ImageStruct* image) {
  if (DibImageStruct* dib = AsDib(image)) dib->alphaMask = nullptr;
}

// The flag alone is not enough: without RGBA pixels there is no alpha to use.
bool IfUseAlpha(ImageStruct* image) {
  if (!image || !(image->control.a & kImageUseAlpha)) return false;
  const DibImageStruct* dib = AsDib(image);
  return dib ? dib->HasRGBAPixels() : bool(image->rgbaPixels);
}

bool IfDrawAlpha(ImageStruct* image) {
  DibImageStruct* dib = AsDib(image);
  return dib && dib->HasRGBAPixels() && dib->TakesAlphaPath();
}

// Whether the application reports a blend other than the pair 0x302 and 0x303. A factor left at -1
// counts as no answer and gives false.
bool IsSpecificBlend() {
  if (!ImageHooks().blendFactors) return false;
  int32_t source = -1, destination = -1;
  ImageHooks().blendFactors(source, destination);
  if (source == -1 || destination == -1) return false;
  return !(source == 0x302 && destination == 0x303);
}

void GetImageControlWord(ImageStruct* image, ImageControlWord& word) {
  if (image) word = image->control;
}

// Replaces all flags at once, including those that say how the mask is stored and whether alpha
// counts, so change a word read with GetImageControlWord rather than pass a fresh one.
void SetImageControlWord(ImageStruct* image, const ImageControlWord& word) {
  if (image) image->control = word;
}
