/*
 * Four distortions that answer, for an output position, which position of the input to read. In
 * the walk over a colour array, ModifySize first enlarges the output and moves its origin,
 * StartModify prepares the values of the pass, ReadPosition is asked once a pixel, and EndModify
 * drops the tables. Wave and wind look their shifts up in tables that hold entries only between
 * StartModify and EndModify. Wind and fluffy draw from the engine generator, so their result
 * depends on its state.
 */
#include "engine/platform/image/modifiers/image_deform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

constexpr float kLargestForce = 1000;
constexpr int kLargestWindStrength = 1000;
constexpr int kLargestFluffyStrength = 500;
// The wave's table has one entry a step; its height is that of a picture
// side at most.
constexpr int kLargestWaveStep = 1 << 16;
constexpr int kLargestWaveHeight = 1 << 16;

// A size grown by a distance, kept within the range of int (a size beyond
// the picture limits is refused by the caller).
void Grow(int& size, double by) {
  // The sum is made in double so that it cannot overflow int before it is limited. The sign of the
  // distance is dropped and the fraction cut: 100 grown by -7.8 is 107.
  size = int(std::clamp(double(size) + std::fabs(by), 0.0, double(std::numeric_limits<int>::max())));
}

// n modulo m, never negative.
int Wrapped(int64_t n, int m) {
  // The remainder takes the sign of n in C++: -3 modulo 20 leaves -3, which becomes 17.
  const int64_t r = n % m;
  return int(r < 0 ? r + m : r);
}

// A value of the engine generator as a fraction about 0: -0.5 ... ~0.5.
float RandomFraction() { return float(EngineRand() * (1.0 / 32670) - 0.5); }

}  // namespace

// ---- Deform --------------------------------------------------------------------------------

ImageDeform::ImageDeform(const char* name, NamedObject* parent)
    : ImageDeform(ClassIdByName("ImageDeform"), name, parent) {}

ImageDeform::ImageDeform(unsigned long classId, const char* name, NamedObject* parent)
    : DistortionKernel(classId, name, parent) {}

// Adds the whole pixels of the force on all four sides, except for the pinch, which keeps the
// size. A force of 10.7 turns 100 x 80 into 120 x 100 with dx and dy at -10, so output column 0
// stands for area column -10.
void ImageDeform::ModifySize(int& w, int& h, int& dx, int& dy) {
  force = std::isnan(force) ? 0 : std::clamp(force, -kLargestForce, kLargestForce);
  if (style == kDeformPinch) return;
  const int grow = int(std::fabs(force));
  if (grow == 0) return;
  Grow(w, 2.0 * grow);
  Grow(h, 2.0 * grow);
  dx -= grow;
  dy -= grow;
}

void ImageDeform::StartModify() {
  force = std::isnan(force) ? 0 : std::clamp(force, -kLargestForce, kLargestForce);
  const float w = float(AreaWidth()), h = float(AreaHeight());
  centerX_ = w * center.x;
  centerY_ = h * center.y;
  // The spans cover the area and the centre together, so no area pixel is farther from the centre
  // than reach_. A centre inside a 300 x 400 area gives 500; one at x = -150 widens the first span
  // to 450.
  const float a = std::max(centerX_, w) - std::min(centerX_, 0.0f);
  const float b = std::max(centerY_, h) - std::min(centerY_, 0.0f);
  reach_ = std::sqrt(a * a + b * b);
}

bool ImageDeform::ReadPosition(int c, int r, int& x, int& y) const {
  const float dx = float(c) - centerX_, dy = float(r) - centerY_;
  const float rho = std::sqrt(dx * dx + dy * dy);
  // The centre itself has no direction to move along, and the pinch would divide by 0.
  if (rho == 0) return false;
  XY u{-dx, -dy};
  Normalization(u);
  // The angle runs from 0 at the centre to pi at reach_. As u points to the centre, a positive
  // force along it reads nearer the centre and so enlarges the middle.
  const double k = rho * kEnginePi / reach_;
  double fx = c, fy = r;
  switch (style) {
    case kDeformSwirl:
      // The shift is radial too, twice the force beside the centre and falling to 0 at reach_.
      fx += u.x * force * (std::cos(k) + 1);
      fy += u.y * force * (std::cos(k) + 1);
      break;
    case kDeformTurbu:
      fx += u.x * force * std::fabs(std::sin(k));
      fy += u.y * force * std::fabs(std::cos(k));
      break;
    case kDeformWavy:
      // No direction enters here: pixels at the same distance all shift by the same amount.
      fx += force * std::sin(k);
      fy += force * std::cos(k);
      break;
    case kDeformPinch:
      // The shift shrinks with distance: force 10 moves the read position by 0.5 at distance 20,
      // but by 5 at distance 2, which is 3 past the centre.
      fx += u.x * force / rho;
      fy += u.y * force / rho;
      break;
    default:  // Buldge
      // Nothing moves at the centre or at reach_; the full force acts halfway between.
      fx += u.x * force * std::sin(k);
      fy += u.y * force * std::sin(k);
      break;
  }
  x = ClampedPixelIndex(fx + 0.5);
  y = ClampedPixelIndex(fy + 0.5);
  return true;
}

