// The geodesic sphere (script class "GeoSphere") and the polyhedra
// "Icosahedron", "Tetrahedron", "Octahedron" and "Dodecahedron", primitive
// meshes of radius r.
//
// A GeoSphere subdivides an icosahedron: at level n each of its 20 faces
// becomes n² triangles whose new points are pushed onto the sphere (10n² + 2
// points, 20n² triangles). Level -1 lets the next generation choose the
// level from the radius and keep it. An Icosahedron subdivides the same way
// but leaves the new points on the flat faces; the other three polyhedra
// are fixed solids that ignore the level.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/primitive_face.h"

// The highest level a script may set: 400 002 points.
constexpr int32_t kMaxGeoSphereLevel = 200;

class GeoSphere : public PrimitiveFace {
 public:
  GeoSphere(unsigned long classId, const char* name, NamedObject* parent);

  uint32_t IndexedType() override { return kIndexedGeoSphereKind; }
  int32_t DefaultWrapMode() override { return kWrapSphere; }
  // Each point divided by r (the radial direction); null for r 0.
  XYZStream* GetVertexNormals() override;
  float SphereRadius() override { return r; }
  // Refuses a level above kMaxGeoSphereLevel.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  // The 12 points of the unit icosahedron: the bottom pole, the lower ring
  // of five, the upper ring of five turned half a step, the top pole.
  static void MakeBaseIcosahedron(XYZ (&base)[12]);
  // A negative level becomes the one the radius asks for, and stays.
  void ChooseLevel();
  // The 10n² + 2 points of level n (2 or more), ring by ring from the
  // bottom pole; null when memory runs out.
  XYZStream* Subdivide(const XYZ (&base)[12], int32_t n);
  // The 20 faces of the icosahedron (levels 0 and 1).
  static IntegerStream* MakeLevelOneFaces();

  // Appends the k - 1 points between a and b.
  void SubdivideEdge(const XYZ& a, const XYZ& b, int32_t k, XYZStream& out, int32_t& fill);
  // Rings 1 … n between the bottom pole and the lower ring.
  void SubdivideBottomCap(const XYZ& pole, const XYZ (&lower)[5], int32_t n, XYZStream& out, int32_t& fill);
  // Rings n … 1 between the upper ring and the top pole, then the pole.
  void SubdivideTopCap(const XYZ& pole, const XYZ (&upper)[5], int32_t n, XYZStream& out, int32_t& fill);
  // Rows 1 … n - 1 of the band between the two rings.
  void SubdivideBand(const XYZ (&lower)[5], const XYZ (&upper)[5], int32_t n, XYZStream& out, int32_t& fill);

  float r = 5.0f;
  int32_t level = -1;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&level, -1}}); }
  // The point at t from a to b: on the unit sphere here, on the straight
  // line in the Icosahedron.
  virtual XYZ InBetween(const XYZ& a, const XYZ& b, float t);
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
};

class Icosahedron : public GeoSphere {
 public:
  using GeoSphere::GeoSphere;

 protected:
  XYZ InBetween(const XYZ& a, const XYZ& b, float t) override;
};

class Tetrahedron : public GeoSphere {
 public:
  using GeoSphere::GeoSphere;

 protected:
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
};

class Octahedron : public GeoSphere {
 public:
  using GeoSphere::GeoSphere;

 protected:
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
};

class Dodecahedron : public GeoSphere {
 public:
  using GeoSphere::GeoSphere;

 protected:
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
};

// The script classes "GeoSphere" (on "PrimitiveFace"), "Tetrahedron",
// "Octahedron", "Dodecahedron" and "Icosahedron" (on "GeoSphere"), once.
void RegisterGeoSphereClasses();
