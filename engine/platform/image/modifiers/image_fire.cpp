/*
 * Grows flames out of a picture's outline and lays the picture back over them. ModifyObjectImage
 * works on an enlarged canvas whose size and offset come from Reach, which ModifySize uses too, so
 * that the announced and the produced size agree. The steps build on each other: outline marks,
 * coloured seed paths, streaks drawn from a copy of the seeds, blur, and the picture last. The
 * alpha channel first carries the outline mark and then the strength of the flame. Random path
 * lengths and the phase kept between passes make repeated runs differ.
 */
#include "engine/platform/image/modifiers/image_fire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/pixels/gaussian_blur.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/image_paper.h"
#include "engine/platform/image/modifiers/modifier_value_check.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The reach of the flames and the sway of the wave that a pass works with.
constexpr int kMaxFlameLength = 1000;
constexpr int kMaxFlameWave = 1000;
constexpr int kMaxFlameBlur = 100;
// A random value as a fraction of about 0 to 1.
constexpr double kFireRandomScale = 1.0 / 32670;

// An evolvement without colours counts as none, and the pass falls back on the inner and outer
// colour.
bool FireEvolveHasColours(const ColorEvolvement& evolve) {
  ObjType* type = KernelType(kKernelColorStream);
  return evolve.colors && type && ViewStream(type, evolve.colors).count > 0;
}

// The work picture of a pass: W x H pixels, memory rows.
struct FireCanvas {
  // Borrowed from the block that ModifyObjectImage owns. At does not check its arguments, so
  // Inside comes first wherever a point may lie off the canvas.
  RGBA* pixels;
  int width, height;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  RGBA& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The picture inside the work picture: its pixel at work point (x, y), or
// null outside it.
struct FireSource {
  // Here At does its own check and answers null, which callers use as the test for lying outside
  // the picture.
  const RGBA* pixels;
  int width, height, x0, y0;
  const RGBA* At(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return pixels + size_t(y) * size_t(width) + size_t(x);
  }
};

// A work pixel whose picture pixel is in the shape and has a neighbour
// that is missing or not in the shape gets alpha 1: a seed.
void SeedOutline(const FireCanvas& work, const FireSource& source, int threshold) {
  // The canvas must have alpha 0 throughout on entry, so that 1 is unmistakably a mark. Since a
  // missing neighbour counts as outside the shape, a picture opaque up to its sides is seeded
  // along them.
  for (int y = 0; y < work.height; ++y) {
    for (int x = 0; x < work.width; ++x) {
      const RGBA* p = source.At(x, y);
      if (!p || p->alpha < threshold) continue;
      bool edge = false;
      for (const auto& [nx, ny] : {std::pair{x, y - 1}, std::pair{x, y + 1}, std::pair{x - 1, y}, std::pair{x + 1, y}}) {
        const RGBA* n = source.At(nx, ny);
        edge = edge || !n || n->alpha < threshold;
      }
      if (edge) work.At(x, y).alpha = 1;
    }
  }
}

struct PathCell {
  int x, y, count;
};

// The path of about `count` cells along the outline from (x, y): from each
// cell the first neighbour of the mark (rows before and after, left,
// right, then the diagonals) that is not the cell the walk came from
// carries the walk on with one count less; every neighbour of the mark is
// put on the path with the count it was found at.
void TraceEdgePath(const FireCanvas& work, uint8_t mark, int x, int y, int count, std::vector<PathCell>& path) {
  static constexpr int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
  // Only the previous cell is remembered, so the walk can circle a small outline and list cells
  // repeatedly. It still ends, because every move lowers count: starting at 3 it makes at most two
  // moves, and at 1 it only collects neighbours.
  int fromX = -1, fromY = -1;
  for (;;) {
    bool walked = false;
    for (const auto& step : kSteps) {
      const int nx = x + step[0], ny = y + step[1];
      if (!work.Inside(nx, ny) || work.At(nx, ny).alpha != mark) continue;
      path.push_back(PathCell{nx, ny, count});
      if (count > 1 && (nx != fromX || ny != fromY)) {
        fromX = x;
        fromY = y;
        x = nx;
        y = ny;
        --count;
        walked = true;
        break;
      }
    }
    if (!walked) return;
  }
}

RGBA MixColour(RGBA inner, RGBA outer, double b) {
  // b = 1 gives the inner colour and 0 the outer one; b must lie within 0 to 1 for the results to
  // fit a byte. Alpha is left at 0 for the caller to set.
  auto mix = [b](uint8_t i, uint8_t o) { return uint8_t(int(b * i + (1 - b) * o)); };
  return RGBA{mix(inner.red, outer.red), mix(inner.green, outer.green), mix(inner.blue, outer.blue), 0};
}

}  // namespace

