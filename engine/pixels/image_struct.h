// The engine's picture in memory. An ImageStruct keeps its picture in up to
// three forms that are converted into one another on demand:
//  - native pixels: device-independent pixels described by a DibInfo (the
//    40-byte header fields and a colour table), rows bottom-up, each row
//    padded to 4 bytes; 1, 4 and 8 bits index the colour table, 24 bits are
//    blue, green, red, 32 bits red, green, blue, alpha, and 34 bits one
//    ignored byte, then red, green, blue;
//  - RGBA pixels: width x height RGBA values, rows bottom-up, no padding;
//  - gray pixels: width x height bytes, built on demand.
// A 1-bit mask (1 opaque, 0 transparent) goes with the native pixels; in
// device form (control bit 0 of word A) its rows run top-down padded to 2
// bytes, otherwise bottom-up padded to 4.
//
// Pixel buffers are engine memory blocks (MemAlloc); a buffer handed to an
// image belongs to it. An idle image may lend its native and RGBA pixels
// to the application's buffer pool (PoolPixels), which may write them out
// to its swap files; every operation of the image that reads or changes
// pixels takes them back first, and code that reads the pixel members
// directly calls TakeBackPooledPixels before it. Colours given as one word
// are colour references: red in bits 0-7, green 8-15, blue 16-23; the
// colour allocator's marker in the top byte is masked off before any
// comparison with pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/geo_types.h"

// An engine memory block that is freed with MemFree.
struct MemBlockFree {
  void operator()(void* block) const { MemFree(block); }
};
using PixelBlock = std::unique_ptr<uint8_t[], MemBlockFree>;
// A new uninitialised block of `size` bytes; null when size is 0 or the
// memory is not there.
PixelBlock NewPixelBlock(size_t size);

// Limits on the pictures an image holds: each side at most kMaxImageSide
// pixels and at most kMaxImagePixels pixels in all (1 GiB of RGBA pixels).
constexpr int kMaxImageSide = 65535;
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;
// width x height when both sides are positive and within the limits, else 0.
int64_t ImagePixelCount(int width, int height);
// A pixel coordinate or count as an int, truncated and kept within
// +-2^30 (NaN: 0), so that no script value overflows pixel arithmetic.
int PixelIndex(double value);

// One entry of a colour table: blue, green, red, reserved.
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

// The fields of a device-independent bitmap header, in the order and with
// the sizes of its 40 bytes in files and on the clipboard.
struct DibHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};

// A bitmap header with its colour table.
struct DibInfo {
  DibHeader header;
  std::vector<RgbQuad> colors;

  // A header of that size and bit count with `colorCount` black entries.
  static std::unique_ptr<DibInfo> Make(int width, int height, int bits, int colorCount = 0);
  // The entries the pixels may index: colorsUsed, else 2, 16 or 256 for
  // 1, 4 and 8 bits (0 for other counts), never more than the table has.
  int ColorCount() const;
};

// Control word A.
enum ImageControlA : uint32_t {
  kImageMaskDeviceForm = 1u << 0,   // mask rows top-down, padded to 2 bytes
  kImageAlphaAltered = 1u << 1,     // with kImageUseAlpha when alpha was installed
  kImageOpaque = 1u << 2,           // never drawn or treated as transparent
  kImageDeviceSustained = 1u << 3,  // an alpha mask keeps the native side
  kImageBusy = 1u << 4,             // the RGBA pixels are being built
  kImageIntensityShift = 5,         // 4 bits: intensity blend kind
  kImageIntensityMask = 0xFu << 5,
  kImageDrawModeShift = 9,  // 4 bits: drawing mode
  kImageDrawModeMask = 0xFu << 9,
  kImageUseAlpha = 1u << 13,        // the RGBA pixels carry meaningful alpha
  kImageReadBackPixels = 1u << 14,  // read-back pixels present
  kImageInterlaced = 1u << 15,      // the picture was stored interlaced
};
constexpr uint32_t kImageControlADefault = 0x21;

// Control word B.
enum ImageControlB : uint32_t {
  kImageAccumulateEffects = 1u << 0,
  kImageAlwaysReapplyEffects = 1u << 1,
  kImageKeepNative = 1u << 9,          // building RGBA pixels keeps the native ones
  kImageOpaqueWithoutMask = 1u << 10,  // opaque blits ignore the mask
  kImageSharedData = 1u << 11,         // pixels belong to a shared-data entry
  kImageSharedPool = 1u << 12,         // pixels belong to a pool
  kImageDeleteRequested = 1u << 13,    // DeleteImageStruct met a shared image
};
constexpr uint32_t kImageControlBDefault = 0x202;
constexpr uint32_t kImageSharedMask = kImageSharedData | kImageSharedPool;

