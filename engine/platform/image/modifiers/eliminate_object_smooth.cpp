/*
 * Paints out small objects in two walks. In the first, WindowKernel gets 0, looks for a centre
 * that is not background inside a ring that is, and overwrites the inside of that ring in the
 * buffer. EndModify then walks with 1, which mixes the buffer into the picture by weight.
 * StartModify has to come first, because the test and the painting read the level and channels it
 * derives. Tests and painting share one buffer, so later windows see what earlier ones painted.
 */
#include "engine/platform/image/modifiers/eliminate_object_smooth.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

EliminateObjectSmooth::EliminateObjectSmooth(const char* name, NamedObject* parent)
    : EliminateObjectSmooth(ClassIdByName("EliminateObjectSmooth"), name, parent) {}

EliminateObjectSmooth::EliminateObjectSmooth(unsigned long classId, const char* name, NamedObject* parent)
    : WindowPixelKernel(classId, name, parent) {
  radius = 3;
}

bool EliminateObjectSmooth::StartModify() {
  tolerance = std::clamp(tolerance, 0, 100);
  // IsBackground compares with a strict less-than: 10 percent gives 2550 / 100 = 25, so a channel
  // 24 away still passes and one 25 away does not.
  toleranceLevel = tolerance * 255 / 100;
  backgroundRed = int(backgroundColor & 0xFF);
  backgroundGreen = int((backgroundColor >> 8) & 0xFF);
  backgroundBlue = int((backgroundColor >> 16) & 0xFF);
  return true;
}

// The mix needs its own walk because a window paints on all sides of its centre, so pixels already
// passed can still change during the first one.
void EliminateObjectSmooth::EndModify() { WalkRows(1, nullptr, true); }

bool EliminateObjectSmooth::IsBackground(const uint8_t* pixel) const {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  return std::abs(pixel[at.red] - backgroundRed) < toleranceLevel &&
         std::abs(pixel[at.green] - backgroundGreen) < toleranceLevel &&
         std::abs(pixel[at.blue] - backgroundBlue) < toleranceLevel;
}

// The rows r above and below the centre and the columns r to its left and
// right.
bool EliminateObjectSmooth::RingIsBackground() const {
  const ptrdiff_t rowStep = ptrdiff_t(BufferStride()), pixelStep = bytesPerPixel;
  for (int d = -r; d <= r; ++d) {
    if (!IsBackground(windowCentre - r * rowStep + d * pixelStep)) return false;
    if (!IsBackground(windowCentre + r * rowStep + d * pixelStep)) return false;
  }
  // The rows above have covered the corners, so the columns stop one short: with r = 3 that makes
  // 14 + 10 = 24 tests.
  for (int d = -r + 1; d <= r - 1; ++d) {
    if (!IsBackground(windowCentre + d * rowStep - r * pixelStep)) return false;
    if (!IsBackground(windowCentre + d * rowStep + r * pixelStep)) return false;
  }
  return true;
}

// With r = 3 this fills 5 x 5 pixels and leaves the ring as it was; a fourth byte keeps its value.
void EliminateObjectSmooth::PaintInsideRing() {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const ptrdiff_t rowStep = ptrdiff_t(BufferStride()), pixelStep = bytesPerPixel;
  for (int dy = -r + 1; dy <= r - 1; ++dy) {
    for (int dx = -r + 1; dx <= r - 1; ++dx) {
      uint8_t* pixel = windowCentre + dy * rowStep + dx * pixelStep;
      pixel[at.red] = uint8_t(backgroundRed);
      pixel[at.green] = uint8_t(backgroundGreen);
      pixel[at.blue] = uint8_t(backgroundBlue);
    }
  }
}

void EliminateObjectSmooth::WindowKernel(int argument) {
  if (argument != 0) {
    MixIntoPixel(targetPixel, windowCentre, float(weight), pixelFormat);
    return;
  }
  // The cheap test of the centre comes first; it also passes over pixels an earlier window has
  // painted.
  if (IsBackground(windowCentre) || !RingIsBackground()) return;
  PaintInsideRing();
}

void InitializeEliminateObjectSmoothClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("EliminateObjectSmooth")) return;
  auto* cls = new ImageFilterClass<EliminateObjectSmooth>("EliminateObjectSmooth", modifierClass, "Smooth",
                                                          "Eliminate Small Objects", true);
  SampleFields<EliminateObjectSmooth> fields(cls);
  // Two names of the window radius.
  fields.AddAsMade("amount", KernelType(kKernelInt10), &EliminateObjectSmooth::radius);
  fields.AddAsMade("win_size", KernelType(kKernelInt), &EliminateObjectSmooth::radius);
  fields.Add("bkg_color", KernelType(kKernelColor), &EliminateObjectSmooth::backgroundColor, WordValue(0xFFFFFF));
  fields.Add("tolerance", KernelType(kKernelInt), &EliminateObjectSmooth::tolerance, IntValue(10));
}
