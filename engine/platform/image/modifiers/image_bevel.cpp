#include "engine/platform/image/modifiers/image_bevel.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/pixels/blend_pixel.h"
#include "engine/pixels/gaussian_blur.h"
#include "engine/pixels/image_filters.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

// The working map holds one cell a pixel, an RGBA for the blur and the
// neighbour helpers: red is the light value (128 neutral), green the
// distance from the outline in carry passes, blue the edge direction (1 to
// 8) and alpha the mark.
namespace {

constexpr uint8_t kMarkOutside = 0;
constexpr uint8_t kMarkInside = 1;
constexpr uint8_t kMarkOutline = 128;
constexpr double kBevelPi = 3.1415926;
constexpr double kBevelTwoPi = 6.2831852;
// A band is at most as deep as its distance byte can count.
constexpr int kMaxBevelWidth = 255;

bool IsShapeCell(const RGBA* cell) { return cell && cell->alpha != kMarkOutside && cell->alpha != kMarkInside; }
bool IsOutlineCell(const RGBA* cell) { return cell && cell->alpha == kMarkOutline; }
bool IsInsideCell(const RGBA* cell) { return cell && cell->alpha == kMarkInside; }

void BlurBevelMap(RGBA* cells, int w, int h, double radius, bool keepAlpha) {
  PixelBufferDescriptor descriptor;
  descriptor.data = reinterpret_cast<uint8_t*>(cells);
  descriptor.x2 = descriptor.width = w;
  descriptor.y2 = descriptor.height = h;
  descriptor.bytesPerPixel = 4;
  GaussianBlurImage(&descriptor, radius, radius, keepAlpha);
}

// Inside: the pixel and its four neighbours reach the threshold; outline:
// the pixel reaches it and a neighbour does not or is missing.
void ClassifyBevelPixels(const RGBA* in, RGBA* map, int w, int h, int threshold) {
  auto solid = [&](size_t i) { return in[i].alpha >= threshold; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      map[i].red = 128;
      if (!solid(i)) continue;
      const bool inside = x > 0 && y > 0 && x < w - 1 && y < h - 1 && solid(i - 1) && solid(i + 1) &&
                          solid(i - size_t(w)) && solid(i + size_t(w));
      map[i].alpha = inside ? kMarkInside : kMarkOutline;
    }
  }
}

// The direction an outline cell's edge faces, from the outline cells and
// the inside cells around it; 0 when no rule applies.
struct BevelEdgeFacing {
  uint8_t direction = 0;
  double angle = 0;
};

BevelEdgeFacing BevelFacingOf(const PixelNeighbours8& n) {
  if (IsOutlineCell(n.above) || IsOutlineCell(n.below))
    return IsInsideCell(n.left) ? BevelEdgeFacing{1, 3.1415926} : BevelEdgeFacing{5, 0};
  if (IsOutlineCell(n.left) || IsOutlineCell(n.right))
    return IsInsideCell(n.above) ? BevelEdgeFacing{3, 1.5707963} : BevelEdgeFacing{7, 4.7123889};
  if (IsOutlineCell(n.aboveLeft) || IsOutlineCell(n.belowRight))
    return IsInsideCell(n.aboveRight) ? BevelEdgeFacing{4, 0.78539815} : BevelEdgeFacing{8, 3.92699075};
  if (IsOutlineCell(n.aboveRight) || IsOutlineCell(n.belowLeft))
    return IsInsideCell(n.aboveLeft) ? BevelEdgeFacing{6, 5.49778705} : BevelEdgeFacing{2, 2.35619445};
  return {};
}

// 255 for an edge that faces the light, 0 for one that faces away.
uint8_t BevelLightOfEdge(double edgeAngle, double lightAngle) {
  double u = edgeAngle - lightAngle + kBevelPi;
  while (u < 0) u += kBevelTwoPi;
  while (u >= kBevelTwoPi) u -= kBevelTwoPi;
  if (u > kBevelPi) u = kBevelTwoPi - u;
  const double value = (u - 1.5707963) * 81.16902236146088 + 128;
  return value > 255 ? 255 : uint8_t(std::max(value, 0.0));
}

void MarkBevelEdgeDirections(const RGBA* in, RGBA* map, int w, int h, int threshold, double lightAngle) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (in[i].alpha < threshold || map[i].alpha != kMarkOutline) continue;
      PixelNeighbours8 n;
      n.centre = map + i;
      GetPixelNeighbours8(n, y, x, w, h);
      const BevelEdgeFacing facing = BevelFacingOf(n);
      if (facing.direction == 0) continue;
      map[i].blue = facing.direction;
      map[i].red = BevelLightOfEdge(facing.angle, lightAngle);
    }
  }
}

