/*
 * Replaces each byte of a pixel with a weighted sum over the same byte of the nine pixels around
 * it, divided by one divisor for the whole pass. StartModify derives the divisor before the walk
 * begins, and WindowKernel then reads the working buffer and writes to the image bits, so a
 * finished pixel never feeds its neighbours. The registration binds the nine weights as integer
 * script fields.
 */
#include "engine/platform/image/modifiers/window_3x3.h"

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

Window3x3::Window3x3(const char* name, NamedObject* parent) : Window3x3(ClassIdByName("Window3x3"), name, parent) {}

Window3x3::Window3x3(unsigned long classId, const char* name, NamedObject* parent)
    : WindowPixelKernel(classId, name, parent) {}

bool Window3x3::StartModify() {
  // Widened to 64 bits before adding, so nine large int weights cannot overflow.
  const int64_t sum = int64_t(m11) + m12 + m13 + m21 + m22 + m23 + m31 + m32 + m33;
  // Eight weights of -1 around an 8 add up to 0; dividing by 1 then keeps the plain sum.
  divisor = sum == 0 ? 1 : sum;
  return true;
}

void Window3x3::WindowKernel(int /*argument*/) {
  const uint8_t* centre = windowCentre;
  // The rows before and after, and the pixels one step to either side, come from the border the
  // buffer has around the area.
  const uint8_t* before = centre - BufferStride();
  const uint8_t* after = centre + BufferStride();
  const int step = bytesPerPixel;
  for (int k = 0; k < bytesPerPixel; ++k) {
    const int64_t sum = int64_t(m11) * before[k - step] + int64_t(m12) * before[k] + int64_t(m13) * before[k + step] +
                        int64_t(m21) * centre[k - step] + int64_t(m22) * centre[k] + int64_t(m23) * centre[k + step] +
                        int64_t(m31) * after[k - step] + int64_t(m32) * after[k] + int64_t(m33) * after[k + step];
    // Kept as a byte: 400 is stored as 144.
    targetPixel[k] = uint8_t(sum / divisor);
  }
  if (weight < 255) MixSourceBack(targetPixel, centre, float(weight), bytesPerPixel);
}

void InitializeWindow3x3Class(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Window3x3")) return;
  auto* cls = new ImageFilterClass<Window3x3>("Window3x3", modifierClass, "Window", "3x3 Custom Window", true);
  SampleFields<Window3x3> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  const struct {
    const char* name;
    int Window3x3::*member;
  } weights[] = {{"m11", &Window3x3::m11}, {"m12", &Window3x3::m12}, {"m13", &Window3x3::m13},
                 {"m21", &Window3x3::m21}, {"m22", &Window3x3::m22}, {"m23", &Window3x3::m23},
                 {"m31", &Window3x3::m31}, {"m32", &Window3x3::m32}, {"m33", &Window3x3::m33}};
  // The script default of 1 matches the members' initial values: nine bytes of 90 sum to 810, and
  // 810 / 9 gives 90 again.
  for (const auto& w : weights) fields.Add(w.name, integer, w.member, IntValue(1));
}
