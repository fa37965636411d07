// Primitive meshes: face sets whose points and faces are generated from a few
// parameters (script classes "PrimitiveFace" and its kinds "Pyramid",
// "GeoTube", "GeoTorus", "GeoCylinder", "GeoBox" and "GeoPlane"; the
// geodesic sphere and the polyhedra are in geo_sphere.h).
//
// A primitive generates on the first request for its points or faces
// (drawing, picking, a bound box, a conversion) and keeps both until a
// parameter changes. Three editing attributes act on every generation: one
// offset per generated point ("edit_mesh"), faces removed from the
// generated ones ("del_index") and faces appended ("add_index"). A material
// with a displacement map then moves each point along its normal.
//
// Polygons are stored as fans of triangles from their first corner, as the
// face-set initialisation makes them. Generation refuses a parameter set
// that would give more than kMaxPrimitivePoints points, and the script
// cannot set one (AllowAttrChange).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_texcoord.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/3d/scene/texture.h"

// IndexedType of the primitive kinds: 0x20000 marks them all.
enum : uint32_t {
  kIndexedPrimitiveFace = 0x30000,
  kIndexedPyramid = 0x30080,
  kIndexedGeoTube = 0x30100,
  kIndexedGeoTorus = 0x30200,
  kIndexedGeoCylinder = 0x30040,
  kIndexedGeoBox = 0x30020,
  kIndexedGeoPlaneKind = 0x30400,
  kIndexedGeoSphereKind = 0x30010,
};

// The most points one primitive may have.
constexpr int64_t kMaxPrimitivePoints = 10'000'000;

// The enumeration "IndexStyle" of a GeoPlane's grid.
enum IndexStyle : uint16_t { kIndexSquare = 0, kIndexHexagon = 1 };

// The texture wrap mode of a hexagonal plane grid.
constexpr int32_t kWrapHexagonGrid = 7;

// A face list written in its final form: triangles as they are, polygons
// as fans of triangles from their first corner, each face ended by -1.
class FaceListBuilder {
 public:
  explicit FaceListBuilder(size_t entries) { list_.reserve(entries); }
  void Triangle(int32_t a, int32_t b, int32_t c) { list_.insert(list_.end(), {a, b, c, -1}); }
  void Quad(int32_t a, int32_t b, int32_t c, int32_t d) { Polygon({a, b, c, d}); }
  // The corners in order, the first not repeated at the end.
  void Polygon(std::span<const int32_t> corners);
  void Polygon(std::initializer_list<int32_t> corners) { Polygon(std::span(corners.begin(), corners.size())); }
  // The list as an index stream, or null when it is empty.
  IntegerStream* Release();

 private:
  std::vector<int32_t> list_;
};