// One carry pass from `read` into `write`: the inside cells next to the
// band take the average light of their band neighbours and the pass's
// profile mark. True when a cell joined the band.
bool BevelCarryPass(const RGBA* read, RGBA* write, int w, int h, int pass, uint8_t mark, uint8_t fill, bool ridge) {
  std::memcpy(write, read, size_t(w) * size_t(h) * sizeof(RGBA));
  bool changed = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (read[i].alpha != kMarkInside) continue;
      int count = 0, sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (ridge && dx != 0 && dy != 0)) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const RGBA& neighbour = read[size_t(ny) * size_t(w) + size_t(nx)];
          if (!IsShapeCell(&neighbour)) continue;
          ++count;
          sum += neighbour.red;
        }
      }
      if (count == 0) {
        write[i].green = fill;
        continue;
      }
      write[i].alpha = mark;
      write[i].red = uint8_t(sum / count);
      write[i].green = uint8_t(pass);
      changed = true;
    }
  }
  return changed;
}

// The ring of outside cells that touch the shape takes the average light
// of its shape neighbours, so that the blur after it does not darken the
// band's edge.
void FillBevelOutsideRing(RGBA* out, RGBA* scratch, int w, int h) {
  std::memcpy(scratch, out, size_t(w) * size_t(h) * sizeof(RGBA));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (scratch[i].alpha != kMarkOutside) continue;
      int count = 0, sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const RGBA& neighbour = out[size_t(ny) * size_t(w) + size_t(nx)];
          if (neighbour.alpha == kMarkOutside) continue;
          ++count;
          sum += neighbour.red;
        }
      }
      if (count == 0) continue;
      out[i].red = uint8_t(sum / count);
      scratch[i].alpha = 255;
    }
  }
}

// The signed light (-128 shade ... 128 light) of a band cell of a style
// that grades it across the band, from its light value v, its distance d
// and the pass count n.
int BevelGradedLight(int style, int v, int d, int n) {
  const double N = n + 1;
  const double rising = 2.0 * (n - d - 1) / N;
  switch (style) {
    case kBevelRounded:
      return int((rising + 0.5) * (v - 128));
    case kBevelGlass:
    case kBevelGlass2:
      return int(((n - d - 1) / N + 0.5) * v) - 128;
    case kBevelButton2:
      return int((2.0 * d / N + 0.5) * v) - 128;
    case kBevelDarkInner:
    case kBevelButton:
      return int((1 - 2.0 * d / N) * v) - 128;
    case kBevelGrowInner:
      return int((rising + 0.5) * v) - 128;
    case kBevelRouter:
      return int((d / N + 0.5) * v) - 128;
    default:  // Wide
      return int((rising + 1) * (v - 128));
  }
}

// Full light or full shade of the two-tone styles.
int BevelTwoToneLight(int style, int v, int d, int n) {
  const double N = n + 1;
  const double rising = 2.0 * (n - d - 1) / N + 0.5;
  bool lit = false;
  if (style == kBevelChrome) lit = int(rising * (v - 128)) >= 1;
  if (style == kBevelMetalic) lit = int(rising * v) >= 129;
  if (style == kBevelBlackOutline) lit = int((1 - 2.0 * d / N) * v) >= 129;
  return lit ? 128 : -128;
}

struct BevelLighting {
  RGBA lightColor, shadowColor;
  unsigned short lightBlend, shadowBlend;
  int strength, strength2;
};

// The cell becomes the source lit (s >= 0) or shaded by the signed light.
void LightBevelCell(RGBA& cell, const RGBA& source, int s, const BevelLighting& lighting) {
  auto* target = reinterpret_cast<uint8_t*>(&cell);
  const auto* base = reinterpret_cast<const uint8_t*>(&source);
  if (s >= 0) {
    const float amount = float(std::min(s, 128) * lighting.strength) / 12800.0f;
    BlendPixel(target, base, reinterpret_cast<const uint8_t*>(&lighting.lightColor), amount, lighting.lightBlend);
  } else {
    const float amount = float(std::max(s, -128) * -lighting.strength2) / 12800.0f;
    BlendPixel(target, base, reinterpret_cast<const uint8_t*>(&lighting.shadowColor), amount, lighting.shadowBlend);
  }
  cell.alpha = source.alpha;
}

