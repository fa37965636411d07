/*
 * Distorts a picture by looking up, for each target pixel, the place on the ray from the centre
 * where its colour comes from. StartModify builds the tables of the wave, the fade and the warp,
 * MovedFrom reads them for one pixel, and EndModify empties them. The area pass through KernelOp
 * and the whole-picture pass in ModifyObjectImage share MovedFrom, so it must run between those
 * two calls to have any effect.
 */
#include "engine/platform/image/modifiers/image_radial_wave.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageRadialWave::ImageRadialWave(const char* name, NamedObject* parent)
    : ImageRadialWave(ClassIdByName("ImageRadialWave"), name, parent) {}

ImageRadialWave::ImageRadialWave(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  SetFadeCurve(fade);
  SetWarpCurve(warp);
}

void ImageRadialWave::StartModify() {
  // The wave is emptied first, so that a refusal below leaves MovedFrom without a table and every
  // pixel in its place.
  wave.clear();
  field.flatness = flatness;
  const CentreReach reach = PlaceCentre(*this, center.x, center.y, field);
  // 20 waves give a period of about 0.314 radians. With wavenum 0 or less a single period spans
  // the whole turn.
  period = PolarField::kTwoPi / float(std::max(wavenum, 1));
  const double reachLength = std::sqrt(double(reach.gx) * reach.gx + double(reach.gy) * reach.gy);
  // One entry for each pixel of arc at the larger reach, at least 6: a period of 0.314 and reaches
  // of 400 and 300 give 126 entries.
  const double length = std::max(std::trunc(period * std::max(reach.gx, reach.gy) + 0.5), 6.0);
  if (length > kMaxRadialLength || reachLength > kMaxRadialLength) {
    RefuseFilterParameter(*this, "a radial length of " + std::to_string(int64_t(reachLength)) +
                                     " pixels (the most is " + std::to_string(kMaxRadialLength) + ")");
    return;
  }
  // Dividing by the reach makes strength the shift in pixels at the farthest point, before the
  // fade: 50 over a reach of 500 gives 0.1, which moves a pixel at distance 500 by 50. A reach of
  // 0 would divide by zero.
  const float height = reachLength > 0 ? float(strength / reachLength) : 0.0f;
  wave.resize(size_t(length));
  for (size_t i = 0; i < wave.size(); ++i) {
    wave[i] = wavenum == 0 ? height * float(EngineRand()) * (1.0f / 32670)
                           : height * std::cos(PolarField::kTwoPi * float(i) / float(wave.size()));
  }
  fadeTable = SampleCurve(fade, int(reachLength + 1));
  field.warp = WarpTable(warp);
  MoveCentreIntoArea(*this, field);
}

void ImageRadialWave::EndModify() {
  wave = {};
  fadeTable = {};
  field.warp = {};
}

// The position is scaled about the centre by 1 + the wave's height there;
// the centre itself stays.
void ImageRadialWave::MovedFrom(int r, int c, int& fromRow, int& fromColumn) const {
  fromRow = r;
  fromColumn = c;
  if (wave.empty()) return;
  const PolarPoint p = field.At(c, r, true);
  const int last = int(wave.size()) - 1;
  // The angle is brought into one period and then spread over the table: with 126 entries an angle
  // of 1.0 leaves 0.058 of 0.314, which is entry 22. The clamp catches rounding and negative
  // angles.
  const float within = p.angle - period * std::trunc(p.angle / period);
  float v = wave[size_t(std::clamp(int(within / period * float(last)), 0, last))];
  const int d = int(p.distance);
  // Distances beyond the table keep the unfaded height.
  if (d < int(fadeTable.size())) v *= fadeTable[size_t(d)];
  const float scale = 1 + v;
  // With the centre at column 400 and a height of 0.25, column 500 takes its colour from 400 + 100
  // * 1.25 = 525.
  fromRow = TruncInt(float(field.cy) + float(r - field.cy) * scale);
  fromColumn = TruncInt(float(field.cx) + float(c - field.cx) * scale);
}

void ImageRadialWave::KernelOp() {
  int fromRow = 0, fromColumn = 0;
  MovedFrom(row, column, fromRow, fromColumn);
  // The colour comes from the saved copy, since pixels of the target may have been overwritten
  // earlier in the pass.
  TakeCopiedColor(*this, targetPixel, GetModifyPixelInCopy2(fromRow, fromColumn), weight, row, column);
}

bool ImageRadialWave::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  // The area has to be set before StartModify, which places the centre by means of this object.
  area = requestedArea = RECT{0, 0, pictureWidth - 1, pictureHeight - 1};
  StartModify();
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int r = 0; r < pictureHeight; ++r) {
    // r counts from the top while memory rows run bottom-up, so in a picture 100 high row 0 is
    // memory row 99; the source row is turned the same way.
    RGBA* line = colors + size_t(pictureHeight - 1 - r) * size_t(pictureWidth);
    for (int c = 0; c < pictureWidth; ++c) {
      int fromRow = r, fromColumn = c;
      MovedFrom(r, c, fromRow, fromColumn);
      const bool inside = fromRow >= 0 && fromColumn >= 0 && fromRow < pictureHeight && fromColumn < pictureWidth;
      line[c] = inside ? in[size_t(pictureHeight - 1 - fromRow) * size_t(pictureWidth) + size_t(fromColumn)]
                       : background;
    }
  }
  EndModify();
  Reset();
  return true;
}

void InitializeRadialWaveClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageRadialWave")) return;
  auto* cls = new ImageFilterClass<ImageRadialWave>("ImageRadialWave", modifierClass, "Distort", "Radial Wave", true);
  SampleFields<ImageRadialWave> fields(cls);
  ImageRadialWave* sample = fields.Sample();
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("wavenum", integer, &ImageRadialWave::wavenum, IntValue(20));
  fields.Add("strength", integer, &ImageRadialWave::strength, IntValue(50));
  fields.Add("center", KernelType(kKernelXYScale), &ImageRadialWave::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("flatness", integer, &ImageRadialWave::flatness);
  // Both curves are registered without a default value here; the constructor sets them.
  fields.AddAtAsMade("fade", KernelType(kKernelFloatEvolve), &sample->fade);
  fields.AddAtAsMade("warp", KernelType(kKernelFloatEvolve), &sample->warp);
}
