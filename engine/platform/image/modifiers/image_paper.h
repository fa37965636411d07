// Paper (script class "ImagePaper"): the picture, scaled to fit, laid on a
// sheet of a paper picture or of a plain colour, inside borders. Also the
// helpers that the paper and the frames share: the shared picture they
// read and the limits of the sizes they make.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_modifier.h"

class DataShared;

// Borders, covers and margins a script may give a paper or a frame.
constexpr int kMaxFrameMargin = 4096;
// The largest paper or framed picture made: 8192 x 8192 pixels.
constexpr int64_t kMaxFramedPixels = int64_t(1) << 26;

// The RGBA pixels (rows bottom-up, no padding) of the picture a shared
// entry holds; empty without an entry or pixels.
struct FramePicture {
  const RGBA* pixels = nullptr;
  int width = 0;
  int height = 0;
  explicit operator bool() const { return pixels && width > 0 && height > 0; }
};
FramePicture SharedFramePicture(DataShared* entry);

// Whether a filter may make a picture of width x height: positive sides
// within kMaxFramedPixels; otherwise logged for the filter.
bool FramedSizeUsable(NamedObject& filter, const char* className, int64_t width, int64_t height);

// Resamples the picture of a shared entry by the factors (filter as
// ImageStruct::ResampleSize takes it).
void ResampleSharedPicture(DataShared* entry, float fx, float fy, int filter);

class ImagePaper : public ImageModifier {
 public:
  ImagePaper(const char* name, NamedObject* parent);
  ImagePaper(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* attribute) override;
  // The picture fitted into the free box of the sheet; the result is the
  // sheet. False, the picture left as it is, for attributes out of range
  // (logged), a sheet of no size or one too large.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The sheet's size; the offsets centre the picture on it.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override { return 2; }
  // Scales the paper size and the borders by the factors (truncated); with
  // a mode other than 0 the paper picture is resampled by them too.
  virtual void ScaleFrameSizes(float fx, float fy, int unused, int mode);

  DataShared* paper = nullptr;
  RGBA paperColor{255, 255, 255, 255};
  float ratio = 1.0f;
  int paperWidth = 0;
  int paperHeight = 0;
  int leftBorder = 0;
  int rightBorder = 0;
  int topBorder = 0;
  int bottomBorder = 0;

 private:
  // The attributes a pass can work with; logged when `log` is set.
  bool AttributesUsable(bool log);
  // The sheet's size for a picture of width x height.
  void SheetSize(int width, int height, int64_t& sheetWidth, int64_t& sheetHeight);
  // Lays the paper picture, resized to the sheet, or the paper colour into
  // `out`.
  void LaySheet(RGBA* out, int sheetWidth, int sheetHeight);

  // The paper picture at the size it was last resized to.
  PixelBlock scaledPaper_;
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
};

// Registers "ImagePaper" under "ImageModifier".
void InitializePaperClass(ObjClass* modifierClass);
