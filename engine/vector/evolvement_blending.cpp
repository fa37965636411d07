/*
 * Copies, blends and tints records that hold a constant and optional lists of values and spacings,
 * kept in memory blocks the record owns. Float and angle evolvements share CopyLists and
 * BlendLists, which fill the destination with new blocks; colours go through spans and SetValue. A
 * side without values turns a blend of the lists into a copy of the other side. A float or angle
 * destination must not be one of its sources, because its lists are freed before theirs are read.
 */
#include "engine/vector/evolvement_blending.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Views a kernel block as a span of T without copying it, so the span lasts only as long as the
// block. T has to match the element type of the stream slot, as the cast checks nothing; a null
// block or type gives an empty span.
template <typename T>
std::span<T> BlockItems(int streamSlot, void* block) {
  ObjType* type = KernelType(streamSlot);
  if (!block || !type) return {};
  const StreamView view = ViewStream(type, block);
  return {reinterpret_cast<T*>(view.data), view.count};
}

std::span<RGBA> ColoursOf(const ColorEvolvement& e) { return BlockItems<RGBA>(kKernelColorStream, e.colors); }
std::span<float> DistributionOf(const ColorEvolvement& e) { return BlockItems<float>(kKernelFloats, e.distribution); }

std::span<const float> Items(const FloatStream* s) {
  const int n = ElementCount(s);
  return n ? std::span<const float>(s->Elements(), size_t(n)) : std::span<const float>();
}

FloatStream* StreamOf(std::span<const float> items) {
  FloatStream* s = items.empty() ? nullptr : NewFloatStream(int(items.size()));
  if (s) std::copy(items.begin(), items.end(), s->Elements());
  return s;
}

void FreeLists(Evolvement& e) {
  MemFree(e.values);
  e.values = nullptr;
  MemFree(e.widths);
  e.widths = nullptr;
}

// Spacings are copied only along with values: a source without values leaves dst with neither
// list.
void CopyLists(Evolvement& dst, const Evolvement& src) {
  FreeLists(dst);
  if (!src.values) return;
  dst.values = NewFloatStream(src.values);
  if (src.widths) dst.widths = NewFloatStream(src.widths);
}

// Where value i of n lies along the range: evenly without spacings, else
// after the spacings before it, and at the end past them.
std::vector<float> Positions(int n, std::span<const float> spacing) {
  // Four values without spacings lie at 0, 0.25, 0.5 and 0.75, so the end itself is not reached.
  // Four values with the spacings 0.2 and 0.3 lie at 0, 0.2, 1 and 1.
  std::vector<float> at(static_cast<size_t>(n));
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    if (spacing.empty()) {
      at[size_t(i)] = float(i) / float(n);
    } else if (i < int(spacing.size())) {
      at[size_t(i)] = sum;
      sum += spacing[size_t(i)];
    } else {
      at[size_t(i)] = 1.0f;
    }
  }
  return at;
}

void BlendLists(Evolvement& dst, Evolvement& a, Evolvement& b, float t) {
  FreeLists(dst);
  const int na = ElementCount(a.values);
  const int nb = ElementCount(b.values);
  if (!na || !nb) {
    // An empty side has nothing to mix with, so the other is copied unchanged, whatever t is.
    CopyLists(dst, na ? a : b);
    return;
  }
  const bool aLeads = na >= nb;
  Evolvement& lead = aLeads ? a : b;
  Evolvement& other = aLeads ? b : a;
  const int n = std::max(na, nb);
  const std::vector<float> at = Positions(n, Items(lead.widths));
  std::vector<float> mixed(static_cast<size_t>(n));
  const std::span<const float> own = Items(lead.values);
  for (int i = 0; i < n; ++i) {
    const float mine = own[size_t(std::min(i, int(own.size()) - 1))];
    const float theirs = float(other.GetEvolveValue(at[size_t(i)], 1.0f));
    // Both forms run from a to b, whichever side leads: with 2 in a, 6 in b and t = 0.25, each
    // gives 3.
    mixed[size_t(i)] = aLeads ? mine + t * (theirs - mine) : theirs + t * (mine - theirs);
  }
  dst.values = StreamOf(mixed);
  if (lead.widths) dst.widths = NewFloatStream(lead.widths);
}

}  // namespace

void CopyFloatEvolvement(FloatEvolvement& dst, const FloatEvolvement& src) {
  dst.constValue = src.constValue;
  CopyLists(dst.base, src.base);
}

void CopyAngleEvolvement(AngleEvolvement& dst, const AngleEvolvement& src) {
  dst.constValue = src.constValue;
  CopyLists(dst.base, src.base);
}

void CopyColorEvolvement(ColorEvolvement& dst, const ColorEvolvement& src) {
  dst.style = src.style;
  dst.constColor = src.constColor;
  const std::span<RGBA> colours = ColoursOf(src);
  dst.SetValue(colours, colours.empty() ? std::span<const float>() : DistributionOf(src));
}

void BlendFloatEvolvement(FloatEvolvement& dst, FloatEvolvement& a, FloatEvolvement& b, float t) {
  dst.constValue = a.constValue + (b.constValue - a.constValue) * t;
  BlendLists(dst.base, a.base, b.base, t);
}

void BlendAngleEvolvement(AngleEvolvement& dst, AngleEvolvement& a, AngleEvolvement& b, float t) {
  dst.constValue = a.constValue + (b.constValue - a.constValue) * t;
  BlendLists(dst.base, a.base, b.base, t);
}

// When both sides have colours, only the colour list and its spacing are set; style and constColor
// of dst are not assigned here. The copy made when a side is empty takes them over too.
void BlendColorEvolvement(ColorEvolvement& dst, ColorEvolvement& a, ColorEvolvement& b, float t) {
  const std::vector<RGBA> ca(ColoursOf(a).begin(), ColoursOf(a).end());
  const std::vector<RGBA> cb(ColoursOf(b).begin(), ColoursOf(b).end());
  if (ca.empty() || cb.empty()) {
    CopyColorEvolvement(dst, ca.empty() ? b : a);
    return;
  }
  const bool aLeads = ca.size() >= cb.size();
  ColorEvolvement& lead = aLeads ? a : b;
  ColorEvolvement& other = aLeads ? b : a;
  const std::vector<RGBA>& own = aLeads ? ca : cb;
  const std::vector<float> spacing(DistributionOf(lead).begin(), DistributionOf(lead).end());
  const int n = int(own.size());
  const std::vector<float> at = Positions(n, spacing);
  std::vector<RGBA> mixed(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const RGBA theirs = other.GetEvolveValue(at[size_t(i)], 1.0f);
    mixed[size_t(i)] = aLeads ? RGBABetween(own[size_t(i)], theirs, t) : RGBABetween(theirs, own[size_t(i)], t);
  }
  dst.SetValue(mixed, spacing);
}

void TintColorEvolvement(ColorEvolvement& dst, const ColorEvolvement& src, RGBA colour, float t) {
  const std::span<RGBA> colours = ColoursOf(src);
  if (colours.empty()) return;
  std::vector<RGBA> tinted;
  tinted.reserve(colours.size());
  for (RGBA c : colours) tinted.push_back(RGBABetween(c, colour, t));
  // The tinted colours and the spacing are complete copies by now, so nothing passed to SetValue
  // points into src.
  const std::vector<float> spacing(DistributionOf(src).begin(), DistributionOf(src).end());
  dst.SetValue(tinted, spacing);
}
