#include "engine/platform/image/modifiers/image_square_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "engine/pixels/frame_hole.h"
#include "engine/pixels/pixel_blend.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/image_paper.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Pieces overlap their neighbours by this much so that no seam shows.
constexpr double kPieceOverlap = 0.9;

int FramePixels(double v) { return int(std::floor(v + 0.5)); }

const char* SquareFrameClassName(uint16_t kind) {
  return kind == kSquareFrame ? "ImageSquareFrame" : kind == kSquareBorder ? "ImageSquareBorder" : "ImagePaperMask";
}

// The class type of the three square-frame classes: each makes the one
// native class with its kind.
class SquareFrameClass : public ImageModifierClassType {
 public:
  SquareFrameClass(const char* name, ObjType* super, const char* title, SquareFrameKind kind)
      : ImageModifierClassType(name, super, "Paper", title, false), kind_(kind) {}
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    auto* frame = new ImageSquareFrame(ClassID(), name, parent);
    frame->kind = kind_;
    if (kind_ == kPaperMask) frame->leftBorder = frame->rightBorder = frame->topBorder = frame->bottomBorder = 0;
    return frame;
  }

 private:
  SquareFrameKind kind_;
};

}  // namespace

ImageSquareFrame::ImageSquareFrame(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void ImageSquareFrame::BeforeChildClearance() {
  if (border) UnregisterSharedData(border, this);
  border = nullptr;
  ImageModifier::BeforeChildClearance();
}

std::vector<ImageSquareFrame::Span> ImageSquareFrame::EdgeCopies(double length, double piece, double overlap,
                                                                  bool tile) {
  if (!tile || piece <= 0) return {Span{0, length}};
  const int count = std::max(1, int(length / piece + 0.5));
  std::vector<Span> copies;
  copies.reserve(size_t(count));
  for (int k = 0; k < count; ++k) copies.push_back(Span{k * length / count, length / count + overlap});
  return copies;
}

ImageSquareFrame::Margins ImageSquareFrame::Borders() {
  if (kind != kSquareFrame) return Margins{leftBorder, rightBorder, topBorder, bottomBorder};
  const FramePicture frame = SharedFramePicture(border);
  if (!frame) return {};
  const auto margins = GetFrameHoleMargins(frame.pixels, frame.width, frame.height);
  return Margins{margins[0], margins[1], margins[3], margins[2]};
}

ImageSquareFrame::Margins ImageSquareFrame::Covers(const Margins& borders) const {
  if (kind != kSquareFrame) return {};
  return Margins{std::min(leftCover, borders.left), std::min(rightCover, borders.right),
                 std::min(topCover, borders.top), std::min(bottomCover, borders.bottom)};
}

// The covers count for the square frame, the border widths for the
// others.
bool ImageSquareFrame::AttributesUsable(bool log) {
  const char* className = SquareFrameClassName(kind);
  const std::pair<const char*, int> covers[] = {
      {"left_cover", leftCover}, {"right_cover", rightCover}, {"top_cover", topCover}, {"bottom_cover", bottomCover}};
  const std::pair<const char*, int> borders[] = {{"left_border", leftBorder},
                                                 {"right_border", rightBorder},
                                                 {"top_border", topBorder},
                                                 {"bottom_border", bottomBorder}};
  for (const auto& [attribute, value] : kind == kSquareFrame ? std::span(covers) : std::span(borders)) {
    if (value >= 0 && value <= kMaxFrameMargin) continue;
    if (log) ModifierValueInRange(*this, className, attribute, value, 0, kMaxFrameMargin);
    return false;
  }
  return true;
}

// Without a frame picture, as with refused values, nothing grows: the pass
// leaves the picture as it is.
void ImageSquareFrame::ModifySize(int& width, int& height, int& dx, int& dy) {
  if (!SharedFramePicture(border) || !AttributesUsable(false)) return;
  const Margins b = Borders(), c = Covers(b);
  dx += c.left - b.left;
  dy += c.top - b.top;
  width += b.right + b.left - c.right - c.left;
  height += b.bottom + b.top - c.bottom - c.top;
}

// Positions count from the top of both pictures; the border widths below
// 1 draw no piece.
void ImageSquareFrame::DrawBorderPieces(uint8_t* result, int width, int height, const Margins& borders) {
  const FramePicture frame = SharedFramePicture(border);
  const PixelRectBuffer from{{reinterpret_cast<uint8_t*>(const_cast<RGBA*>(frame.pixels)),
                              size_t(frame.width) * size_t(frame.height) * 4},
                             frame.width,
                             frame.height,
                             true,
                             false};
  const PixelRectBuffer to{{result, size_t(width) * size_t(height) * 4}, width, height, true, false};
  auto piece = [&](double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh) {
    CopyPixelRectScaled(from, to, FramePixels(sx), FramePixels(sy), FramePixels(sw), FramePixels(sh), FramePixels(dx),
                        FramePixels(dy), FramePixels(dw), FramePixels(dh), kPixelBlendMaxAlpha, 1, {}, 0);
  };
  const double o = kPieceOverlap, Pw = frame.width, Ph = frame.height, Wd = width, Hd = height;
  const double L = borders.left >= 1 ? borders.left : 0, R = borders.right >= 1 ? borders.right : 0;
  const double T = borders.top >= 1 ? borders.top : 0, B = borders.bottom >= 1 ? borders.bottom : 0;
  const double Mw = Pw - L - R, Mh = Ph - T - B;
  const bool tile = tileBorder != 0;
  const double across = Wd - L - R + 1, down = Hd - T - B;
  if (L > 0 && T > 0) piece(0, 0, std::min(L + o, Pw), std::min(T + o, Ph), 0, 0, L + o, T + o);
  if (T > 0 && Mw + 1 > 0 && across > 0)
    for (const Span& s : EdgeCopies(across, Mw + 1, o, tile))
      piece(L, 0, Mw + 1, std::min(T + o, Ph), L + s.offset, 0, s.length, T + o);
  if (R > 0 && T > 0) piece(Pw - R, 0, R, std::min(T + o, Ph), Wd - R, 0, R, T + o);
  if (L > 0 && Mh > 0 && down > 0)
    for (const Span& s : EdgeCopies(down, Mh, o, tile))
      piece(0, T, std::min(Pw, L + o), Mh, 0, T + s.offset, L + o, s.length);
  if (R > 0 && Mh > 0 && down > 0)
    for (const Span& s : EdgeCopies(down, Mh, o, tile)) piece(Pw - R, T, R, Mh, Wd - R, T + s.offset, R, s.length);
  if (B > 0 && L > 0) piece(0, Ph - B, L, B, 0, Hd - B, L, B);
  if (B > 0 && L >= 1 && Mw + 1 > 0 && across > 0)
    for (const Span& s : EdgeCopies(across, Mw + 1, o, tile))
      piece(L, Ph - B, Mw + 1, B, L + s.offset, Hd - B, s.length, B);
  if (B > 0 && R > 0) piece(Pw - R, Ph - B, R, B, Wd - R, Hd - B, R, B);
}

bool ImageSquareFrame::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) {
  const int w = width, h = height;
  if (!AttributesUsable(true)) return false;
  const FramePicture frame = SharedFramePicture(border);
  if (!frame || !in || ImagePixelCount(w, h) == 0) return false;
  const Margins b = Borders(), c = Covers(b);
  const int64_t W = int64_t(w) + b.left + b.right - c.left - c.right;
  const int64_t H = int64_t(h) + b.top + b.bottom - c.top - c.bottom;
  if (!FramedSizeUsable(*this, SquareFrameClassName(kind), W, H)) return false;
  const int x = b.left - c.left, y = b.top - c.top;
  const size_t bytes = size_t(W) * size_t(H) * 4;
  PixelBlock result = NewPixelBlock(bytes);
  if (!result) return false;
  std::memset(result.get(), 0, bytes);
  const PixelRectBuffer to{{result.get(), bytes}, int(W), int(H), true, false};
  const int centreWidth = frame.width - b.left - b.right, centreHeight = frame.height - b.top - b.bottom;
  if (kind != kSquareFrame && centreWidth > 0 && centreHeight > 0) {
    const PixelRectBuffer from{{reinterpret_cast<uint8_t*>(const_cast<RGBA*>(frame.pixels)),
                                size_t(frame.width) * size_t(frame.height) * 4},
                               frame.width,
                               frame.height,
                               true,
                               false};
    CopyPixelRectScaled(from, to, b.left, b.top, centreWidth, centreHeight, x, y, w, h, kPixelCopy, 1, {}, 0);
  }
  const int mode = kind == kSquareFrame ? kPixelCopy : kind == kSquareBorder ? kPixelBlendMaxAlpha : kPixelCopyMinAlpha;
  const PixelRectBuffer picture{
      {reinterpret_cast<uint8_t*>(const_cast<RGBA*>(in)), size_t(w) * size_t(h) * 4}, w, h, true, false};
  CopyPixelRect(picture, to, 0, 0, x, y, w, h, mode, {}, 0);
  DrawBorderPieces(result.get(), int(W), int(H), b);
  resultPlacement = XYWH{float(x) / float(W), float(y) / float(H), float(w) / float(W), float(h) / float(H)};
  out = std::move(result);
  width = int(W);
  height = int(H);
  return true;
}