// The two control words of an image, read and written whole.
struct ImageControlWord {
  uint32_t a = kImageControlADefault;
  uint32_t b = kImageControlBDefault;
};

class ImageProxy;

// What the drawing layer keeps for an image between draws (its off-screen
// device with the picture); the layer fills it in. It goes with the image
// and whenever the image takes new pixels.
class ImageDeviceBitmaps {
 public:
  virtual ~ImageDeviceBitmaps() = default;
};

// What the layers above keep with a picture (the record of its file, with
// its hotspots and named values). The picture owns it: it goes with the
// picture, and clones do not carry it.
class ImageAttachment {
 public:
  virtual ~ImageAttachment() = default;
};

// The colour-allocator marker is masked off colours before comparisons.
constexpr uint32_t kColorMarkerMask = 0xFDFFFFFF;

// The picture interface: file readers and writers, image objects and
// modifiers exchange pictures as ImageStruct pointers. Drawing on devices
// lives with the drawing layer (image_drawing.h), which works on this
// interface.
class ImageStruct {
 public:
  ImageStruct() = default;
  // An image owns its buffers: it is never copied member by member.
  ImageStruct(const ImageStruct&) = delete;
  ImageStruct& operator=(const ImageStruct&) = delete;

  // Stores the colour and the tolerances; with `apply` also builds the
  // mask of that colour and answers whether a mask was made.
  virtual bool SetTransparentColor(uint32_t color, int low, int high, bool apply) = 0;
  virtual uint32_t TransparentColor() = 0;
  // The size in the application's length unit: the pixel count times the
  // length of one pixel. Drawing turns it into device pixels.
  virtual WH DisplaySize() = 0;
  // The header's size when there is a header, else the size members.
  virtual int Width() = 0;
  virtual int Height() = 0;
  // 32 with meaningful alpha, else the header's bit count, else 32 with
  // RGBA pixels, else the screen's depth.
  virtual int BitsPerPixel() = 0;
  // The RGBA pixels (4 x width bytes a row). Without `base`, effect
  // pixels are preferred; otherwise they are built from the native pixels
  // when needed, which are then freed unless kImageKeepNative is set.
  virtual RGBA* GetRGBABuffer(int& rowBytes, bool base) = 0;
  // The native pixels; with `make`, 24-bit ones are made from the RGBA
  // pixels when there are none.
  virtual uint8_t* GetNativeBuffer(int& rowBytes, bool make) = 0;
  // Writes the effect (else RGBA) pixels as 24-bit rows padded to 4 bytes;
  // false when there are none or the destination is too small.
  virtual bool CopyNativeBuffer(std::span<uint8_t> destination) = 0;
  virtual RGBA* RGBABuffer() = 0;
  virtual uint8_t* NativeBuffer() = 0;
  // Makes the RGBA pixels from the native pixels and the mask or the
  // transparent colour; null when there is nothing to make them from.
  virtual RGBA* BuildRGBABuffer() = 0;
  // The colour of a pixel (y from the top) as red, green, blue, alpha in
  // 0..1; false outside the picture.
  virtual bool GetPixelColor(int x, int y, float (&color)[4], bool honourMode) = 0;
  virtual uint8_t* GrayBuffer() = 0;
  virtual bool HasTransparency() = 0;
  virtual DibInfo* BitmapInfo() = 0;
  // Takes `info` and the RGBA pixels `rgba` (width x height of the header,
  // 4 bytes each):
  // the old header and native pixels go, alpha counts from now on.
  virtual void SetRGBAImage(std::unique_ptr<DibInfo> /*info*/, PixelBlock /*rgba*/) {}
  // Takes `info` and its native pixels, which hold at least RowBytes(width,
  // bit count, 4) x height bytes (rows bottom-up, the header's height
  // positive).
  virtual void SetImage(std::unique_ptr<DibInfo> /*info*/, PixelBlock /*bits*/) {}
  virtual ~ImageStruct() = default;
  virtual void SetImageDCSustained(bool /*sustained*/) {}
  // A new image with the header, native pixels, mask, RGBA pixels, factors,
  // size and control bits 0, 1 and 13 of word A of this one.
  virtual ImageStruct* Clone() = 0;
  // The four intensity factors from a colour (each byte / 255).
  virtual void SetRGBA(RGBA /*color*/) {}
  // Makes the native pixels 24-bit.
  virtual void ConvertToRGB24() = 0;
  // The size, bit count and colour table the image is stored with.
  virtual void GetFormat(int& width, int& height, int& bits, const RgbQuad*& colorTable, int& colorCount) = 0;
  // Resizes the picture to width x height in the application's units (one
  // of them 0: kept in proportion) with a resize filter; true when the
  // pixels changed.
  virtual bool ResampleSize(float /*width*/, float /*height*/, int /*filter*/) { return false; }
  // Brings pixels lent to the buffer pool back into the members; false
  // when a buffer could not be read back (it stays in the pool, and its
  // member stays empty).
  virtual bool TakeBackPooledPixels() { return true; }

