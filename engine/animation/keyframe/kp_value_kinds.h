// The value kinds of key-point animation: interpolators of plain script
// values (integers, floats, geometric scalars, angles, points, scales,
// times and whole streams) between the keys of their "key" attribute. A
// kind drives the attribute of the actor named like the interpolator and
// answers the script method "Current".
#pragma once

#include "engine/animation/keyframe/interpolator.h"

// What each kind is made of; defined with the kinds.
struct IntegerKeys;
struct TimeKeys;
struct FloatKeys;
struct GeoScalarKeys;
struct AngleKeys;
struct XYZKeys;
struct XYKeys;
struct XYZScaleKeys;
struct XYScaleKeys;
struct FloatStreamKeys;
struct GeoStreamKeys;
struct XYZStreamKeys;
struct XYZMatrixKeys;

template <class Keys>
class KPValueKind : public Interpolator {
 public:
  KPValueKind(unsigned long classID, const char* name, NamedObject* parent) : Interpolator(classID, name, parent) {}

  int KPType() override;
  ObjType* KPAttrType() override;
  void Current(KPSection* section, TaggedValue& out) override;
  void Clearance() override;

  void* key = nullptr;  // script "key": a stream block, owned
};

using KPInteger = KPValueKind<IntegerKeys>;
using KPTime = KPValueKind<TimeKeys>;
using KPFloat = KPValueKind<FloatKeys>;
using KPGeoScalar = KPValueKind<GeoScalarKeys>;
using KPAngle = KPValueKind<AngleKeys>;
using KPXYZ = KPValueKind<XYZKeys>;
using KPXY = KPValueKind<XYKeys>;
using KPXYZScale = KPValueKind<XYZScaleKeys>;
using KPXYScale = KPValueKind<XYScaleKeys>;
using KPFloatStream = KPValueKind<FloatStreamKeys>;
using KPGeoStream = KPValueKind<GeoStreamKeys>;
using KPXYZStream = KPValueKind<XYZStreamKeys>;
using KPXYZMatrix = KPValueKind<XYZMatrixKeys>;