ImageFire::ImageFire(const char* name, NamedObject* parent) : ImageFire(ClassIdByName("ImageFire"), name, parent) {}

ImageFire::ImageFire(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

ImageFire::Geometry ImageFire::Reach(int width, int height) const {
  // Flames run along (a, b) in memory coordinates. At 135 degrees with length 10 and wave 3, both
  // are 0.707, p and q are 2 and dx and dy are 5, so a 100 by 80 picture needs 107 by 87 and keeps
  // its place at (0, 0).
  const float a = -std::cos(float(angle)), b = std::sin(float(angle));
  const int p = int(float(wave) * b), q = int(a * float(wave));
  const int dx = int(float(flameLength) * a + 0.5f) - p, dy = int(float(flameLength) * b + 0.5f) - q;
  Geometry g;
  g.width = std::abs(dx) + width + p;
  g.height = std::abs(dy) + height + q;
  // The picture moves off the canvas origin only when the flames reach towards lower coordinates.
  g.x = dx < 1 ? -dx : 0;
  g.y = dy < 1 ? -dy : 0;
  return g;
}

// The offsets count from the top: the picture's top row lies
// height - y - h rows below the result's. A refused fire grows nothing.
void ImageFire::ModifySize(int& width, int& height, int& dx, int& dy) {
  // Asked without logging; ModifyObjectImage reports the same refusal when it is run.
  if (!AttributesUsable(false)) return;
  const Geometry g = Reach(width, height);
  if (g.width <= 0 || g.height <= 0) return;
  dx -= g.x;
  // In the 107 by 87 example this moves the offset by 87 - 0 - 80 = 7 rows.
  dy -= g.height - g.y - height;
  width = g.width;
  height = g.height;
}

// Stops at the first value out of range. These limits keep the flame length from being negative,
// which would break the size of the sway table, and hold seed alpha within a byte. flameWidth and
// frontMask are not tested because they are clamped where they are used.
bool ImageFire::AttributesUsable(bool log) {
  const std::tuple<const char*, int, int, int> ranges[] = {{"flame_length", flameLength, 0, kMaxFlameLength},
                                                           {"wave", wave, -kMaxFlameWave, kMaxFlameWave},
                                                           {"intensity", intensity, 0, 100},
                                                           {"fuzziness", fuzziness, 0, kMaxFlameBlur}};
  for (const auto& [attribute, value, low, high] : ranges) {
    if (value >= low && value <= high) continue;
    // Called for its log entry alone; the value is already known to be out of range.
    if (log) ModifierValueInRange(*this, "ImageFire", attribute, value, low, high);
    return false;
  }
  return true;
}

bool ImageFire::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int w = pictureWidth, h = pictureHeight;
  if (!in || ImagePixelCount(w, h) == 0 || !AttributesUsable(true)) return false;
  const Geometry g = Reach(w, h);
  if (!FramedSizeUsable(*this, "ImageFire", g.width, g.height)) return false;
  const size_t count = size_t(g.width) * size_t(g.height);
  PixelBlock workBlock = NewPixelBlock(count * sizeof(RGBA));
  PixelBlock copyBlock = NewPixelBlock(count * sizeof(RGBA));
  // Leaving here or earlier changes neither the caller's size nor its output block, since both are
  // set only at the end.
  if (!workBlock || !copyBlock) return false;
  const FireCanvas work{reinterpret_cast<RGBA*>(workBlock.get()), g.width, g.height};
  const FireSource source{in, w, h, g.x, g.y};
  // Scales a percentage to the alpha range: 50 gives 127.5 and 100 gives 255.
  const float k = float(intensity) * 2.55f;
  const bool evolving = FireEvolveHasColours(colorEvolve);
  // The colour at the outer end of the flames. It fills the canvas with alpha 0, and the streaks
  // later fade towards it.
  RGBA base = evolving ? colorEvolve.GetEvolveValue(0.0f, 1.0f) : outerColor;
  base.alpha = 0;
  std::fill(work.pixels, work.pixels + count, base);
  SeedOutline(work, source, shapeThreshold);

  // Seed paths: each seed colours a path along the outline, brightest in
  // its middle.
  const int G = std::clamp(flameWidth / 2, 1, 200);
  std::vector<PathCell> path;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (work.At(x, y).alpha != 1) continue;
      // Between G and about 2 G cells, so t below starts between 1 and about 2 and falls along the
      // path.
      const int n = int((EngineRand() * kFireRandomScale + 1) * G);
      path.clear();
      TraceEdgePath(work, 1, x, y, n, path);
      // A cell listed more than once keeps its last colour. Painting also replaces its outline
      // mark, so cells given an alpha other than 1 start no path of their own.
      for (const PathCell& cell : path) {
        const double t = double(cell.count) / G;
        double b = 0;
        RGBA colour{};
        if (evolving) {
          colour = colorEvolve.GetEvolveValue(float(t), 1.0f);
          // With an evolvement the strength falls steadily along the path, full down to t = 1.
          b = std::clamp(t, 0.0, 1.0);
        } else {
          // A peak at t = 0.5: for G = 10, count 5 gives full strength, count 2 gives 0.4, and
          // counts of 10 or more give 0.
          b = std::clamp((t > 0.5 ? 1 - t : t) * 2, 0.0, 1.0);
          colour = MixColour(innerColor, outerColor, b);
        }
        colour.alpha = uint8_t(int(b * k));
        work.At(cell.x, cell.y) = colour;
      }
      // Written after the path, which may have come back over the seed. Width 20 at full intensity
      // gives the seed 255 / 10, stored as 25.
      work.At(x, y) = RGBA{base.red, base.green, base.blue, uint8_t(int(k / float(G)))};
    }
  }

  // Streaks read the picture of seeds and write the work picture.
  std::memcpy(copyBlock.get(), workBlock.get(), count * sizeof(RGBA));
  const auto* seeds = reinterpret_cast<const RGBA*>(copyBlock.get());
  // The phase stays in the object, so successive passes shift the wave and the flames appear to
  // move.
  phase += 0.1f;
  if (phase > 3.1415926f) phase = 0;
  const int L = flameLength;
  std::vector<float> sway(static_cast<size_t>(L));
  // One full sine over the flame length. For length 0 the table is empty and the streak loop below
  // does not run.
  for (int i = 0; i < L; ++i) sway[size_t(i)] = std::sin(float(i) * 6.2831852f / float(L) + phase) * float(wave);
  const float ax = -std::cos(float(angle)), by = std::sin(float(angle));
  for (int y = 0; L > 0 && y < g.height; ++y) {
    // A stop ends only the streaks; the blur and the picture still follow, so the result is whole
    // but lacks the flames of the remaining rows.
    if (StopAsked()) break;
    for (int x = 0; x < g.width; ++x) {
      const RGBA seed = seeds[size_t(y) * size_t(g.width) + size_t(x)];
      if (seed.alpha == 0) continue;
      // The loss of alpha per pixel, at least 1 so that every streak ends. For length 10, a seed
      // of 255 loses 25 a step and lasts all ten pixels, while a seed of 60 loses 12 and lasts
      // four: 48, 36, 24 and 12.
      const int stepDown = std::max((seed.alpha >= 128 ? 255 : 2 * seed.alpha) / L, 1);
      int a = seed.alpha - stepDown;
      float o = 1;
      for (int i = 1; i <= L && a > 0; ++i) {
        const int tx = int(float(i) * ax + float(x) + by * sway[size_t(i - 1)] + 0.5f);
        const int ty = int(float(i) * by + float(y) + ax * sway[size_t(i - 1)] + 0.5f);
        // The streak is cut at the first point off the canvas, even if the wave would bring it
        // back.
        if (!work.Inside(tx, ty)) break;
        auto mix = [o](uint8_t s, uint8_t b) { return int(o * float(s) + (1 - o) * float(b)); };
        const int pr = mix(seed.red, base.red), pg = mix(seed.green, base.green), pb = mix(seed.blue, base.blue);
        RGBA& target = work.At(tx, ty);
        // Where flames overlap, colours add up to at most 255 and the stronger alpha stays. An
        // empty pixel is simply replaced, so the base colour in it is not added.
        if (target.alpha > 0) {
          target.red = uint8_t(std::min(target.red + pr, 255));
          target.green = uint8_t(std::min(target.green + pg, 255));
          target.blue = uint8_t(std::min(target.blue + pb, 255));
          target.alpha = uint8_t(std::max(int(target.alpha), a));
        } else {
          target = RGBA{uint8_t(pr), uint8_t(pg), uint8_t(pb), uint8_t(a)};
        }
        a -= stepDown;
        o = std::max(o - 1.0f / float(L), 0.0f);
      }
    }
  }
  // The seeds are no longer needed, so their block is released before the blur.
  copyBlock.reset();

  PixelBufferDescriptor blur;
  blur.data = workBlock.get();
  blur.x2 = blur.width = g.width;
  blur.y2 = blur.height = g.height;
  blur.bytesPerPixel = 4;
  // Blurred before the picture is laid over, so only the flames soften and the picture stays
  // sharp.
  GaussianBlurImage(&blur, fuzziness, fuzziness, false);

  // The picture over its flames.
  const float m = std::clamp(float(frontMask) * 0.01f, 0.0f, 1.0f);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const RGBA* p = source.At(x, y);
      if (!p || p->alpha == 0) continue;
      RGBA& flame = work.At(x, y);
      // The flame's share over the picture. Alpha 128 with a front mask of 100 gives 128, so flame
      // red 200 over picture red 50 becomes 125. Below 1 the picture pixel replaces the flame,
      // alpha included.
      const int S = int(m * float(flame.alpha));
      if (S < 1) {
        flame = *p;
        continue;
      }
      flame.red = uint8_t((S * flame.red + (255 - S) * p->red) / 255);
      flame.green = uint8_t((S * flame.green + (255 - S) * p->green) / 255);
      flame.blue = uint8_t((S * flame.blue + (255 - S) * p->blue) / 255);
      flame.alpha = std::max(flame.alpha, p->alpha);
    }
  }
  // The picture's rectangle as fractions of the result, its y counted from the top as in
  // ModifySize: 7 / 87 in the 107 by 87 example.
  resultPlacement = XYWH{float(g.x) / float(g.width), float(g.height - g.y - h) / float(g.height),
                         float(w) / float(g.width), float(h) / float(g.height)};
  out = std::move(workBlock);
  pictureWidth = g.width;
  pictureHeight = g.height;
  return true;
}

