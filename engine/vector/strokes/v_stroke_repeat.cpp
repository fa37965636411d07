/*
 * Lays copies of the ink along the outline in two stages. Placements splits the outline into
 * single-stroke pieces and has Place work out the copies of each; the result stays in placements_
 * until ClearResult empties it. DrawSelf and ExtendBounds both read that store, so the random
 * jitter is drawn once and the bounds cover the same copies that are painted. One ink object
 * serves for all copies: DrawSelf resizes, turns and tints it for each. A change of outline, size,
 * ink or evolvement shows only after ClearResult.
 */
#include "engine/vector/strokes/v_stroke_repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/distribution.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/vector/evolvement_blending.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/v_object.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned short kInkErased = '\'';
constexpr unsigned short kInkChanged = '&';

// One record serves both SetDefault and HoldsDefault, so what a new stroke starts with and what
// counts as default cannot drift apart.
struct EvolveDefault {
  uint32_t flags;
  double constant;
  double maximum;
  double minimum;
};

template <class E>
void SetDefault(E& evolve, const EvolveDefault& d) {
  evolve.base.style = d.flags;
  evolve.constValue = decltype(evolve.constValue)(d.constant);
  evolve.maxValue = decltype(evolve.maxValue)(d.maximum);
  evolve.minValue = decltype(evolve.minValue)(d.minimum);
}

// Curve points make a value non-default even when its numbers match. The record's doubles are cast
// to the field's own type first, so that a rounded number such as pi still compares equal.
template <class E>
bool HoldsDefault(const E& evolve, const EvolveDefault& d) {
  return evolve.base.style == d.flags && !evolve.base.curvePoints && evolve.constValue == decltype(evolve.constValue)(d.constant) &&
         evolve.maxValue == decltype(evolve.maxValue)(d.maximum) && evolve.minValue == decltype(evolve.minValue)(d.minimum);
}

// The order is flags, constant, maximum, minimum. The angle is in radians; the others that Place
// reads are in hundredths, so 100 becomes a factor of 1.
constexpr EvolveDefault kSpread{16, 0, 100, -100};
constexpr EvolveDefault kSize{16, 100, 200, 0};
constexpr EvolveDefault kFlatness{28, 0, 100, -100};
constexpr EvolveDefault kAngle{0, 0, kPi, -kPi};
constexpr EvolveDefault kAlpha{28, 100, 100, 0};
constexpr EvolveDefault kChannel{16, 100, 100, 0};

// Keeps jitter from giving a copy no size or a negative one: -0.2 becomes 0.0001 and 12 becomes
// 10.
float Factor(float f) { return f <= 0 ? 0.0001f : std::min(f, 10.0f); }

// The angle in radians, 0 to pi, without a sign. A vector of no length gives 0, and the clamp
// keeps a rounding error just above 1 from turning acos into NaN.
double AngleBetween(XY a, XY b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= 0 || lb <= 0) return 0;
  return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

}  // namespace

VStrokeRepeat::VStrokeRepeat(const char* name, NamedObject* parent)
    : VStrokeRepeat(ClassIdByName("VStrokeRepeat"), name, parent) {}

VStrokeRepeat::VStrokeRepeat(unsigned long classId, const char* name, NamedObject* parent)
    : VStroke(classId, name, parent) {
  SetDefaults();
}

void VStrokeRepeat::SetDefaults() {
  for (FloatEvolvement* e : {&spacingEvolve, &xshearEvolve, &yshearEvolve, &xspreadEvolve, &yspreadEvolve})
    SetDefault(*e, kSpread);
  SetDefault(sizeEvolve, kSize);
  SetDefault(flatnessEvolve, kFlatness);
  SetDefault(angleEvolve, kAngle);
  SetDefault(alphaEvolve, kAlpha);
  for (FloatEvolvement* e : {&redEvolve, &greenEvolve, &blueEvolve}) SetDefault(*e, kChannel);
}

// An evolvement is known by the address of its base.style, so field must be that address. For any
// other field the answer is false and isDefault stays untouched.
bool VStrokeRepeat::IsDefaultAttrValue(void* field, void*, unsigned char& isDefault) {
  const struct {
    FloatEvolvement* evolve;
    EvolveDefault value;
  } floats[] = {{&spacingEvolve, kSpread}, {&sizeEvolve, kSize},       {&flatnessEvolve, kFlatness},
                {&xshearEvolve, kSpread},  {&yshearEvolve, kSpread},   {&xspreadEvolve, kSpread},
                {&yspreadEvolve, kSpread}, {&alphaEvolve, kAlpha},     {&redEvolve, kChannel},
                {&greenEvolve, kChannel},  {&blueEvolve, kChannel}};
  for (const auto& f : floats) {
    if (field != &f.evolve->base.style) continue;
    isDefault = HoldsDefault(*f.evolve, f.value);
    return true;
  }
  if (field != &angleEvolve.base.style) return false;
  isDefault = HoldsDefault(angleEvolve, kAngle);
  return true;
}

