#include "engine/platform/draw/thick_stroke.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/pen_shading.h"

namespace {

XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }
XY Less(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }
XY Times(XY a, float k) { return XY{a.x * k, a.y * k}; }
XY Midpoint(XY a, XY b) { return XY{(a.x + b.x) / 2, (a.y + b.y) / 2}; }
float Length(XY a) { return std::hypot(a.x, a.y); }
XY UnitOf(XY a) {
  const float l = Length(a);
  return l > 0 ? Times(a, 1 / l) : XY{0, 0};
}
// A quarter turn from +x towards +y.
XY QuarterTurn(XY a) { return XY{-a.y, a.x}; }
float DotOf(XY a, XY b) { return a.x * b.x + a.y * b.y; }

// The foot of p on the segment a-b, when it lies on the segment.
bool FootOnEdge(XY a, XY b, XY p, XY& foot) { return CalculateFoot(a, b, p, foot) != 0; }

enum class Side { kNone, kLeft, kRight };

// Arc fans have eight points, half discs twelve.
constexpr int kArcPoints = 8;
constexpr int kCapPoints = 12;

class ThickStrokeBuilder {
 public:
  ThickStrokeBuilder(const StrokeAndFillStyle& style, const ThickStrokeInput& input, StrokePieces& out)
      : style_(style),
        shade_(PenShadeStyleOf(style)),
        left_(input.left),
        right_(input.right),
        input_(input),
        n_(int(std::min(input.left.size(), input.right.size()))),
        smoothAlpha_(PenAlphaGL(shade_)),
        out_(out) {}

  void Build() {
    if (n_ < 2) return;
    if (style_.cornerStyle == kMiterCorner) {
      MiterStrip();
    } else {
      JointedStroke();
    }
    Caps();
  }

 private:
  XY L(int i) const { return left_[size_t(i)]; }
  XY R(int i) const { return right_[size_t(i)]; }
  XY M(int i) const { return Midpoint(L(i), R(i)); }
  XY SidePoint(Side side, int i) const { return side == Side::kLeft ? L(i) : R(i); }
  RGBA WithAlpha(RGBA c, int alpha) const { return RGBA{c.red, c.green, c.blue, uint8_t(alpha)}; }

  // The colour of point i, lit by the left segment from `from`; a segment
  // of no length hands the question on to the segments after it.
  RGBA PointColour(int i, XY from) const {
    SegmentShade shade = ShadeSegmentColor(shade_, from, L(i), style_.penColor.alpha, nullptr);
    for (int k = i + 1; !shade.known && k < n_; ++k)
      shade = ShadeSegmentColor(shade_, L(k - 1), L(k), style_.penColor.alpha, nullptr);
    return shade.known ? shade.colour : style_.penColor;
  }

  // A piece is opened, given its vertices and closed.
  void Open(StrokePieceKind kind) {
    out_.pieces.push_back(StrokePiece{kind, uint32_t(out_.vertices.size()), 0});
  }
  void Put(XY point, RGBA colour) {
    out_.vertices.push_back(StrokeVertex{point, colour});
    ++out_.pieces.back().count;
  }
  void Add(StrokePieceKind kind, std::initializer_list<StrokeVertex> vertices) {
    Open(kind);
    for (const StrokeVertex& v : vertices) Put(v.point, v.colour);
  }
  // The rim of the last piece (all but its first vertex) again as a line
  // strip in the smoothing alpha.
  void RetraceRim() {
    const StrokePiece fan = out_.pieces.back();
    Open(StrokePieceKind::kLineStrip);
    for (uint32_t k = fan.first + 1; k < fan.first + fan.count; ++k) {
      const StrokeVertex v = out_.vertices[k];
      Put(v.point, WithAlpha(v.colour, smoothAlpha_));
    }
  }

  // The edge of a smoothed pen traced again as lines.
  void RetraceSide(Side side) {
    const bool lit = style_.lightStrength > 0;
    Open(lit ? StrokePieceKind::kLines : StrokePieceKind::kLineStrip);
    for (int i = 1; i < n_; ++i) {
      const XY a = SidePoint(side, i - 1), b = SidePoint(side, i);
      const SegmentShade shade = ShadeSegmentColor(shade_, a, b, smoothAlpha_, nullptr);
      const RGBA c = shade.known ? shade.colour : WithAlpha(style_.penColor, smoothAlpha_);
      if (lit || i == 1) Put(a, c);
      Put(b, c);
    }
  }

  void MiterStrip() {
    Open(StrokePieceKind::kQuadStrip);
    for (int i = 0; i < n_; ++i) {
      const RGBA c = i == 0 ? PointColour(1, L(0)) : PointColour(i, L(i - 1));
      Put(R(i), c);
      Put(L(i), c);
    }
    if (!style_.Smoothed()) return;
    RetraceSide(Side::kLeft);
    RetraceSide(Side::kRight);
  }