void InitializeFireClass(ObjClass* modifierClass) {
  // A repeated call changes nothing. phase and shapeThreshold are not among the fields registered
  // here.
  if (!modifierClass || RegisteredType("ImageFire")) return;
  auto* cls = new ImageFilterClass<ImageFire>("ImageFire", modifierClass, "Stylize", "Smoke", false);
  SampleFields<ImageFire> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  Value turn = ZeroValue();
  // 135 degrees in radians; by the signs in Reach, flames then run towards higher columns and
  // higher memory rows.
  turn.d = 2.35619445;
  fields.Add("inner_color", KernelType(kKernelRGBA), &ImageFire::innerColor, WordValue(0xFFFFFFFFu));
  fields.Add("outer_color", KernelType(kKernelRGBA), &ImageFire::outerColor, WordValue(0xFF000000u));
  // Registered by its address inside the sample object instead of by a member pointer.
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &fields.Sample()->colorEvolve);
  fields.Add("flame_length", integer, &ImageFire::flameLength, IntValue(10));
  fields.Add("angle", KernelType(kKernelAngle360), &ImageFire::angle, turn);
  fields.AddAsMade("flame_width", integer, &ImageFire::flameWidth);
  fields.Add("wave", integer, &ImageFire::wave, IntValue(3));
  fields.Add("intensity", integer, &ImageFire::intensity, IntValue(100));
  fields.Add("fuzziness", integer, &ImageFire::fuzziness, IntValue(4));
  fields.Add("front_mask", integer, &ImageFire::frontMask, IntValue(100));
}
