/*
 * Answers the value a number or colour takes at a step of a count or a position in a range, and
 * the position a motion has at each step, and registers the script types of these records. A
 * number record keeps its curve in `curvePoints` and derives key values and section widths from
 * it; a script storing a new curve drops the derived streams, and the next read rebuilds them.
 * Work that depends on the kind of number goes through the record's `type`, looked up when the
 * record is made, so registration comes first. Colours are read straight from their script blocks.
 */
#include "engine/script/types/evolvement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Gradient and velocity streams hold at most this many entries.
constexpr int64_t kMaxDerivedEntries = int64_t(1) << 20;
// The advance given to a step whose curve position does not exceed the one before it.
constexpr float kVelocityAdvance = 0.0001f;

// ---- Script stream blocks ----------------------------------------------------------------------

template <typename T>
std::span<T> BlockElements(int streamSlot, void* block) {
  // A missing block or an unregistered stream type reads as an empty list. T must be the element
  // type of the stream in that slot, and the span points into the block, so it ends with it.
  if (!block || !KernelType(streamSlot)) return {};
  const StreamView view = ViewStream(KernelType(streamSlot), block);
  return {reinterpret_cast<T*>(view.data), view.count};
}

std::span<float> FloatsOf(void* block) { return BlockElements<float>(kKernelFloats, block); }
std::span<RGBA> ColorsOf(void* block) { return BlockElements<RGBA>(kKernelColorStream, block); }

// Copies the elements into a new script stream block. An empty list gives null, which
// BlockElements reads back as empty, so "no block" and "no elements" are one state.
template <typename T>
void* NewBlock(int elementSlot, std::span<const T> elements) {
  ObjType* element = KernelType(elementSlot);
  if (!element || elements.empty()) return nullptr;
  void* block = NewStreamBlock(element, false, uint32_t(elements.size()));
  if (block) std::memcpy(ViewStream(nullptr, block).data, elements.data(), elements.size_bytes());
  return block;
}

void* NewFloats(std::span<const float> floats) { return NewBlock(kKernelFloat, floats); }
void* NewColors(std::span<const RGBA> colours) { return NewBlock(kKernelRGBA, colours); }

void FreeBlock(void*& block) {
  MemFree(block);
  block = nullptr;
}

template <typename S>
void FreeStream(S*& stream) {
  MemFree(stream);
  stream = nullptr;
}

// Copies the floats into a stream that the caller frees with MemFree.
FloatStream* NewFloatStreamOf(std::span<const float> floats) {
  FloatStream* stream = NewFloatStream(int(floats.size()));
  if (stream && !floats.empty()) std::memcpy(stream->Elements(), floats.data(), floats.size_bytes());
  return stream;
}

// Exact comparison: two empty lists are the same, and a list holding a NaN never equals even
// itself, so it counts as changed.
bool SameFloats(std::span<const float> a, std::span<const float> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The floats are x, y pairs; an odd one at the end is dropped, so 5 floats give 2 points.
std::vector<XY> PointsOf(std::span<const float> floats) {
  std::vector<XY> points(floats.size() / 2);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {floats[2 * i], floats[2 * i + 1]};
  return points;
}

std::vector<float> FloatsOf(const std::vector<XY>& points) {
  std::vector<float> floats;
  floats.reserve(points.size() * 2);
  for (const XY& p : points) {
    floats.push_back(p.x);
    floats.push_back(p.y);
  }
  return floats;
}

std::vector<float> SmoothedFloats(std::span<const float> floats) {
  return FloatsOf(CatmullRomDrawPoints(PointsOf(floats)));
}

// Key value index and fraction of a step, over widths or evenly.
void Locate(int step, int steps, const FloatStream* widths, int points, int& index, float& fraction) {
  if (widths)
    DistributionSpectrum(step, steps, widths, index, fraction, points);
  else
    DistributionDelta(step, steps, points, index, fraction);
  // Callers read the key at `index` and the one after it, so the index stops at the last but one:
  // with 4 points it is at most 2.
  index = std::clamp(index, 0, std::max(points - 2, 0));
}

void Locate(float position, float range, const FloatStream* widths, int points, int& index, float& fraction) {
  if (widths)
    FDistributionSpectrum(position, range, widths, index, fraction, points);
  else
    FDistributionDelta(position, range, points, index, fraction);
  index = std::clamp(index, 0, std::max(points - 2, 0));
}

int32_t TruncatedInt(double v) {
  // Only a NaN differs from itself. It is caught first because it would pass through the clamp,
  // and converting it to an integer is undefined. Other values lose their fraction and stop at the
  // limits: -2.9 gives -2, 1e12 gives 2147483647.
  if (!(v == v)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp(std::trunc(v), kLow, kHigh));
}

}  // namespace