// The alpha of the eroding styles: the band's depth share, 0 ... 255.
int BevelErodedAlpha(int d, int n) { return (d * 255 / (n - 1)) % 256; }

void LightBevelPixel(RGBA& cell, const RGBA& source, int style, int n, const BevelLighting& lighting) {
  const int mark = cell.alpha, v = cell.red, d = cell.green;
  switch (style) {
    case kBevelChrome:
    case kBevelMetalic:
    case kBevelBlackOutline:
      if (mark <= kMarkInside) {
        cell = source;
        return;
      }
      LightBevelCell(cell, source, BevelTwoToneLight(style, v, d, n), lighting);
      return;
    case kBevelFlat:
    case kBevelWideErode:
    case kBevelWideHollow:
      if (mark <= kMarkInside) {
        cell = source;
        if (style == kBevelWideHollow) cell.alpha = 0;
        return;
      }
      LightBevelCell(cell, source, v - 128, lighting);
      if (style == kBevelWideErode) cell.alpha = uint8_t(BevelErodedAlpha(d, n));
      if (style == kBevelWideHollow) cell.alpha = uint8_t(255 - BevelErodedAlpha(d, n));
      return;
    case kBevelHollowContour:
      if (mark == kMarkOutside) {
        cell = source;
        return;
      }
      LightBevelCell(cell, source, v - 128, lighting);
      cell.alpha = uint8_t(255 - BevelErodedAlpha(d, n));
      return;
    default:
      if (style < 0 || style > kBevelWide) return;
      if (mark == kMarkOutside) {
        cell = source;
        return;
      }
      LightBevelCell(cell, source, BevelGradedLight(style, v, d, n), lighting);
  }
}

int BevelGrowthMargin(int smooth) { return std::clamp(smooth, 0, 100); }

}  // namespace

ImageBevel::ImageBevel(const char* name, NamedObject* parent)
    : ImageBevel(ClassIdByName("ImageBevel"), name, parent) {}

ImageBevel::ImageBevel(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

bool ImageBevel::GrowingStyle(int style) {
  return style == kBevelChrome || style == kBevelMetalic || style == kBevelBlackOutline ||
         style == kBevelWideErode || style == kBevelWideHollow || style == kBevelHollowContour;
}

uint8_t ImageBevel::ProfileValue(int width, int pass) {
  if (width > 3 && pass == width - 1) return 235;
  if (width > 5 && pass == width - 3) return 160;
  return 200;
}

// The reported growth is the one the picture gets: both take smooth
// limited to 0 ... 100. A refused bevel grows nothing.
void ImageBevel::ModifySize(int& pictureWidth, int& pictureHeight, int& dx, int& dy) {
  if (!GrowingStyle(style) || !AttributesUsable(false)) {
    dx = dy = 0;
    return;
  }
  const int m = BevelGrowthMargin(smooth);
  pictureWidth += 2 * m;
  pictureHeight += 2 * m;
  dx = dy = -m;
}

bool ImageBevel::AttributesUsable(bool log) {
  const std::tuple<const char*, int, int, int> ranges[] = {{"width", width, INT32_MIN, kMaxBevelWidth},
                                                           {"hardness", hardness, 0, 10},
                                                           {"strength", strength, 0, 100},
                                                           {"strength2", strength2, 0, 100}};
  for (const auto& [attribute, value, low, high] : ranges) {
    if (value >= low && value <= high) continue;
    if (log) ModifierValueInRange(*this, "ImageBevel", attribute, value, low, high);
    return false;
  }
  return true;
}

bool ImageBevel::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int w = pictureWidth, h = pictureHeight;
  const int64_t count = ImagePixelCount(w, h);
  if (!in || count == 0 || !AttributesUsable(true)) return false;
  const size_t bytes = size_t(count) * sizeof(RGBA);
  PixelBlock result = NewPixelBlock(bytes);
  PixelBlock scratch = NewPixelBlock(bytes);
  if (!result || !scratch) return false;
  auto* map = reinterpret_cast<RGBA*>(scratch.get());
  std::memset(map, 0, bytes);
  ClassifyBevelPixels(in, map, w, h, threshold);
  MarkBevelEdgeDirections(in, map, w, h, threshold, angle);
  std::memcpy(result.get(), map, bytes);
  if (hardness < 10) BlurBevelMap(map, w, h, 10 - hardness, true);

  // The inward carry alternates between the two buffers, the blurred map
  // read first.
  int passes = 0;
  const int depth = std::max(width, 0);
  if (depth > 0) {
    const bool filled = style == kBevelDarkInner || style == kBevelGlass2 || style == kBevelHollowContour;
    const uint8_t fill = filled ? uint8_t(depth) : 0;
    RGBA* buffers[2] = {map, reinterpret_cast<RGBA*>(result.get())};
    int pass = 0;
    for (; pass < depth; ++pass)
      if (!BevelCarryPass(buffers[pass % 2], buffers[1 - pass % 2], w, h, pass, ProfileValue(depth, pass), fill, ridge))
        break;
    passes = pass;
    const int lastWritten = 1 - std::min(pass, depth - 1) % 2;
    if (lastWritten == 0) std::swap(result, scratch);
  }
  if (style > kBevelBlackOutline) passes = std::max(passes, 2);
  auto* cells = reinterpret_cast<RGBA*>(result.get());

  const int softening = std::clamp(smooth, 0, 100);
  if (softening > 0 && !GrowingStyle(style)) {
    FillBevelOutsideRing(cells, reinterpret_cast<RGBA*>(scratch.get()), w, h);
    BlurBevelMap(cells, w, h, softening, true);
  }

  const BevelLighting lighting{lightColor, shadowColor, lightBlend, shadowBlend, strength, strength2};
  for (int64_t i = 0; i < count; ++i) {
    if (in[i].alpha == 0) {
      cells[i].alpha = 0;
      continue;
    }
    LightBevelPixel(cells[i], in[i], style, passes, lighting);
  }
  scratch.reset();

  if (GrowingStyle(style)) {
    const int m = BevelGrowthMargin(smooth);
    if (m < 1) {
      AntialiasMaskEdges(result.get(), w, h, nullptr, 4, 0);
    } else {
      PixelBlock padded = PadImageEdges(cells, w, h, m);
      if (!padded) return false;
      BlurBevelMap(reinterpret_cast<RGBA*>(padded.get()), w + 2 * m, h + 2 * m, m, false);
      result = std::move(padded);
      pictureWidth = w + 2 * m;
      pictureHeight = h + 2 * m;
    }
  }
  out = std::move(result);
  return true;
}

