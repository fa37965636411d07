/*
 * Turns each pixel about a centre by an angle that depends on its distance from it. StartModify
 * tabulates sine, cosine and shifts for each whole pixel of distance; TurnedFrom looks them up for
 * both KernelOp and ModifyObjectImage, and EndModify frees them. The whirl wind and ripple filters
 * reuse all this and fill the angles in a RotationSetup of their own. Their registration needs
 * ImageWhirl to be registered first, as it is their parent class.
 */
#include "engine/platform/image/modifiers/image_whirl.h"

#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

ImageWhirl::ImageWhirl(const char* name, NamedObject* parent) : ImageWhirl(ClassIdByName("ImageWhirl"), name, parent) {}

ImageWhirl::ImageWhirl(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  SetFadeCurve(fade);
  SetWarpCurve(warp);
}

void ImageWhirl::StartModify() {
  // Zeroed first so that a refused length leaves no distance in range: TurnedFrom then returns
  // false for each pixel and nothing is turned.
  radialLength = 0;
  field.flatness = flatness;
  const CentreReach reach = PlaceCentre(*this, center.x, center.y, field);
  // The length is rounded and checked as a double, before a conversion to int could overflow;
  // reaches of 300 and 400 give 500.
  const double n = std::trunc(std::sqrt(double(reach.gx) * reach.gx + double(reach.gy) * reach.gy) + 0.5);
  if (n > kMaxRadialLength) {
    RefuseFilterParameter(*this, "a radial length of " + std::to_string(int64_t(n)) + " pixels (the most is " +
                                     std::to_string(kMaxRadialLength) + ")");
    return;
  }
  radialLength = int(n);
  // The turns are worked out about the centre where the kernel finds it.
  MoveCentreIntoArea(*this, field);
  fadeTable = SampleCurve(fade, radialLength);
  angles.assign(size_t(radialLength), 0.0f);
  RotationSetup();
  cosines.resize(size_t(radialLength));
  sines.resize(size_t(radialLength));
  shiftX.resize(size_t(radialLength));
  shiftY.resize(size_t(radialLength));
  const float cx = float(field.cx), cy = float(field.cy);
  for (size_t i = 0; i < size_t(radialLength); ++i) {
    const float a = fadeTable.empty() ? angles[i] : angles[i] * fadeTable[i];
    const float cosine = std::cos(a), sine = std::sin(a);
    cosines[i] = cosine;
    sines[i] = sine;
    // The shifts fold the centre into the turn, so that fromRow equals cy + (r - cy) * cosine + (c
    // - cx) * sine. For a quarter turn about cx = 10, cy = 20 they are 30 and 10, and row 20,
    // column 15 reads row 25, column 10.
    shiftX[i] = sine * cy + (1 - cosine) * cx;
    shiftY[i] = (1 - cosine) * cy - sine * cx;
  }
  field.warp = WarpTable(warp);
}

void ImageWhirl::EndModify() {
  angles = {};
  cosines = {};
  sines = {};
  shiftX = {};
  shiftY = {};
  fadeTable = {};
  field.warp = {};
}

// Here amount is in degrees, and the angle grows evenly from 0 at the centre: with 360 and a
// length of 100, distance 50 turns by half a circle, before any fade.
void ImageWhirl::RotationSetup() {
  const float turn = float(amount * 0.017453292);
  for (int i = 0; i < radialLength; ++i) angles[size_t(i)] = turn * float(i) / float(radialLength);
}

// Past the last tabulated distance this returns false and leaves the outputs as they were.
// ModifyObjectImage relies on that: it passes the unturned position in the same variables and
// ignores the result.
bool ImageWhirl::TurnedFrom(int r, int c, int& fromRow, int& fromColumn) const {
  const int k = int(field.At(c, r, false).distance + 0.5f);
  if (k >= radialLength) return false;
  const size_t i = size_t(k);
  fromRow = int(float(r) * cosines[i] + shiftY[i] + float(c) * sines[i]);
  fromColumn = int(cosines[i] * float(c) - float(r) * sines[i] + shiftX[i] + 0.5f);
  return true;
}

void ImageWhirl::KernelOp() {
  int fromRow = 0, fromColumn = 0;
  if (!TurnedFrom(row, column, fromRow, fromColumn)) return;
  TakeCopiedColor(*this, targetPixel, GetModifyPixelInCopy2(fromRow, fromColumn), weight, row, column);
}

void ImageWhirl::ModifySize(int& pictureWidth, int& pictureHeight, int& dx, int& dy) {
  if (amount == 0) return;
  // The diagonal gives a square that holds the picture at any angle: 300 by 400 becomes 500 by 500
  // with dx = -100 and dy = -50. With amount 0 neither offset is written, so a caller sets them
  // beforehand.
  const int side = TruncInt(std::sqrt(double(pictureWidth) * pictureWidth + double(pictureHeight) * pictureHeight));
  dx = -(side - pictureWidth) / 2;
  dy = -(side - pictureHeight) / 2;
  pictureWidth = pictureHeight = side;
}

