/*
 * Displaces points by two deformers that funnel their overloads into small per-point helpers.
 * Noise works out once per call whether a direction is set, brings it to unit length, and adds
 * fresh samples from Amount through Shake, ShakeFlat or, for Gaussian grids, the surface normals.
 * Turbulence fills its table lazily in EnsureTable and reads it through Sum; its 3D and outline
 * overloads go through the 2D Modify, which sets cutoff before Sum needs it. Changing scatter
 * empties the table, so the next point modified fills a new one with new random values.
 */
#include "engine/animation/deformers/noise.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/grid_normals.h"
#include "engine/script/script_context.h"

namespace {

bool IsZero(const XYZ& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// A zero vector is left as it is, which avoids dividing by zero.
void NormaliseInPlace(XYZ& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0) v = ScaledBy(v, 1.0f / length);
}

// Lets a unique_ptr release a matrix with MemFree instead of delete.
struct MatrixFree {
  void operator()(XYZMatrix* m) const { MemFree(m); }
};

}  // namespace

// ---- Noise ------------------------------------------------------------------------------------

void Noise::Initialize() {
  // The style bit can only switch Gaussian on; when it is clear, noiseStyle keeps the value it
  // already had.
  if (style & kModifierNormalNoise) noiseStyle = kNoiseGaussian;
  Modifier::Initialize();
}

void Noise::WhenAttributeChanged(void* field) {
  if (field == &strength || field == &direction || field == &style) RefreshModified3D(this);
  Modifier::WhenAttributeChanged(field);
}

// Each call draws a new sample, so a caller that needs the same shift in several coordinates has
// to keep the result, as ShakeFlat does.
float Noise::Amount() const { return NormalDistribution(strength, 0); }

// With a direction, a single sample scales the whole vector, so direction must already have unit
// length: a sample of 0.002 along (0, 0, 1) moves z by 0.002 and nothing else. Without one, three
// separate samples are drawn.
void Noise::Shake(XYZ& point, bool directed) {
  if (directed) {
    point = SumOf(point, ScaledBy(direction, Amount()));
    return;
  }
  point.x += Amount();
  point.y += Amount();
  point.z += Amount();
}

void Noise::ShakeFlat(float& x, float& y, const XY& along, bool directed) {
  if (directed) {
    // One sample serves both coordinates, which keeps the shift on the line given by along.
    const float n = Amount();
    x += n * along.x;
    y += n * along.y;
    return;
  }
  x += Amount();
  y += Amount();
}

void Noise::Modify(XY& point) {
  const bool directed = direction.x != 0 || direction.y != 0;
  if (directed) NormaliseInPlace(direction);
  ShakeFlat(point.x, point.y, XY{direction.x, direction.y}, directed);
}

void Noise::Modify(XYZ& point) {
  const bool directed = !IsZero(direction);
  // The unit vector is written back to the direction field, so the length that was set there is
  // lost and only the heading remains. It is done before the point is shaken because Shake does
  // not normalise.
  if (directed) NormaliseInPlace(direction);
  Shake(point, directed);
}

void Noise::Modify(XYZStream* points) {
  if (ElementCount(points) == 0) return;
  const bool directed = !IsZero(direction);
  if (directed) NormaliseInPlace(direction);
  for (int i = 0; i < points->count; ++i) Shake((*points)[i], directed);
}

void Noise::Modify(XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return;
  XYZ* at = grid->Points();
  const int64_t n = grid->PointCount();
  if (noiseStyle == kNoiseGaussian) {
    XYZMatrix* made = nullptr;
    CalculateNormals(grid, made);
    // The matrix handed back through made is owned here and is freed on leaving the branch,
    // whether or not it is used.
    std::unique_ptr<XYZMatrix, MatrixFree> normals(made);
    // Points move only when there is exactly one normal for each; otherwise the grid keeps its
    // shape.
    if (normals && normals->PointCount() == n)
      for (int64_t i = 0; i < n; ++i) at[i] = SumOf(at[i], ScaledBy(normals->Points()[i], Amount()));
  } else {
    const bool directed = !IsZero(direction);
    if (directed) NormaliseInPlace(direction);
    for (int64_t i = 0; i < n; ++i) Shake(at[i], directed);
  }
  // The seam of a closed grid stays closed.
  if (grid->closedRows && grid->columns > 1)
    for (int r = 0; r < grid->rows; ++r) {
      XYZ* row = at + int64_t(r) * grid->columns;
      // The first and last points of a row drew different samples above, so the last is set to the
      // first again. With 4 columns, index 3 takes the position of index 0.
      row[grid->columns - 1] = row[0];
    }
}

void Noise::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  if (outline->Dimension() == 3) {
    const bool directed = !IsZero(direction);
    if (directed) NormaliseInPlace(direction);
    ForEachDrawPoint(outline, [&](float& x, float& y, float& z) {
      XYZ p{x, y, z};
      Shake(p, directed);
      x = p.x;
      y = p.y;
      z = p.z;
    });
    return;
  }
  const bool flat = direction.x == 0 && direction.y == 0;
  // A direction purely along z has no part in the plane, so a 2D outline stays put. An all-zero
  // direction passes on to undirected noise.
  if (flat && direction.z != 0) return;
  XY along{0, 0};
  if (!flat) {
    // Only x and y are normalised, into a local copy: (3, 4, 12) gives (0.6, 0.8) and the field
    // itself stays unchanged. The length cannot be zero here because flat is false.
    const float length = std::hypot(direction.x, direction.y);
    along = XY{direction.x / length, direction.y / length};
  }
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) { ShakeFlat(x, y, along, !flat); });
}

