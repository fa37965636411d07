// An extrusion: a cross-section outline carried along a spine outline and
// turned into a point grid, one row per step along the spine (or per spine
// point) and one column per section point. Each row's section can be
// twisted, scaled, flattened, moved off centre and blended between several
// cross sections; each of those quantities evolves over the steps or is
// given per section. The "ExtrusionSurface" holds one record; other
// extruded objects embed it the same way.
//
// Also the hit test of a window point against a 3D curve. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/geometry/geo_stream.h"
#include "engine/script/types/evolvement.h"

class Outline;

// Bits of the set "ExtrusionStyle".
enum ExtrusionStyleBit : uint32_t {
  kExtrusionSimple = 1u << 0,              // sections are only moved, never turned
  kExtrusionRotationPerSec = 1u << 1,
  kExtrusionScalePerSec = 1u << 2,
  kExtrusionCenterPerSec = 1u << 3,
  kExtrusionOrientationPerSec = 1u << 4,
  kExtrusionMultiCrossSection = 1u << 7,  // a group of sections blended along the spine
};

// The hit codes of PickOnCurve.
constexpr unsigned long kCurveHitVertex = 1;
constexpr unsigned long kCurveHitEdge = 64;

struct SectionMatrix {
  Matrix4 m;
};

class ExtrusionRecord {
 public:
  ExtrusionRecord();
  ~ExtrusionRecord() { Clearance(); }
  // The record owns its evolvements' curves, streams and matrices: a copy
  // would free them twice.
  ExtrusionRecord(const ExtrusionRecord&) = delete;
  ExtrusionRecord& operator=(const ExtrusionRecord&) = delete;

  // Every default; pointers and counts cleared (nothing freed).
  void initState();
  void Initialize() { CreateMultiCrossSection(); }
  // Frees the evolvements' curves, the owned streams, the section list and
  // the section matrices.
  void Clearance();
  // With "MultiCrossSection" and a group cross section: its child outlines
  // become the sections, in order.
  void CreateMultiCrossSection();
  void ClearMultiSec() { sections.clear(); }

  struct GridSize {
    int64_t rows = 0;
    int64_t columns = 0;
  };
  // The extruded grid, owned by the caller; null without cross section,
  // spine or points, or when the grid would be larger than a grid may be
  // (`refused` then gets its size).
  XYZMatrix* GetPoints(GridSize* refused = nullptr);

  // The twist of row i about the axis through the point; false (identity)
  // when there is none.
  bool GetRotationMatrix(int i, XYZ point, XYZ axis, Matrix4& m);
  // The scale and flatness of row i about its scale centre; false
  // (identity) when neither has a curve.
  bool GetScaleMatrix(int i, Matrix4& m);
  XYZ GetCenter(int i);
  // The orientation of row i; (0, 0, 0) without an "orientation" stream.
  XYZ GetOrientation(int i);
  // The most points among the listed sections.
  int GetJNumber();
  // Whether the member is the head of one of the evolvements, and then
  // whether that evolvement holds its default.
  bool IsDefaultEvolvement(const void* member, bool& isDefault);

  NamedObject* CrossSectionObject() const { return cross_section; }
  Outline* CrossSection() const;
  Outline* Spine() const;

  uint32_t style = 0;
  NamedObject* cross_section = nullptr;  // an "Outline", a counted reference
  std::vector<Outline*> sections;       // children of a group cross section
  NamedObject* spine = nullptr;          // an "Outline", a counted reference
  std::optional<SectionMatrix> first_matrix;
  std::optional<SectionMatrix> last_matrix;
  XYZ section_axis{0, 1, 0};
  FloatEvolvement xcenter;
  FloatEvolvement ycenter;
  FloatEvolvement scale;
  FloatEvolvement flatness;
  FloatEvolvement xscale_center;
  FloatEvolvement yscale_center;
  AngleEvolvement rotation;
  XYZStream* orientation = nullptr;  // owned by the field
  OwnedBlock<FloatStream> section_spectrum;
  int32_t spine_step = 0;

 private:
  // One row of the grid: where the section sits on the spine, the direction
  // it faces, and at a joint whose section is widened the direction before
  // the joint (zero for none).
  struct SpineRow {
    XYZ point;
    XYZ direction;
    XYZ before{0, 0, 0};
  };

  std::array<Evolvement*, 7> Evolvements();
  // The evolving step count: "spine_step" when positive, else one less
  // than the spine's points.
  int Steps();
  // Whether there is anything to evolve over: a spine or a positive
  // "spine_step".
  bool HasSteps();
  void SetSectionAxis();
  // The blend of the sections around row i of n, at least `minimum`
  // points; null when neither section has points. The caller frees it.
  GeoStream* GetSectionPoints(int i, int n, int count, int& dimension, int minimum);
  // The section moved onto the spine point, twisted and scaled, never
  // turned.
  void GetSimpleCrossMatrix(int i, int n, XYZ point, Matrix4& matrix);
  // The section turned from the previous direction onto the row's (turns
  // gathers the turns since the first row), twisted, scaled, widened at a
  // joint and moved onto the spine.
  void GetCrossMatrix(int i, int n, const SpineRow& row, XYZ& previous, Matrix4& turns, Matrix4& matrix);
  void TwistAndScale(int i, XYZ centre, Matrix4& m);
  void KeepEndMatrices(int i, int n, const Matrix4& matrix);
  // Rows at equal lengths along the spine; with smooth, the sections lean
  // into corners.
  std::vector<SpineRow> RowsBySteps(bool smooth, bool& closed);
  // A row per drawn spine point; with widenJoints, the sections at joints
  // are widened.
  std::vector<SpineRow> RowsByPoints(bool widenJoints, bool& closed);
  XYZ SpineDirection(int index);
  // A 2D spine under a section lying in the x-y plane runs in the x-z plane.
  bool LaysSpineFlat();
  XYZ OnSpine(XYZ p);
};

// The turn that takes direction `from` onto `to` about the pivot; false
// (matrix untouched) when they agree within 0.001 radians.
bool GetAlignRotationMatrix(XYZ pivot, XYZ sectionAxis, XYZ from, XYZ to, Matrix4& m);

// Whether a window point touches the curve (dimension floats a point, each
// through the matrix when given): hit is kCurveHitEdge or kCurveHitVertex,
// with the depth, the index of the point or segment start and the 3D hit
// position. A miss answers false with index -1.
bool PickOnCurve(XY point, float edgeTolerance, float startTolerance, float endTolerance, const Matrix4* matrix,
                 const GeoStream* curve, int dimension, unsigned long& hit, float& depth, int& index, XYZ& position);