// ---- Wave ----------------------------------------------------------------------------------

ImageWave::ImageWave(const char* name, NamedObject* parent) : ImageWave(ClassIdByName("ImageWave"), name, parent) {}

ImageWave::ImageWave(unsigned long classId, const char* name, NamedObject* parent)
    : DistortionKernel(classId, name, parent) {}

void ImageWave::ModifySize(int& w, int& h, int& dx, int& dy) {
  const float reach = float(std::clamp(waveHeight, 0, kLargestWaveHeight));
  const float bx = std::fabs(reach * std::sin(float(direction)));
  const float by = std::fabs(reach * std::cos(float(direction)));
  // A direction that is not finite makes both values NaN, and the size then stays as it is.
  if (!std::isfinite(bx) || !std::isfinite(by)) return;
  Grow(w, bx);
  Grow(h, by);
  dx -= int(bx);
  dy -= int(by);
}

void ImageWave::StartModify() {
  // A step of 0 would break both the division below and the modulo in ReadPosition.
  step = std::clamp(step, 2, kLargestWaveStep);
  waveHeight = std::clamp(waveHeight, 0, kLargestWaveHeight);
  areaWidth_ = AreaWidth();
  areaHeight_ = AreaHeight();
  offsets_.resize(size_t(step));
  for (int i = 0; i < step; ++i)
    offsets_[size_t(i)] = ClampedPixelIndex(std::cos(i * 6.28 / step - phase) * waveHeight);
  // Columns slide up or down unless the direction is at least 30 degrees off the horizontal; the
  // negated test also sends a NaN direction here.
  alongColumns_ = !(std::fabs(std::sin(direction)) >= 0.5);
  if (evolving) {
    // The phase moves on after the table is built, so this pass still uses the old one. The
    // negated comparison resets a NaN phase as well.
    phase += float(kEnginePi / 2);
    if (!(phase <= kEngineTwoPi)) phase = 0;
  }
}

void ImageWave::EndModify() {
  offsets_.clear();
  offsets_.shrink_to_fit();
}

bool ImageWave::ReadPosition(int c, int r, int& x, int& y) const {
  if (alongColumns_) {
    // The column can be negative in the border added by ModifySize, hence the wrapped index. With
    // step 20, height 10 and phase 0, column 0 reads 10 rows further on; a position outside the
    // area answers false.
    const int64_t e = int64_t(offsets_[size_t(Wrapped(c, step))]) + r;
    if (e < 0 || e >= areaHeight_) return false;
    x = c;
    y = int(e);
    return true;
  }
  const int64_t e = int64_t(offsets_[size_t(Wrapped(r, step))]) + c;
  if (e < 0 || e >= areaWidth_) return false;
  x = int(e);
  y = r;
  return true;
}

// ---- Wind ----------------------------------------------------------------------------------

ImageWind::ImageWind(const char* name, NamedObject* parent) : ImageWind(ClassIdByName("ImageWind"), name, parent) {}

ImageWind::ImageWind(unsigned long classId, const char* name, NamedObject* parent)
    : DistortionKernel(classId, name, parent) {}

void ImageWind::ModifySize(int& w, int& h, int& dx, int& dy) {
  strength = std::clamp(strength, -kLargestWindStrength, kLargestWindStrength);
  if (strength == 0 || !std::isfinite(direction)) return;
  const double c = strength * std::cos(direction), s = strength * std::sin(direction);
  Grow(w, c);
  Grow(h, s);
  // The origin moves only on the side the wind grows toward: strength 6 at direction 0 adds 6
  // columns and leaves dx alone, while at a half turn dx becomes -6.
  if (c <= 0) dx += int(c);
  if (s >= 0) dy -= int(s);
}

void ImageWind::StartModify() {
  strength = std::clamp(strength, -kLargestWindStrength, kLargestWindStrength);
  // A quarter turn back gives the axis across the wind, along which the table is laid.
  double a = (std::isfinite(direction) ? direction : 0) - 1.57079;
  if (a < 0) a += kEngineTwoPi;
  sin_ = float(std::sin(a));
  cos_ = float(std::cos(a));
  // Dividing by the larger of the two factors keeps the divisor away from 0. Direction 0 on a 200
  // x 100 area gives 100 entries, about one a row; the minimum of 1 protects the modulo in
  // ReadPosition.
  const double n = std::fabs(sin_) < std::fabs(cos_) ? AreaWidth() / double(cos_) : AreaHeight() / double(sin_);
  table_.resize(std::max<size_t>(size_t(std::fabs(std::trunc(n))), 1));
  for (float& value : table_) value = RandomFraction() * float(strength);
}