  // The side that turns outwards on the edges from (l, r) to point i, with
  // the foot of the centre there.
  Side OuterSide(XY l, XY r, int i, XY& foot) const {
    XY f;
    if (FootOnEdge(l, L(i), M(i), f)) {
      if (NearlyAt(f, L(i))) return Side::kNone;
      foot = f;
      return Side::kLeft;
    }
    if (FootOnEdge(r, R(i), M(i), f) && !NearlyAt(f, R(i))) {
      foot = f;
      return Side::kRight;
    }
    return Side::kNone;
  }

  // The side outside the closing corner of a closed path: the turn from the
  // first direction of the left side to its last.
  Side ClosureOuterSide() const {
    if (!NearlyAt(M(0), M(n_ - 1))) return Side::kNone;
    double turn = double(AngleWithX(Less(L(n_ - 1), L(n_ - 2)))) - double(AngleWithX(Less(L(1), L(0))));
    if (turn < 0) turn += kEngineTwoPi;
    if (turn < 0.001) return Side::kNone;
    return turn < kEnginePi ? Side::kRight : Side::kLeft;
  }

  void JointedStroke() {
    XY r = R(0), l = L(0), m = M(0);
    Side startCorner = Side::kNone;
    XY startFoot{};
    if (XY f; FootOnEdge(L(0), L(1), M(0), f)) {
      if (!NearlyAt(f, L(0))) startCorner = Side::kLeft, startFoot = f;
    } else if (FootOnEdge(R(0), R(1), M(0), f) && !NearlyAt(f, R(0))) {
      startCorner = Side::kRight, startFoot = f;
    }
    bool hasCentre = startCorner != Side::kNone;

    const Side closure = ClosureOuterSide();
    XY closeFrom{}, closeTo{};
    if (closure != Side::kNone) {
      const XY s0 = SidePoint(closure, 0);
      closeFrom = closeTo = s0;
      if (startCorner == closure) {
        (closure == Side::kLeft ? l : r) = startFoot;
        closeTo = startFoot;
        closeFrom = style_.cornerStyle == kRoundCorner
                        ? Plus(M(0), Times(UnitOf(Less(s0, M(0))), Length(Less(startFoot, M(0)))))
                        : GetFoot(startFoot, M(0), Less(s0, M(0)));
      }
    }

    RGBA previous{};
    for (int i = 1; i < n_; ++i) {
      const RGBA colour = PointColour(i, l);
      if (i == 1) previous = colour;
      XY foot{};
      const Side outer = OuterSide(l, r, i, foot);
      XY rightCorner = R(i), leftCorner = L(i);
      XY& outerCorner = outer == Side::kLeft ? leftCorner : rightCorner;
      bool joined = false;
      XY joinEnd{};
      if (i < n_ - 1 && outer != Side::kNone &&
          FootOnEdge(SidePoint(outer, i), SidePoint(outer, i + 1), M(i), joinEnd)) {
        outerCorner = foot;
        joined = true;
        Join(foot, joinEnd, M(i), colour);
      }
      if (i == n_ - 1 && closure != Side::kNone && outer == closure) {
        outerCorner = foot;
        closeFrom = foot;
      }
      Add(StrokePieceKind::kPolygon, {{rightCorner, colour}, {M(i), colour}, {leftCorner, colour}, {l, previous}});
      if (hasCentre) Put(m, previous);
      Put(r, previous);
      if (style_.Smoothed()) {
        Add(StrokePieceKind::kLines,
            {{r, previous}, {rightCorner, colour}, {l, previous}, {leftCorner, colour}});
      }
      if (joined) {
        l = outer == Side::kLeft ? joinEnd : leftCorner;
        r = outer == Side::kRight ? joinEnd : rightCorner;
        m = M(i);
      } else {
        l = leftCorner;
        r = rightCorner;
      }
      hasCentre = joined;
      previous = colour;
    }
    if (closure != Side::kNone) Join(closeFrom, closeTo, M(0), previous);
  }

