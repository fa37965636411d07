/*
 * Finds edges in a picture area and marks them in its pixels. Modify first reduces the area, with
 * a border of `r` pixels, to one byte a pixel in `channel`, then goes through the rows, working
 * out the weights of each before EdgeRow handles it. An EdgeKernel reads the bytes around
 * channelPosition, turns them into an edge value and passes it to MarkEdge, which mixes the styled
 * colour into targetPixel. Since kernels read the buffer and not the picture, pixels already
 * marked do not influence their neighbours. InitializeEdgeClasses makes the filters and their
 * settings known to scripts.
 */
#include "engine/platform/image/modifiers/edge_modifier.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace edge_detail {

constexpr RGBA kOpaqueWhite{255, 255, 255, 255};
constexpr RGBA kOpaqueBlack{0, 0, 0, 255};

// Red takes the lowest byte, so (255, 0, 0) gives 0x0000FF. Nothing is masked: a component outside
// 0 to 255 would spill into the others.
uint32_t Packed(int red, int green, int blue) { return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16; }
// Alpha goes into the top byte: opaque black is 0xFF000000.
uint32_t ScriptWord(RGBA c) { return Packed(c.red, c.green, c.blue) | uint32_t(c.alpha) << 24; }

// The colour of a marked pixel of value e > 0 with its own channel x.
int MarkedChannel(int style, int x, int e, int s, int colour) {
  switch (style) {
    case kSharpenEdge:
      // Moves the channel away from the middle: with s = 10, 200 becomes 210 and 100 becomes 90.
      return x >= 160 ? std::min(255, x + s) : std::max(0, x - s);
    case kDarkenEdge:
      return std::max(0, x - s);
    case kBrightenEdge:
      return std::min(255, x + s);
    case kColorEdge:
      // Blends from the pixel towards the colour as e grows: x = 100, colour = 200 and e = 51 give
      // (20400 + 10200) / 255 = 120.
      return (x * (255 - e) + e * colour) / 255;
    case kBlackWhiteEdge:
      return e;
    case kWhiteBlackEdge:
      return 255 - e;
    default:
      return x;
  }
}

void AddEnum(const char* type, std::initializer_list<std::pair<const char*, unsigned short>> names) {
  // A type already registered under this name is left as it is, so repeated calls add no names
  // twice.
  if (RegisteredType(type)) return;
  auto* values = new TypeEnum(type);
  for (const auto& [name, code] : names) values->AddName(name, code);
}

}  // namespace edge_detail

// Fills one weight from 0 to 255 for each column of area row `r`. Without weights and mask every
// pixel counts fully; with both, they are multiplied, so 128 and 128 give 16384 / 255 = 64.
void EdgeRowWeights(const ImageModifier& m, int r, uint8_t* rowWeights) {
  const int count = m.AreaWidth();
  const RGBA* weightRow = nullptr;
  if (m.weights) {
    // Turns the row round for bottom-up weights: with a height of 10 and an offset of 2, row 0
    // reads weight row 7. A row outside the weights leaves weightRow null, which makes its pixels
    // weigh 0.
    const int wy = m.bottomUp ? m.weightHeight - m.weightOffsetY - r - 1 : m.weightOffsetY + r;
    if (wy >= 0 && wy < m.weightHeight) weightRow = m.weights + size_t(wy) * size_t(m.weightWidth);
  }
  const uint8_t* maskRow =
      m.mask ? m.mask + size_t(m.height - m.area.top - r - 1) * size_t(m.width) + size_t(m.area.left) : nullptr;
  for (int c = 0; c < count; ++c) {
    int w = 255;
    if (m.weights) {
      const int wx = m.weightOffsetX + c;
      // Columns beyond the right end of the weights get 0, so the filter leaves them out instead
      // of treating them as fully selected.
      w = weightRow && wx < m.weightWidth ? weightRow[wx].alpha : 0;
      if (maskRow) w = maskRow[c] * w / 255;
    } else if (maskRow) {
      w = maskRow[c];
    }
    rowWeights[c] = uint8_t(w);
  }
}

