#include "engine/platform/image/modifiers/image_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/pixels/blend_pixel.h"
#include "engine/pixels/gaussian_blur.h"
#include "engine/pixels/image_filters.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/platform/image/modifiers/polar_field.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_enum.h"

namespace shadow_rings {

// Black as the colour allocator makes it: the allocator's marker alone.
constexpr uint32_t kBlackColorWord = ~kColorMarkerMask;

constexpr int kMaxShadowOffset = 1000;
// The radius of the softening after the rings.
constexpr double kRingBlurRadius = 4;

// The silhouette grows into clear pixels (0) or shrinks into its own
// opaque ones (255).
bool GrowsIntoClear(int style) {
  return style == kShadowOutward || style == kShadowSquareOutward || style == kShadowEdge;
}
bool EightNeighbours(int style) {
  return style == kShadowSquareOutward || style == kShadowSquareInward || style == kShadowGlowInside;
}
// The rings of these styles also start where the picture's edge is.
bool EdgeCounts(int style) {
  return style == kShadowInward || style == kShadowSquareInward || style == kShadowFade || style == kShadowGlowInside ||
         style == kShadowObjInward;
}
bool FallingRings(int style) {
  return style == kShadowOutward || style == kShadowSquareOutward || style == kShadowHollow || style == kShadowEdge ||
         style == kShadowStrip;
}

void BlurWhole(RGBA* pixels, int width, int height, double radius) {
  PixelBufferDescriptor d;
  d.data = reinterpret_cast<uint8_t*>(pixels);
  d.x2 = d.width = width;
  d.y2 = d.height = height;
  d.bytesPerPixel = 4;
  d.rowAlignment = 4;
  GaussianBlurImage(&d, radius, radius, false);
}

}  // namespace shadow_rings

// One run of ModifyObjectImage: the sizes, the silhouette's colours and
// the working picture.
struct ImageShadow::Pass {
  int f = 0;
  int w0 = 0, h0 = 0;  // the source
  int w = 0, h = 0;    // the working picture
  int c = 0, r = 0;    // the result
  int px = 0, py = 0;  // the source's place in the result
  int kx = 0, ky = 0;  // the working picture's place in the result
  RGBA shadow{0, 0, 0, 255};
  RGBA clear{0, 0, 0, 0};
  std::vector<RGBA> working;
};

ImageShadow::ImageShadow(const char* name, NamedObject* parent)
    : ImageShadow(ClassIdByName("ImageShadow"), name, parent) {}

ImageShadow::ImageShadow(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent), shadowColor(shadow_rings::kBlackColorWord) {}

bool ImageShadow::Grows(int s) {
  return s == kShadowOutward || s == kShadowSquareOutward || s == kShadowObjOutward || s == kShadowEdge ||
         s == kShadowStrip || s == kShadowSmoothOutward;
}

int ImageShadow::ModifyPriority() { return Grows(style) ? 5 : 1; }

bool ImageShadow::FeatherAccepted(bool log) {
  if (feather < 0) feather = 0;
  if (!log) return feather <= kMaxShadowFeather;
  return ModifierValueInRange(*this, "ImageShadow", "feather", feather, 0, kMaxShadowFeather);
}

void ImageShadow::ModifySize(int& w, int& h, int& dx, int& dy) {
  if (!FeatherAccepted(false)) return;
  const int f = feather;
  if (style == kShadowObjOutward) {
    dx = dy = -f;
    const int w2 = w + 2 * f, h2 = h + 2 * f;
    if (offset <= 0) {
      w = w2;
      h = h2;
      return;
    }
    offset = std::min(offset, shadow_rings::kMaxShadowOffset);
    dx = int(offset * std::cos(direction) - f);
    dy = int(offset * std::sin(direction) - f);
    if (dx > 0) {
      w = w2 + dx;
      dx = 0;
    } else {
      w = w2 + dx < w ? w - dx : w2;
    }
    if (dy > 0) {
      h = h2 + dy;
      dy = 0;
    } else {
      h = h2 + dy < h ? h - dy : h2;
    }
    return;
  }
  if (Grows(style)) {
    dx = dy = -f;
    w += 2 * f;
    h += 2 * f;
    return;
  }
  dx = dy = 0;
}