// Only the two codes from this stroke's own ink are taken here; the rest goes to the base class. A
// stroke without an owner shape still takes them and returns 0.
int VStrokeRepeat::ActionNotify(NamedObject* object, unsigned short code, void* data) {
  if (!object || object != ink || (code != kInkErased && code != kInkChanged))
    return VStroke::ActionNotify(object, code, data);
  VShape* shape = OwnerShape();
  if (shape && code == kInkErased) shape->Erase(nullptr, true, nullptr, nullptr);
  if (shape && code == kInkChanged && g_platformContext) g_platformContext->RequestUpdate(shape, std::nullopt);
  return 0;
}

bool VStrokeRepeat::SetText(const char*, unsigned char) {
  ClearResult();
  return true;
}

// The ink may measure differently after a reset, so the copies are dropped and laid out again at
// the next use.
bool VStrokeRepeat::ResetImage(VObject*) {
  ClearResult();
  return true;
}

bool VStrokeRepeat::Need3DDrawDevice() {
  for (Evolvement* e : {&angleEvolve.base, &xshearEvolve.base, &yshearEvolve.base, &alphaEvolve.base, &redEvolve.base,
                        &greenEvolve.base, &blueEvolve.base})
    if (e->curvePoints) return true;
  return ink && ink->Need3DDrawDevice();
}

// Needs a non-null ink; Placements checks that before calling.
WH VStrokeRepeat::InkSize() {
  if (auto* graph = dynamic_cast<VGraph*>(ink)) return graph->RawSize();
  return ink->SizeBeforeTransform();
}

const std::vector<VStrokeRepeat::Placement>& VStrokeRepeat::Placements(Outline* outline, WH size) {
  // Kept placements are returned as they are, whatever outline or size is passed. The negated
  // comparisons also turn away NaN sizes.
  if (!placements_.empty() || !ink || !outline || !(size.w > 0) || !(size.h > 0)) return placements_;
  const WH inkSize = InkSize();
  if (!(inkSize.w > 0) || !(inkSize.h > 0)) return placements_;
  // The limit on copies is shared by the pieces in order: if the first takes 60000 of the 65536,
  // 5536 are left for the others. Place adds an entry even for a piece without length, so back()
  // below is that piece's own.
  size_t room = kMostCopies;
  for (Outline* piece : SingleStrokePieces(outline)) {
    Place(*piece, size, inkSize, room);
    room -= std::min(room, placements_.back().positions.size());
  }
  return placements_;
}

