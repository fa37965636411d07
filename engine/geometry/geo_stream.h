// Count-prefixed streams: one engine memory block that begins with a 32-bit
// element count and continues with the elements. A stream is a plain block:
// whoever receives one from a constructor owns it and frees it with MemFree,
// and a null pointer stands for no stream wherever a stream is accepted.
//
// A GeoStream counts floats (a 2D point takes two, a 3D point three; callers
// name the dimension). The other kinds count their elements. Constructors by
// count of the record kinds (XY, XYZ, XYAngle, XYZAngle) leave room for one
// record more than the count; copies, resizes and the 4-byte kinds allocate
// exactly the count. New elements are not initialised. A negative count is
// refused with null by every constructor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/geo_types.h"

// A pair and a triple of angles in radians, held in double precision.
struct XYAngle {
  double x;
  double y;
};

struct XYZAngle {
  double x;
  double y;
  double z;
};

template <class Element, class Kind>
struct CountedStream {
  using ElementType = Element;
  // Elements follow the count directly unless their alignment asks for more
  // (the double records start at offset 8).
  static constexpr size_t kHeaderSize = alignof(Element) > sizeof(int32_t) ? alignof(Element) : sizeof(int32_t);

  int32_t count;

  Element* Elements() { return reinterpret_cast<Element*>(reinterpret_cast<unsigned char*>(this) + kHeaderSize); }
  const Element* Elements() const {
    return reinterpret_cast<const Element*>(reinterpret_cast<const unsigned char*>(this) + kHeaderSize);
  }
  Element& operator[](int i) { return Elements()[i]; }
  const Element& operator[](int i) const { return Elements()[i]; }
};

using GeoStream = CountedStream<float, struct GeoStreamKind>;
using FloatStream = CountedStream<float, struct FloatStreamKind>;
using IntegerStream = CountedStream<int32_t, struct IntegerStreamKind>;
using ColorStream = CountedStream<RGBA, struct ColorStreamKind>;
using XYStream = CountedStream<XY, struct XYStreamKind>;
using XYZStream = CountedStream<XYZ, struct XYZStreamKind>;
using XYAngleStream = CountedStream<XYAngle, struct XYAngleStreamKind>;
using XYZAngleStream = CountedStream<XYZAngle, struct XYZAngleStreamKind>;

// The number of elements a reader may visit: 0 for a null stream or a count
// below 1.
template <class Element, class Kind>
int ElementCount(const CountedStream<Element, Kind>* s) {
  return s && s->count > 0 ? s->count : 0;
}

// The number of whole points of step floats in a GeoStream (0 for a step
// below 1).
inline int PointCount(const GeoStream* s, int step) { return step > 0 ? ElementCount(s) / step : 0; }

GeoStream* NewGeoStream(int n);
GeoStream* NewGeoStream(const GeoStream* source);  // null for null or empty
GeoStream* ReNewGeoStream(int n, GeoStream* s);
FloatStream* NewFloatStream(int n);
FloatStream* NewFloatStream(const FloatStream* source);
FloatStream* ReNewFloatStream(int n, FloatStream* s);
IntegerStream* NewIntegerStream(int n);
IntegerStream* NewIntegerStream(const IntegerStream* source);
IntegerStream* ReNewIntegerStream(int n, IntegerStream* s);
ColorStream* NewColorStream(int n);
ColorStream* NewColorStream(const ColorStream* source);
ColorStream* ReNewColorStream(int n, ColorStream* s);

// 1 when both are null, or both hold the same count and equal elements:
// compared as floats (0.0 equals -0.0, a NaN equals nothing) ...
unsigned char SameGeoStream(const GeoStream* a, const GeoStream* b);
unsigned char SameFloatStream(const FloatStream* a, const FloatStream* b);
// ... or as 32-bit words.
unsigned char SameIntegerStream(const IntegerStream* a, const IntegerStream* b);
unsigned char SameColorStream(const ColorStream* a, const ColorStream* b);

XYStream* NewXYStream(int n);
XYStream* NewXYScaleStream(int n);
XYStream* NewXYStream(const XYStream* source);
XYZStream* NewXYZStream(int n);
XYZStream* NewXYZScaleStream(int n);
XYZStream* NewXYZStream(const XYZStream* source);
XYZStream* ReNewXYZStream(int n, XYZStream* s);
XYAngleStream* NewXYAngleStream(int n);
XYZAngleStream* NewXYZAngleStream(int n);

// Resizing: a null stream is made new by count; otherwise the block may move
// (the old pointer is then invalid), the count becomes n and the first
// min(old count, n) elements survive. A negative n, or memory running out,
// gives null and leaves the old block as it was.

// Grids of points in one block, row after row.
struct XYMatrix {
  int32_t rows;
  int32_t columns;

  XY* Points() { return reinterpret_cast<XY*>(this + 1); }
  const XY* Points() const { return reinterpret_cast<const XY*>(this + 1); }
  // rows × columns, 0 when either is below 1.
  int64_t PointCount() const { return rows > 0 && columns > 0 ? int64_t(rows) * columns : 0; }
};

struct XYZMatrix {
  uint8_t closedRows;     // the last row repeats the first
  uint8_t closedColumns;  // the last column repeats the first
  uint8_t reserved[2];
  int32_t rows;
  int32_t columns;

  XYZ* Points() { return reinterpret_cast<XYZ*>(this + 1); }
  const XYZ* Points() const { return reinterpret_cast<const XYZ*>(this + 1); }
  int64_t PointCount() const { return rows > 0 && columns > 0 ? int64_t(rows) * columns : 0; }
};
