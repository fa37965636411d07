/*
 * Computes a byte per pixel from its own brightness and that of a displaced pixel, then lets the
 * filter class turn that byte into a colour. Modify gathers the displaced brightness of the whole
 * area before it writes, because a target pixel may be the compared pixel of another. For each row
 * it then sets the row members, which EnterPixel copies into the current pixel's members for
 * EmbossPixel. The stamp and the edge finder reuse this pass and differ in their pixel step, the
 * stamp also in a range check up front.
 */
#include "engine/platform/image/modifiers/image_emboss.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_enum.h"

namespace relief {

// The brightness of the compared pixel outside the picture, halved.
constexpr uint8_t kOutsideHalf = 128 / 2;

// The largest of the three colour bytes, which begin at `first`.
inline int Brightness(const uint8_t* pixel, int first) {
  return std::max({pixel[first], pixel[first + 1], pixel[first + 2]});
}

// A distance in whole pixels that cannot overflow, however large the
// attribute: a step beyond the picture reads the outside anyway.
int PixelStep(double v) { return int(std::clamp(v, -double(kMaxImageSide) - 1, double(kMaxImageSide) + 1)); }

}  // namespace relief

ImageEmboss::ImageEmboss(const char* name, NamedObject* parent)
    : ImageEmboss(ClassIdByName("ImageEmboss"), name, parent) {}

