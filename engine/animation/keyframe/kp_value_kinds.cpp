/*
 * Works out the value of a key-point track for a section. Current reads the key stream as a span,
 * lets PickKey choose one key or a pair with a blend, and hands them to the Keys struct the class
 * was instantiated with, whose Pick or Default writes the typed result. Numbers go into the value
 * itself; tuples, streams and matrices go into newly allocated blocks. A pick with a negative `to`
 * means a single key, taken unblended. Clearance frees the key stream, along with the inner
 * streams where its elements are pointers.
 */
#include "engine/animation/keyframe/kp_value_kinds.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/value.h"

// The shapes of keys the kinds share, and their blends.
namespace kp_keys {

// A fraction of 0 gives exactly a; nothing is clamped here, so a fraction outside 0 to 1
// extrapolates.
float Mix(float a, float b, const KeyPick& pick) { return a + (b - a) * pick.fraction; }

// Whole numbers: exact ratios between keyframes, extended precision over
// the velocity distribution; both truncate.
int32_t MixWhole(int32_t a, int32_t b, const KeyPick& pick) {
  // The difference is widened to 64 bits because two int32 keys can lie further apart than an
  // int32 holds. The division drops the remainder towards a: from 10 to 0 at 1/4 the step is -2
  // and the result 8. The denominator must not be 0.
  if (pick.keyframed) return a + int32_t((int64_t(b) - a) * pick.numerator / pick.denominator);
  // Here the sum is truncated, not the step, so the result leans towards zero: from 10 to 0 at
  // 0.25 the sum is 7.5 and the result 7, where the exact ratio above gives 8.
  return int32_t((long double)a + (long double)(int64_t(b) - a) * pick.fraction);
}

void StoreNumber(TaggedValue& out, int kernelType, Value value) { out = TaggedValue(KernelType(kernelType), value); }

// A tuple value of `n` floats in a block of its own.
void StoreFloats(TaggedValue& out, int kernelType, const float* floats, size_t n) {
  auto* block = static_cast<float*>(MemAlloc(n * sizeof(float)));
  // Without memory `out` keeps what it held, which is the cleared value when the call comes from
  // Current.
  if (!block) return;
  std::memcpy(block, floats, n * sizeof(float));
  Value v = ZeroValue();
  v.p = block;
  out = TaggedValue(KernelType(kernelType), v);
}

// The key stream is read in place as an array of these, so the struct must stay exactly kN
// adjacent floats; another member would shift each key after the first.
template <int kN>
struct FloatTuple {
  float c[kN];
};

// Kinds whose keys are numbers or tuples of floats held in the stream.
template <class Element, int kKernel>
struct WholeKeysOf {
  using ElementType = Element;
  static constexpr int kKernelType = kKernel;
  static void Pick(std::span<const Element> keys, const KeyPick& pick, TaggedValue& out) {
    Value v = ZeroValue();
    // With no second key the first is taken as it stands, and keys[pick.to] must not be evaluated.
    v.i = pick.to < 0 ? keys[pick.from] : MixWhole(keys[pick.from], keys[pick.to], pick);
    StoreNumber(out, kKernel, v);
  }
  static void Default(TaggedValue& out, bool) { StoreNumber(out, kKernel, ZeroValue()); }
};

template <int kKernel>
struct FloatKeysOf {
  using ElementType = float;
  static constexpr int kKernelType = kKernel;
  static void Pick(std::span<const float> keys, const KeyPick& pick, TaggedValue& out) {
    Value v = ZeroValue();
    v.f = pick.to < 0 ? keys[pick.from] : Mix(keys[pick.from], keys[pick.to], pick);
    StoreNumber(out, kKernel, v);
  }
  static void Default(TaggedValue& out, bool) { StoreNumber(out, kKernel, ZeroValue()); }
};

template <int kN, int kKernel>
struct TupleKeysOf {
  using ElementType = FloatTuple<kN>;
  static constexpr int kKernelType = kKernel;
  static void Pick(std::span<const ElementType> keys, const KeyPick& pick, TaggedValue& out) {
    // The copy of the first key is already the answer for a single key; with a pair, each
    // component is overwritten by its blend.
    ElementType value = keys[pick.from];
    if (pick.to >= 0)
      for (int i = 0; i < kN; ++i) value.c[i] = Mix(keys[pick.from].c[i], keys[pick.to].c[i], pick);
    StoreFloats(out, kKernel, value.c, kN);
  }
  static void Default(TaggedValue& out, bool) {
    const float zero[kN] = {};
    StoreFloats(out, kKernel, zero, kN);
  }
};

// The floats of a stream block whose elements are `width` floats each.
std::span<const float> FloatsOf(const void* block, int width) {
  if (!block) return {};
  // The block starts with its element count. The product is taken in size_t: 4 points of width 3
  // make 12 floats.
  const size_t count = size_t(LoadU32(block)) * size_t(width);
  return {reinterpret_cast<const float*>(static_cast<const char*>(block) + kStreamHeaderSize), count};
}

// A new stream block of `count` elements of `element`, from floats.
void* NewFloatStreamBlock(int kernelElement, std::span<const float> floats, int width) {
  // The reverse of FloatsOf: 12 floats of width 3 make 4 elements. The number of floats must be a
  // multiple of the width, since the block is sized by the element count while the copy below
  // takes all the floats.
  const uint32_t count = uint32_t(floats.size() / size_t(width));
  void* block = NewStreamBlock(KernelType(kernelElement), false, count);
  // An empty input still returns a block, one with a count of 0.
  if (block && !floats.empty())
    std::memcpy(static_cast<char*>(block) + kStreamHeaderSize, floats.data(), floats.size() * sizeof(float));
  return block;
}

// Kinds whose keys are whole streams, blended element by element.
template <int kKernel, int kElement, int kWidth>
struct StreamKeysOf {
  using ElementType = void*;
  static constexpr int kKernelType = kKernel;
  static void Store(TaggedValue& out, void* block) {
    Value v = ZeroValue();
    v.p = block;
    out = TaggedValue(KernelType(kKernel), v);
  }
  static void Pick(std::span<void* const> keys, const KeyPick& pick, TaggedValue& out) {
    const std::span<const float> a = FloatsOf(keys[pick.from], kWidth);
    const std::span<const float> b = pick.to >= 0 ? FloatsOf(keys[pick.to], kWidth) : std::span<const float>{};
    // A single key arrives here as an empty b, so it is copied whole. If either stream of a pair
    // is empty, the other is used unblended for the whole interval; if both are, the result is an
    // empty stream.
    if (a.empty() || b.empty()) {
      Store(out, NewFloatStreamBlock(kElement, a.empty() ? b : a, kWidth));
      return;
    }
    // Streams of different length blend over the shorter one. With 4 and 6 points of width 3, 12
    // floats are mixed and the last 2 points are dropped. Both sizes are multiples of the width,
    // so the minimum is too.
    std::vector<float> mixed(std::min(a.size(), b.size()));
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = Mix(a[i], b[i], pick);
    Store(out, NewFloatStreamBlock(kElement, mixed, kWidth));
  }
  // The default is a typed value with a null block, unlike the allocated empty stream that Pick
  // stores for empty keys.
  static void Default(TaggedValue& out, bool) { out = TaggedValue(KernelType(kKernel), ZeroValue()); }
};

}  // namespace kp_keys