void ImageShadow::BuildWorkingPicture(Pass& p, const RGBA* in) const {
  const bool framed = Grows(style);
  const int frame = framed ? p.f : 0;
  p.working.assign(size_t(p.w) * size_t(p.h), p.clear);
  const auto source = [&](int x, int y) -> const RGBA* {
    return x >= 0 && y >= 0 && x < p.w0 && y < p.h0 ? &in[size_t(y) * size_t(p.w0) + size_t(x)] : nullptr;
  };
  const auto built = [&](int x, int y) -> const RGBA* {
    return x >= 0 && y >= 0 && x < p.w && y < p.h ? &p.working[size_t(y) * size_t(p.w) + size_t(x)] : nullptr;
  };
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const int sx = x - frame, sy = y - frame;
      const RGBA* s = source(sx, sy);
      if (!s) continue;
      RGBA& q = p.working[size_t(y) * size_t(p.w) + size_t(x)];
      const int a = s->alpha;
      switch (style) {
        case kShadowObjOutward:
          q = a == 0 ? p.clear : p.shadow;
          if (a > 0 && a < 255) q.alpha = uint8_t(float(a) * std::clamp(opacity, 0.0f, 1.0f));
          break;
        case kShadowEdge:
        case kShadowStrip: {
          if (a < threshold) break;
          q = p.shadow;
          // Strip reads its neighbours from the picture being built, where
          // the positions not written yet are clear.
          const bool strip = style == kShadowStrip;
          const RGBA* n[4] = {
              strip ? built(sx, sy - 1) : source(sx, sy - 1), strip ? built(sx, sy + 1) : source(sx, sy + 1),
              strip ? built(sx - 1, sy) : source(sx - 1, sy), strip ? built(sx + 1, sy) : source(sx + 1, sy)};
          const bool inner = source(sx, sy - 1) && source(sx, sy + 1) && source(sx - 1, sy) && source(sx + 1, sy) &&
                             std::all_of(n, n + 4, [&](const RGBA* m) { return m && m->alpha >= threshold; });
          if (inner) q.alpha = 0;
          break;
        }
        case kShadowFade:
        case kShadowObjInward:
          q = *s;
          q.alpha = a > threshold ? 255 : 0;
          break;
        default:
          q = a > threshold ? p.shadow : p.clear;
          break;
      }
    }
  }
}

std::vector<int> ImageShadow::RingAlphas(int f) const {
  std::vector<int> v(static_cast<size_t>(f), 0);
  if (HasCurve(fade)) {
    const std::vector<float> values = SampleCurve(fade, f);
    for (size_t i = 0; i < values.size(); ++i) v[i] = int(255 * values[i]);
    return v;
  }
  for (int i = 0; i < f; ++i) v[size_t(i)] = (shadow_rings::FallingRings(style) ? f - i : i + 1) * 255 / (f + 1);
  return v;
}

// Ring i turns the pixels of alpha O that touch another alpha (or, for
// some styles, the picture's edge) in the state before it into v[i]. Only
// the pixels next to those that changed in one ring, and those that a ring
// left at O, can change in the next, so each ring visits its own pixels
// only. The colour bytes of the working picture and the result agree, so
// the rings work on the alphas alone.
void ImageShadow::GrowRings(Pass& p, RGBA* out) const {
  const std::vector<int> v = RingAlphas(p.f);
  const int o = shadow_rings::GrowsIntoClear(style) ? 0 : 255;
  const int looked = shadow_rings::EightNeighbours(style) ? 8 : 4;
  const bool edgeCounts = shadow_rings::EdgeCounts(style);
  static constexpr int kDx[8] = {0, 0, -1, 1, -1, 1, -1, 1}, kDy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
  const size_t count = size_t(p.c) * size_t(p.r);
  std::vector<uint8_t> alpha(count);
  for (size_t i = 0; i < count; ++i) alpha[i] = p.working[i].alpha;
  // The ring that last listed a pixel, so that a ring lists it once.
  std::vector<int> listedIn(count, -1);
  std::vector<size_t> ring, next;
  const auto list = [&](int x, int y, int r, std::vector<size_t>& into) {
    const size_t i = size_t(y) * size_t(p.c) + size_t(x);
    if (alpha[i] != o || listedIn[i] == r) return;
    listedIn[i] = r;
    into.push_back(i);
  };
  for (int y = 0; y < p.r; ++y) {
    for (int x = 0; x < p.c; ++x) {
      if (alpha[size_t(y) * size_t(p.c) + size_t(x)] == o) {
        if (edgeCounts && (x == 0 || y == 0 || x == p.c - 1 || y == p.r - 1)) list(x, y, 0, ring);
        continue;
      }
      for (int k = 0; k < looked; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (nx >= 0 && ny >= 0 && nx < p.c && ny < p.r) list(nx, ny, 0, ring);
      }
    }
  }
  for (int r = 0; r < p.f && !ring.empty(); ++r) {
    const uint8_t value = uint8_t(v[size_t(r)]);
    for (size_t i : ring) alpha[i] = value;
    next.clear();
    for (size_t i : ring) {
      if (value == o) {
        list(int(i % size_t(p.c)), int(i / size_t(p.c)), r + 1, next);
        continue;
      }
      const int x = int(i % size_t(p.c)), y = int(i / size_t(p.c));
      for (int k = 0; k < looked; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (nx >= 0 && ny >= 0 && nx < p.c && ny < p.r) list(nx, ny, r + 1, next);
      }
    }
    ring.swap(next);
  }
  for (size_t i = 0; i < count; ++i) out[i].alpha = alpha[i];
}