// ---- Evolvement --------------------------------------------------------------------------------

void Evolvement::ClearPoints() {
  // Drops only what is derived. `curvePoints` stays, and ValueAt rebuilds the keys from it.
  FreeStream(values);
  FreeStream(widths);
}

void Evolvement::Clearance() {
  ClearPoints();
  FreeBlock(curvePoints);
}

// The constant and the limits are stored in the number type of each kind of record, which only
// `type` knows. Without a type the setters do nothing and the getters answer 0.
void Evolvement::SetConstValue(double v) {
  if (type) type->SetConstValue(this, v);
}
double Evolvement::GetConstValue() { return type ? type->GetConstValue(this) : 0.0; }
double Evolvement::GetMaxValue() { return type ? type->GetMaxValue(this) : 0.0; }
double Evolvement::GetMinValue() { return type ? type->GetMinValue(this) : 0.0; }
void Evolvement::SetMaxMinValue(double max, double min) {
  if (type) type->SetMaxMinValue(this, max, min);
}
std::string Evolvement::GetText() { return type ? type->EvolvementText(this) : std::string(); }

// Makes key values from the y of each point and section widths from the gaps between their x.
// Fewer than two floats change nothing, not even the old keys.
void Evolvement::SetEvolvePoints(std::span<const float> points, double max, double min, bool mapY) {
  const size_t n = points.size();
  if (n < 2) return;
  // With `mapY` the y runs downward from 0 at the maximum to 1 at the minimum: for a range of 0 to
  // 100, y 0.25 gives 75. Without it y already is a value.
  auto map = [&](float y) { return mapY ? min + (1.0 - y) * (max - min) : double(y); };
  ClearPoints();
  const size_t p = n / 2;
  // One point, or two of equal height, is no evolution: its value overwrites the constant and
  // `values` stays null, so ValueAt answers the constant.
  if (p < 2 || (p == 2 && points[1] == points[3])) {
    SetConstValue(map(points[1]));
    return;
  }
  values = NewFloatStream(int(p));
  if (!values) return;
  (*values)[0] = float(map(points[1]));
  // Two points make a single section and need no widths. Without them Locate spreads the sections
  // evenly.
  if (p > 2) widths = NewFloatStream(int(p - 1));
  float previous = points[0];
  for (size_t i = 1; i < p; ++i) {
    if (widths) {
      // A point left of its predecessor is moved up to it, so no width is negative: x of 0, 0.5,
      // 0.4, 1 gives the widths 0.5, 0, 0.5.
      const float x = std::max(points[2 * i], previous);
      (*widths)[int(i - 1)] = x - previous;
      previous = x;
    }
    (*values)[int(i)] = float(map(points[2 * i + 1]));
  }
}

// Takes control points with y from 0 (maximum) to 1 (minimum), or the constant when there are
// fewer than two floats, and answers whether the record changed.
bool Evolvement::SetEvolvePoints(std::span<const float> controlPoints, int curveKind, double constant, double max,
                                 double min) {
  // Compared before SetMaxMinValue overwrites the old limits.
  bool changed = GetMaxValue() != max || GetMinValue() != min;
  SetMaxMinValue(max, min);
  if (controlPoints.size() > 1) {
    const uint32_t smooth = curveKind == kCurveStraightLines ? 0u : uint32_t(kEvolveSmoothCurve);
    if ((style & kEvolveSmoothCurve) != smooth) {
      style = (style & ~kEvolveSmoothCurve) | smooth;
      changed = true;
    }
    std::vector<float> mapped(controlPoints.begin(), controlPoints.end());
    // The curve is kept in value units, not as it was handed in: with limits 0 and 100, y 0.25 is
    // stored as 75. SetEvolvePoints() therefore rebuilds from it without mapping again.
    for (size_t i = 1; i < mapped.size(); i += 2) mapped[i] = float(min + (max - min) * (1.0 - mapped[i]));
    const bool same = SameFloats(mapped, FloatsOf(curvePoints));
    // Nothing differs, so the keys are left as they are. With an equal curve but a new limit or
    // smoothing, they are still derived anew below.
    if (same && !changed) return false;
    if (!same) {
      FreeBlock(curvePoints);
      curvePoints = NewFloats(std::span<const float>(mapped));
      changed = true;
    }
    ClearPoints();
    if (smooth)
      SetEvolvePoints(SmoothedFloats(controlPoints), max, min, true);
    else
      SetEvolvePoints(controlPoints, max, min, true);
    return changed;
  }
  // Held keys, another constant or a held curve each count as a change. The keys are looked at
  // before ClearPoints frees them.
  if (values)
    changed = true;
  else if (GetConstValue() != constant)
    changed = true;
  ClearPoints();
  if (curvePoints) {
    FreeBlock(curvePoints);
    changed = true;
  }
  SetConstValue(constant);
  return changed;
}

