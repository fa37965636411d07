/*
 * Lays a picture, scaled to fit inside borders, on a sheet of paper, and holds the helpers for
 * shared pictures and size limits that the frame filters use too. A pass checks the attributes,
 * settles the sheet's size, lays the paper or its colour and then copies the fitted picture on
 * top. ModifySize takes the size from the same SheetSize, so the size told beforehand matches the
 * one made. The resized paper is kept between passes and has to be dropped whenever the paper
 * picture changes.
 */
#include "engine/platform/image/modifiers/image_paper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "engine/pixels/image_resize.h"
#include "engine/pixels/pixel_blend.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// The result borrows the pixels of the entry's picture and owns nothing, so it should be fetched
// anew for each use and not kept across a resampling of that picture.
FramePicture SharedFramePicture(DataShared* entry) {
  ImageStruct* picture = SharedEntryPicture(entry);
  if (!picture) return {};
  int rowBytes = 0;
  const RGBA* pixels = picture->GetRGBABuffer(rowBytes, true);
  const int width = picture->Width(), height = picture->Height();
  // Callers copy and resize the pixels as one run of width * height * 4 bytes. Rows with padding
  // would shift the picture, so a picture 100 wide must have rows of exactly 400 bytes.
  if (!pixels || ImagePixelCount(width, height) == 0 || rowBytes != width * 4) return {};
  return FramePicture{pixels, width, height};
}

bool FramedSizeUsable(NamedObject& filter, const char* className, int64_t width, int64_t height) {
  // The sides are tested first, so the product is taken only of bounded values and cannot
  // overflow. 8192 x 8192 is exactly 1 << 26 pixels and within the area limit; one more row is
  // over it.
  if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
      width * height <= kMaxFramedPixels)
    return true;
  if (g_scriptContext) {
    const char* name = filter.Name();
    // A null name becomes an empty string, as appending a null pointer to a std::string is
    // undefined.
    g_scriptContext->LogFault(std::string(className) + " \"" + (name ? name : "") + "\": a picture of " +
                              std::to_string(width) + " x " + std::to_string(height) +
                              " pixels is not made; the picture is left as it is");
  }
  return false;
}

void ResampleSharedPicture(DataShared* entry, float fx, float fy, int filter) {
  ImageStruct* picture = SharedEntryPicture(entry);
  if (!picture) return;
  // The factors apply to the display size, and the entry's own picture is resampled, so other
  // users of the entry get the new size as well.
  const WH size = picture->DisplaySize();
  picture->ResampleSize(size.w * fx, size.h * fy, filter);
}

ImagePaper::ImagePaper(const char* name, NamedObject* parent)
    : ImagePaper(ClassIdByName("ImagePaper"), name, parent) {}