  void Join(XY from, XY to, XY centre, RGBA colour) {
    if (style_.cornerStyle != kRoundCorner) {
      Add(StrokePieceKind::kPolygon, {{centre, colour}, {from, colour}, {to, colour}});
      if (style_.Smoothed())
        Add(StrokePieceKind::kLineStrip, {{from, WithAlpha(colour, smoothAlpha_)}, {to, WithAlpha(colour, smoothAlpha_)}});
      return;
    }
    const float d1 = Length(Less(from, centre));
    const float d2 = Length(Less(to, centre));
    const double theta = double(AngleWithX(Less(to, centre))) - double(AngleWithX(Less(from, centre)));
    const double cosTheta = std::cos(theta);
    if (std::fabs(d1 - d2) < 0.001f || 1 - cosTheta < 1e-6) {
      ArcFan(from, to, centre, std::max(d1, d2), colour);
      return;
    }
    // Unequal radii: a quad from the centre to a smaller arc that meets
    // both ends tangentially.
    const bool fromFarther = d1 > d2;
    const XY far = fromFarther ? from : to;
    const XY near = fromFarther ? to : from;
    const float dFar = std::max(d1, d2), dNear = std::min(d1, d2);
    const XY uFar = UnitOf(Less(far, centre)), uNear = UnitOf(Less(near, centre));
    float rho = float((dNear - dFar * cosTheta) / (1 - cosTheta));
    const XY x = Plus(centre, Times(uFar, dFar - rho));
    XY y = Plus(x, Times(uNear, rho));
    if (theta > 1.5703 && theta < 1.5713) {
      rho = dNear;
      XY v = QuarterTurn(uFar);
      if (DotOf(v, uNear) < 0) v = Times(v, -1);
      y = Plus(x, Times(v, rho));
    }
    if (fromFarther) {
      Add(StrokePieceKind::kPolygon, {{centre, colour}, {near, colour}, {y, colour}, {x, colour}});
    } else {
      Add(StrokePieceKind::kPolygon, {{centre, colour}, {x, colour}, {y, colour}, {near, colour}});
    }
    ArcFan(far, y, x, rho, colour);
  }

  // A fan about `centre` from `from` to `to`: the chord cut in seven, each
  // division pushed out to the radius.
  void ArcFan(XY from, XY to, XY centre, float radius, RGBA colour) {
    Open(StrokePieceKind::kTriangleFan);
    Put(centre, colour);
    for (int k = 0; k < kArcPoints; ++k) {
      const XY chord = Plus(from, Times(Less(to, from), float(k) / float(kArcPoints - 1)));
      Put(Plus(centre, Times(UnitOf(Less(chord, centre)), radius)), colour);
    }
    if (style_.Smoothed()) RetraceRim();
  }

  void Caps() {
    const bool round = style_.lineCaps == kRoundCap && !NearlyAt(input_.pathStart, input_.pathEnd);
    const bool square = style_.lineCaps == kSquareCap &&
                        !(input_.pathStart.x == input_.pathEnd.x && input_.pathStart.y == input_.pathEnd.y);
    if (!round && !square) return;
    Cap(R(0), L(0), Less(M(0), M(1)), input_.startDirection);
    Cap(L(n_ - 1), R(n_ - 1), Less(M(n_ - 1), M(n_ - 2)), input_.endDirection);
  }

  // A cap on the end whose side points run from `first` to `second`,
  // bulging along `outwards`.
  void Cap(XY first, XY second, XY outwards, XY direction) {
    RGBA colour = style_.penColor;
    if (style_.lightStrength > 0) colour = ShadeColor(shade_, -direction.x, direction.y, &colour);
    const XY centre = Midpoint(first, second);
    const float rho = Length(Less(second, first)) / 2;
    const XY u = UnitOf(Less(first, centre));
    XY v = QuarterTurn(u);
    if (DotOf(v, outwards) < 0) v = Times(v, -1);
    Open(StrokePieceKind::kTriangleFan);
    Put(centre, colour);
    if (style_.lineCaps == kRoundCap) {
      for (int k = 0; k < kCapPoints; ++k) {
        const double phi = double(k) * kEngineTwoPi / 22;
        Put(Plus(centre, Plus(Times(u, rho * float(std::cos(phi))), Times(v, rho * float(std::sin(phi))))), colour);
      }
    } else {
      const XY a = Times(u, rho), b = Times(v, rho);
      Put(Plus(centre, a), colour);
      Put(Plus(centre, Plus(a, b)), colour);
      Put(Plus(centre, Less(b, a)), colour);
      Put(Less(centre, a), colour);
    }
    if (style_.Smoothed()) RetraceRim();
  }

  const StrokeAndFillStyle& style_;
  PenShadeStyle shade_;
  std::span<const XY> left_;
  std::span<const XY> right_;
  const ThickStrokeInput& input_;
  int n_;
  int smoothAlpha_;
  StrokePieces& out_;
};

}  // namespace

bool NearlyAt(XY a, XY b) { return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y); }

void BuildThickStroke(const StrokeAndFillStyle& style, const ThickStrokeInput& input, StrokePieces& out) {
  out.vertices.clear();
  out.pieces.clear();
  if (style.penColor.alpha == 0) return;
  ThickStrokeBuilder(style, input, out).Build();
}
