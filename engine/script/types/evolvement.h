// Evolving values: a quantity that varies over a number of steps, either a
// constant or a curve that the user drew in a unit box whose vertical axis
// maps onto a value range (a size that grows, an angle that turns, a colour
// running through a spectrum, a speed that eases in and out).
//
// The records are native memory that script tuple types view directly: the
// tuple data of an evolve type begins at `style` (its head offset), that of
// "Velocity" at `steps`. Curve points and colour lists are script stream
// blocks ("Floats", "ColorStream"); values, widths and positions are caches
// rebuilt from them on demand. The records own every block they point to.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/geometry/geo_stream.h"
#include "engine/script/types/type_tuple.h"

class EvolveType;

// EvolveStyle bits.
enum : uint32_t {
  kEvolveSmoothCurve = 1u << 1,
  kEvolveForceMax = 1u << 2,
  kEvolveForceMin = 1u << 3,
  kEvolvePercentage = 1u << 4,
};

// The curve kind of a drawn curve whose points are joined by straight lines;
// every other kind is smoothed.
constexpr int kCurveStraightLines = 1;

struct Evolvement {
  EvolveType* type = nullptr;
  FloatStream* widths = nullptr;  // segment widths along the curve; null when even
  FloatStream* values = nullptr;  // one value per curve point
  uint32_t style = 0;
  void* curvePoints = nullptr;  // "Floats": x, y pairs, y in value space
  void* reserved = nullptr;

  void ClearPoints();
  void Clearance();
  void SetConstValue(double v);
  double GetConstValue();
  double GetMaxValue();
  double GetMinValue();
  void SetMaxMinValue(double max, double min);
  std::string GetText();
  // From a curve drawn in the unit box (x, y pairs, y = 0 at the top) of the
  // given kind, or a constant when fewer than two points are given; true
  // when anything changed.
  bool SetEvolvePoints(std::span<const float> controlPoints, int curveKind, double constant, double max, double min);
  // Rebuilds values and widths from the stored curve points.
  void SetEvolvePoints();
  // Values and widths from points, mapping y from the unit box when mapY.
  void SetEvolvePoints(std::span<const float> points, double max, double min, bool mapY);
  double GetEvolveValue(int step, int steps);
  double GetEvolveValue(float position, float range);

 private:
  double Clamped(double value);
  template <typename Place>
  double ValueAt(Place at, Place range);
};

// The typed records; each constructor finds its script type by name.
struct IntegerEvolvement {
  IntegerEvolvement();
  ~IntegerEvolvement() { base.Clearance(); }
  IntegerEvolvement(const IntegerEvolvement&) = delete;
  IntegerEvolvement& operator=(const IntegerEvolvement&) = delete;
  Evolvement base;
  int32_t constValue = 0;
  int32_t maxValue = 100;
  int32_t minValue = 0;
};

struct FloatEvolvement {
  FloatEvolvement();
  ~FloatEvolvement() { base.Clearance(); }
  FloatEvolvement(const FloatEvolvement&) = delete;
  FloatEvolvement& operator=(const FloatEvolvement&) = delete;
  Evolvement base;
  float constValue = 0;
  float maxValue = 1.0f;
  float minValue = 0;
};

struct GeoEvolvement {
  GeoEvolvement();
  ~GeoEvolvement() { base.Clearance(); }
  GeoEvolvement(const GeoEvolvement&) = delete;
  GeoEvolvement& operator=(const GeoEvolvement&) = delete;
  Evolvement base;
  float constValue = 0;
  float maxValue = 100.0f;
  float minValue = -100.0f;
};

struct AngleEvolvement {
  AngleEvolvement();
  ~AngleEvolvement() { base.Clearance(); }
  AngleEvolvement(const AngleEvolvement&) = delete;
  AngleEvolvement& operator=(const AngleEvolvement&) = delete;
  Evolvement base;
  double constValue = 0;
  double maxValue = 6.283185307179586;
  double minValue = 0;
};

struct ColorEvolvement {
  ColorEvolvement() = default;
  ~ColorEvolvement() { Clearance(); }
  ColorEvolvement(const ColorEvolvement&) = delete;
  ColorEvolvement& operator=(const ColorEvolvement&) = delete;

  void Clearance();
  RGBA GetEvolveValue(int step, int steps);
  RGBA GetEvolveValue(float position, float range);
  // Copies of both lists (null for an empty one); true when either changed.
  bool SetValue(std::span<const RGBA> colours, std::span<const float> distribution);
  void SetColorSpectrum(std::span<const RGBA> colours);
  void SetColorDistribution(std::span<const float> widths);
  // Streams for gradients, owned by the caller; null with one colour or none.
  FloatStream* SetDistribution(const XY& from, const XY& to);
  FloatStream* SetConicalDistribution(int turns);
  ColorStream* SetSectionSpectrum(int section, int steps);

  uint32_t style = 0;
  void* colors = nullptr;        // "ColorStream"
  void* distribution = nullptr;  // "Floats": relative widths of the sections
  RGBA constColor{0, 0, 0, 0};

 private:
  RGBA Blend(int index, float fraction);
  template <typename Place>
  RGBA ValueAt(Place at, Place range);
};

struct Velocity {
  Velocity() = default;
  ~Velocity() { Clearance(); }
  Velocity(const Velocity&) = delete;
  Velocity& operator=(const Velocity&) = delete;

  void Clearance();
  // Takes the points of a curve of three points or more (flipped so that
  // y grows upwards); fewer clear the velocity. True when anything changed.
  bool SetVelocityPoints(std::span<const float> controlPoints);
  // Rebuilds the positions for the current step count.
  void SetVelocityPoints();
  // One position from 0 to 1 per step, never falling; null for 0 steps or
  // no curve. Owned by the velocity.
  FloatStream* GetVelocityPoints(int steps);

  FloatStream* positions = nullptr;
  int32_t steps = 0;
  void* curvePoints = nullptr;  // "Floats"
};

// The tuple type of an evolving value: the record's members as elements,
// and the operations that read and write its constant and range.
class EvolveType : public TypeTuple {
 public:
  EvolveType(const char* name, int headOffset);

  int HeadOffset() override { return headOffset_; }
  // Drops the caches of the target and copies the elements of `in`.
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  // The caches go with the elements.
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override;
  bool IsDefaultValue(void* address, NamedObject* owner) override;

  virtual void SetConstValue(Evolvement*, double) {}
  virtual double GetConstValue(Evolvement*) { return 0.0; }
  virtual double GetMaxValue(Evolvement*) { return 0.0; }
  virtual double GetMinValue(Evolvement*) { return 0.0; }
  virtual void SetMaxMinValue(Evolvement*, double, double) {}
  virtual std::string EvolvementText(Evolvement*) { return {}; }

  // The type of the plain number a script may write for the whole
  // evolution ("ring_width = 2;"); null for the base type, which holds none.
  ObjType* NumberType();
  // The tuple value such a number stands for: the number as constant,
  // maximum and minimum (the value at both ends), no curve, no style.
  // `number` is of NumberType(); false when the type holds no number.
  bool FromNumber(TaggedValue& number, TaggedValue& out);

 protected:
  // The default states of the kind; the base has none but the zero record.
  virtual bool IsDefaultRecord(Evolvement* record);

 private:
  int headOffset_;
};

// "ColorStream", "ColorMatrix", "EvolveStyle", the evolve types,
// "Velocity" and "AniFrameStyle", after the geometry value types.
void RegisterAnimationValueTypes();
