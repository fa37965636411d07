// Streams of points, scales and angle triples ("XYStream", "XYZStream",
// "XYScaleStream", "XYZScaleStream", "XYZAngleStream") that read their own
// literals: "( (x, y), (x, y);3, ... )", each element's components read as
// constants of the component type, with ";n" repeating an element.
#pragma once

#include <array>

#include "engine/script/types/type_stream.h"

// The most elements a stream literal makes, repetitions included.
constexpr int64_t kMaxStreamLiteralElements = int64_t(1) << 20;

class TypeGeoStream : public TypeStream {
 public:
  // Elements of `element` (a tuple type) made of `components` values of
  // `component` (at most 3), each `defaults` when a literal leaves it out.
  TypeGeoStream(const char* name, ObjType* element, ObjType* component, int components, std::array<double, 3> defaults);

  bool IsCustomized() override { return true; }
  // Also the stream type set by AcceptAlso (points and scales convert into
  // each other).
  bool AcceptType(ObjType* from) override;
  // A literal in parentheses (4), a data file's name (4, no stream), or
  // 0 for any other token.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;

  void AcceptAlso(ObjType* other) { also_ = other; }

 private:
  void* ReadLiteral(SYCompiler& compiler);
  void ReadElement(SYCompiler& compiler, char* element);

  ObjType* component_;
  int components_;
  std::array<double, 3> defaults_;
  ObjType* also_ = nullptr;
};
