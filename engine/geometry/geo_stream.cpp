/*
 * Allocates, copies, resizes and compares count-prefixed blocks. A few templates do the work, and
 * the public functions only fix the element type, the spare room and the kind of equality. Sizes
 * come from one helper, the count is written once the memory is there, and a failed allocation
 * travels back to the caller as null.
 */
#include "engine/geometry/geo_stream.h"

#include <cstring>

#include "engine/core/memory.h"

namespace {

// Works in 64 bits so that a large count times the element size does not overflow an int. Three
// floats take 4 + 12 = 16 bytes; two XYAngle records take 8 + 32 = 40.
template <class Stream>
size_t BlockSize(int64_t elements) {
  return size_t(Stream::kHeaderSize + elements * int64_t(sizeof(typename Stream::ElementType)));
}

// A new stream of n elements with room for n + spare.
template <class Stream>
Stream* NewStream(int n, int spare) {
  // Zero is accepted and yields a block with no counted elements.
  if (n < 0) return nullptr;
  auto* s = static_cast<Stream*>(MemAlloc(BlockSize<Stream>(int64_t(n) + spare)));
  // The count leaves out the spare: an XY stream made for 4 has room for 5 but reports 4.
  if (s) s->count = n;
  return s;
}

template <class Stream>
Stream* CopyStream(const Stream* source) {
  if (!source || source->count <= 0) return nullptr;
  Stream* s = NewStream<Stream>(source->count, 0);
  // The header is subtracted because NewStream has already set the count and only elements are
  // copied.
  if (s) MemCopy(s->Elements(), source->Elements(), BlockSize<Stream>(source->count) - Stream::kHeaderSize);
  return s;
}

template <class Stream>
Stream* ResizeStream(int n, Stream* s, int spareWhenNew) {
  // The spare applies only to this fresh block; resizing an existing one leaves room for exactly
  // n, even if it had a spare before.
  if (!s) return NewStream<Stream>(n, spareWhenNew);
  if (n < 0) return nullptr;
  // Keep the old pointer until the result is checked: after null the old block is still the
  // caller's to free.
  auto* resized = static_cast<Stream*>(MemRealloc(s, BlockSize<Stream>(n)));
  if (resized) resized->count = n;
  return resized;
}

template <class Stream, class Equal>
unsigned char SameStream(const Stream* a, const Stream* b, Equal equal) {
  // Two nulls match, but null and a stream of count 0 do not.
  if (!a || !b) return !a && !b;
  if (a->count != b->count) return 0;
  for (int i = 0; i < a->count; ++i) {
    if (!equal((*a)[i], (*b)[i])) return 0;
  }
  return 1;
}

// There is no shortcut for identical pointers, so a stream holding a NaN differs even from itself.
bool FloatsEqual(float a, float b) { return a == b; }

template <class T>
bool WordsEqual(const T& a, const T& b) {
  // Keeps the byte comparison to four-byte types, as a wider one could bring in padding bytes.
  static_assert(sizeof(T) == sizeof(uint32_t));
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

GeoStream* NewGeoStream(int n) { return NewStream<GeoStream>(n, 0); }
GeoStream* NewGeoStream(const GeoStream* source) { return CopyStream(source); }
GeoStream* ReNewGeoStream(int n, GeoStream* s) { return ResizeStream(n, s, 0); }
FloatStream* NewFloatStream(int n) { return NewStream<FloatStream>(n, 0); }
FloatStream* NewFloatStream(const FloatStream* source) { return CopyStream(source); }
FloatStream* ReNewFloatStream(int n, FloatStream* s) { return ResizeStream(n, s, 0); }
IntegerStream* NewIntegerStream(int n) { return NewStream<IntegerStream>(n, 0); }
IntegerStream* NewIntegerStream(const IntegerStream* source) { return CopyStream(source); }
IntegerStream* ReNewIntegerStream(int n, IntegerStream* s) { return ResizeStream(n, s, 0); }
ColorStream* NewColorStream(int n) { return NewStream<ColorStream>(n, 0); }
ColorStream* NewColorStream(const ColorStream* source) { return CopyStream(source); }
ColorStream* ReNewColorStream(int n, ColorStream* s) { return ResizeStream(n, s, 0); }

unsigned char SameGeoStream(const GeoStream* a, const GeoStream* b) { return SameStream(a, b, FloatsEqual); }
unsigned char SameFloatStream(const FloatStream* a, const FloatStream* b) { return SameStream(a, b, FloatsEqual); }
unsigned char SameIntegerStream(const IntegerStream* a, const IntegerStream* b) {
  return SameStream(a, b, WordsEqual<int32_t>);
}
unsigned char SameColorStream(const ColorStream* a, const ColorStream* b) {
  return SameStream(a, b, WordsEqual<RGBA>);
}

XYStream* NewXYStream(int n) { return NewStream<XYStream>(n, 1); }
XYStream* NewXYScaleStream(int n) { return NewXYStream(n); }
XYStream* NewXYStream(const XYStream* source) { return CopyStream(source); }
XYZStream* NewXYZStream(int n) { return NewStream<XYZStream>(n, 1); }
XYZStream* NewXYZScaleStream(int n) { return NewXYZStream(n); }
XYZStream* NewXYZStream(const XYZStream* source) { return CopyStream(source); }
XYZStream* ReNewXYZStream(int n, XYZStream* s) { return ResizeStream(n, s, 1); }
XYAngleStream* NewXYAngleStream(int n) { return NewStream<XYAngleStream>(n, 1); }
XYZAngleStream* NewXYZAngleStream(int n) { return NewStream<XYZAngleStream>(n, 1); }