// Works in two passes. The first walks the length and settles centres and sizes, since the step to
// the next copy depends on the size of this one; the second asks the outline for all points at
// once and adds jitter, angle and colour.
void VStrokeRepeat::Place(Outline& piece, WH scale, WH ink, size_t room) {
  Placement& out = placements_.emplace_back();
  const float length = piece.CurveLength();
  if (!(length > 0)) return;
  // The least step forward. Spacing of -100 or a size of 0 gives a step of 0, and without this
  // floor the loop would stand still until the room ran out.
  const float unit = std::max(VectorScaleUnit(), length * 1e-6f);
  std::vector<float> centres;
  std::vector<WH> copySizes;
  for (float p = 0; p < length && centres.size() < room;) {
    const float size = float(sizeEvolve.base.GetEvolveValue(p, length)) * 0.01f;
    const float flat = float(flatnessEvolve.base.GetEvolveValue(p, length)) * 0.01f;
    // Flatness squashes one side only: with size 1, a flatness of 25 gives a height of 0.75, and
    // -40 gives a width of 0.6.
    WH copy{size, size};
    if (flat > 0) copy.h = (1 - flat) * size;
    if (flat < 0) copy.w = (1 + flat) * size;
    // The copy's width in the outline's own units, in which p runs. Ink 20 wide at full size on a
    // graph 200 wide takes 0.1; with spacing 50 the next copy starts 0.15 further on, and this
    // one's centre lies 0.05 past p.
    const float extent = copy.w / scale.w * ink.w;
    centres.push_back(p + extent / 2);
    copySizes.push_back(copy);
    const float step = (float(spacingEvolve.base.GetEvolveValue(p, length)) * 0.01f + 1) * extent;
    p += std::max(step, unit);
  }
  const int count = int(centres.size());
  // Points begin as unset, so that one the outline does not fill in can be told apart later.
  std::vector<XYZ> points(centres.size(), kUnsetPoint), directions(centres.size(), XYZ{1, 0, 0});
  piece.CalculatePointsAtLength(count, 0, centres.data(), points.data(), directions.data(), true);
  const bool light = style & (kVStrokeLightEffect1 | kVStrokeLightEffect2);
  const float rates[4] = {redRate, greenRate, blueRate, alphaRate};
  for (int i = 0; i < count; ++i) {
    const float p = centres[size_t(i)];
    const XY tangent{directions[size_t(i)].x, directions[size_t(i)].y};
    // One draw shifts both width and height, so jitter does not squash a copy by itself. The walk
    // above used the size without jitter, so a copy that grows can overlap its neighbour.
    const float g = NormalDistribution(sizeShift, 0);
    const WH copy = copySizes[size_t(i)];
    const WH size{Factor(g + copy.w) * ink.w, Factor((g + copy.h) * CalligraphicFactor(tangent)) * ink.h};
    const XYZ at = points[size_t(i)];
    XY position = XY{kUnsetCoordinate, kUnsetCoordinate};
    // Turns the centre into the top-left corner of the unturned copy: a point at 0.5 on a graph
    // 200 wide with a copy 20 wide gives 90, before spread. Unset coordinates stay unset.
    if (at.x != kUnsetCoordinate)
      position.x = at.x * scale.w - size.w / 2 + float(xspreadEvolve.base.GetEvolveValue(p, length)) * 0.01f +
                   NormalDistribution(xspreadShift, 0);
    if (at.y != kUnsetCoordinate)
      position.y = at.y * scale.h - size.h / 2 + float(yspreadEvolve.base.GetEvolveValue(p, length)) * 0.01f +
                   NormalDistribution(yspreadShift, 0);
    double angle = angleEvolve.base.GetEvolveValue(p, length) + NormalDistribution(angleShift, 0);
    // Copies turn with the path unless the style asks for plain translation; the evolved angle is
    // added either way.
    if (!(style & kVStrokeSimpleTranslate)) angle += std::atan2(tangent.y, tangent.x);
    std::array<float, 4> colour{
        float(redEvolve.base.GetEvolveValue(p, length)) * 0.01f + NormalDistribution(redShift, 0),
        float(greenEvolve.base.GetEvolveValue(p, length)) * 0.01f + NormalDistribution(greenShift, 0),
        float(blueEvolve.base.GetEvolveValue(p, length)) * 0.01f + NormalDistribution(blueShift, 0),
        float(alphaEvolve.base.GetEvolveValue(p, length)) * 0.01f + NormalDistribution(alphaShift, 0)};
    if (light) {
      const double alpha = AngleBetween(lightDirection, tangent);
      // The share by which the colour moves to the rates. Effect 1 is full along the light in
      // either direction and none across it; effect 2, which wins when both are set, fades to none
      // only against the light. At 60 degrees effect 1 gives 0.5, so a channel of 1 with a rate of
      // 0.2 becomes 0.6.
      const float a = float((style & kVStrokeLightEffect2) ? std::fabs(std::cos(alpha / 2)) : std::fabs(std::cos(alpha)));
      for (int c = 0; c < 4; ++c) colour[size_t(c)] += (rates[c] - colour[size_t(c)]) * a;
    }
    out.positions.push_back(position);
    out.sizes.push_back(size);
    out.angles.push_back(angle);
    out.colours.push_back(colour);
  }
}

void VStrokeRepeat::DrawSelf(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd) {
  if (!ink) return;
  const std::vector<Placement>& placements = Placements(outline, size);
  // An animated stroke leaves the ink's frame alone; otherwise successive copies show successive
  // frames, and the count runs on from one piece to the next.
  const int frames = (style & kVStrokeAnimated) ? 1 : std::max(1, ink->FrameNumber());
  const WH own = ink->RawSize();
  int frame = 0;
  for (const Placement& placement : placements) {
    const int count = int(placement.positions.size());
    // The drawn part is cut by number of copies in each piece, rounded down: of 10 copies, 0.25 to
    // 0.75 draws indices 2 to 6.
    const int first = drawStart <= 0 ? 0 : int(drawStart * float(count));
    const int last = drawEnd >= 1 ? count : int(drawEnd * float(count));
    for (int i = first; i < last; ++i) {
      const XY at = placement.positions[size_t(i)];
      // The first unset position ends this piece; the next piece is still drawn.
      if (at.x == kUnsetCoordinate || at.y == kUnsetCoordinate) break;
      if (frames > 1) {
        ink->SetFrame(frame, true);
        frame = (frame + 1) % frames;
      }
      WH copy = placement.sizes[size_t(i)];
      // The size is set before the centre is asked for, since the copy has to turn about the
      // middle of its new size.
      ink->SetGeometric(copy.w, copy.h);
      XYZ centre;
      ink->GetCenterPosition(centre);
      ink->SetRotation(centre, placement.angles[size_t(i)]);
      float tint[4];
      std::copy(placement.colours[size_t(i)].begin(), placement.colours[size_t(i)].end(), tint);
      ink->SetRGBAIntensity(tint);
      XY position{origin.x + at.x, origin.y + at.y};
      ink->Draw(position, copy, nullptr);
    }
  }
  // The ink goes back to its own size, unturned, so that the next placing
  // measures it the same.
  ink->SetGeometric(own.w, own.h);
  XYZ centre;
  ink->GetCenterPosition(centre);
  ink->SetRotation(centre, 0);
}