struct IntegerKeys : kp_keys::WholeKeysOf<int32_t, kKernelInt> {
  static constexpr int kType = kKPTypeInteger;
};
struct TimeKeys : kp_keys::WholeKeysOf<int32_t, kKernelTime> {
  static constexpr int kType = kKPTypeTime;
};
struct FloatKeys : kp_keys::FloatKeysOf<kKernelFloat> {
  static constexpr int kType = kKPTypeFloat;
};
struct GeoScalarKeys : kp_keys::FloatKeysOf<kKernelGeoScalar> {
  static constexpr int kType = kKPTypeGeoScalar;
};
// Angles are blended as plain doubles, with no wrap at a full turn: halfway from 6.0 to 0.5 is
// 3.25, so the turn runs backwards instead of taking the short way round.
struct AngleKeys {
  using ElementType = double;
  static constexpr int kType = kKPTypeAngle;
  static constexpr int kKernelType = kKernelAngle;
  static void Pick(std::span<const double> keys, const KeyPick& pick, TaggedValue& out) {
    Value v = ZeroValue();
    const double a = keys[pick.from];
    v.d = pick.to < 0 ? a : a + (keys[pick.to] - a) * double(pick.fraction);
    kp_keys::StoreNumber(out, kKernelAngle, v);
  }
  static void Default(TaggedValue& out, bool) { kp_keys::StoreNumber(out, kKernelAngle, ZeroValue()); }
};
struct XYZKeys : kp_keys::TupleKeysOf<3, kKernelXYZ> {
  static constexpr int kType = kKPTypeXYZ;
};
struct XYKeys : kp_keys::TupleKeysOf<2, kKernelXY> {
  static constexpr int kType = kKPTypeXY;
};
// Default hides the one inherited from TupleKeysOf. Current calls it through the Keys type, so the
// choice is made at compile time and needs no virtual method.
struct XYZScaleKeys : kp_keys::TupleKeysOf<3, kKernelXYZScale> {
  static constexpr int kType = kKPTypeXYZScale;
  // Without keys a scale is whole; in keyframe mode without keyframes it
  // is empty.
  static void Default(TaggedValue& out, bool keyframedWithKeys) {
    const float whole[3] = {1, 1, 1};
    const float empty[3] = {0, 0, 0};
    kp_keys::StoreFloats(out, kKernelXYZScale, keyframedWithKeys ? empty : whole, 3);
  }
};
struct XYScaleKeys : kp_keys::TupleKeysOf<2, kKernelXYScale> {
  static constexpr int kType = kKPTypeXYScale;
};
struct FloatStreamKeys : kp_keys::StreamKeysOf<kKernelFloats, kKernelFloat, 1> {
  static constexpr int kType = kKPTypeFloatStream;
};
struct GeoStreamKeys : kp_keys::StreamKeysOf<kKernelGeoStream, kKernelGeoScalar, 1> {
  static constexpr int kType = kKPTypeStream;
};
struct XYZStreamKeys : kp_keys::StreamKeysOf<kKernelXYZStream, kKernelXYZ, 3> {
  static constexpr int kType = kKPTypeStream;
};
struct XYZMatrixKeys {
  using ElementType = void*;
  static constexpr int kType = kKPTypeStream;
  static constexpr int kKernelType = kKernelXYZMatrix;
  static void Store(TaggedValue& out, XYZMatrix* matrix) {
    Value v = ZeroValue();
    v.p = matrix;
    out = TaggedValue(KernelType(kKernelXYZMatrix), v);
  }
  static bool Empty(const XYZMatrix* m) { return !m || m->PointCount() == 0; }
  static void Pick(std::span<void* const> keys, const KeyPick& pick, TaggedValue& out) {
    const auto* a = static_cast<const XYZMatrix*>(keys[pick.from]);
    const auto* b = pick.to >= 0 ? static_cast<const XYZMatrix*>(keys[pick.to]) : nullptr;
    // Covers the single key as well, since b is then null.
    if (Empty(a) || Empty(b)) {
      Store(out, NewXYZMatrix(Empty(a) ? b : a));
      return;
    }
    const int rows = std::min(a->rows, b->rows);
    const int columns = std::min(a->columns, b->columns);
    // The blend covers the rows and columns both matrices have; whether the grid is closed is
    // taken from the first key alone.
    XYZMatrix* mixed = NewXYZMatrix(rows, columns, a->closedRows, a->closedColumns);
    if (mixed)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
          // Each matrix is indexed with its own column count because the row lengths can differ.
          // With 5 columns in a and 3 in the result, row 2 column 1 is read at 11 and written at
          // 7.
          const XYZ& p = a->Points()[int64_t(r) * a->columns + c];
          const XYZ& q = b->Points()[int64_t(r) * b->columns + c];
          mixed->Points()[int64_t(r) * columns + c] = XYZ{kp_keys::Mix(p.x, q.x, pick), kp_keys::Mix(p.y, q.y, pick), kp_keys::Mix(p.z, q.z, pick)};
        }
    Store(out, mixed);
  }
  static void Default(TaggedValue& out, bool) { out = TaggedValue(KernelType(kKernelXYZMatrix), ZeroValue()); }
};

