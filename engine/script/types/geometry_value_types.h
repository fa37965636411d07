// The value types of geometry and of drawing styles, registered after the
// kernel value types: scalars and angles, points, sizes, boxes and scales,
// matrices, point and angle streams, the two transform arrays, and the
// enumerations and flag sets of drawing, layout and dragging styles.
#pragma once

#include "engine/script/types/type_tuple.h"

// A record of floats (or doubles) of one kind: points, sizes, scales, angle
// pairs. Another record of the same shape converts into it, and an instance
// is a default (left out of object files) when every member equals the
// kind's default.
class TypeGeoTuple : public TypeTuple {
 public:
  TypeGeoTuple(const char* name, double defaultMember, bool doubles);

  bool AcceptType(ObjType* from) override;
  bool IsDefaultValue(void* address, NamedObject* owner) override;

  void AcceptAlso(ObjType* other) { also_ = other; }

 private:
  double defaultMember_;
  bool doubles_;
  ObjType* also_ = nullptr;
};

// In this order, each type referring to the ones before it.
void RegisterGeometryValueTypes();