namespace {

void RegisterBevelStyles() {
  if (RegisteredType("BevelStyle")) return;
  auto* styles = new TypeEnum("BevelStyle");
  const std::pair<const char*, unsigned short> names[] = {
      {"Rounded", 0},       {"Flat", 8},        {"Wide", 15},       {"Glass", 1},       {"Glass2", 4},
      {"Button", 14},       {"Button2", 2},     {"GrowInner", 11},  {"DarkInner", 3},   {"Chrome", 5},
      {"Metalic", 6},       {"BlackOutline", 7}, {"WideErode", 9},  {"WideHollow", 10}, {"HollowContour", 12},
      {"Router", 13}};
  for (const auto& [name, value] : names) styles->AddName(name, value);
}

}  // namespace

void InitializeBevelClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageBevel")) return;
  RegisterBevelStyles();
  auto* cls = new ImageFilterClass<ImageBevel>("ImageBevel", modifierClass, "Bevel", "Bevel", false);
  SampleFields<ImageBevel> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* blend = RegisteredTypeOrAny("BlendMode");
  Value quarter = ZeroValue();
  quarter.d = 0.785398163397448;
  fields.Add("bevel_style", RegisteredTypeOrAny("BevelStyle"), &ImageBevel::style);
  fields.Add("width", integer, &ImageBevel::width, IntValue(6));
  fields.Add("threshold", integer, &ImageBevel::threshold, IntValue(20));
  fields.Add("angle", KernelType(kKernelAngle360), &ImageBevel::angle, quarter);
  fields.Add("strength", KernelType(kKernelInt100), &ImageBevel::strength, IntValue(100));
  fields.Add("strength2", KernelType(kKernelInt100), &ImageBevel::strength2, IntValue(100));
  fields.Add("smooth", KernelType(kKernelInt100), &ImageBevel::smooth, IntValue(4));
  fields.Add("hardness", KernelType(kKernelInt10), &ImageBevel::hardness, IntValue(8));
  fields.Add("ridge", KernelType(kKernelBool), &ImageBevel::ridge);
  fields.AddAsMade("light_color", KernelType(kKernelRGBA), &ImageBevel::lightColor);
  fields.AddAsMade("shadow_color", KernelType(kKernelRGBA), &ImageBevel::shadowColor);
  fields.Add("light_blend", blend, &ImageBevel::lightBlend);
  fields.Add("shadow_blend", blend, &ImageBevel::shadowBlend);
}
