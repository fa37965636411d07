/*
 * Sets a picture into the hole of a frame picture and hands back the combined pixels. FindHole
 * searches the shared frame picture and keeps the hole's box and mask; both ModifySize, which
 * tells the size beforehand, and ModifyObjectImage, which draws, begin with it. Both then take
 * scale and position from PlaceInScaledFrame, so that they agree, while the fit frame path leaves
 * the frame at its own size. The kept hole depends on the border picture and on grow, so code that
 * changes either has to call ForgetHole.
 */
#include "engine/platform/image/modifiers/image_non_square_frame.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/pixels/frame_hole.h"
#include "engine/pixels/image_resize.h"
#include "engine/pixels/pixel_blend.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/image_paper.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The smallest hole a frame is scaled to: a smaller one would blow the
// frame up far beyond the picture.
constexpr int kMinFrameHole = 64;

// A view of the pixels, not a copy, so it must not outlive them. The sides are widened to size_t
// before they are multiplied, which keeps the byte count from overflowing int.
std::span<const uint8_t> RgbaBytes(const RGBA* pixels, int width, int height) {
  return {reinterpret_cast<const uint8_t*>(pixels), size_t(width) * size_t(height) * 4};
}

}  // namespace

ImageNonSquareFrame::ImageNonSquareFrame(const char* name, NamedObject* parent)
    : ImageNonSquareFrame(ClassIdByName("ImageNonSquareFrame"), name, parent) {}

