#include "engine/platform/image/modifiers/image_border.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/pixels/image_filters.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_enum.h"

namespace rim {

// A value from the engine's generator as a fraction; slightly above 1 at
// the top of its range.
double RandomFraction() { return EngineRand() * (1.0 / 32670); }

uint8_t ByteOf(double v) { return uint8_t(std::clamp(int(v), 0, 255)); }

// The style step of the rim at one visited pixel of the result.
class RimStyle {
 public:
  RimStyle(RGBA* result, int width, int height, float cs, float sn, int glow, const ImageBorder& border)
      : pixels_(result), width_(width), height_(height), cs_(cs), sn_(sn), glow_(glow), border_(border) {}

  // (x, y): memory column and row; `high`: the high side; a: the rim's
  // weight at the pixel.
  void Apply(int x, int y, bool high, int a1, int a2, int a) {
    switch (border_.style) {
      case kBorderRagged:
        if (a > 0 && a < 255) Ragged(x, y, high);
        break;
      case kBorderFrost:
        if (a > 0 && a < 255) Frost(x, y);
        break;
      case kBorderPiled:
        if (a1 != a2 && At(x, y)->alpha != 0) Piled(x, y, high);
        break;
      case kBorderErode:
        if (a1 != a2 && At(x, y)->alpha != 0 && glow_ >= 1) Erode(x, y, high, true);
        break;
      case kBorderCorrode:
        if (a1 != a2 && glow_ >= 1) Erode(x, y, high, false);
        break;
      case kBorderGlowing:
      case kBorderSunLight:
      case kBorderMotionBlur:
      case kBorderSunBeam:
        if (a1 < a2) Glow(x, y);
        break;
      default:
        break;
    }
  }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RGBA* At(int x, int y) const { return pixels_ + size_t(y) * size_t(width_) + size_t(x); }
  // Position i of the walk along the angle (forward) or against it; false
  // outside the picture.
  bool Walk(int x, int y, int i, bool forward, int& wx, int& wy) const {
    const float sign = forward ? 1.0f : -1.0f;
    wx = int(float(x) + sign * float(i) * cs_ + 0.5f);
    wy = int(float(y) + sign * float(i) * sn_ + 0.5f);
    return Inside(wx, wy);
  }
  // The side walk: against the angle on the high side, along it on the low.
  bool SideWalk(int x, int y, int i, bool high, int& wx, int& wy) const { return Walk(x, y, i, !high, wx, wy); }
  // The pixel k steps along the angle from (x, y), truncated; null outside.
  RGBA* Jump(int x, int y, int k) const {
    const int jx = int(float(x) + float(k) * cs_), jy = int(float(y) + float(k) * sn_);
    return Inside(jx, jy) ? At(jx, jy) : nullptr;
  }
  template <class Change>
  void Neighbours(int x, int y, Change change) const {
    const int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
      if (Inside(x + dx[i], y + dy[i])) change(*At(x + dx[i], y + dy[i]));
  }

  void Ragged(int x, int y, bool high) {
    At(x, y)->alpha = ByteOf(RandomFraction() * 255);
    const int k = int((RandomFraction() - 0.5) * glow_);
    const int jx = int(float(x) + float(k) * cs_), jy = int(float(y) + float(k) * sn_);
    if (!Inside(jx, jy)) return;
    const uint8_t v = ByteOf(RandomFraction() * 255);
    RGBA* p = At(jx, jy);
    *p = high ? border_.lowColor : border_.highColor;
    p->alpha = v;
    Neighbours(jx, jy, [v](RGBA& n) { n.alpha = uint8_t(v / 2); });
  }

  void Frost(int x, int y) {
    const int k = int((RandomFraction() - 0.5) * glow_);
    RGBA* p = Jump(x, y, k);
    if (!p) return;
    const uint8_t v = ByteOf(RandomFraction() * 255);
    const uint32_t color = ReliefColorWord(border_.highColor);
    *p = border_.highColor;
    MixColorKeepMaxAlpha(p, color, v);
    const int jx = int(p - pixels_) % width_, jy = int(p - pixels_) / width_;
    Neighbours(jx, jy, [color, v](RGBA& n) { MixColorKeepMaxAlpha(&n, color, uint8_t(v / 2)); });
  }

  void Piled(int x, int y, bool high) {
    const int c = int(RandomFraction() * glow_);
    const RGBA pixel = *At(x, y);
    int wx = 0, wy = 0;
    for (int i = 1; i < c && SideWalk(x, y, i, high, wx, wy); ++i) *At(wx, wy) = pixel;
  }