// Derives the keys again from the stored curve, whose y values are already in value units; hence
// no mapping.
void Evolvement::SetEvolvePoints() {
  ClearPoints();
  if (!curvePoints) return;
  const std::span<float> points = FloatsOf(curvePoints);
  // A list too short for one point is no curve. Freeing it lets the constant stand and keeps
  // ValueAt from trying again.
  if (points.size() <= 1) {
    FreeBlock(curvePoints);
    return;
  }
  if (style & kEvolveSmoothCurve)
    SetEvolvePoints(SmoothedFloats(points), GetMaxValue(), GetMinValue(), false);
  else
    SetEvolvePoints(points, GetMaxValue(), GetMinValue(), false);
}

double Evolvement::Clamped(double value) {
  // The minimum is tested last and so wins when the limits are crossed: with both forced, a
  // maximum of 0 and a minimum of 10, the value 5 becomes 0 and then 10.
  if ((style & kEvolveForceMax) && value > GetMaxValue()) value = GetMaxValue();
  if ((style & kEvolveForceMin) && value < GetMinValue()) value = GetMinValue();
  return value;
}

// A step of a count or a position in a range: Locate finds the section.
template <typename Place>
double Evolvement::ValueAt(Place at, Place range) {
  // Keys are derived on first use after a script has stored a curve, so reading a value can change
  // the record.
  if (!values && curvePoints) SetEvolvePoints();
  const int count = ElementCount(values);
  // A single key holds over the whole range. It is clamped to the forced limits, while the
  // constant is answered as it stands.
  if (count < 2) return count == 1 ? Clamped((*values)[0]) : GetConstValue();
  int index = 0;
  float fraction = 0;
  Locate(at, range, widths, count, index, fraction);
  // Linear between two neighbouring keys: for keys 0, 50, 100, index 1 and fraction 0.5 give 50 +
  // 50 * 0.5 = 75.
  const double low = (*values)[index];
  return Clamped(low + ((*values)[index + 1] - low) * fraction);
}

double Evolvement::GetEvolveValue(int step, int steps) { return ValueAt(step, steps); }

double Evolvement::GetEvolveValue(float position, float range) { return ValueAt(position, range); }

namespace {

template <typename Record>
void FindType(Record& record, const char* name) {
  // The cast leaves null when the name belongs to a class of another kind. With a null type the
  // record's number functions fall back to doing nothing or answering 0.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  record.base.type = dynamic_cast<EvolveType*>(type);
}

}  // namespace

IntegerEvolvement::IntegerEvolvement() { FindType(*this, "IntegerEvolve"); }
FloatEvolvement::FloatEvolvement() { FindType(*this, "FloatEvolve"); }
GeoEvolvement::GeoEvolvement() { FindType(*this, "GeoEvolve"); }
AngleEvolvement::AngleEvolvement() { FindType(*this, "AngleEvolve"); }

// ---- ColorEvolvement ---------------------------------------------------------------------------

void ColorEvolvement::Clearance() {
  FreeBlock(colors);
  FreeBlock(distribution);
}

