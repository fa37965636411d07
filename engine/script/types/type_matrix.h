// Matrix value types: "XYMatrix" (points), "XYZMatrix" (3D points with two
// flag bytes), "IntMatrix" and "ColorMatrix" (RGBA). A value is one engine
// block (header, then rows × columns elements row by row) that the value
// owns; its text is "[ rows , columns ] ( element, element;run, ... )".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/script/types/obj_type.h"

// The most elements a matrix may hold (rows × columns, counted in 64 bits).
constexpr int64_t kMaxMatrixElements = int64_t(1) << 22;
// The elements a literal leaves out (zeroed or filled) are at most this many
// per byte of its text: a short text that claims a large matrix gives none.
constexpr int64_t kLeftOutElementsPerTextByte = 64;

struct IntMatrix {
  int32_t rows;
  int32_t columns;
  int32_t* Values() { return reinterpret_cast<int32_t*>(this + 1); }
};

struct ColorMatrix {
  int32_t rows;
  int32_t columns;
  RGBA* Colors() { return reinterpret_cast<RGBA*>(this + 1); }
};

// Null for a negative count or more than kMaxMatrixElements elements (a
// colour matrix also refuses 0). Elements are zeroed.
XYMatrix* NewXYMatrix(int rows, int columns);
IntMatrix* NewIntMatrix(int rows, int columns);
XYZMatrix* NewXYZMatrix(int rows, int columns, unsigned char flag1, unsigned char flag2);
ColorMatrix* NewColorMatrix(int rows, int columns);
// Copies; null for a null source or one without rows or columns.
IntMatrix* NewIntMatrix(const IntMatrix* source);
XYZMatrix* NewXYZMatrix(const XYZMatrix* source);
ColorMatrix* NewColorMatrix(const ColorMatrix* source);

enum class MatrixKind { kXY, kXYZ, kInt, kColor };

class TypeMatrix : public ObjType {
 public:
  // Under the kernel type "Any".
  TypeMatrix(const char* name, MatrixKind kind);

  unsigned InstanceSize(void*) override { return unsigned(sizeof(void*)); }
  unsigned StaticSize() override { return unsigned(sizeof(void*)); }
  // The stored block, copied when `deepCopy` is set.
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  // Takes the block over; the stored block goes.
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) override;
  // Frees the stored block, then takes over the block of `in`.
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override;
  // Only between values of this type, as deep copies.
  long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) override;
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* owner) override;
  // "[ rows , columns ] ( ... )" (also with braces); 4 when read (a broken
  // header gives no matrix), 0 for other text. A colour matrix answers 0 for
  // a broken header too.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;

  MatrixKind Kind() const { return kind_; }

 private:
  // The matrix of "[ rows , columns ] ( ... )"; null for a broken header or
  // a text too short for the size it claims.
  void* ReadLiteral(SYCompiler& compiler, bool& headerValid);
  // Appends up to `total` elements as the text gives them, repeats
  // included; true when the elements left out take the window-text colour.
  bool ReadElements(SYCompiler& compiler, std::vector<char>& elements, int64_t total);

  MatrixKind kind_;
};