void ImageWind::EndModify() {
  table_.clear();
  table_.shrink_to_fit();
}

// The table is wrapped fully, so that areas much longer across the wind
// than along it still find an entry.
bool ImageWind::ReadPosition(int c, int r, int& x, int& y) const {
  // Pixels on one line along the wind share an entry and move together, which makes the streaks.
  const int f = Wrapped(ClampedPixelIndex(c * double(cos_) + r * double(sin_)), int(table_.size()));
  const float g = table_[size_t(f)];
  // The factors are swapped against the lookup: at direction 0, cos_ is about 0 and sin_ about -1,
  // so a row slides sideways only.
  y = ClampedPixelIndex(r + cos_ * g);
  x = ClampedPixelIndex(c + sin_ * g);
  return true;
}

// ---- Fluffy --------------------------------------------------------------------------------

ImageFluffy::ImageFluffy(const char* name, NamedObject* parent)
    : ImageFluffy(ClassIdByName("ImageFluffy"), name, parent) {}

ImageFluffy::ImageFluffy(unsigned long classId, const char* name, NamedObject* parent)
    : DistortionKernel(classId, name, parent) {}

void ImageFluffy::ModifySize(int& w, int& h, int& dx, int& dy) {
  strength = std::clamp(strength, -kLargestFluffyStrength, kLargestFluffyStrength);
  const int grow = std::abs(strength);
  Grow(w, 2.0 * grow);
  Grow(h, 2.0 * grow);
  dx -= grow;
  dy -= grow;
}

bool ImageFluffy::ReadPosition(int c, int r, int& x, int& y) {
  // The draws stand in separate statements to fix their order, the first for the column and the
  // second for the row. Strength 20 moves each by -10 to about 10.
  const int a = EngineRand();
  const int b = EngineRand();
  y = ClampedPixelIndex((b * (1.0 / 32670) - 0.5) * strength + r);
  x = ClampedPixelIndex(c + float((a * (1.0 / 32670) - 0.5) * strength));
  return true;
}

// ---- Script classes ------------------------------------------------------------------------

void InitializeWaveClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageWave")) return;
  auto* cls = new ImageFilterClass<ImageWave>("ImageWave", modifierClass, "Distort", "Wave", true);
  SampleFields<ImageWave> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  fields.AddAsMade("step", integer, &ImageWave::step);
  fields.AddAsMade("height", integer, &ImageWave::waveHeight);
  fields.Add("direction", KernelType(kKernelAngle360), &ImageWave::direction);
  fields.Add("evolving", KernelType(kKernelBool), &ImageWave::evolving);
}

void InitializeWindClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageWind")) return;
  auto* cls = new ImageFilterClass<ImageWind>("ImageWind", modifierClass, "Distort", "Wind", true);
  SampleFields<ImageWind> fields(cls);
  fields.Add("direction", KernelType(kKernelAngle360), &ImageWind::direction);
  fields.Add("strength", KernelType(kKernelInt), &ImageWind::strength, IntValue(6));
}

void InitializeFluffyClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageFluffy")) return;
  auto* cls = new ImageFilterClass<ImageFluffy>("ImageFluffy", modifierClass, "Distort", "Fluffy", true);
  SampleFields<ImageFluffy> fields(cls);
  fields.Add("strength", KernelType(kKernelInt), &ImageFluffy::strength, IntValue(20));
}

void InitializeDeformClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageDeform")) return;
  // The enum has to exist before the "style" field below looks it up by name. The names must keep
  // the order of the DeformStyle values, 0 to 4.
  if (!RegisteredType("DeformStyle")) {
    auto* styles = new TypeEnum("DeformStyle");
    unsigned short value = 0;
    for (const char* name : {"Buldge", "Swirl", "Turbu", "Wavy", "Pinch"}) styles->AddName(name, value++);
  }
  auto* cls = new ImageFilterClass<ImageDeform>("ImageDeform", modifierClass, "Distort", "Deformation", true);
  SampleFields<ImageDeform> fields(cls);
  fields.Add("center", KernelType(kKernelXYScale), &ImageDeform::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("force", KernelType(kKernelFloat), &ImageDeform::force, FloatValue(10.0f));
  fields.Add("style", RegisteredTypeOrAny("DeformStyle"), &ImageDeform::style);
}