  void Erode(int x, int y, bool high, bool withAlpha) {
    RGBA* p = At(x, y);
    int d = p->alpha;
    const int step = d / glow_;
    if (withAlpha) p->alpha = uint8_t(high ? d : 255 - d);
    const RGBA color = *p;
    int wx = 0, wy = 0;
    for (int i = 1; i < glow_ && SideWalk(x, y, i, high, wx, wy); ++i) {
      d -= step;
      if (d < 0) break;
      RGBA* q = At(wx, wy);
      q->red = uint8_t((d * color.red + (255 - d) * q->red) / 255);
      q->green = uint8_t((d * color.green + (255 - d) * q->green) / 255);
      q->blue = uint8_t((d * color.blue + (255 - d) * q->blue) / 255);
      if (withAlpha) q->alpha = uint8_t(high ? d : 255 - d);
    }
  }

  void Glow(int x, int y) {
    EngineRand();  // drawn and not used, which keeps the styles' sequence
    const bool even = border_.style == kBorderGlowing || border_.style == kBorderSunLight;
    const int u = At(x, y)->alpha;
    int c = glow_, f = u / 2;
    if (!even) {
      c = int(RandomFraction() * glow_);
      f = std::min(int(RandomFraction() * u), 255);
    }
    if (c < 1) return;
    const int step = f / c;
    const bool lit = border_.style == kBorderSunLight || border_.style == kBorderSunBeam;
    int wx = x, wy = y;
    for (int i = 0; i < c; ++i) {
      if (i > 0 && !Walk(x, y, i, true, wx, wy)) break;
      RGBA* p = At(wx, wy);
      const bool highColored =
          p->red == border_.highColor.red && p->green == border_.highColor.green && p->blue == border_.highColor.blue;
      if (lit && !highColored)
        MixColorKeepMaxAlpha(p, ReliefColorWord(border_.highColor), uint8_t(f));
      else
        p->alpha = uint8_t(std::max<int>(p->alpha, f));
      f -= step;
      if (f < 0) break;
    }
  }

  RGBA* pixels_;
  int width_;
  int height_;
  float cs_;
  float sn_;
  int glow_;
  const ImageBorder& border_;
};

// A picture of width x height RGBA pixels of the colour with alpha 0, and
// the source's pixels of alpha above 0 at memory column x, row y.
std::vector<RGBA> Placed(const RGBA* in, int w, int h, int width, int height, int x, int y, const RGBA& color) {
  std::vector<RGBA> placed(size_t(width) * size_t(height), RGBA{color.red, color.green, color.blue, 0});
  for (int sy = 0; sy < h; ++sy) {
    const int ty = y + sy;
    if (ty < 0 || ty >= height) continue;
    for (int sx = 0; sx < w; ++sx) {
      const int tx = x + sx;
      const RGBA& p = in[size_t(sy) * size_t(w) + size_t(sx)];
      if (tx >= 0 && tx < width && p.alpha != 0) placed[size_t(ty) * size_t(width) + size_t(tx)] = p;
    }
  }
  return placed;
}

}  // namespace rim

// The vectors of the rim and the glow, the grown size and where the
// picture lies in it (memory column and row of its first pixel).
struct ImageBorder::Geometry {
  float cs = 1;
  float sn = 0;
  int glow = 0;
  int gx = 0;
  int gy = 0;
  int tx = 0;
  int ty = 0;
  int x1 = 0;
  int y1 = 0;
  int width = 0;
  int height = 0;
};

ImageBorder::ImageBorder(const char* name, NamedObject* parent)
    : ImageBorder(ClassIdByName("ImageBorder"), name, parent) {}

ImageBorder::ImageBorder(unsigned long classId, const char* name, NamedObject* parent)
    : ImageEmboss(classId, name, parent) {}

bool ImageBorder::Accepted(bool log) {
  if (reliefHeight < 0) reliefHeight = 0;
  if (!log) return reliefHeight <= kMaxRimDepth && glowStep <= kMaxRimDepth;
  return ModifierValueInRange(*this, "ImageBorder", "height", reliefHeight, 0, kMaxRimDepth) &&
         ModifierValueInRange(*this, "ImageBorder", "glow_step", glowStep, INT32_MIN, kMaxRimDepth);
}

