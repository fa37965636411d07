/*
 * Lets scripts measure and change an outline. Each native casts its object to Outline, does
 * nothing when the cast fails, and returns 0 either way, so a script learns of a failure only from
 * what is left in `result`. The two point natives share one helper and differ in component count
 * and kernel type slots.
 */
#include "engine/vector/outline_natives.h"

#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace outline_natives {

namespace {

using namespace drawable_natives;

Outline* AsOutline(NamedObject* self) { return dynamic_cast<Outline*>(self); }

// A stream value of `n` evenly spaced points of `components` floats each:
// no value when "n" is missing, null when there are no points to give (n
// below 1 or above the sample limit, or an outline without length).
void SetEvenPoints(NamedObject* self, NativeArguments* args, TaggedValue& result, int components, int elementSlot,
                   int streamSlot) {
  Outline* outline = AsOutline(self);
  const std::optional<double> n = NumberArg(args, "n");
  if (!outline || !n) return;
  result.Clearance();
  // The typed null goes in first, so each early return below leaves it as the answer; it is
  // replaced only once the block is filled.
  result = TaggedValue(KernelTag(streamSlot), ZeroValue());
  // The range is tested before the fraction is cut off: 0.5 gives null, while 2.9 asks for 2
  // points.
  if (*n < 1 || *n > double(kMaxCurveSamples)) return;
  const std::vector<XYZ> points = outline->GetEvenPoints(int(*n));
  if (points.empty()) return;
  // Sized by the points that came back rather than by n, so the loop below fills the block exactly
  // even if the two counts differ.
  void* block = NewStreamBlock(KernelType(elementSlot), false, uint32_t(points.size()));
  if (!block) return;
  // The floats are written back to back without a stride, so `components` must equal the float
  // count of the element type in `elementSlot`.
  auto* f = reinterpret_cast<float*>(ViewStream(nullptr, block).data);
  for (const XYZ& p : points) {
    *f++ = p.x;
    *f++ = p.y;
    if (components == 3) *f++ = p.z;
  }
  result.Clearance();
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(KernelTag(streamSlot), v);
}

}  // namespace

unsigned long GetPoints2D(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  SetEvenPoints(self, args, result, 2, kKernelXYScale, kKernelXYScaleStream);
  return 0;
}

unsigned long GetPoints3D(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  SetEvenPoints(self, args, result, 3, kKernelXYZScale, kKernelXYZScaleStream);
  return 0;
}

unsigned long GetBoundRect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (Outline* outline = AsOutline(self)) {
    const XYWH box = outline->BoundRect(0);
    const float values[] = {box.x, box.y, box.w, box.h};
    SetFloats(result, kKernelXYWH, values, 4);
  }
  return 0;
}

unsigned long Length(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (Outline* outline = AsOutline(self)) SetFloat(result, outline->CurveLength(), kKernelFloat);
  return 0;
}

unsigned long Reset(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (Outline* outline = AsOutline(self)) outline->ClearInternalPoints();
  return 0;
}

unsigned long Transform(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kM };
  Outline* outline = AsOutline(self);
  if (!outline) return 0;
  Matrix3 m;
  InitialMatrix(m);
  // Without a matrix argument, or with a null one, m keeps what InitialMatrix gave it and the
  // outline is still transformed by that.
  const TaggedValue* given = ValueArg(args, kM);
  if (given && given->value.p) std::memcpy(&m, given->value.p, sizeof m);
  outline->Transform(m);
  return 0;
}

}  // namespace outline_natives