void ImageSquareFrame::ScaleFrameSizes(float fx, float fy, int, int mode) {
  leftCover = int(float(leftCover) * fx);
  rightCover = int(float(rightCover) * fx);
  leftBorder = int(float(leftBorder) * fx);
  rightBorder = int(float(rightBorder) * fx);
  topCover = int(float(topCover) * fy);
  bottomCover = int(float(bottomCover) * fy);
  topBorder = int(float(topBorder) * fy);
  bottomBorder = int(float(bottomBorder) * fy);
  if (mode != 0) ResampleSharedPicture(border, fx, fy, 2);
}

void InitializeSquareFrameClasses(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageSquareFrame")) return;
  ObjType* integer = KernelType(kKernelInt);
  ObjType* picture = KernelType(kKernelImageStruct);
  ObjType* boolean = KernelType(kKernelBool);

  auto* frame = new SquareFrameClass("ImageSquareFrame", modifierClass, "Image Square Frame", kSquareFrame);
  SampleFields<ImageSquareFrame> frameFields(frame);
  frameFields.Add("border", picture, &ImageSquareFrame::border);
  frameFields.Add("tile_border", boolean, &ImageSquareFrame::tileBorder);
  frameFields.Add("left_cover", integer, &ImageSquareFrame::leftCover, IntValue(5));
  frameFields.Add("right_cover", integer, &ImageSquareFrame::rightCover, IntValue(5));
  frameFields.Add("top_cover", integer, &ImageSquareFrame::topCover, IntValue(5));
  frameFields.Add("bottom_cover", integer, &ImageSquareFrame::bottomCover, IntValue(5));

  auto* paperBorder =
      new SquareFrameClass("ImageSquareBorder", modifierClass, "Image Sqaure Paper Border", kSquareBorder);
  SampleFields<ImageSquareFrame> borderFields(paperBorder);
  borderFields.Add("border", picture, &ImageSquareFrame::border);
  borderFields.Add("tile_border", boolean, &ImageSquareFrame::tileBorder);
  borderFields.Add("left_border", integer, &ImageSquareFrame::leftBorder, IntValue(20));
  borderFields.Add("right_border", integer, &ImageSquareFrame::rightBorder, IntValue(20));
  borderFields.Add("top_border", integer, &ImageSquareFrame::topBorder, IntValue(20));
  borderFields.Add("bottom_border", integer, &ImageSquareFrame::bottomBorder, IntValue(20));

  auto* mask = new SquareFrameClass("ImagePaperMask", modifierClass, "Image Paper Mask", kPaperMask);
  SampleFields<ImageSquareFrame> maskFields(mask);
  maskFields.Add("mask", picture, &ImageSquareFrame::border);
}