// `index + 1` must be a valid colour; Locate sees to that for any list of two or more.
RGBA ColorEvolvement::Blend(int index, float fraction) {
  const std::span<RGBA> colours = ColorsOf(colors);
  const RGBA a = colours[size_t(index)];
  const RGBA b = colours[size_t(index + 1)];
  // The difference is taken as int because it may be negative, and the result loses its fraction:
  // from 10 to 20 at 0.25 is 12.5, stored as 12; from 200 to 100 it is 175.
  auto mix = [fraction](uint8_t from, uint8_t to) { return uint8_t(int(from + fraction * (int(to) - int(from)))); };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

template <typename Place>
RGBA ColorEvolvement::ValueAt(Place at, Place range) {
  const std::span<RGBA> colours = ColorsOf(colors);
  if (colours.empty()) return constColor;
  if (colours.size() == 1) return colours[0];
  // Locate wants a FloatStream while the widths lie in a script block, so each call works on a
  // copy and frees it right after. Without a distribution the colours are spaced evenly.
  FloatStream* widths = distribution ? NewFloatStreamOf(FloatsOf(distribution)) : nullptr;
  int index = 0;
  float fraction = 0;
  Locate(at, range, widths, int(colours.size()), index, fraction);
  MemFree(widths);
  return Blend(index, fraction);
}

RGBA ColorEvolvement::GetEvolveValue(int step, int steps) { return ValueAt(step, steps); }

RGBA ColorEvolvement::GetEvolveValue(float position, float range) { return ValueAt(position, range); }

bool ColorEvolvement::SetValue(std::span<const RGBA> colours, std::span<const float> widths) {
  bool changed = false;
  const std::span<RGBA> held = ColorsOf(colors);
  // The sizes are compared first because std::equal reads as many colours as are held. The block
  // is replaced only when it differs, which is what the answer reports.
  if (held.size() != colours.size() || !std::equal(held.begin(), held.end(), colours.begin())) {
    FreeBlock(colors);
    colors = NewColors(colours);
    changed = true;
  }
  if (!SameFloats(FloatsOf(distribution), widths)) {
    FreeBlock(distribution);
    distribution = NewFloats(widths);
    changed = true;
  }
  return changed;
}

// `colours` must not be a view of the block held here: that one is freed before the new one is
// filled.
void ColorEvolvement::SetColorSpectrum(std::span<const RGBA> colours) {
  FreeBlock(colors);
  colors = NewColors(colours);
}

void ColorEvolvement::SetColorDistribution(std::span<const float> widths) {
  FreeBlock(distribution);
  distribution = NewFloats(widths);
}

// Gives the lengths of the sections between the colours along the line from `from` to `to`, in a
// new stream for the caller. Fewer than two colours have no section and give null.
FloatStream* ColorEvolvement::SetDistribution(const XY& from, const XY& to) {
  const int n = int(ColorsOf(colors).size());
  if (n <= 1) return nullptr;
  FloatStream* result = NewFloatStream(n);
  if (!result) return nullptr;
  std::fill_n(result->Elements(), n, 0.0f);
  const float length = Distance(from, to);
  const std::span<float> widths = FloatsOf(distribution);
  const int m = int(widths.size());
  if (m == 0) {
    // There is one section fewer than colours, and the last entry stays 0: 5 colours over a length
    // of 100 give 25, 25, 25, 25, 0.
    for (int k = 0; k < n - 1; ++k) (*result)[k] = length / float(n - 1);
    return result;
  }
  float sum = 0;
  for (int k = 0; k < std::min(m, n - 1); ++k) {
    (*result)[k] = length * widths[size_t(k)];
    sum += (*result)[k];
  }
  for (int k = m; k < n - 1; ++k) (*result)[k] = sum / float(n - 1 - m);
  return result;
}

FloatStream* ColorEvolvement::SetConicalDistribution(int turns) {
  const int n = int(ColorsOf(colors).size());
  // Multiplied in 64 bits so that the limit test sees the true count: 70000 turns of 70000 colours
  // would not fit an int.
  const int64_t total = int64_t(turns) * n;
  if (n <= 1 || total <= 0 || total > kMaxDerivedEntries) return nullptr;
  FloatStream* result = NewFloatStream(int(total));
  if (!result) return nullptr;
  std::fill_n(result->Elements(), total, 0.0f);
  const std::span<float> widths = FloatsOf(distribution);
  const int m = int(widths.size());
  if (m == 0) {
    // Without widths every entry gets the same share of the whole: 2 turns of 3 colours make six
    // entries of 1/6.
    std::fill_n(result->Elements(), total, 1.0f / float(total));
    return result;
  }
  float sum = 0;
  for (int k = 0; k < std::min(m, n); ++k) {
    (*result)[k] = widths[size_t(k)];
    sum += widths[size_t(k)];
  }
  for (int k = m; k < n; ++k) (*result)[k] = sum / float(n - m);
  return result;
}

ColorStream* ColorEvolvement::SetSectionSpectrum(int section, int steps) {
  const std::span<RGBA> colours = ColorsOf(colors);
  const int n = int(colours.size());
  // A section lies between a colour and the next, so the last valid one is n - 2.
  if (n <= 1 || section < 0 || section > n - 2 || steps <= 0 || steps > kMaxDerivedEntries) return nullptr;
  ColorStream* result = NewColorStream(steps);
  if (!result) return nullptr;
  const RGBA a = colours[size_t(section)];
  const RGBA b = colours[size_t(section + 1)];
  // The steps start on the section's first colour and stop short of its second: from 0 to 100 in 4
  // steps gives 0, 25, 50, 75. The next section starts with the colour left out, so joined
  // sections repeat none.
  auto channel = [steps](uint8_t from, uint8_t to, int j) {
    const float delta = float(int(to) - int(from)) / float(steps);
    return uint8_t(int(float(from) + float(j) * delta));
  };
  for (int j = 0; j < steps; ++j)
    (*result)[j] = {channel(a.red, b.red, j), channel(a.green, b.green, j), channel(a.blue, b.blue, j),
                    channel(a.alpha, b.alpha, j)};
  return result;
}

// ---- Velocity ----------------------------------------------------------------------------------

void Velocity::Clearance() {
  FreeStream(positions);
  FreeBlock(curvePoints);
}

// Takes a curve of at least three points, given with y downward, and answers whether the record
// changed. Anything shorter removes the curve and the positions made from it.
bool Velocity::SetVelocityPoints(std::span<const float> controlPoints) {
  if (controlPoints.size() > 5) {
    std::vector<float> flipped(controlPoints.begin(), controlPoints.end());
    // Stored with y upward: 0.2 becomes 0.8. The comparison below is with the stored form, so the
    // flip comes first.
    for (size_t i = 1; i < flipped.size(); i += 2) flipped[i] = 1.0f - flipped[i];
    if (SameFloats(flipped, FloatsOf(curvePoints))) return false;
    FreeBlock(curvePoints);
    curvePoints = NewFloats(std::span<const float>(flipped));
    SetVelocityPoints();
    return true;
  }
  const bool had = positions || curvePoints;
  Clearance();
  return had;
}

// Samples the smoothed curve once for each of `steps` steps. `positions` stays null when there is
// no curve, the step count is out of range or the curve has no width or no height.
void Velocity::SetVelocityPoints() {
  FreeStream(positions);
  if (!curvePoints || steps <= 0 || steps > kMaxDerivedEntries) return;
  const std::vector<XY> drawn = CatmullRomDrawPoints(PointsOf(FloatsOf(curvePoints)));
  if (drawn.empty()) return;
  XY low = drawn[0];
  XY high = drawn[0];
  for (const XY& p : drawn) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  if (high.x == low.x || high.y == low.y) return;
  positions = NewFloatStream(steps);
  if (!positions) return;
  // The first step needs no advance, so `steps - 1` gaps cover the width: 5 steps over a width of
  // 1 are 0.25 apart. A single step must not divide by zero.
  const float dx = steps > 1 ? (high.x - low.x) / float(steps - 1) : high.x - low.x;
  (*positions)[0] = drawn[0].y;
  size_t j = 0;
  for (int k = 1; k < steps; ++k) {
    // `t` only grows, so `j` goes on from where the last step left it and the drawn points are
    // walked once. It stops on the last point when `t` lies beyond.
    const float t = float(k) * dx;
    while (j + 1 < drawn.size() && drawn[j].x < t) ++j;
    float position = drawn[j].y;
    // Interpolates between the points around `t`: from (0.2, 0.1) to (0.4, 0.5), t 0.25 gives 0.1
    // + 0.4 * 0.05 / 0.2 = 0.2. Two points with the same x would divide by zero, so the earlier
    // one's y is taken.
    if (j > 0 && drawn[j].x != drawn[j - 1].x) {
      const XY& a = drawn[j - 1];
      const XY& b = drawn[j];
      position = a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
    } else if (j > 0) {
      position = drawn[j - 1].y;
    }
    const float previous = (*positions)[k - 1];
    // A motion never runs back, even where the curve falls: after 0.4 a position of 0.35 becomes
    // 0.4001. From 1 on the cap holds the remaining steps at 1.
    if (position <= previous) position = previous + kVelocityAdvance;
    (*positions)[k] = std::min(position, 1.0f);
  }
}

// Hands out the cached positions, computing them again when the step count differs from the last
// one. The stream stays the record's own: the caller must not free it, nor keep it past a call
// with another count.
FloatStream* Velocity::GetVelocityPoints(int stepCount) {
  if (stepCount == 0) return nullptr;
  if (curvePoints && (!positions || steps != stepCount)) {
    steps = stepCount;
    SetVelocityPoints();
  }
  return positions;
}

// ---- Script types ------------------------------------------------------------------------------

EvolveType::EvolveType(const char* name, int headOffset) : TypeTuple(name), headOffset_(headOffset) {}

namespace {

// A script sees the record from its `head` offset on, so a tuple address lies that many bytes past
// the record's start.
Evolvement* RecordAt(void* tupleData, int head) {
  return reinterpret_cast<Evolvement*>(static_cast<char*>(tupleData) - head);
}

}  // namespace

bool EvolveType::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  // Storing an instance into itself must stop here: Clearance would free the curve about to be
  // stored.
  if (!address || !in.value.p || in.value.p == address) return false;
  RecordAt(address, headOffset_)->Clearance();
  return TypeTuple::SetInstanceValue(address, in, owner);
}

