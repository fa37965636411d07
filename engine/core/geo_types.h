// Plain value records shared by the whole engine: points, sizes, boxes,
// colours, integer device rectangles and the float matrices of 2D and 3D
// placement, with the constant defaults that geometry code hands out.
#pragma once

#include <cstdint>

struct XY {
  float x;
  float y;
  bool operator==(const XY&) const = default;
};

struct XYZ {
  float x;
  float y;
  float z;
  bool operator==(const XYZ&) const = default;
};

struct WH {
  float w;
  float h;
  bool operator==(const WH&) const = default;
};

// A rectangle in inches: right edge x + w, bottom edge y + h (y grows down).
struct XYWH {
  float x;
  float y;
  float w;
  float h;
  bool operator==(const XYWH&) const = default;
};

struct XYZWHD {
  float x;
  float y;
  float z;
  float w;
  float h;
  float d;
  bool operator==(const XYZWHD&) const = default;
};

// A colour of four bytes in the order red, green, blue, alpha.
struct RGBA {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;
  bool operator==(const RGBA&) const = default;
};

// A device rectangle in pixels. Rectangles made from an XYWH are inclusive:
// right and bottom are the last pixel inside.
struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool operator==(const RECT&) const = default;
};

// Matrices are stored row by row and act on column vectors: element [r][c],
// the translation in the last column, and A · B applies B first.
using Matrix3 = float[3][3];
using Matrix4 = float[4][4];

// The unset value of a geometric scalar, also the "no result" coordinate.
constexpr float kUnsetValue = 100000.0f;

constexpr XY zeroPoint{0.0f, 0.0f};
constexpr XY unsetPoint{kUnsetValue, kUnsetValue};
constexpr XY unitPoint{1.0f, 1.0f};
constexpr XYZ zeroPoint3{0.0f, 0.0f, 0.0f};
constexpr XYZ zeroVector3{0.0f, 0.0f, 0.0f};
constexpr XYZ unsetPoint3{kUnsetValue, kUnsetValue, kUnsetValue};
constexpr WH zeroSize{0.0f, 0.0f};
constexpr XYWH zeroRect{0.0f, 0.0f, 0.0f, 0.0f};
constexpr XYZWHD zeroBox3{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