template <class Keys>
int KPValueKind<Keys>::KPType() {
  return Keys::kType;
}

// The kernel type tells apart kinds that share a KPType: the geometry stream, point stream and
// point matrix kinds all report kKPTypeStream.
template <class Keys>
ObjType* KPValueKind<Keys>::KPAttrType() {
  return KernelType(Keys::kKernelType);
}

template <class Keys>
void KPValueKind<Keys>::Current(KPSection* section, TaggedValue& out) {
  // The previous value is let go first, as Pick and Default assign over `out` without looking at
  // it.
  out.Clearance();
  const auto keys = StreamElements<typename Keys::ElementType>(key);
  KeyPick pick;
  // PickKey is not asked about an empty stream. It may also decline a filled one, and the flag
  // passed to Default is true just for that case in keyframe mode.
  if (keys.empty() || !PickKey(section, int(keys.size()), pick)) {
    Keys::Default(out, !keys.empty() && mode == kKeyframeMode);
    return;
  }
  Keys::Pick(keys, pick, out);
}

namespace {

// Stream kinds own the streams their key holds.
template <class Keys>
void FreeKeyStream(void*& key) {
  // The inner pointers are stored inside the key block, so they have to be freed before it. Kinds
  // with number or tuple elements skip this at compile time, as their elements are not pointers.
  if constexpr (std::is_same_v<typename Keys::ElementType, void*>)
    for (void* inner : StreamElements<void*>(key)) MemFree(inner);
  MemFree(key);
  // Nulling the field keeps a second Clearance from freeing the same block again.
  key = nullptr;
}

}  // namespace

template <class Keys>
void KPValueKind<Keys>::Clearance() {
  FreeKeyStream<Keys>(key);
  Interpolator::Clearance();
}

// The method bodies live here and the header merely declares the Keys structs, so a new kind needs
// its own line in this list or its users fail to link.
template class KPValueKind<IntegerKeys>;
template class KPValueKind<TimeKeys>;
template class KPValueKind<FloatKeys>;
template class KPValueKind<GeoScalarKeys>;
template class KPValueKind<AngleKeys>;
template class KPValueKind<XYZKeys>;
template class KPValueKind<XYKeys>;
template class KPValueKind<XYZScaleKeys>;
template class KPValueKind<XYScaleKeys>;
template class KPValueKind<FloatStreamKeys>;
template class KPValueKind<GeoStreamKeys>;
template class KPValueKind<XYZStreamKeys>;
template class KPValueKind<XYZMatrixKeys>;