bool EvolveType::ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) {
  // Frees only the derived streams, which are no elements of the tuple. The curve is one and is
  // left to TypeTuple.
  if (address) RecordAt(address, headOffset_)->ClearPoints();
  return TypeTuple::ClearInstanceValue(address, owner, embedded);
}

bool EvolveType::IsDefaultValue(void* address, NamedObject* owner) {
  if (!address) return false;
  unsigned char answer = 0;
  // The owner is asked first, since an attribute may have a default of its own. The record's state
  // decides only when the owner gives no answer.
  if (owner && owner->IsDefaultAttrValue(address, this, answer)) return answer != 0;
  return IsDefaultRecord(RecordAt(address, headOffset_));
}

// The plain record has no constant or limits to compare; the typed records override this.
bool EvolveType::IsDefaultRecord(Evolvement* record) { return record->style == 0 && !record->curvePoints; }

namespace {

ObjTupleEleName* ElementNamed(ObjType& type, const char* name) {
  ObjName* found = type.SearchMember(name);
  // A member of that name that is no tuple element counts as not found.
  return found && found->ExprCategory() == kCategoryTupleEleName ? static_cast<ObjTupleEleName*>(found) : nullptr;
}

}  // namespace

ObjType* EvolveType::NumberType() {
  // A type without the element, such as "Evolve" itself, has no number type and answers null.
  ObjTupleEleName* constant = ElementNamed(*this, "const_val");
  return constant ? constant->GetFaceType() : nullptr;
}