void ImageShadow::PlaceBlurredShadow(const Pass& p, RGBA* out, const RGBA* in) const {
  std::fill(out, out + size_t(p.c) * size_t(p.r), p.clear);
  for (int y = 0; y < p.h; ++y) {
    const int ty = p.r - p.h - p.ky + y;
    if (ty < 0 || ty >= p.r) continue;
    for (int x = 0; x < p.w; ++x) {
      const int tx = p.kx + x;
      if (tx >= 0 && tx < p.c)
        out[size_t(ty) * size_t(p.c) + size_t(tx)] = p.working[size_t(y) * size_t(p.w) + size_t(x)];
    }
  }
  if (style != kShadowObjOutward) return;
  for (int y = 0; y < p.h0; ++y) {
    const int ty = p.r - p.h0 - p.py + y;
    if (ty < 0 || ty >= p.r) continue;
    for (int x = 0; x < p.w0; ++x) {
      const int tx = p.px + x;
      const RGBA& s = in[size_t(y) * size_t(p.w0) + size_t(x)];
      if (s.alpha == 0 || tx < 0 || tx >= p.c) continue;
      RGBA& q = out[size_t(ty) * size_t(p.c) + size_t(tx)];
      const int qa = q.alpha;
      BlendPixel(&q.red, &q.red, &s.red, float(s.alpha) / 255.0f, kBlendNormal);
      q.alpha = uint8_t(s.alpha + qa - s.alpha * qa / 255);
    }
  }
}

void ImageShadow::FinishStyle(const Pass& p, RGBA* out, const RGBA* in) const {
  const size_t count = size_t(p.c) * size_t(p.r);
  if (style == kShadowHollow) {
    for (size_t i = 0; i < count; ++i)
      if (out[i].alpha == 255) out[i].alpha = 0;
    AntialiasMaskEdges(reinterpret_cast<uint8_t*>(out), p.c, p.r, nullptr, 4, 0);
  } else if (style == kShadowGlowInside) {
    for (size_t i = 0; i < count; ++i) {
      RGBA& q = out[i];
      const RGBA& s = in[i];
      const int a = q.alpha;
      if (a == 255) continue;
      if (a == 0) {
        q = s;
        continue;
      }
      q.red = uint8_t((q.red * a + s.red * (255 - a)) / 255);
      q.green = uint8_t((q.green * a + s.green * (255 - a)) / 255);
      q.blue = uint8_t((q.blue * a + s.blue * (255 - a)) / 255);
      q.alpha = std::max(q.alpha, s.alpha);
    }
  } else if (style == kShadowObjInward) {
    for (size_t i = 0; i < count; ++i) {
      RGBA& q = out[i];
      const RGBA& s = in[i];
      if (q.alpha == 255) {
        q = s;
      } else if (q.alpha > 0) {
        BlendPixel(&q.red, &p.shadow.red, &s.red, float(q.alpha) / 255.0f, kBlendNormal);
        q.alpha = s.alpha;
      }
    }
  }
}