class PrimitiveFace : public FaceSet {
 public:
  PrimitiveFace(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  // Sizes the object text gave that a script could not set go back to
  // their defaults (logged) before the face set starts.
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;

  // ---- Geometry: generated on first use and cached.
  XYZStream* GetPoints() override;
  IntegerStream* GetIndex() override;
  const IntegerStream* FaceIndices() override;
  // Frees the generated points, faces and texture coordinates, then drops
  // what the face set derived from them; the next request regenerates.
  void ClearPoints() override;
  uint32_t IndexedType() override { return kIndexedPrimitiveFace; }
  // A plain face set with copies of the generated points and faces, this
  // primitive's placement, style, colours, name and control nodes; its
  // children converted into it. Null when nothing is generated.
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // ---- Editing
  // Moves fresh points by the edit offsets (when there is one per point),
  // then along their normals by the material's displacement map.
  void AdjustPoints();
  // Removes the faces of del_index, then appends those of add_index.
  void ApplyIndexEdits();
  void DeleteIndexFaces(std::span<const int32_t> faces);
  // The first entry of the first face of the index that the face matches,
  // or -1.
  int32_t FindIndexFace(std::span<const int32_t> face);
  void AppendIndexFaces(std::span<const int32_t> faces);

  // Script fields: stream blocks owned by the fields.
  void* edit_mesh = nullptr;  // XYZScaleStream
  void* add_index = nullptr;  // Integers
  void* del_index = nullptr;  // Integers

 protected:
  // The kind's points and faces; null when the parameters give none.
  virtual XYZStream* GeneratePoints() { return nullptr; }
  virtual IntegerStream* GenerateFaces() { return nullptr; }
  // Whether the member is one of the kind's shape parameters.
  virtual bool ShapesMesh(const void* /*member*/) const { return false; }
  // Frees add_index and del_index (the faces they name belong to a mesh
  // that is gone). A level given before the primitive starts keeps them:
  // the object text gives the edits first, for the mesh of that level.
  void DropIndexEdits();
  // The kind's size attributes checked as AllowAttrChange checks a new
  // value: KeepAllowedSizes with each and its default.
  virtual void CheckStoredSizes() {}
  void KeepAllowedSizes(std::initializer_list<std::pair<int32_t*, int32_t>> sizes);
  // The PrimitiveFace handling of an attribute change.
  void PrimitiveAttributeChanged(void* member);

 private:
  void Generate();
  bool Displace();

  bool displaced_ = false;
  bool generating_ = false;
};

// Whether the face D matches the index face F: every point of D lies in F,
// and consecutive inner points of D are neighbours in F. A triangle matches
// the triangle of the same three points in any order.
bool FaceMatches(std::span<const int32_t> deleted, std::span<const int32_t> face);
// The list without a leading terminator, repeated terminators and
// immediately repeated point numbers; null when nothing is left.
IntegerStream* CompactIndexList(const IntegerStream* list);

class Pyramid : public PrimitiveFace {
 public:
  Pyramid(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t IndexedType() override { return kIndexedPyramid; }
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  int32_t edges = 4;
  float r = 5.0f;
  float h = 10.0f;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&edges, 4}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
  bool ShapesMesh(const void* member) const override { return member == &edges || member == &r || member == &h; }
};

class GeoTube : public PrimitiveFace {
 public:
  GeoTube(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t IndexedType() override { return kIndexedGeoTube; }
  int32_t DefaultWrapMode() override { return kWrapCylinder; }
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  int32_t edges = 12;
  int32_t height_step = 2;
  float length = 10.0f;
  float inner_r_top = 2.0f;
  float inner_r_bottom = 2.0f;
  float outer_r_top = 4.0f;
  float outer_r_bottom = 4.0f;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&edges, 12}, {&height_step, 2}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
  bool ShapesMesh(const void* member) const override;
};

class GeoTorus : public PrimitiveFace {
 public:
  GeoTorus(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t IndexedType() override { return kIndexedGeoTorus; }
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  int32_t edges = 20;
  int32_t section_edges = 8;
  float inner_r = 5.0f;
  float outer_r = 10.0f;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&edges, 20}, {&section_edges, 8}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
  bool ShapesMesh(const void* member) const override {
    return member == &edges || member == &section_edges || member == &inner_r || member == &outer_r;
  }
};

class GeoCylinder : public PrimitiveFace {
 public:
  GeoCylinder(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t IndexedType() override { return kIndexedGeoCylinder; }
  int32_t DefaultWrapMode() override { return kWrapCylinder; }
  // Refuses a height_step of 1 or less.
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  float r_bottom = 4.0f;
  float r_top = 4.0f;
  float h = 10.0f;
  int32_t edges = 12;
  int32_t height_step = 2;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&edges, 12}, {&height_step, 2}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
  bool ShapesMesh(const void* member) const override {
    return member == &r_bottom || member == &r_top || member == &h || member == &edges || member == &height_step;
  }
};

class GeoBox : public PrimitiveFace {
 public:
  GeoBox(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t ObjTag3D() override { return PrimitiveFace::ObjTag3D() | kTag3DGeoBox; }
  uint32_t IndexedType() override { return kIndexedGeoBox; }
  int32_t DefaultWrapMode() override { return kWrapBox; }
  XYZ BoxSizes() override { return size; }
  // Refuses a level of 0 or less.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  // Level 1: the eight corners and six sides.
  XYZStream* MakeCornerPoints();
  IntegerStream* MakeCornerFaces();
  // Level n of 2 and more: n + 1 rings of 4n points up the sides, then the
  // (n - 1)² inner points of the bottom and of the top.
  XYZStream* MakeGridPoints();

  XYZ size{10, 10, 10};  // width, height, depth
  int32_t level = 1;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&level, 1}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;
  bool ShapesMesh(const void* member) const override { return WithinField(member, size) || member == &level; }
};

class GeoPlane : public PrimitiveFace {
 public:
  GeoPlane(unsigned long classId, const char* name, NamedObject* parent);
  void TransferAttributes(Object* target, Dictionary* map) override;
  uint32_t IndexedType() override { return kIndexedGeoPlaneKind; }
  int32_t DefaultWrapMode() override;
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  float x_size = 10.0f;
  float y_size = 10.0f;
  int32_t i_num = 10;
  int32_t j_num = 10;
  uint16_t ix_style = kIndexSquare;
  uint16_t keep_ratio = 0;
  // The picture's width over height the plane was last fitted to.
  float ratio = 1.0f;

 protected:
  void CheckStoredSizes() override { KeepAllowedSizes({{&i_num, 10}, {&j_num, 10}}); }
  XYZStream* GeneratePoints() override;
  IntegerStream* GenerateFaces() override;

 private:
  // Raises i_num and j_num to at least 2.
  void RaiseGridCounts();
};

// ---- Limits of script-set sizes (AllowAttrChange)
// The integer a script value stores into an "Int" field; the fallback for a
// value that is no number.
int32_t IncomingInt(const TaggedValue& value, int32_t fallback);
// Whether a primitive may have that many points; when not, the refusal of
// the field's value is logged.
bool PrimitivePointsAllowed(NamedObject* primitive, const char* field, int64_t points);
// Logs that the field's new value was refused and why.
void RefusePrimitiveValue(NamedObject* primitive, const char* field, const char* reason);

// The script classes, each once, in the order InitializeIndexedGeometryClasses
// calls them: "PrimitiveFace" (on "FaceSet"), then its kinds; "IndexStyle"
// before "GeoPlane".
void RegisterPrimitiveFaceClass();
void RegisterGeoBoxClass();
void RegisterPyramidClass();
void RegisterGeoTubeClass();
void RegisterGeoTorusClass();
void RegisterGeoCylinderClass();
void RegisterIndexStyleEnum();
void RegisterGeoPlaneClass();