// When the other shape's stroke is of another kind there is nothing to blend with, and this
// stroke's settings are copied. Otherwise numbers run in a straight line: a shift of 2 towards 6
// at t = 0.25 gives 3.
VStroke* VStrokeRepeat::MakeInBetween(VShape* other, float t, VObject* newShape) {
  if (!other || !newShape) return nullptr;
  auto* made = new VStrokeRepeat(nullptr, newShape);
  auto* far = dynamic_cast<VStrokeRepeat*>(other->stroke);
  FloatEvolvement VStrokeRepeat::*const floats[] = {
      &VStrokeRepeat::spacingEvolve, &VStrokeRepeat::sizeEvolve,    &VStrokeRepeat::flatnessEvolve,
      &VStrokeRepeat::xshearEvolve,  &VStrokeRepeat::yshearEvolve,  &VStrokeRepeat::xspreadEvolve,
      &VStrokeRepeat::yspreadEvolve, &VStrokeRepeat::alphaEvolve,   &VStrokeRepeat::redEvolve,
      &VStrokeRepeat::greenEvolve,   &VStrokeRepeat::blueEvolve};
  float VStrokeRepeat::*const shifts[] = {
      &VStrokeRepeat::spacingShift, &VStrokeRepeat::sizeShift,   &VStrokeRepeat::flatnessShift,
      &VStrokeRepeat::angleShift,   &VStrokeRepeat::xspreadShift, &VStrokeRepeat::yspreadShift,
      &VStrokeRepeat::xshearShift,  &VStrokeRepeat::yshearShift, &VStrokeRepeat::alphaShift,
      &VStrokeRepeat::redShift,     &VStrokeRepeat::greenShift,  &VStrokeRepeat::blueShift};
  for (float VStrokeRepeat::*shift : shifts)
    made->*shift = far ? this->*shift + (far->*shift - this->*shift) * t : this->*shift;
  for (FloatEvolvement VStrokeRepeat::*evolve : floats) {
    if (far)
      BlendFloatEvolvement(made->*evolve, this->*evolve, far->*evolve, t);
    else
      CopyFloatEvolvement(made->*evolve, this->*evolve);
  }
  if (far)
    BlendAngleEvolvement(made->angleEvolve, angleEvolve, far->angleEvolve, t);
  else
    CopyAngleEvolvement(made->angleEvolve, angleEvolve);
  Hand(made, newShape);
  return made;
}

bool VStrokeRepeat::ExtendBounds(XYWH& box, Outline* outline, WH graph) {
  for (const Placement& placement : Placements(outline, graph)) {
    for (size_t i = 0; i < placement.positions.size(); ++i) {
      const XY at = placement.positions[i];
      if (at.x == kUnsetCoordinate || at.y == kUnsetCoordinate) break;
      const WH size = placement.sizes[i];
      // The upright box around the turned copy: 40 by 10 at 90 degrees needs 10 by 40. A turn
      // keeps the centre, so the box is set about it and divided by the graph size to match the
      // units of box.
      const double c = std::fabs(std::cos(placement.angles[i])), s = std::fabs(std::sin(placement.angles[i]));
      const float w = float(size.w * c + size.h * s), h = float(size.w * s + size.h * c);
      const XY centre{(at.x + size.w / 2) / graph.w, (at.y + size.h / 2) / graph.h};
      box = UnitedBox(box, XYWH{centre.x - w / graph.w / 2, centre.y - h / graph.h / 2, w / graph.w, h / graph.h});
    }
  }
  return false;
}

// Tests the outline itself and not the copies, so a gap between two copies also counts as hit. The
// tolerance grows with the ink: 20 by 20 on a 200 by 200 graph gives 0.1. On a miss, code is left
// as it was.
float VStrokeRepeat::HitTest(float x, float y, unsigned long& code, Outline* outline, WH& size) {
  if (!ink || !outline || size.w + size.h <= 0) return kStrokeMissed;
  const WH inkSize = ink->SizeBeforeTransform();
  const float tolerance = (inkSize.w + inkSize.h) / (size.w + size.h);
  float length = 0;
  XY hit{}, direction{};
  if (!outline->EdgeHitStatus(x, y, tolerance, length, hit, direction)) return kStrokeMissed;
  code = 2;
  return 0;
}