Modifier* Noise::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Noise* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  // The cast is not checked at run time; it relies on other being a Noise whenever blend is not
  // null.
  auto* to = static_cast<Noise*>(other);
  blend->strength = BlendValue(strength, to->strength, t);
  blend->direction = BlendPoint(direction, to->direction, t, false);
  return blend;
}

// ---- Turbulence -------------------------------------------------------------------------------

void Turbulence::Clearance() {
  table = {};
  Modifier::Clearance();
}

void Turbulence::WhenAttributeChanged(void* field) {
  if (field == &scatter) {
    // The table's size comes from scatter, so it has to be rebuilt, and a new value may log its
    // own refusal. The other fields are read at use and need just a refresh.
    table = {};
    refusedLogged_ = false;
  }
  if (field == &scatter || field == &intensity || field == &xfactor || field == &yfactor) RefreshModifiedVector(this);
  Modifier::WhenAttributeChanged(field);
}

bool Turbulence::EnsureTable() {
  if (!table.empty()) return true;
  // The raised value is stored in the field itself. A NaN fails this test and goes on to the next
  // one.
  if (scatter <= 1) scatter = 2;
  // The size is checked before anything is allocated: a NaN or an oversized
  // scatter from a script leaves the points where they are.
  if (!(scatter < float(kTurbulenceMaxSide + 1))) {
    // Modify comes here for every point, so the flag limits the message to one until scatter
    // changes.
    if (!refusedLogged_ && g_scriptContext)
      g_scriptContext->LogRefusal("Turbulence \"" + std::string(Name() ? Name() : "") + "\": scatter " +
                                  std::to_string(scatter) + " asks for a table larger than " +
                                  std::to_string(kTurbulenceMaxSide) + " a side; the deformation is refused");
    refusedLogged_ = true;
    return false;
  }
  // The fraction is dropped: a scatter of 20.9 gives a side of 20 and 400 values.
  const int side = int(scatter);
  table.resize(size_t(side) * size_t(side));
  for (float& v : table) v = float(EngineRand()) / 32670.0f - 0.5f;
  return true;
}

float Turbulence::Sum(float a, float b) const {
  // The side is recovered from the table itself, so the indices below always fit the values
  // actually stored.
  const int m = int(std::sqrt(double(table.size())));
  if (m < 1) return 0;
  auto v = [&](int r, int c) { return table[size_t(r) * size_t(m) + size_t(c)]; };
  float sum = 0;
  // Each octave has half the size and half the weight of the one before. With intensity 4 and
  // cutoff 0.5, f takes the values 4, 2 and 1; 0.5 is not above the cutoff and ends the loop. An
  // intensity of zero or less gives no octave and a sum of 0.
  for (float f = intensity; f > cutoff; f /= 2) {
    const float sa = a / f;
    const float sb = b / f;
    // Beyond the integers a float holds exactly the field no longer varies.
    if (!(std::fabs(sa) < 1e9f && std::fabs(sb) < 1e9f)) break;
    const long l = long(sa);
    const long k = long(sb);
    // The remainder repeats the table endlessly. With m = 20, sa = 45.25 gives l = 45, i = 5 and
    // fa = 0.25, read between rows 5 and 6; row 19 is followed by row 0.
    const int i = int(std::labs(l) % m);
    const int j = int(std::labs(k) % m);
    const float fa = sa - float(l);
    const float fb = sb - float(k);
    const int i1 = (i + 1) % m;
    const int j1 = (j + 1) % m;
    const float u0 = v(i, j) + fa * (v(i1, j) - v(i, j));
    const float u1 = v(i, j1) + fa * (v(i1, j1) - v(i, j1));
    sum += f * (u0 + fb * (u1 - u0));
  }
  return sum;
}

float Turbulence::TimeFraction() const {
  if (frames <= 0) return 0;
  // A single frame would make the divisor below zero, so the frame number is used directly.
  // Otherwise frame 2 of 5 gives 2 / 4 = 0.5.
  if (frames == 1) return float(frame);
  return float(frame) / float(frames - 1);
}

void Turbulence::Modify(XY& point) {
  if (!EnsureTable()) return;
  // Recomputed on every call so that it follows intensity, leaving three octaves for a normal
  // positive value.
  cutoff = intensity * 0.125f;
  if (cutoff <= 0) cutoff = 0.001f;
  const float tau = TimeFraction();
  const float s = scatter;
  // The copy keeps the two shifts independent of each other: y must be computed from the x the
  // point had before it moved.
  const XY before = point;
  // The x shift depends on y and time, the y shift on x and time. Time takes the other table axis
  // in the second call.
  if (xfactor != 0) point.x += Sum(s * before.y, s * tau) * xfactor;
  point.y += Sum(s * tau, s * before.x) * yfactor;
}

void Turbulence::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Modify(p);
  point.x = p.x;
  point.y = p.y;
}

void Turbulence::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    XY p{x, y};
    Modify(p);
    x = p.x;
    y = p.y;
  });
}

int Turbulence::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  // Without a pick, the answer from TakePointer is passed straight back.
  if (!take.pick) return take.answer;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

Modifier* Turbulence::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Turbulence* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<Turbulence*>(other);
  blend->scatter = BlendValue(scatter, to->scatter, t);
  blend->intensity = BlendValue(intensity, to->intensity, t);
  blend->cutoff = BlendValue(cutoff, to->cutoff, t);
  blend->xfactor = BlendValue(xfactor, to->xfactor, t);
  blend->yfactor = BlendValue(yfactor, to->yfactor, t);
  return blend;
}