// Makes an evolvement of a plain number: 5 becomes constant, maximum and minimum 5, and the zeroed
// rest means style 0 and no curve. Fails before allocating when one of the three elements is
// missing.
bool EvolveType::FromNumber(TaggedValue& number, TaggedValue& out) {
  ObjTupleEleName* const ends[] = {ElementNamed(*this, "const_val"), ElementNamed(*this, "max_val"),
                                   ElementNamed(*this, "min_val")};
  if (!ends[0] || !ends[1] || !ends[2]) return false;
  const unsigned size = StaticSize() ? StaticSize() : 1;
  Value holder = ZeroValue();
  holder.p = MemAlloc(size);
  std::memset(holder.p, 0, size);
  for (ObjTupleEleName* end : ends) end->SetValue(holder.p, number, nullptr);
  out = TaggedValue(this, holder);
  return true;
}

namespace {

// One accepted default state: style, constant, minimum, maximum.
struct DefaultState {
  uint32_t style;
  double constant;
  double min;
  double max;
};

// The part of an evolvement type that depends on its number: Record is the full struct and Number
// the type of its constant and limits, which must match the layout `valueType_` reads.
template <typename Record, typename Number>
class TypedEvolveType : public EvolveType {
 public:
  TypedEvolveType(const char* name, ObjType* valueType, std::vector<DefaultState> defaults, bool percentSign)
      : EvolveType(name, int(offsetof(Evolvement, style))),
        valueType_(valueType),
        defaults_(std::move(defaults)),
        percentSign_(percentSign) {}

  void SetConstValue(Evolvement* e, double v) override { Of(e)->constValue = ToNumber(v); }
  double GetConstValue(Evolvement* e) override { return Of(e)->constValue; }
  double GetMaxValue(Evolvement* e) override { return Of(e)->maxValue; }
  double GetMinValue(Evolvement* e) override { return Of(e)->minValue; }
  void SetMaxMinValue(Evolvement* e, double max, double min) override {
    Of(e)->maxValue = ToNumber(max);
    Of(e)->minValue = ToNumber(min);
  }
  std::string EvolvementText(Evolvement* e) override {
    // A constant shows as its value, a curve as its limits in brackets, since its keys have no
    // short form.
    if (!e->curvePoints) return ValueText(e, Of(e)->constValue);
    return "[" + ValueText(e, Of(e)->minValue) + "," + ValueText(e, Of(e)->maxValue) + "]";
  }

