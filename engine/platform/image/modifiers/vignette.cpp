/*
 * Fades a picture towards a colour, or its alpha towards transparent, with the distance from a
 * movable centre. Setup derives the centre, the shape's measures and, if the attribute has curve
 * points, a lookup table; it must run before FadeAt, which turns a pixel position into a strength
 * from 0 to 255. KernelOp applies that strength to the current pixel and ModifyObjectImage to a
 * whole array. EndModify gives up the table, after which Setup is needed again.
 */
#include "engine/platform/image/modifiers/vignette.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/float_curve.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value_blocks.h"

namespace {

// A curve's table spans the area's diagonal; offsets far outside the area
// would make it as long as they are far, so it is kept to this many
// entries, beyond which the fade is full.
constexpr double kMaxFadeTable = 1 << 20;

}  // namespace

Vignette::Vignette(const char* name, NamedObject* parent) : Vignette(ClassIdByName("Vignette"), name, parent) {}

Vignette::Vignette(unsigned long classId, const char* name, NamedObject* parent) : PixelKernel(classId, name, parent) {
  fade_curve.constValue = 100;
  fade_curve.maxValue = 100;
  fade_curve.minValue = 0;
  fade_curve.base.style = kEvolveForceMax | kEvolveForceMin | kEvolvePercentage;
}

void Vignette::Setup(int areaWidth, int areaHeight) {
  centerX_ = double(x_offset) + areaWidth / 2;
  centerY_ = double(y_offset) + areaHeight / 2;
  colour_ = RGBA{uint8_t(color & 0xFF), uint8_t(color >> 8 & 0xFF), uint8_t(color >> 16 & 0xFF), 255};
  // Distance at which the fade sets in, with 1 at a rectangle's edge. Fade 50 starts at 0.5: in an
  // area 200 wide, a pixel 75 columns from the centre is at 0.75 and gets a strength of 0.25.
  fadeStart_ = 1 - fade * 0.01;
  // A picture one pixel wide or high has half-sizes of 0, which would
  // leave its distances undefined.
  const double hx = std::max(1, areaWidth / 2), hy = std::max(1, areaHeight / 2);
  const double smaller = std::min(hx, hy);
  // The measures are what FadeAt divides by. The round shapes keep squares, as they compare
  // squared distances without a root; Circle and Square use the smaller half-size in both
  // directions and need only the first measure.
  switch (shape) {
    case kVignetteEllipse:
      measure1_ = hx * hx;
      measure2_ = hy * hy;
      break;
    case kVignetteCircle:
      measure1_ = smaller * smaller;
      break;
    case kVignetteRectangle:
      measure1_ = hx;
      measure2_ = hy;
      break;
    default:
      measure1_ = smaller;
      break;
  }
  // Drops the table of an earlier run; an empty table is what makes FadeAt use the straight fade.
  fadeTable_.clear();
  if (fade_curve.base.curvePoints) {
    // The span covers both the area and the centre when an offset moves the centre outside. For
    // width 200, an x_offset of 150 puts the centre at 250 and one of -150 at -50; the span is 250
    // both times.
    const auto spanX = int64_t(std::max(double(areaWidth), centerX_) + std::max(0.0, -centerX_));
    const auto spanY = int64_t(std::max(double(areaHeight), centerY_) + std::max(0.0, -centerY_));
    FillFadeTable(spanX, spanY);
  }
}

void Vignette::FillFadeTable(int64_t spanX, int64_t spanY) {
  const StreamView view = ViewStream(KernelType(kKernelFloats), fade_curve.base.curvePoints);
  // With too few points the table stays empty. Leaving before the measures are rescaled matters,
  // because the straight fade needs them as Setup made them.
  if (view.count < 2 || !view.data) return;
  const double length =
      std::min(std::sqrt(double(spanX) * double(spanX) + double(spanY) * double(spanY)) + 0.5, kMaxFadeTable);
  // From here a distance is a place in the table and no longer a fraction. A rectangle 200 wide
  // has measure 100 / 200 = 0.5, so 75 columns from the centre is place 150.
  if (shape == kVignetteCircle || shape == kVignetteSquare) {
    measure1_ /= double(std::min(spanX, spanY));
  } else {
    measure1_ /= double(spanX);
    measure2_ /= double(spanY);
  }
  // The curve's values run over its range; the table's from 0 to 1.
  const float low = fade_curve.minValue;
  // Can be 0 when both bounds are equal; the values below are then taken unscaled instead of
  // dividing by it.
  const float range = fade_curve.maxValue - low;
  const auto* values = reinterpret_cast<const float*>(view.data);
  // The list opens with the number of floats that follow. Those are pairs: even entries are
  // positions and pass unchanged, odd ones are values and are brought to 0 ... 1.
  std::vector<float> points{float(view.count)};
  for (uint32_t i = 0; i < view.count; ++i)
    points.push_back(i % 2 == 0 || range == 0 ? values[i] : (values[i] - low) / range);
  fadeTable_.resize(size_t(length));
  SampleFloatCurve(points.data(), int(fadeTable_.size()), fadeTable_.data());
}