  // ---- Effects (image_effects.cpp): written into the effect pixels ------
  // Dims or tints by the four factors (the blend kind of word A chooses
  // how); neutral factors free the effect pixels. A new alpha-mask image is
  // installed first.
  virtual void SetIntensity(ImageStruct* alphaMask, float alpha, float red, float green, float blue) = 0;
  // Scales the channels of the rectangle (y from the top) by the factors.
  virtual void TintRect(float alpha, float red, float green, float blue, int x, int y, int width, int height) = 0;
  // Writes the mask picture (resized to this size) into the alpha of the
  // RGBA pixels, or the alpha factor without a mask; false without pixels.
  virtual bool SetNewAlphaMask(ImageStruct* mask, float alpha) = 0;
  // Builds the RGBA pixels with the mask applied: as alpha (fit mode 0) or
  // as a picture frame the picture is fitted into (fit mode 1, hole box to
  // `holeBox`). False when alpha was installed (unless forced) or there
  // are no pixels.
  virtual bool ApplyAlphaMask(ImageStruct* mask, float strength, bool freeNative, bool force, uint16_t fitMode,
                              RECT* holeBox) = 0;
  // Fades the border of `percent` of the size to clear: shape 1 a
  // rectangle, others an ellipse.
  virtual void SetSoftEdge(int percent, uint16_t shape, bool force) = 0;
  // Fills the picture's colour (mode bit 1) or alpha with a texture image,
  // stretched (bit 0) or tiled, inverted with bit 2. Null forgets it.
  virtual void SetTexture(ImageStruct* texture, uint32_t mode, bool force) = 0;

  PixelBlock nativePixels;
  PixelBlock maskBits;
  // The size when there is no bitmap header.
  int32_t width = 0;
  int32_t height = 0;
  // The size of the picture in its file when it was decoded at a reduced
  // scale.
  int32_t fullWidth = 0;
  int32_t fullHeight = 0;
  PixelBlock rgbaPixels;
  PixelBlock grayPixels;
  // The RGBA pixels with the current effects applied; drawn when present.
  PixelBlock effectPixels;
  ImageControlWord control;
  uint32_t transparentColor = 0;
  int32_t toleranceLow = 0;
  int32_t toleranceHigh = 0;
  int32_t dotsPerInch = 72;
  std::unique_ptr<ImageDeviceBitmaps> deviceBitmaps;
  std::unique_ptr<ImageAttachment> attachment;

  RGBA* Rgba() { return reinterpret_cast<RGBA*>(rgbaPixels.get()); }
  RGBA* EffectRgba() { return reinterpret_cast<RGBA*>(effectPixels.get()); }
};

// The one implementation of the picture interface.
class DibImageStruct : public ImageStruct {
 public:
  DibImageStruct() = default;
  ~DibImageStruct() override;

