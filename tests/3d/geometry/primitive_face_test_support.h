// Primitive-mesh tests: primitives made by class name in a world, their
// attributes set as a script sets them, and checks of the meshes they make.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/3d/geometry/primitive_face.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace primitive_test {

// A new object of the script class under the parent, not initialised.
template <class T = PrimitiveFace>
T* Make(AppContext& context, const char* className, NamedObject* parent, const char* name = "mesh") {
  ObjType* cls = context.GetObjectClass(className);
  return cls ? dynamic_cast<T*>(cls->NewObject(name, parent)) : nullptr;
}

// Stores the value into the attribute as a script assignment does: the
// object may refuse it.
inline void SetAttribute(NamedObject* object, const char* name, TaggedValue value) {
  auto* field = dynamic_cast<ObjFrozenName*>(object->MyClass()->SearchMember(name));
  ASSERT_NE(field, nullptr) << name;
  field->SetValue(object, value, object);
}

inline TaggedValue Int(int32_t v) { return TaggedValue(KernelType(kKernelInt), IntValue(v)); }
inline TaggedValue Float(float v) { return TaggedValue(KernelType(kKernelFloat), FloatValue(v)); }

// A script "Integers" block holding the list, as an attribute keeps it.
inline void* IntegersBlock(const std::vector<int32_t>& list) {
  ObjType* type = KernelType(kKernelIntegers);
  void* block = NewStreamBlock(type->ElementType(), false, uint32_t(list.size()));
  std::memcpy(ViewStream(type, block).data, list.data(), list.size() * sizeof(int32_t));
  return block;
}

inline void* PointsBlock(const std::vector<XYZ>& list) {
  ObjType* type = KernelType(kKernelXYZScaleStream);
  void* block = NewStreamBlock(type->ElementType(), false, uint32_t(list.size()));
  std::memcpy(ViewStream(type, block).data, list.data(), list.size() * sizeof(XYZ));
  return block;
}

inline int TriangleCount(const IntegerStream* index) {
  int n = 0;
  for (int k = 0; k < ElementCount(index); ++k) n += (*index)[k] < 0;
  return n;
}

// What the triangles of a mesh make: whether every edge is walked once in
// each direction (a closed surface whose faces all turn the same way), and
// the volume they enclose (positive when the faces turn counter-clockwise
// seen from outside).
struct Closure {
  bool closed = true;
  double volume = 0;
};

inline Closure CloseOf(const XYZStream* points, const IntegerStream* index) {
  Closure result;
  std::map<std::pair<int32_t, int32_t>, int> edges;
  const std::vector<int32_t> list = face_set_test::Entries(index);
  for (size_t k = 0; k + 4 <= list.size(); k += 4) {
    const int32_t t[3] = {list[k], list[k + 1], list[k + 2]};
    for (int e = 0; e < 3; ++e) ++edges[{t[e], t[(e + 1) % 3]}];
    const XYZ a = (*points)[t[0]], b = (*points)[t[1]], c = (*points)[t[2]];
    result.volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                      double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                      double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                     6;
  }
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) result.closed = false;
  }
  return result;
}

}  // namespace primitive_test