ImagePaper::ImagePaper(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void ImagePaper::BeforeChildClearance() {
  if (paper) UnregisterSharedData(paper, this);
  paper = nullptr;
  scaledPaper_.reset();
  ImageModifier::BeforeChildClearance();
}

void ImagePaper::WhenAttributeChanged(void* attribute) {
  // LaySheet tells a stale copy only by its size, so a new paper picture must drop it here. The
  // paper colour needs no such step, being filled in anew on each pass.
  if (attribute == &paper) scaledPaper_.reset();
  ImageModifier::WhenAttributeChanged(attribute);
}

// The quiet branch serves ModifySize, the logging one ModifyObjectImage. Both must accept the same
// values, or the size told beforehand and the result would part, so a new limit belongs in both.
bool ImagePaper::AttributesUsable(bool log) {
  if (!log) {
    const int borders[] = {leftBorder, rightBorder, topBorder, bottomBorder};
    return std::ranges::all_of(borders, [](int b) { return b >= 0 && b <= kMaxFrameMargin; }) &&
           paperWidth <= kMaxImageSide && paperHeight <= kMaxImageSide && std::isfinite(ratio) && ratio > 0;
  }
  const std::pair<const char*, int> borders[] = {{"left_border", leftBorder},
                                                 {"right_border", rightBorder},
                                                 {"top_border", topBorder},
                                                 {"bottom_border", bottomBorder}};
  for (const auto& [attribute, value] : borders)
    if (!ModifierValueInRange(*this, "ImagePaper", attribute, value, 0, kMaxFrameMargin)) return false;
  // The lower bound is open because a paper size of 0 or less is valid: it means that SheetSize
  // derives that side.
  if (!ModifierValueInRange(*this, "ImagePaper", "paper_width", paperWidth, INT32_MIN, kMaxImageSide) ||
      !ModifierValueInRange(*this, "ImagePaper", "paper_height", paperHeight, INT32_MIN, kMaxImageSide))
    return false;
  // The ratio divides the picture's width later, so 0, negative values, infinity and NaN are all
  // refused.
  if (std::isfinite(ratio) && ratio > 0) return true;
  if (g_scriptContext) {
    const char* own = Name();
    g_scriptContext->LogFault(std::string("ImagePaper \"") + (own ? own : "") + "\": ratio " +
                              std::to_string(ratio) + " is not above 0; the picture is left as it is");
  }
  return false;
}

void ImagePaper::SheetSize(int pictureWidth, int pictureHeight, int64_t& sheetWidth, int64_t& sheetHeight) {
  const FramePicture picture = SharedFramePicture(paper);
  // Each side is settled on its own: the set paper size, else the paper picture's size, else the
  // picture plus its borders. A paper_width of 1000 with a paper picture of 640 x 480 gives 1000 x
  // 480; with neither, a picture 300 wide with borders 10 and 20 gives 330. The sum is made in 64
  // bits so that it cannot overflow.
  sheetWidth = paperWidth > 0 ? paperWidth : picture ? picture.width : int64_t(pictureWidth) + leftBorder + rightBorder;
  sheetHeight =
      paperHeight > 0 ? paperHeight : picture ? picture.height : int64_t(pictureHeight) + topBorder + bottomBorder;
}

void ImagePaper::ModifySize(int& pictureWidth, int& pictureHeight, int& dx, int& dy) {
  if (!AttributesUsable(false)) return;
  int64_t sheetWidth = 0, sheetHeight = 0;
  SheetSize(pictureWidth, pictureHeight, sheetWidth, sheetHeight);
  // The sizes are capped before the cast, as a 64-bit sum above INT32_MAX would otherwise wrap and
  // could pass for a small one.
  if (ImagePixelCount(int(std::min<int64_t>(sheetWidth, INT32_MAX)), int(std::min<int64_t>(sheetHeight, INT32_MAX))) ==
      0)
    return;
  // The offsets are set, not added to as in the non-square frame, and need the picture's old size.
  // A picture 300 wide on a sheet of 330 gives -15, however the borders share out the 30.
  dx = -int((sheetWidth - pictureWidth) / 2);
  dy = -int((sheetHeight - pictureHeight) / 2);
  pictureWidth = int(sheetWidth);
  pictureHeight = int(sheetHeight);
}

// The scaled paper is kept between passes and made again when the sheet's
// size changed since.
void ImagePaper::LaySheet(RGBA* out, int sheetWidth, int sheetHeight) {
  const size_t count = size_t(sheetWidth) * size_t(sheetHeight);
  const FramePicture picture = SharedFramePicture(paper);
  if (!picture) {
    std::fill(out, out + count, paperColor);
    return;
  }
  const RGBA* sheet = picture.pixels;
  if (picture.width != sheetWidth || picture.height != sheetHeight) {
    if (!scaledPaper_ || scaledWidth_ != sheetWidth || scaledHeight_ != sheetHeight) {
      int w = sheetWidth, h = sheetHeight;
      bool changed = false;
      const std::span<const uint8_t> source(reinterpret_cast<const uint8_t*>(picture.pixels),
                                            size_t(picture.width) * size_t(picture.height) * 4);
      scaledPaper_ = ImageResize(picture.width, picture.height, 32, source, w, h, changed, 1, false);
      // The size that the resize gave back is stored, not the one asked for. After a failure it is
      // 0, so the next pass tries again.
      scaledWidth_ = scaledPaper_ ? w : 0;
      scaledHeight_ = scaledPaper_ ? h : 0;
    }
    // A copy of any other size would make the memcpy below read a wrong number of pixels; the
    // sheet then falls back to the plain colour.
    sheet = scaledPaper_ && scaledWidth_ == sheetWidth && scaledHeight_ == sheetHeight
                ? reinterpret_cast<const RGBA*>(scaledPaper_.get())
                : nullptr;
  }
  if (sheet)
    std::memcpy(out, sheet, count * sizeof(RGBA));
  else
    std::fill(out, out + count, paperColor);
}

bool ImagePaper::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  if (!AttributesUsable(true)) return false;
  const int w = pictureWidth, h = pictureHeight;
  int64_t sheetWidth = 0, sheetHeight = 0;
  SheetSize(w, h, sheetWidth, sheetHeight);
  if (!FramedSizeUsable(*this, "ImagePaper", sheetWidth, sheetHeight)) return false;
  const int W = int(sheetWidth), H = int(sheetHeight);
  PixelBlock sheet = NewPixelBlock(size_t(W) * size_t(H) * sizeof(RGBA));
  if (!sheet) return false;
  LaySheet(reinterpret_cast<RGBA*>(sheet.get()), W, H);
  // An empty placement stands for a sheet without a picture; it is replaced only once the picture
  // has been copied.
  resultPlacement = XYWH{0, 0, 0, 0};

  // The sheet is the result even when no picture fits on it.
  const int freeWidth = W - leftBorder - rightBorder, freeHeight = H - topBorder - bottomBorder;
  if (in && ImagePixelCount(w, h) > 0 && freeWidth > 0 && freeHeight > 0) {
    // The ratio narrows the picture before the fit. A picture of 400 x 200 with ratio 2 has the
    // aspect 200 / 200 = 1; in a free box of 300 x 150, whose aspect is 2, the height decides and
    // the picture becomes 150 x 150.
    const float aspect = float(int(float(w) / ratio)) / float(h);
    int fitWidth = freeWidth, fitHeight = freeHeight;
    if (aspect > float(freeWidth) / float(freeHeight))
      fitHeight = int(float(freeWidth) / aspect);
    else
      fitWidth = int(aspect * float(freeHeight));
    const std::span<const uint8_t> source(reinterpret_cast<const uint8_t*>(in), size_t(w) * size_t(h) * 4);
    bool changed = false;
    int rw = fitWidth, rh = fitHeight;
    const PixelBlock resized = ImageResize(w, h, 32, source, rw, rh, changed, 1, false);
    // Without a block the input itself is used, but only if the resize reported no change and the
    // size is already the right one.
    const bool fits = resized || (!changed && rw == w && rh == h);
    // A very flat picture can come to a side of 0: 1000 x 1 in a box of 500 x 500 gives int(500 /
    // 1000) = 0. The test keeps such a size out of the copy.
    if (fits && rw > 0 && rh > 0) {
      // The space left over is halved, and an odd pixel goes to the right or the bottom. With a
      // left border of 10, a free width of 300 and a picture 150 wide, x is 10 + 75 = 85.
      const int x = leftBorder + (freeWidth - rw) / 2, y = topBorder + (freeHeight - rh) / 2;
      const std::span<const uint8_t> picture = resized ? std::span<const uint8_t>(resized.get(), size_t(rw) * rh * 4)
                                                       : source;
      const PixelRectBuffer from{{const_cast<uint8_t*>(picture.data()), picture.size()}, rw, rh, true, false};
      const PixelRectBuffer to{{sheet.get(), size_t(W) * size_t(H) * 4}, W, H, true, false};
      CopyPixelRect(from, to, 0, 0, x, y, rw, rh, kPixelCopy, {}, 0);
      resultPlacement = XYWH{float(x) / float(W), float(y) / float(H), float(rw) / float(W), float(rh) / float(H)};
    }
  }
  out = std::move(sheet);
  pictureWidth = W;
  pictureHeight = H;
  return true;
}