uint8_t EdgeChannelByte(const uint8_t* pixel, int format, int mode) {
  if (mode == kEdgeBrightness) return uint8_t(PixelBrightness(pixel, format));
  if (mode == kEdgeHue) return uint8_t(PixelHueByte(pixel, format));
  return PixelRGB332(pixel, format);
}

EdgeModifier::EdgeModifier(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void EdgeModifier::Modify(ImageInBlocks* /*coverage*/) {
  // Leaves before StartModify, so without pixels neither it nor EndModify runs.
  if (!imageBits) return;
  areaWidth = AreaWidth();
  areaHeight = AreaHeight();
  // Has to come before the radius is read and the channel made, so that settings changed by an
  // override still take effect.
  StartModify();
  r = std::max(radius, 0);
  channel = CreateChannelBuffer();
  weights_.assign(size_t(areaWidth), 0);
  rowWeights_ = weights_.data();
  // A stop takes effect between rows: finished rows stay marked, and EndModify still runs.
  for (int row = 0; row < areaHeight && !StopAsked(); ++row) {
    rowTargets_ = GetModifyPixel(row, 0);
    // Skips the border above and to the left: with r = 2 and an area 100 wide, rows are 104 bytes
    // long and row 0 starts at byte 2 * 104 + 2 = 210.
    rowChannel_ = channel.data() + size_t(row + r) * size_t(bufferWidth) + size_t(r);
    EdgeRowWeights(*this, row, weights_.data());
    EdgeRow();
  }
  EndModify();
  // Releases the memory; rowChannel_ and rowWeights_ point into these buffers and hold only during
  // the loop.
  channel = {};
  weights_ = {};
}

// The border lets a kernel look up to `r` pixels past the area without bounds checks. Buffer cell
// (0, 0) stands for area pixel (-r, -r), so the pixel getters are also asked for coordinates
// outside the area.
std::vector<uint8_t> EdgeModifier::CreateChannelBuffer() {
  bufferWidth = areaWidth + 2 * r;
  bufferHeight = areaHeight + 2 * r;
  std::vector<uint8_t> buffer(size_t(bufferWidth) * size_t(bufferHeight));
  const bool original = UseOriginal();
  uint8_t* out = buffer.data();
  for (int i = 0; i < bufferHeight; ++i) {
    const int row = i - r;
    for (int j = 0; j < bufferWidth; ++j) {
      const int column = j - r;
      const uint8_t* pixel = original ? GetModifyPixelInCopy2(row, column) : GetModifyPixel2(row, column);
      *out++ = EdgeChannelByte(pixel, pixelFormat, mode);
    }
  }
  return buffer;
}

void EdgeModifier::MarkEdge(int e) const {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  uint8_t* t = targetPixel;
  // Keeps the blend and the black and white styles within a byte, as Packed requires.
  e = std::clamp(e, 0, 255);
  uint32_t packed;
  // Where there is no edge, only the two black and white styles repaint the pixel; the others
  // leave it untouched.
  if (e == 0) {
    if (style == kBlackWhiteEdge)
      packed = edge_detail::Packed(255, 255, 255);
    else if (style == kWhiteBlackEdge)
      packed = 0;
    else
      return;
  } else {
    // The step for sharpening, darkening and brightening runs from 10 to 15: it stays 10 up to e =
    // 175 and reaches 15 at e = 240.
    const int s = std::max(e / 16, 10);
    packed = edge_detail::Packed(edge_detail::MarkedChannel(style, t[at.red], e, s, color.red),
                                 edge_detail::MarkedChannel(style, t[at.green], e, s, color.green),
                                 edge_detail::MarkedChannel(style, t[at.blue], e, s, color.blue));
  }
  MixPackedColor(pixelFormat, t, packed, weight);
}

OnePixelEdge::OnePixelEdge(const char* name, NamedObject* parent)
    : OnePixelEdge(ClassIdByName("OnePixelEdge"), name, parent) {}

OnePixelEdge::OnePixelEdge(unsigned long classId, const char* name, NamedObject* parent)
    : EdgeKernels(classId, name, parent) {}

void OnePixelEdge::EdgeKernel(int) {
  const uint8_t* p = channelPosition;
  const int w = bufferWidth;
  // The centre is among the nine bytes, so p[0] - m cannot be negative. Reading them takes a
  // border of at least one pixel.
  const int m = std::min({p[-w - 1], p[-w], p[-w + 1], p[-1], p[0], p[1], p[w - 1], p[w], p[w + 1]});
  MarkEdge(((p[0] - m) * color.alpha) % 256);
}

// Needs all eight neighbours of `p` in a buffer with rows of `w` bytes. gx is positive where the
// left side is brighter, gy where the row above is.
SobelResult SobelEdge(const uint8_t* p, int w) {
  const int aboveLeft = p[-w - 1], above = p[-w], aboveRight = p[-w + 1];
  const int left = p[-1], right = p[1];
  const int belowLeft = p[w - 1], below = p[w], belowRight = p[w + 1];
  const int gx = 2 * (left - right) + aboveLeft + belowLeft - aboveRight - belowRight;
  const int gy = 2 * (above - below) + aboveLeft + aboveRight - belowLeft - belowRight;
  // A straight step from 0 to 255 gives |gx| = 1020 and gy = 0, so e = 127; the two sums together
  // reach at most 1530, so e does not exceed 191.
  return {gx, gy, (std::abs(gx) + std::abs(gy)) / 8};
}

ImageStandardEdge::ImageStandardEdge(const char* name, NamedObject* parent)
    : ImageStandardEdge(ClassIdByName("ImageStandardEdge"), name, parent) {}

ImageStandardEdge::ImageStandardEdge(unsigned long classId, const char* name, NamedObject* parent)
    : EdgeKernels(classId, name, parent) {
  color = edge_detail::kOpaqueBlack;
}

void ImageStandardEdge::StartModify() {
  threshold = std::clamp(threshold, 0, 255);
  // The rotated masks are needed by the Kirsch operator alone and must be ready before its first
  // pixel.
  if (edgeOp != kEdgeKirsch) return;
  compass = {5, 5, 5, -3, -3, -3, -3, -3};
  // Exchanging weight k with weight k + 3 (mod 8) after the k-th sum steps
  // through the eight rotations of the mask and ends where it started.
  std::array<int, 8> weights = compass;
  for (size_t k = 0; k < 8; ++k) {
    rotations_[k] = weights;
    // The first exchange swaps weights 0 and 3, which moves the three fives from places 0 to 2 to
    // places 1 to 3.
    std::swap(weights[k], weights[(k + 3) % 8]);
  }
}

int ImageStandardEdge::KirschEdge() const {
  const uint8_t* p = channelPosition;
  const int w = bufferWidth;
  // The neighbours must follow one another round the ring, because the masks are rotated by place.
  // The weights add up to 3 * 5 - 5 * 3 = 0, so an even area gives 0.
  const int around[8] = {p[1], p[-w + 1], p[-w], p[-w - 1], p[-1], p[w - 1], p[w], p[w + 1]};
  int largest = 0;
  for (const std::array<int, 8>& mask : rotations_) {
    int sum = 0;
    for (size_t i = 0; i < 8; ++i) sum += mask[i] * around[i];
    largest = std::max(largest, std::abs(sum));
  }
  // The largest possible sum is 3 * 5 * 255 = 3825, which this brings back to 255.
  return largest / 15;
}

void ImageStandardEdge::EdgeKernel(int) {
  int e;
  switch (edgeOp) {
    case kEdgeSobel:
      e = SobelEdge(channelPosition, bufferWidth).e;
      break;
    case kEdgeKirsch:
      e = KirschEdge();
      break;
    case kEdgePseudoLaplace:
      e = channelPosition[0] / 4;
      break;
    default:
      e = channelPosition[0];
      break;
  }
  // The threshold itself counts as an edge: at 100, a value of 99 becomes 0 and 100 becomes 255.
  if (isBin) e = e < threshold ? 0 : 255;
  MarkEdge(e);
}

ImageMorphEdge::ImageMorphEdge(const char* name, NamedObject* parent)
    : ImageMorphEdge(ClassIdByName("ImageMorphEdge"), name, parent) {}

ImageMorphEdge::ImageMorphEdge(unsigned long classId, const char* name, NamedObject* parent)
    : EdgeKernels(classId, name, parent) {
  // The kernel sums the ring around each neighbour and so reads two pixels away; a smaller border
  // would let it read outside the buffer.
  radius = 2;
  mode = kEdgeBrightness;
  color = edge_detail::kOpaqueBlack;
}

void ImageMorphEdge::EdgeKernel(int) {
  const int w = bufferWidth;
  // The sum of the eight neighbours of the byte at p.
  const auto ring = [w](const uint8_t* p) {
    return p[-w - 1] + p[-w] + p[-w + 1] + p[-1] + p[1] + p[w - 1] + p[w] + p[w + 1];
  };
  const uint8_t* p = channelPosition;
  const int s0 = ring(p);
  int largest = std::max(0, s0), smallest = std::min(10000, s0);
  for (const uint8_t* q : {p - w - 1, p - w, p - w + 1, p - 1, p + 1, p + w - 1, p + w, p + w + 1}) {
    const int s = ring(q);
    largest = std::max(largest, s);
    smallest = std::min(smallest, s);
  }
  // The value is high only where the pixel's ring sum lies well between the extremes around it,
  // and 0 where it is itself an extreme. Sums of 400, 800 and 1600, with 800 at the centre, give
  // min(400, 800) / 8 = 50. Dividing by 8 turns a sum into a mean byte.
  MarkEdge(std::min(s0 - smallest, largest - s0) / 8);
}

void InitializeEdgeEnums() {
  edge_detail::AddEnum("EdgeMarkMode", {{"Brightness", 0}, {"Lightness", 1}, {"Hue", 2}});
  // The codes are stored in EdgeModifier::style, where MarkedChannel switches on them; 4 has no
  // name.
  edge_detail::AddEnum("EdgeMarkStyle", {{"SharpenEdge", 0},
                                         {"DarkenEdge", 1},
                                         {"BrightenEdge", 2},
                                         {"ColorEdge", 3},
                                         {"BlackWhiteEdge", 5},
                                         {"WhiteBlackEdge", 6}});
  edge_detail::AddEnum("EdgeOP", {{"Sobel", 0}, {"Kirsch", 1}, {"PseudoLaplace", 2}});
}

void InitializeEdgeClasses(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("OnePixelEdge")) return;
  // Must precede the lookups by name below, which would otherwise not find the enum types.
  InitializeEdgeEnums();
  ObjType* styles = RegisteredTypeOrAny("EdgeMarkStyle");
  ObjType* rgba = KernelType(kKernelRGBA);
  {
    auto* cls = new ImageFilterClass<OnePixelEdge>("OnePixelEdge", modifierClass, "Stylize", "One Pixel Edge", true);
    SampleFields<OnePixelEdge> fields(cls);
    fields.Add("style", styles, &EdgeModifier::style);
    fields.Add("color", rgba, &EdgeModifier::color, WordValue(edge_detail::ScriptWord(edge_detail::kOpaqueWhite)));
  }
  {
    auto* cls =
        new ImageFilterClass<ImageStandardEdge>("ImageStandardEdge", modifierClass, "Stylize", "Standard Edge", true);
    SampleFields<ImageStandardEdge> fields(cls);
    fields.Add("style", styles, &EdgeModifier::style);
    fields.AddAsMade("color", rgba, &EdgeModifier::color);
    fields.Add("edge_op", RegisteredTypeOrAny("EdgeOP"), &ImageStandardEdge::edgeOp);
    fields.Add("threshold", KernelType(kKernelInt), &ImageStandardEdge::threshold, IntValue(100));
    fields.Add("is_bin", KernelType(kKernelBool), &ImageStandardEdge::isBin);
  }
  {
    auto* cls = new ImageFilterClass<ImageMorphEdge>("ImageMorphEdge", modifierClass, "Stylize", "Morph Edge", true);
    SampleFields<ImageMorphEdge> fields(cls);
    fields.Add("mode", RegisteredTypeOrAny("EdgeMarkMode"), &EdgeModifier::mode);
    fields.Add("style", styles, &EdgeModifier::style);
    fields.AddAsMade("color", rgba, &EdgeModifier::color);
  }
}