ImageBorder::Geometry ImageBorder::Measure(int w, int h) const {
  const int depth = reliefHeight;
  Geometry g;
  g.cs = float(std::cos(angle));
  g.sn = float(-std::sin(angle));
  g.glow = std::max(glowStep, 0);
  if (style >= kBorderGlowing && g.glow >= 1) {
    g.gx = int(float(g.glow) * g.cs + 0.5f);
    g.gy = int(float(g.glow) * g.sn + 0.5f);
  }
  g.tx = int(float(depth) * g.cs + 0.5f);
  g.ty = int(float(depth) * g.sn + 0.5f);
  const int f = g.tx + g.gx, d = g.ty + g.gy;
  g.x1 = f < 1 ? -f : 0;
  g.y1 = d < 1 ? -d : 0;
  g.width = w + std::abs(f);
  g.height = h + std::abs(d);
  return g;
}

void ImageBorder::ModifySize(int& w, int& h, int& dx, int& dy) {
  if (!Accepted(false)) return;
  const Geometry g = Measure(w, h);
  // Rows are stored bottom-up: the rows added above the picture are those
  // above its top memory row.
  const int above = g.height - h - g.y1;
  dx -= g.x1;
  dy -= above;
  w = g.width;
  h = g.height;
}

bool ImageBorder::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& w, int& h) {
  if (!in || ImagePixelCount(w, h) == 0 || !Accepted(true)) return false;
  const Geometry g = Measure(w, h);
  const int64_t count = ImagePixelCount(g.width, g.height);
  if (count == 0) return false;
  resultPlacement = XYWH{float(g.gx) / float(g.width), float(g.gy) / float(g.height), float(w) / float(g.width),
                         float(h) / float(g.height)};
  const int strength = std::clamp(int(amount * 2.56), 0, 255);
  const std::vector<RGBA> first = rim::Placed(in, w, h, g.width, g.height, g.x1, g.y1, highColor);
  const std::vector<RGBA> second = rim::Placed(in, w, h, g.width, g.height, g.x1 + g.tx, g.y1 + g.ty, lowColor);
  PixelBlock result = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!result) return false;
  auto* pixels = reinterpret_cast<RGBA*>(result.get());
  std::memcpy(pixels, first.data(), size_t(count) * sizeof(RGBA));
  rim::RimStyle rims(pixels, g.width, g.height, g.cs, g.sn, g.glow, *this);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const size_t i = size_t(y) * size_t(g.width) + size_t(x);
      const int a1 = first[i].alpha, a2 = second[i].alpha;
      const bool high = a2 >= a1;
      const RGBA& side = high ? highColor : lowColor;
      const RGBA& under = high ? second[i] : first[i];
      RGBA& q = pixels[i];
      q.alpha = uint8_t(std::min<int>(side.alpha, std::max<int>(q.alpha, high ? a2 : a1)));
      const int a = std::abs(a2 - a1) * strength / 255;
      if (a == 255) {
        q = side;
      } else if (a > 0) {
        q.red = uint8_t((side.red * a + under.red * (255 - a)) / 255);
        q.green = uint8_t((side.green * a + under.green * (255 - a)) / 255);
        q.blue = uint8_t((side.blue * a + under.blue * (255 - a)) / 255);
      }
      rims.Apply(x, y, high, a1, a2, a);
    }
  }
  if (style == kBorderEmboss) AntialiasMaskEdges(result.get(), g.width, g.height, nullptr, 4, 0);
  out = std::move(result);
  w = g.width;
  h = g.height;
  return true;
}

void InitializeBorderClass(ObjClass* embossClass) {
  if (!embossClass || RegisteredType("ImageBorder")) return;
  if (!RegisteredType("ImageBorderStyle")) {
    auto* styles = new TypeEnum("ImageBorderStyle");
    unsigned short value = 0;
    for (const char* name :
         {"Emboss", "Ragged", "Frost", "Piled", "Erode", "Corrode", "Glowing", "SunLight", "MotionBlur", "SunBeam"})
      styles->AddName(name, value++);
  }
  auto* cls = new ImageFilterClass<ImageBorder>("ImageBorder", embossClass, "Stylize", "Border", false);
  SampleFields<ImageBorder> fields(cls);
  ObjType* color = KernelType(kKernelRGBA);
  fields.Add("style", RegisteredTypeOrAny("ImageBorderStyle"), &ImageBorder::style, IntValue(kBorderEmboss));
  fields.Add("high_color", color, &ImageBorder::highColor, WordValue(ReliefColorWord(RGBA{255, 255, 255, 255})));
  fields.Add("low_color", color, &ImageBorder::lowColor, WordValue(ReliefColorWord(RGBA{0, 0, 0, 255})));
  fields.Add("glow_step", KernelType(kKernelInt100), &ImageBorder::glowStep, IntValue(10));
}