void ImagePaper::ScaleFrameSizes(float fx, float fy, int, int mode) {
  // A paper size of 0 stays 0, so a derived side stays derived. Truncation drops fractions: a
  // border of 5 scaled by 1.5 becomes 7.
  paperWidth = int(float(paperWidth) * fx);
  leftBorder = int(float(leftBorder) * fx);
  rightBorder = int(float(rightBorder) * fx);
  paperHeight = int(float(paperHeight) * fy);
  topBorder = int(float(topBorder) * fy);
  bottomBorder = int(float(bottomBorder) * fy);
  if (mode != 0) {
    ResampleSharedPicture(paper, fx, fy, 1);
    // The sheet's size may be the same as before although the paper picture is new, and LaySheet
    // would then go on using the old copy.
    scaledPaper_.reset();
  }
}

void InitializePaperClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImagePaper")) return;
  auto* cls = new ImageFilterClass<ImagePaper>("ImagePaper", modifierClass, "Paper", "Image Paper", false);
  SampleFields<ImagePaper> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("paper", KernelType(kKernelImageStruct), &ImagePaper::paper);
  // The defaults given here repeat the initial values of the members, so the two have to be
  // changed together; the fields without one start at 0 or null.
  fields.Add("paper_color", KernelType(kKernelRGBA), &ImagePaper::paperColor, WordValue(0xFFFFFFFFu));
  fields.Add("ratio", KernelType(kKernelFloat), &ImagePaper::ratio, FloatValue(1.0f));
  fields.Add("paper_width", integer, &ImagePaper::paperWidth);
  fields.Add("paper_height", integer, &ImagePaper::paperHeight);
  fields.Add("left_border", integer, &ImagePaper::leftBorder);
  fields.Add("right_border", integer, &ImagePaper::rightBorder);
  fields.Add("top_border", integer, &ImagePaper::topBorder);
  fields.Add("bottom_border", integer, &ImagePaper::bottomBorder);
}