 protected:
  bool IsDefaultRecord(Evolvement* e) override {
    if (e->curvePoints) return false;
    const Record* r = Of(e);
    // One listed state has to match as a whole, style included, so a further flag makes the record
    // no default. The listed numbers go through ToNumber first, to be compared in the form the
    // record stores.
    return std::any_of(defaults_.begin(), defaults_.end(), [&](const DefaultState& d) {
      return e->style == d.style && r->constValue == ToNumber(d.constant) && r->minValue == ToNumber(d.min) &&
             r->maxValue == ToNumber(d.max);
    });
  }

 private:
  // Holds only while the Evolvement is the first member of Record, as do the offsets of `style`
  // and `curve_points` used at registration.
  static Record* Of(Evolvement* e) { return reinterpret_cast<Record*>(e); }
  static Number ToNumber(double v) {
    if constexpr (std::is_same_v<Number, int32_t>)
      return TruncatedInt(v);
    else
      return Number(v);
  }
  std::string ValueText(Evolvement* e, Number v) {
    DynamicString out;
    valueType_->ValueName(out, &v, nullptr);
    std::string text = out.Text();
    if (percentSign_ && (e->style & kEvolvePercentage)) text += "%";
    return text;
  }

  ObjType* valueType_;
  std::vector<DefaultState> defaults_;
  bool percentSign_;
};

// Builds and lays out one typed evolvement class. "EvolveStyle" and the value's kernel type must
// be registered already, as both are looked up here.
template <typename Record, typename Number>
EvolveType* TypedEvolve(const char* name, int valueSlot, std::vector<DefaultState> defaults, bool percentSign) {
  ObjType* value = KernelType(valueSlot);
  auto* type = new TypedEvolveType<Record, Number>(name, value, std::move(defaults), percentSign);
  type->AddElement("style", g_scriptContext->GetObjectClass("EvolveStyle"), offsetof(Evolvement, style), nullptr);
  type->AddElement("curve_points", KernelType(kKernelFloats), offsetof(Evolvement, curvePoints), nullptr);
  type->AddElement("const_val", value, offsetof(Record, constValue), nullptr);
  type->AddElement("max_val", value, offsetof(Record, maxValue), nullptr);
  type->AddElement("min_val", value, offsetof(Record, minValue), nullptr);
  type->Initialize();
  // An instance is the whole Record, including what lies before `style`, where the tuple begins.
  type->instanceSize = sizeof(Record);
  return type;
}

// "Velocity": the tuple begins at the step count; setting it drops the positions.
class VelocityType : public TypeTuple {
 public:
  VelocityType() : TypeTuple("Velocity") {}
  int HeadOffset() override { return int(offsetof(Velocity, steps)); }
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override {
    if (!address || in.value.p == address) return false;
    const bool stored = TypeTuple::SetInstanceValue(address, in, owner);
    // Dropped whether or not the store succeeded; GetVelocityPoints makes them again from the
    // curve then held.
    FreeStream(RecordOf(address)->positions);
    return stored;
  }
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override {
    if (address) FreeStream(RecordOf(address)->positions);
    return TypeTuple::ClearInstanceValue(address, owner, embedded);
  }
  // Only the curve counts: a velocity without one is default whatever its step count.
  bool IsDefaultValue(void* address, NamedObject*) override { return !address || !RecordOf(address)->curvePoints; }

 private:
  Velocity* RecordOf(void* tupleData) {
    return reinterpret_cast<Velocity*>(static_cast<char*>(tupleData) - HeadOffset());
  }
};

// The colour word of the drawing code, until the drawing layer registers its own.
class ColorWordType : public ObjType {
 public:
  ColorWordType() : ObjType(kValueTypeDefined, "RGBA", KernelType(kKernelAny)) {}
  unsigned InstanceSize(void*) override { return sizeof(RGBA); }
  unsigned StaticSize() override { return sizeof(RGBA); }
};

TypeSet* FlagSet(const char* name, std::initializer_list<std::pair<const char*, unsigned short>> names) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : names) {
    NameSetValue* added = set->AddName(member, bit);
    // Marks that writers leave out; still read.
    if (bit >= 30 && std::strcmp(name, "AniFrameStyle") == 0) added->nameFlags |= kNameSecondBitName;
  }
  return set;
}