void Vignette::EndModify() {
  // Clearing alone keeps the memory, which can be over a million entries, so the vector is also
  // asked to shrink.
  fadeTable_.clear();
  fadeTable_.shrink_to_fit();
}

float Vignette::FadeAt(int c, int r, int pixelWeight) const {
  const double dx = c - centerX_, dy = r - centerY_;
  double d = 1;
  switch (shape) {
    case kVignetteEllipse:
      // The half brings the corners of the area to 1 and the middles of its sides to 0.5, so this
      // shape fades later along the sides than the rectangle does.
      d = (dx * dx / measure1_ + dy * dy / measure2_) * 0.5;
      break;
    case kVignetteCircle:
      d = (dx * dx + dy * dy) / measure1_ * 0.5;
      break;
    case kVignetteRectangle:
      d = std::max(std::abs(dx) / measure1_, std::abs(dy) / measure2_);
      break;
    case kVignetteSquare:
      d = std::max(std::abs(dx), std::abs(dy)) / measure1_;
      break;
    default:
      break;
  }
  // The straight fade; negative inside the start distance, which the clamp below turns into no
  // fade.
  double f = d - fadeStart_;
  if (!fadeTable_.empty()) {
    // The rounded place, not the distance, must lie inside the table.
    const double place = d + 0.5;
    // With 224 entries, a distance of 223.6 rounds to place 224, just past the end, and counts as
    // full fade.
    f = place < double(fadeTable_.size()) ? fadeTable_[size_t(place)] : 1.0;
  }
  float v = float(std::clamp(f, 0.0, 1.0)) * float(pixelWeight);
  // For colour, v is how much of the fade colour to lay on; for alpha it is the most alpha to
  // keep, so the sense is opposite and reverse flips either one. A strength of 64 becomes an alpha
  // limit of 191.
  if (bool(reverse) != bool(alpha_fade)) v = 255 - v;
  return v;
}

void Vignette::KernelOp() {
  const float v = FadeAt(column, row, weight);
  if (alpha_fade && pixelFormat == 32) {
    // The smaller of the two is kept, so pixels that are already more transparent never gain
    // alpha.
    targetPixel[3] = uint8_t(std::min(v, float(sourcePixel[3])));
    return;
  }
  // The fade already includes the pixel's weight and replaces it for the write.
  weight = int(v);
  WriteColor(colour_);
}

bool Vignette::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  Setup(pictureWidth, pictureHeight);
  weight = 255;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    RGBA c = in[i];
    const float v = FadeAt(int(i % pictureWidth), int(i / pictureWidth), 255);
    // Mixes in floating point, so the fractional part of v counts here, while KernelOp truncates
    // it to a whole weight.
    const auto mix = [v](uint8_t to, uint8_t from) {
      return uint8_t((v * float(to) + (255 - v) * float(from)) * (1.0f / 255.0f));
    };
    if (alpha_fade)
      c.alpha = uint8_t(std::min(v, float(c.alpha)));
    else if (v == 255)
      c = RGBA{colour_.red, colour_.green, colour_.blue, c.alpha};
    else if (v > 0)
      c = RGBA{mix(colour_.red, c.red), mix(colour_.green, c.green), mix(colour_.blue, c.blue), c.alpha};
    colors[i] = c;
  }
  EndModify();
  return true;
}

void InitializeVignetteClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Vignette")) return;
  ObjType* shapes = RegisteredType("VignetteShape");
  if (!shapes) {
    auto* names = new TypeEnum("VignetteShape");
    unsigned short value = 0;
    // The values are list positions from 0, which makes Rectangle 2. The switches on shape use the
    // kVignette constants, so the order has to agree with them.
    for (const char* name : {"Ellipse", "Circle", "Rectangle", "Square"}) names->AddName(name, value++);
    shapes = names;
  }
  auto* cls = new ImageFilterClass<Vignette>("Vignette", modifierClass, "Border", "Vignette", true);
  SampleFields<Vignette> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* flag = KernelType(kKernelBool);
  fields.Add("shape", shapes, &Vignette::shape, IntValue(kVignetteRectangle));
  fields.Add("color", KernelType(kKernelColor), &Vignette::color);
  fields.Add("fade", integer, &Vignette::fade, IntValue(50));
  // The record itself: the field adds the type's head offset.
  fields.AddAtAsMade("fade_curve", KernelType(kKernelFloatEvolve), &fields.Sample()->fade_curve);
  fields.Add("x_offset", integer, &Vignette::x_offset);
  fields.Add("y_offset", integer, &Vignette::y_offset);
  fields.Add("alpha_fade", flag, &Vignette::alpha_fade);
  fields.Add("reverse", flag, &Vignette::reverse);
}