bool ImageShadow::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& w, int& h) {
  if (!in || ImagePixelCount(w, h) == 0 || !FeatherAccepted(true)) return false;
  Pass p;
  p.f = feather;
  p.w0 = sourceWidth = w;
  p.h0 = sourceHeight = h;
  p.w = p.c = w;
  p.h = p.r = h;
  if (Grows(style)) {
    p.w = w + 2 * p.f;
    p.h = h + 2 * p.f;
    int dx = 0, dy = 0;
    ModifySize(p.c, p.r, dx, dy);
    p.px = -dx;
    p.py = -dy;
    if (style == kShadowObjOutward && offset > 0) {
      p.kx = offset * std::cos(direction) > 0 ? p.c - p.w : 0;
      p.ky = offset * std::sin(direction) > 0 ? p.r - p.h : 0;
    }
  }
  if (ImagePixelCount(p.w, p.h) == 0 || ImagePixelCount(p.c, p.r) == 0) return false;
  const uint8_t red = uint8_t(shadowColor), green = uint8_t(shadowColor >> 8), blue = uint8_t(shadowColor >> 16);
  p.shadow = RGBA{red, green, blue, uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255)};
  p.clear = RGBA{red, green, blue, 0};
  resultPlacement =
      XYWH{float(p.px) / float(p.c), float(p.py) / float(p.r), float(p.w) / float(p.c), float(p.h) / float(p.r)};
  BuildWorkingPicture(p, in);
  width = w = p.c;
  height = h = p.r;
  PixelBlock result = NewPixelBlock(size_t(p.c) * size_t(p.r) * sizeof(RGBA));
  if (!result) return false;
  auto* pixels = reinterpret_cast<RGBA*>(result.get());
  const size_t count = size_t(p.c) * size_t(p.r);
  if (p.f < 1 && p.working.size() == count) {
    std::memcpy(pixels, p.working.data(), count * sizeof(RGBA));
  } else if (style == kShadowSmoothOutward || style == kShadowObjOutward) {
    shadow_rings::BlurWhole(p.working.data(), p.w, p.h, 1.5 * p.f);
    PlaceBlurredShadow(p, pixels, in);
  } else {
    if (style == kShadowFade || style == kShadowObjInward)
      std::memcpy(pixels, in, count * sizeof(RGBA));
    else
      std::fill(pixels, pixels + count, p.shadow);
    GrowRings(p, pixels);
    shadow_rings::BlurWhole(pixels, p.c, p.r, shadow_rings::kRingBlurRadius);
    FinishStyle(p, pixels, in);
  }
  out = std::move(result);
  return true;
}

void InitializeShadowClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageShadow")) return;
  if (!RegisteredType("ShadowStyle")) {
    // The names in the order scripts list them, not the order of values.
    auto* styles = new TypeEnum("ShadowStyle");
    const std::pair<const char*, unsigned short> names[] = {{"Outward", kShadowOutward},
                                                            {"Inward", kShadowInward},
                                                            {"SmoothOutward", kShadowSmoothOutward},
                                                            {"SquareOutward", kShadowSquareOutward},
                                                            {"SquareInward", kShadowSquareInward},
                                                            {"Hollow", kShadowHollow},
                                                            {"Fade", kShadowFade},
                                                            {"ObjOutward", kShadowObjOutward},
                                                            {"GlowInside", kShadowGlowInside},
                                                            {"ObjInward", kShadowObjInward},
                                                            {"Edge", kShadowEdge},
                                                            {"Strip", kShadowStrip}};
    for (const auto& [name, value] : names) styles->AddName(name, value);
  }
  auto* cls = new ImageFilterClass<ImageShadow>("ImageShadow", modifierClass, "Border", "Drop Shadow", false);
  SampleFields<ImageShadow> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  fields.AddAsMade("shadow_style", RegisteredTypeOrAny("ShadowStyle"), &ImageShadow::style);
  fields.Add("feather", integer, &ImageShadow::feather, IntValue(10));
  fields.Add("direction", KernelType(kKernelAngle360), &ImageShadow::direction);
  fields.Add("offset", integer, &ImageShadow::offset, IntValue(0));
  fields.Add("threshold", integer, &ImageShadow::threshold, IntValue(20));
  fields.AddAsMade("opacity", KernelType(kKernelFloat01), &ImageShadow::opacity);
  fields.Add("shadow_color", KernelType(kKernelColor), &ImageShadow::shadowColor,
             WordValue(shadow_rings::kBlackColorWord));
  fields.AddAtAsMade("fade", KernelType(kKernelFloatEvolve), &fields.Sample()->fade);
}