ImageNonSquareFrame::ImageNonSquareFrame(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void ImageNonSquareFrame::BeforeChildClearance() {
  // The entry is given back before the pointer is cleared, so a second call finds null and does
  // not give it back twice.
  if (border) UnregisterSharedData(border, this);
  border = nullptr;
  ForgetHole();
  ImageModifier::BeforeChildClearance();
}

void ImageNonSquareFrame::WhenAttributeChanged(void* attribute) {
  // The attribute is recognised by its address inside this object.
  if (attribute == &border || attribute == &fitFrame || attribute == &grow) ForgetHole();
  ImageModifier::WhenAttributeChanged(attribute);
}

void ImageNonSquareFrame::ForgetHole() {
  // A left of -1 is the sign FindHole looks for to search again.
  holeBox = RECT{-1, -1, -1, -1};
  holeMask.reset();
  holeFrameWidth_ = holeFrameHeight_ = 0;
}

// The hole is found again when the frame picture changed its size.
bool ImageNonSquareFrame::FindHole() {
  const FramePicture frame = SharedFramePicture(border);
  if (!frame) return false;
  // Only the frame's size is compared here. Frame pixels that change at the same size go unnoticed
  // unless ForgetHole was called.
  if (holeBox.left == -1 || frame.width != holeFrameWidth_ || frame.height != holeFrameHeight_) {
    RGBA key{};
    RECT box{};
    holeMask = CreateFrameHoleMask(frame.pixels, box, frame.width, frame.height, grow, key);
    // A search without a result leaves left at -1 and the sizes at 0, so the next call searches
    // again.
    holeBox = holeMask ? box : RECT{-1, -1, -1, -1};
    holeFrameWidth_ = holeMask ? frame.width : 0;
    holeFrameHeight_ = holeMask ? frame.height : 0;
  }
  // A mask alone is not enough: the box must also span at least one pixel, since its edges are
  // inclusive and later divide the picture's size.
  return holeMask && holeBox.left >= 0 && holeBox.left <= holeBox.right && holeBox.top <= holeBox.bottom;
}

bool ImageNonSquareFrame::PlaceInScaledFrame(int width, int height, Placement& place) const {
  const int hw = holeBox.right - holeBox.left + 1, hh = holeBox.bottom - holeBox.top + 1;
  if (hw < kMinFrameHole || hh < kMinFrameHole) return false;
  // The smaller quotient makes the scaled hole no larger than the picture either way, so the
  // picture covers it and the mask cuts the rest. A picture of 800 x 600 over a hole of 200 x 100
  // gives min(4, 6) = 4, and a frame of 300 x 200 becomes 1200 x 800.
  place.scale = std::min(float(width) / float(hw), float(height) / float(hh));
  place.width = int(place.scale * float(holeFrameWidth_));
  place.height = int(place.scale * float(holeFrameHeight_));
  // The picture's middle is put on the middle of the scaled hole. In the same example, with the
  // hole at left 50 and top 30, x is 400 + 200 - 400 = 200 and bottom is 200 + 120 - 300 = 20.
  // Both can be negative when the picture reaches beyond the frame.
  place.x = int(float(hw) * place.scale) / 2 + int(place.scale * float(holeBox.left)) - width / 2;
  const int bottom = int(place.scale * float(hh)) / 2 + int(place.scale * float(holeBox.top)) - height / 2;
  // The box counts memory rows from the bottom, the placement from the top, hence the turn: 800 -
  // 20 - 600 = 180.
  place.y = place.height - bottom - height;
  return true;
}

void ImageNonSquareFrame::ModifySize(int& width, int& height, int& dx, int& dy) {
  if (!FindHole()) return;
  if (fitFrame) {
    // The offsets need the picture's old size, so they are taken before width and height are
    // overwritten. A picture 300 wide in a frame 400 wide moves dx by -50.
    dx -= (holeFrameWidth_ - width) / 2;
    dy -= (holeFrameHeight_ - height) / 2;
    width = holeFrameWidth_;
    height = holeFrameHeight_;
    return;
  }
  Placement place;
  if (!PlaceInScaledFrame(width, height, place)) return;
  dx -= place.x;
  dy -= place.y;
  width = place.width;
  height = place.height;
}

bool ImageNonSquareFrame::FitIntoFrame(PixelBlock& out, const RGBA* in, int& width, int& height) {
  const FramePicture frame = SharedFramePicture(border);
  const size_t bytes = size_t(width) * size_t(height) * 4;
  PixelBlock picture = NewPixelBlock(bytes);
  if (!picture) return false;
  // The fitting call takes the block and its size by reference and replaces the picture by the
  // result, so it gets a copy and the input stays as it is.
  std::memcpy(picture.get(), in, bytes);
  int w = width, h = height;
  FitImageIntoFrameHole(picture, w, h, frame.pixels, holeMask.get(), frame.width, frame.height, holeBox);
  // The placement below divides by the frame's size and uses the box found in it, so a result of
  // another size is refused.
  if (w != frame.width || h != frame.height) return false;
  const float hw = float(holeBox.right - holeBox.left + 1), hh = float(holeBox.bottom - holeBox.top + 1);
  // The box's bottom is its highest memory row and so its upper edge in the picture: with h 200
  // and bottom 129 the hole starts 70 rows from the top, at 0.35.
  resultPlacement = XYWH{float(holeBox.left) / float(w), float(h - 1 - holeBox.bottom) / float(h), hw / float(w),
                         hh / float(h)};
  out = std::move(picture);
  width = w;
  height = h;
  return true;
}

bool ImageNonSquareFrame::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) {
  const int w = width, h = height;
  if (!in || ImagePixelCount(w, h) == 0 || !FindHole()) return false;
  if (fitFrame) return FitIntoFrame(out, in, width, height);
  Placement place;
  if (!PlaceInScaledFrame(w, h, place)) return false;
  // The frame grows with the picture, so the result can be huge: 2000 x 2000 over a hole of 64 x
  // 64 scales by 31.25, and a frame of 640 x 640 would become 20000 x 20000.
  if (!FramedSizeUsable(*this, "ImageNonSquareFrame", place.width, place.height)) return false;
  const FramePicture frame = SharedFramePicture(border);
  int fw = place.width, fh = place.height, mw = place.width, mh = place.height;
  bool changed = false;
  PixelBlock scaled = ImageResize(frame.width, frame.height, 32, RgbaBytes(frame.pixels, frame.width, frame.height),
                                  fw, fh, changed, 1, false);
  // No block, no change reported and the same size means that there was nothing to resize. The
  // frame is copied then, because the picture is drawn into this block and the shared frame must
  // stay untouched.
  if (!scaled && !changed && fw == frame.width && fh == frame.height) {
    scaled = NewPixelBlock(size_t(fw) * size_t(fh) * 4);
    if (scaled) std::memcpy(scaled.get(), frame.pixels, size_t(fw) * size_t(fh) * 4);
  }
  PixelBlock scaledMask = ImageResize(frame.width, frame.height, 8,
                                      {holeMask.get(), size_t(frame.width) * size_t(frame.height)}, mw, mh, changed,
                                      0, false);
  // At the frame's own size the kept mask serves directly; unlike the frame it is not drawn into,
  // so it needs no copy.
  const uint8_t* mask = scaledMask ? scaledMask.get() : (mw == frame.width && mh == frame.height ? holeMask.get()
                                                                                                 : nullptr);
  if (!scaled || !mask || fw != place.width || fh != place.height) return false;

  // A picture wider or higher than the scaled hole loses as much on both
  // sides.
  int x = place.x, y = place.y, copyWidth = w, copyHeight = h, skipX = 0, skipY = 0;
  // A negative x means that the picture starts left of the frame. With w 800 and x -10, 780
  // columns are copied, from the picture's column 10 to the frame's column 0.
  if (x < 0) {
    copyWidth -= 2 * -x;
    skipX = -x;
    x = 0;
  }
  if (y < 0) {
    copyHeight -= 2 * -y;
    skipY = -y;
    y = 0;
  }
  resultPlacement = XYWH{float(x) / float(fw), float(y) / float(fh), float(copyWidth) / float(fw),
                         float(copyHeight) / float(fh)};
  if (copyWidth > 0 && copyHeight > 0) {
    const PixelRectBuffer from{{const_cast<uint8_t*>(RgbaBytes(in, w, h).data()), size_t(w) * size_t(h) * 4},
                               w, h, true, false};
    const PixelRectBuffer to{{scaled.get(), size_t(fw) * size_t(fh) * 4}, fw, fh, true, false};
    CopyPixelRect(from, to, skipX, skipY, x, y, copyWidth, copyHeight, kPixelCopyOnKey,
                  {mask, size_t(fw) * size_t(fh)}, 0);
  }
  out = std::move(scaled);
  width = fw;
  height = fh;
  return true;
}

void ImageNonSquareFrame::ScaleFrameSizes(float fx, float fy, int, int mode) {
  // With factors 2 and 1 a margin of 10 becomes int(3 * 10 * 0.5) = 15.
  grow = int((fx + fy) * float(grow) * 0.5f);
  // grow is set directly here, without WhenAttributeChanged, so the hole found with the old margin
  // has to be dropped by hand.
  ForgetHole();
  if (mode != 0) ResampleSharedPicture(border, fx, fy, 1);
}

void InitializeNonSquareFrameClass(ObjClass* modifierClass) {
  // A repeated call ends here, so the class is not registered twice.
  if (!modifierClass || RegisteredType("ImageNonSquareFrame")) return;
  auto* cls = new ImageFilterClass<ImageNonSquareFrame>("ImageNonSquareFrame", modifierClass, "Paper",
                                                        "Image Regular Frame", false);
  SampleFields<ImageNonSquareFrame> fields(cls);
  fields.Add("border", KernelType(kKernelImageStruct), &ImageNonSquareFrame::border);
  fields.Add("fit_frame", KernelType(kKernelBool), &ImageNonSquareFrame::fitFrame);
  fields.Add("grow", KernelType(kKernelInt), &ImageNonSquareFrame::grow);
}