// The order matters: the "EvolveStyle" set comes first because the types after it look it up by
// name for their `style` element.
void RegisterEvolveTypes() {
  FlagSet("EvolveStyle", {{"SmoothCurve", 1}, {"ForceMax", 2}, {"ForceMin", 3}, {"Percentage", 4}});
  auto* base = new EvolveType("Evolve", int(offsetof(Evolvement, style)));
  base->AddElement("style", g_scriptContext->GetObjectClass("EvolveStyle"), offsetof(Evolvement, style), nullptr);
  base->AddElement("curve_points", KernelType(kKernelFloats), offsetof(Evolvement, curvePoints), nullptr);
  base->Initialize();
  base->instanceSize = sizeof(Evolvement);
  constexpr uint32_t kClamped = kEvolveForceMax | kEvolveForceMin | kEvolvePercentage;
  // Each default state lists style, constant, minimum, maximum, so the limits come in the opposite
  // order to SetMaxMinValue. A FloatEvolve of style 0, constant 100 and limits 0 to 1 is thus a
  // default.
  PutKernelType(kKernelFloatEvolve,
                TypedEvolve<FloatEvolvement, float>(
                    "FloatEvolve", kKernelFloat,
                    {{kClamped, 0, 0, 100}, {kEvolvePercentage, 100, 0, 100}, {0, 100, 0, 1}}, true));
  PutKernelType(kKernelGeoEvolve,
                TypedEvolve<GeoEvolvement, float>("GeoEvolve", kKernelGeoScalar, {{0, 0, -100, 100}}, false));
  PutKernelType(kKernelAngleEvolve, TypedEvolve<AngleEvolvement, double>("AngleEvolve", kKernelAngle,
                                                                         {{0, 0, 0, 6.283185307179586}}, false));
  PutKernelType(kKernelIntegerEvolve,
                TypedEvolve<IntegerEvolvement, int32_t>("IntegerEvolve", kKernelInt,
                                                        {{kClamped, 0, 0, 100}, {0, 100, 0, 100}}, true));
  // A plain tuple is enough for colours: the record caches nothing derived that a store would have
  // to drop.
  auto* colour = new TypeTuple("ColorEvolve");
  colour->AddElement("style", g_scriptContext->GetObjectClass("EvolveStyle"), offsetof(ColorEvolvement, style),
                     nullptr);
  colour->AddElement("colors", KernelType(kKernelColorStream), offsetof(ColorEvolvement, colors), nullptr);
  colour->AddElement("distribution", KernelType(kKernelFloats), offsetof(ColorEvolvement, distribution), nullptr);
  colour->AddElement("const_val", KernelType(kKernelRGBA), offsetof(ColorEvolvement, constColor), nullptr);
  colour->Initialize();
  PutKernelType(kKernelColorEvolve, colour);
  auto* velocity = new VelocityType;
  velocity->AddElement("steps", KernelType(kKernelInt), offsetof(Velocity, steps), nullptr);
  velocity->AddElement("curve_points", KernelType(kKernelFloats), offsetof(Velocity, curvePoints), nullptr);
  velocity->Initialize();
  velocity->instanceSize = sizeof(Velocity);
  PutKernelType(kKernelVelocity, velocity);
  // Only Once (30) and AsIs (31) reach the threshold in FlagSet and get its mark.
  FlagSet("AniFrameStyle", {{"Loop", 0}, {"PingPong", 1}, {"AutoStart", 2}, {"Once", 30}, {"AsIs", 31}});
}

}  // namespace

// Does its work once for a context: the filled ColorStream slot shows that the types are there,
// and a second call returns at once.
void RegisterAnimationValueTypes() {
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelColorStream]) return;
  // The colour type has to exist before the stream that takes it as its element, and both before
  // RegisterEvolveTypes, which reads their slots. One already registered is kept.
  if (!KernelType(kKernelRGBA)) PutKernelType(kKernelRGBA, new ColorWordType);
  PutKernelType(kKernelColorStream, new TypeStream("ColorStream", KernelType(kKernelRGBA)));
  PutKernelType(kKernelColorMatrix, new TypeMatrix("ColorMatrix", MatrixKind::kColor));
  RegisterEvolveTypes();
}