  bool SetTransparentColor(uint32_t color, int low, int high, bool apply) override;
  uint32_t TransparentColor() override { return transparentColor; }
  WH DisplaySize() override;
  int Width() override;
  int Height() override;
  int BitsPerPixel() override;
  RGBA* GetRGBABuffer(int& rowBytes, bool base) override;
  uint8_t* GetNativeBuffer(int& rowBytes, bool make) override;
  bool CopyNativeBuffer(std::span<uint8_t> destination) override;
  RGBA* RGBABuffer() override;
  uint8_t* NativeBuffer() override;
  RGBA* BuildRGBABuffer() override;
  bool GetPixelColor(int x, int y, float (&color)[4], bool honourMode) override;
  uint8_t* GrayBuffer() override;
  bool HasTransparency() override;
  DibInfo* BitmapInfo() override { return info.get(); }
  void SetRGBAImage(std::unique_ptr<DibInfo> newInfo, PixelBlock rgba) override;
  void SetImage(std::unique_ptr<DibInfo> newInfo, PixelBlock bits) override;
  void SetImageDCSustained(bool sustained) override;
  ImageStruct* Clone() override;
  void SetRGBA(RGBA color) override;
  void ConvertToRGB24() override;
  void GetFormat(int& width, int& height, int& bits, const RgbQuad*& colorTable, int& colorCount) override;
  bool ResampleSize(float width, float height, int filter) override;
  void SetIntensity(ImageStruct* mask, float alpha, float red, float green, float blue) override;
  void TintRect(float alpha, float red, float green, float blue, int x, int y, int width, int height) override;
  bool SetNewAlphaMask(ImageStruct* mask, float alpha) override;
  bool ApplyAlphaMask(ImageStruct* mask, float strength, bool freeNative, bool force, uint16_t fitMode,
                      RECT* holeBox) override;
  void SetSoftEdge(int percent, uint16_t shape, bool force) override;
  void SetTexture(ImageStruct* newTexture, uint32_t mode, bool force) override;
  bool TakeBackPooledPixels() override;

  // Lends the native and RGBA pixels to `pool` (which must outlive the
  // loan): the members become empty and the entry indices are kept. A
  // buffer the pool has no room for stays. True when any buffer went.
  bool PoolPixels(ImageProxy& pool);
  // Gives the entry up and frees its buffer; the index becomes -1.
  void ReleasePoolEntry(int32_t& index);
  // The RGBA pixels exist, in the members or in the pool.
  bool HasRGBAPixels() const { return rgbaPixels || rgbaPoolIndex >= 0; }

  // Whether the image is drawn through its RGBA pixels: not opaque, and an
  // alpha mask, a factor other than 1, no header, altered alpha, or RGBA
  // pixels in drawing mode 9.
  bool TakesAlphaPath() const;

  std::unique_ptr<DibInfo> info;
  std::unique_ptr<DibInfo> maskInfo;
  // The entries of the native and RGBA pixels in `pool`; -1 when not
  // lent.
  int32_t nativePoolIndex = -1;
  int32_t rgbaPoolIndex = -1;
  ImageProxy* pool = nullptr;
  // An alpha-mask picture (not owned).
  ImageStruct* alphaMask = nullptr;
  // The colour-table entry that matches the transparent colour; -1 none.
  int32_t transparentIndex = -1;
  float alphaFactor = 1.0f;
  float redFactor = 1.0f;
  float blueFactor = 1.0f;
  float greenFactor = 1.0f;
  // The border percentage of the soft edge; 0 none.
  int32_t softEdgePercent = 0;
  // The texture image (not owned).
  ImageStruct* texture = nullptr;

 private:
  // Clears the old transparent colour out of the pixels and colour table.
  void RestoreTransparentColor();
  // Builds the mask of `color` from the native pixels; false when none.
  bool BuildColorMask(uint32_t color);
  // The RGBA pixels, made from the native pixels and the mask when
  // missing; null without pixels.
  RGBA* EnsureRGBA();
  // The effect pixels, a copy of the RGBA pixels when missing.
  RGBA* EnsureEffect();
  // The effect pixels become a copy of the RGBA pixels.
  void ResetEffect();
  // The buffer of the entry back from the pool into `block`.
  bool TakeBack(int32_t& index, PixelBlock& block);
};

// A new empty image with the default settings.
ImageStruct* CreateEmptyImage();
// Deletes the image, or only marks it (kImageDeleteRequested) when its
// pixels are shared. Null is ignored.
void DeleteImageStruct(ImageStruct* image);
// Releases the native side (native pixels, header, mask) unless the pixels
// are shared.
void FreeImagePixels(ImageStruct* image);
// Frees the mask bits and the mask header.
void RemoveMaskBits(ImageStruct* image);
// Forgets the alpha-mask picture without touching it.
void RemoveMaskInImage(ImageStruct* image);
// The image has RGBA pixels whose alpha counts.
bool IfUseAlpha(ImageStruct* image);
// The image has RGBA pixels and is drawn through its alpha.
bool IfDrawAlpha(ImageStruct* image);
// The application's current blend pair is set and is not the plain
// source-alpha blend.
bool IsSpecificBlend();
void GetImageControlWord(ImageStruct* image, ImageControlWord& word);
void SetImageControlWord(ImageStruct* image, const ImageControlWord& word);