ImageEmboss::ImageEmboss(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

// Area pixel (r, c) is compared with (r - dr, c - dc). Only halves are kept, so that adding the
// other half in Modify fits a byte. With dc = 2 in a full-width area 100 wide, from is 2 and to is
// 100, so columns 0 and 1 keep the outside value 64.
std::vector<uint8_t> ImageEmboss::ComparedHalves(int dr, int dc) const {
  const int rows = AreaHeight(), columns = AreaWidth();
  const int first = pixelFormat == 34 ? 1 : 0;
  std::vector<uint8_t> halves(size_t(rows) * size_t(columns), relief::kOutsideHalf);
  // The columns whose compared pixel lies inside the picture.
  const int from = std::clamp(dc - area.left, 0, columns), to = std::clamp(width + dc - area.left, from, columns);
  for (int r = 0; r < rows; ++r) {
    // The empty result tells Modify that the pass was stopped.
    if (StopAsked()) return {};
    // Rows whose compared row lies outside the picture keep the value they were filled with.
    const int y = MemoryRow(r - dr);
    if (y < 0 || y >= height) continue;
    const uint8_t* line = imageBits + size_t(y) * size_t(stride);
    uint8_t* half = halves.data() + size_t(r) * size_t(columns);
    for (int c = from; c < to; ++c)
      half[c] = uint8_t(relief::Brightness(line + size_t(area.left - dc + c) * size_t(bytesPerPixel), first) / 2);
  }
  return halves;
}

void ImageEmboss::WeighRow(int r) {
  const int count = AreaWidth();
  // With neither a weight picture nor a mask, every pixel of the row counts in full.
  if (!weights && !mask) {
    rowWeights_.assign(size_t(count), 255);
    return;
  }
  const RGBA* weightRow = nullptr;
  if (weights) {
    // For a bottom-up picture the weight rows are taken from the last one back: of 50 rows without
    // an offset, area row 0 uses row 49. A row outside the weight picture leaves weightRow null,
    // which gives weight 0 below.
    const int wy = bottomUp ? weightHeight - weightOffsetY - r - 1 : weightOffsetY + r;
    if (wy >= 0 && wy < weightHeight) weightRow = weights + size_t(wy) * size_t(weightWidth);
  }
  // The mask is as wide as the picture and is addressed from its last row: height 100, area top 10
  // and r = 0 select mask row 89.
  const uint8_t* maskRow =
      mask ? mask + size_t(height - area.top - r - 1) * size_t(width) + size_t(area.left) : nullptr;
  rowWeights_.resize(size_t(count));
  for (int c = 0; c < count; ++c) {
    int w = 255;
    if (weights) {
      const int wx = weightOffsetX + c;
      // Columns past the right end of the weight picture weigh 0. Where both sources exist they
      // multiply: alpha 200 under a mask of 128 gives 100.
      w = weightRow && wx < weightWidth ? weightRow[wx].alpha : 0;
      if (maskRow) w = maskRow[c] * w / 255;
    } else {
      w = maskRow[c];
    }
    rowWeights_[size_t(c)] = uint8_t(w);
  }
}

void ImageEmboss::Modify(ImageInBlocks* /*coverage*/) {
  if (!imageBits) return;
  // Turns a percentage into emboss steps: 50 becomes 64 and 100 becomes 128, just past the 127
  // steps on either side of the neutral value.
  threshold = std::clamp(int(tolerance * 1.28), -255, 255);
  // Adding 0.5 before the cut to int rounds positive shifts to the nearest pixel. A height of 2 at
  // the default angle gives 1.41 + 0.5, hence a step of 1 both ways.
  const int dr = relief::PixelStep(reliefHeight * std::cos(angle) + 0.5);
  const int dc = relief::PixelStep(reliefHeight * std::sin(angle) + 0.5);
  amountFactor = std::clamp(float(amount) * 0.01f, 0.0f, 1.0f);
  const std::vector<uint8_t> halves = ComparedHalves(dr, dc);
  // Empty after a stop or for an area without pixels; nothing has been written yet.
  if (halves.empty()) return;
  const int columns = AreaWidth();
  const int first = pixelFormat == 34 ? 1 : 0;
  rowValues_.resize(size_t(columns));
  for (int r = 0; r < AreaHeight(); ++r) {
    WeighRow(r);
    rowTargets_ = GetModifyPixel(r, 0);
    const uint8_t* half = halves.data() + size_t(r) * size_t(columns);
    // Half the compared brightness plus half the inverse of the pixel's own: 200 against 100 gives
    // 100 + 77 = 177, and equal values always give 127. The result stays within 0 to 254. The
    // whole row is computed before EmbossRow paints over it.
    for (int c = 0; c < columns; ++c)
      rowValues_[size_t(c)] =
          uint8_t(half[c] + (255 - relief::Brightness(rowTargets_ + size_t(c) * size_t(bytesPerPixel), first)) / 2);
    EmbossRow();
  }
}

// EmbossPixel is not virtual, so this loop runs the base version even for a derived object. A
// filter with its own pixel step needs an EmbossRow that calls it, as EmbossKernel provides.
void ImageEmboss::EmbossRow() {
  const int count = AreaWidth();
  for (int c = 0; c < count; ++c) {
    if (rowWeights_[size_t(c)] == 0) continue;
    EnterPixel(c);
    EmbossPixel();
  }
}

void ImageEmboss::PutColor(const RGBA& color) {
  // The byte order depends on the pixel format. An alpha byte is not written here; callers that
  // need one set it themselves.
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  targetPixel[at.red] = color.red;
  targetPixel[at.green] = color.green;
  targetPixel[at.blue] = color.blue;
}

void ImageEmboss::EmbossPixel() {
  const uint8_t e = embossValue;
  pixelColor = RGBA{e, e, e, 255};
  // Strength is 255 only at full weight and full amount, and then the colour is written outright.
  // Weight 128 at amount 50 mixes with 64, and 0 leaves the pixel alone.
  const float s = Strength();
  if (s == 255)
    PutColor(pixelColor);
  else if (s > 0)
    MixPackedColor(pixelFormat, targetPixel, ReliefColorWord(pixelColor), int(s));
}

ImageStamp::ImageStamp(const char* name, NamedObject* parent) : ImageStamp(ClassIdByName("ImageStamp"), name, parent) {}

ImageStamp::ImageStamp(unsigned long classId, const char* name, NamedObject* parent)
    : EmbossKernel(classId, name, parent) {}

void ImageStamp::Modify(ImageInBlocks* coverage) {
  if (ModifierValueInRange(*this, "ImageStamp", "tolerance", tolerance, 0, 100)) ImageEmboss::Modify(coverage);
}

void ImageStamp::EmbossPixel() {
  // k is 0 where the value is one below the threshold, and that pixel gets plain paper. At
  // tolerance 100 the threshold is 128, so flat regions (127) become paper; at tolerance 0 they
  // give k = 128 and lie halfway to the high colour.
  const int k = embossValue - threshold + 1;
  RGBA color = paperColor;
  if (k != 0) {
    // For threshold 128 and value 191, k is 64 and t is 0.5: paper 128 moves towards high 255 and
    // becomes 191.
    const RGBA& side = k > 0 ? highColor : lowColor;
    // The threshold is 0 ... 128 here, so neither divisor is 0 on its side.
    const float t = k > 0 ? float(k) / float(256 - threshold) : float(-k) / float(threshold - 1);
    const auto toward = [t](uint8_t paper, uint8_t to) { return uint8_t(float(paper) * (1 - t) + float(to) * t); };
    color.red = toward(paperColor.red, side.red);
    color.green = toward(paperColor.green, side.green);
    color.blue = toward(paperColor.blue, side.blue);
    // A second blend towards the same side colour: sharpness 0.5 takes that 191 on to 223. Paper
    // pixels skip it, as they have no side.
    if (sharpness > 0) {
      const float h = sharpness;
      const auto sharpen = [h](uint8_t c, uint8_t to) { return uint8_t(float(c) * (1 - h) + float(to) * h); };
      color.red = sharpen(color.red, side.red);
      color.green = sharpen(color.green, side.green);
      color.blue = sharpen(color.blue, side.blue);
    }
  }
  pixelColor = color;
  float s = Strength();
  // This format also gets its byte 3 set: paper alpha at full strength, otherwise the larger of
  // strength and paper alpha, so strength 100 over paper alpha 40 stores 100.
  if (pixelFormat == 32) {
    if (s == 255) {
      PutColor(color);
      targetPixel[3] = paperColor.alpha;
    } else if (s > 0) {
      MixPackedColor(32, targetPixel, ReliefColorWord(color), int(s));
      targetPixel[3] = uint8_t(std::max<int>(int(s), paperColor.alpha));
    }
    return;
  }
  // In the other formats the paper's alpha limits how strongly plain paper is painted, so paper
  // with alpha 0 leaves those pixels unchanged.
  if (k == 0) s = std::min(s, float(paperColor.alpha));
  if (s == 255)
    PutColor(color);
  else if (s > 0)
    MixPackedColor(pixelFormat, targetPixel, ReliefColorWord(color), int(s));
}

ImageFindEdge::ImageFindEdge(const char* name, NamedObject* parent)
    : ImageFindEdge(ClassIdByName("ImageFindEdge"), name, parent) {}

ImageFindEdge::ImageFindEdge(unsigned long classId, const char* name, NamedObject* parent)
    : EmbossKernel(classId, name, parent) {}

void ImageFindEdge::EmbossPixel() {
  // Centred on 0 for equal brightness, positive where the compared pixel is brighter. Tolerance 10
  // gives a threshold of 12, so 13 is a light edge and -13 a dark one. Both limits are exclusive.
  const int b = embossValue - 127;
  const bool light = b > threshold, dark = b < -threshold;
  const bool edge = style == kFindLightEdgesOnly ? light : style == kFindDarkEdgesOnly ? dark : light || dark;
  pixelColor = edge ? edgeColor : paperColor;
  const float s = Strength();
  if (s == 255)
    PutColor(pixelColor);
  else if (s > 0)
    MixPackedColor(pixelFormat, targetPixel, ReliefColorWord(pixelColor), int(s));
  // Set after the colour, so this value stands whatever the mix left in byte 3.
  if (pixelFormat != 32) return;
  if (s == 255)
    targetPixel[3] = paperColor.alpha;
  else if (s > 0)
    targetPixel[3] = uint8_t(std::max<int>(paperColor.alpha, int(s)));
}

namespace relief {

Value ColorField(RGBA c) { return WordValue(ReliefColorWord(c)); }

void RegisterFindEdgeStyle() {
  if (RegisteredType("FindEdgeStyle")) return;
  auto* styles = new TypeEnum("FindEdgeStyle");
  // Values are numbered by position, so the names must stay in the order of the C++ enum
  // FindEdgeStyle, which EmbossPixel compares with.
  unsigned short value = 0;
  for (const char* name : {"AllEdge", "LightEdgeOnly", "DarkEdgeOnly"}) styles->AddName(name, value++);
}

}  // namespace relief

ObjClass* InitializeEmbossClasses(ObjClass* modifierClass) {
  if (!modifierClass) return nullptr;
  if (auto* known = dynamic_cast<ObjClass*>(RegisteredType("ImageEmboss"))) return known;
  relief::RegisterFindEdgeStyle();
  ObjType* percent = KernelType(kKernelInt100);
  ObjType* color = KernelType(kKernelRGBA);

  // Must be created first: it is the parent handed to the other two classes. The tolerance member
  // lives in the C++ base but is registered only on the two derived classes.
  auto* emboss = new ImageFilterClass<ImageEmboss>("ImageEmboss", modifierClass, "Stylize", "Emboss", true);
  {
    SampleFields<ImageEmboss> fields(emboss);
    Value angle = ZeroValue();
    angle.d = 0.78539815;
    fields.Add("angle", KernelType(kKernelAngle360), &ImageEmboss::angle, angle);
    fields.Add("height", percent, &ImageEmboss::reliefHeight, IntValue(2));
    fields.Add("amount", percent, &ImageEmboss::amount, IntValue(100));
  }

  auto* findEdge = new ImageFilterClass<ImageFindEdge>("ImageFindEdge", emboss, "Stylize", "Find Edge", true);
  {
    SampleFields<ImageFindEdge> fields(findEdge);
    fields.Add("tolerance", percent, &ImageFindEdge::tolerance, IntValue(0));
    fields.Add("style", RegisteredTypeOrAny("FindEdgeStyle"), &ImageFindEdge::style, IntValue(kFindAllEdges));
    fields.Add("paper_color", color, &ImageFindEdge::paperColor, relief::ColorField(RGBA{255, 255, 255, 255}));
    fields.Add("edge_color", color, &ImageFindEdge::edgeColor, relief::ColorField(RGBA{0, 0, 0, 255}));
  }

  auto* stamp = new ImageFilterClass<ImageStamp>("ImageStamp", emboss, "Stylize", "Stamp", true);
  {
    SampleFields<ImageStamp> fields(stamp);
    fields.Add("tolerance", percent, &ImageStamp::tolerance, IntValue(0));
    fields.Add("paper_color", color, &ImageStamp::paperColor, relief::ColorField(RGBA{128, 128, 128, 255}));
    fields.Add("high_color", color, &ImageStamp::highColor, relief::ColorField(RGBA{255, 255, 255, 255}));
    fields.Add("low_color", color, &ImageStamp::lowColor, relief::ColorField(RGBA{0, 0, 0, 255}));
    fields.Add("sharpness", KernelType(kKernelFloat), &ImageStamp::sharpness, FloatValue(0.5f));
  }
  return emboss;
}