bool ImageWhirl::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  if (!in || ImagePixelCount(pictureWidth, pictureHeight) == 0) return false;
  int outWidth = pictureWidth, outHeight = pictureHeight, dx = 0, dy = 0;
  ModifySize(outWidth, outHeight, dx, dy);
  const int64_t count = ImagePixelCount(outWidth, outHeight);
  if (count == 0) return false;
  out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  // The area is the original picture, not the enlarged square, so the centre and distances are
  // measured on it. In the loop dx and dy lead from the square to picture positions, which may be
  // negative.
  area = requestedArea = RECT{0, 0, pictureWidth - 1, pictureHeight - 1};
  StartModify();
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int r = 0; r < outHeight; ++r) {
    RGBA* line = colors + size_t(outHeight - 1 - r) * size_t(outWidth);
    for (int c = 0; c < outWidth; ++c) {
      int fromRow = r + dy, fromColumn = c + dx;
      TurnedFrom(fromRow, fromColumn, fromRow, fromColumn);
      const bool inside = fromRow >= 0 && fromColumn >= 0 && fromRow < pictureHeight && fromColumn < pictureWidth;
      line[c] = inside ? in[size_t(pictureHeight - 1 - fromRow) * size_t(pictureWidth) + size_t(fromColumn)]
                       : background;
    }
  }
  EndModify();
  Reset();
  // The sizes change only now because the loop needs the old ones and an early return must leave
  // them alone.
  pictureWidth = outWidth;
  pictureHeight = outHeight;
  return true;
}

ImageWhirlWind::ImageWhirlWind(const char* name, NamedObject* parent)
    : ImageWhirlWind(ClassIdByName("ImageWhirlWind"), name, parent) {}

ImageWhirlWind::ImageWhirlWind(unsigned long classId, const char* name, NamedObject* parent)
    : ImageWhirl(classId, name, parent) {
  amount = 50;
}

// Each distance gets a random turn of its own, drawn anew in each pass. With amount 50 the factor
// is about 0.139, so draws of 0 and 32670 give about -0.069 and 0.069 radians.
void ImageWhirlWind::RotationSetup() {
  const float turn = float(amount * (1.0 / 360));
  for (float& a : angles) a = turn * (float(EngineRand()) * (1.0f / 32670) - 0.5f);
}

ImageRipple::ImageRipple(const char* name, NamedObject* parent)
    : ImageRipple(ClassIdByName("ImageRipple"), name, parent) {}

ImageRipple::ImageRipple(unsigned long classId, const char* name, NamedObject* parent)
    : ImageWhirl(classId, name, parent) {
  amount = 50;
}

void ImageRipple::RotationSetup() {
  // The lower limit is written back to the attribute and also rules out a remainder by zero.
  if (bandwidth <= 6) bandwidth = 6;
  const float turn = float(amount * (1.0 / 360));
  for (int i = 0; i < radialLength; ++i) {
    const int j = i % bandwidth;
    // The wave repeats every bandwidth pixels: with 20 and phase 0, distances 0, 20 and 40 turn
    // fully one way, and 10 and 30 the other.
    angles[size_t(i)] = turn * std::cos(PolarField::kTwoPi * float(j) / float(bandwidth) - phase);
  }
  // The phase moves after the angles are filled, so it affects the next pass, whose crests lie a
  // quarter of the bandwidth further out.
  if (evolving) {
    phase += PolarField::kTwoPi / 4;
    if (phase > PolarField::kTwoPi) phase = 0;
  }
}

namespace {

// Gives null before ImageWhirl is registered, and the two functions that call it then add nothing.
ObjClass* WhirlClass() { return dynamic_cast<ObjClass*>(RegisteredType("ImageWhirl")); }

}  // namespace

void InitializeWhirlClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageWhirl")) return;
  if (!RegisteredType("WhirlDir")) {
    auto* directions = new TypeEnum("WhirlDir");
    directions->AddName("Clockwise", 0);
    directions->AddName("CounterClock", 1);
  }
  auto* cls = new ImageFilterClass<ImageWhirl>("ImageWhirl", modifierClass, "Distort", "Whirl", true);
  SampleFields<ImageWhirl> fields(cls);
  ImageWhirl* sample = fields.Sample();
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("amount", integer, &ImageWhirl::amount, IntValue(360));
  fields.Add("center", KernelType(kKernelXYScale), &ImageWhirl::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("flatness", integer, &ImageWhirl::flatness);
  fields.AddAtAsMade("fade", KernelType(kKernelFloatEvolve), &sample->fade);
  fields.AddAtAsMade("warp", KernelType(kKernelFloatEvolve), &sample->warp);
}

void InitializeRippleClass() {
  ObjClass* whirl = WhirlClass();
  if (!whirl || RegisteredType("ImageRipple")) return;
  auto* cls = new ImageFilterClass<ImageRipple>("ImageRipple", whirl, "Distort", "Ripple", true);
  // The constructor starts amount at 50 where ImageWhirl registers 360, so the inherited field is
  // declared again.
  RedeclareAsMade(RegisteredType("ImageRipple"), {"amount"});
  SampleFields<ImageRipple> fields(cls);
  fields.AddAsMade("bandwidth", KernelType(kKernelInt), &ImageRipple::bandwidth);
  fields.Add("evolving", KernelType(kKernelBool), &ImageRipple::evolving);
}

void InitializeWhirlWindClass() {
  ObjClass* whirl = WhirlClass();
  if (!whirl || RegisteredType("ImageWhirlWind")) return;
  new ImageFilterClass<ImageWhirlWind>("ImageWhirlWind", whirl, "Distort", "Whirl Wind", true);
  RedeclareAsMade(RegisteredType("ImageWhirlWind"), {"amount"});
}
