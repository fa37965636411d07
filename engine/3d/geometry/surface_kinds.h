// The ready-made surfaces a shape can show: the solids "Cone", "Sphere",
// "Box" and "Cylinder", the flat "Plane", the height fields
// "ElevationGrid", "ElevationBSpline" and "ElevationCR", and
// "SurfaceBetween", a blend of its key surfaces. Each generates its control
// grid (and, where the grid allows an exact answer, its normals); drawing,
// picking, boxes and the edit mesh are the base surface's.
//
// Counts too small for a kind are raised in the object itself. Main thread
// only.
#pragma once

#include <cstdint>
#include <span>

#include "engine/3d/geometry/surface.h"

// A surface whose control grid is generated from its attributes: a change
// of one of them after initialisation drops the grid, which is made again
// when next asked for.
class GeneratedSurface : public Surface {
 public:
  using Surface::Surface;
  void WhenAttributeChanged(void* member) override;
  bool UseMesh() override { return true; }

 protected:
  // Whether the member is one the grid is generated from.
  virtual bool GeneratesGrid(void* member) { return member == &i_num || member == &j_num; }
  // Makes the drawn points; whether the kind's exact normals answer: not
  // when they are cached already, nor for an edited or displaced grid,
  // whose normals the base computes.
  bool OwnNormalsApply();
  // Stores computed normals as the cache.
  XYZMatrix* KeepNormals(XYZMatrix* normals);
  // The grid as the control grid; a grid too large to make is logged, once
  // until a generating attribute changes.
  XYZMatrix* KeepGrid(XYZMatrix* grid, int rows, int columns);

 private:
  bool gridFaultLogged_ = false;
};

// A solid turned about the y axis from "r" and "h": a bottom pole row, the
// rings between, and a top pole row.
class RoundSolid : public GeneratedSurface {
 public:
  RoundSolid(unsigned long classId, const char* name, NamedObject* parent);

  float r = 5;
  float h = 10;

 protected:
  struct Ring {
    float radius;
    float y;
  };
  bool GeneratesGrid(void* member) override;
  // The ring of row i of n (0 < i < n - 1).
  virtual Ring RingAt(int i, int n) = 0;
  // The turn of the first column about y.
  virtual float FirstTurn() { return 0; }
  // Rows first to last of the n rows, into the grid from its first row; the
  // last column repeats the first.
  void FillRows(XYZMatrix* grid, int first, int last, int n);
};

class Cone : public RoundSolid {
 public:
  using RoundSolid::RoundSolid;
  uint32_t SurfaceType() override { return kSurfaceCone; }
  XYZMatrix* GetNormals() override;
  XYZMatrix* GetPoints() override;

 protected:
  Ring RingAt(int i, int n) override;
};

class Sphere : public GeneratedSurface {
 public:
  Sphere(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t SurfaceType() override { return kSurfaceSphere; }
  // The nearest positive z at which the z axis meets the sphere, its centre
  // moved by the matrix.
  bool GetMinPlusZ(Matrix4* matrix, float& z) override;
  XYZMatrix* GetNormals() override;
  XYZMatrix* GetPoints() override;
  float Radius() override { return r; }

  float r = 5;

 protected:
  bool GeneratesGrid(void* member) override;
};

class Plane : public GeneratedSurface {
 public:
  Plane(unsigned long classId, const char* name, NamedObject* parent);
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void TransferAttributes(Object* target, Dictionary* map) override;
  uint32_t SurfaceType() override { return kSurfacePlane; }
  XYZMatrix* GetNormals() override;
  XYZMatrix* GetPoints() override;
  XYZ PlaneNormal() override { return normal; }

  // The distance of a point from the plane through the grid's first point,
  // the last point of its first row and the first point of its last row;
  // kUnsetValue without points.
  float GetPointDistance(XYZ point);
  // Where the line through p1 and p2 crosses the plane's base plane, moved
  // along the line to lie `offset` away from it; the unset point when the
  // line runs along the plane.
  XYZ GetLineCrossing(XYZ p1, XYZ p2, float offset);

  XYZ normal{0, 0, 1};
  float x_size = 10;
  float y_size = 10;
  // Width over height of the picture that keep_ratio keeps.
  float ratio = 1;
  uint16_t keep_ratio = 0;

  // Filled by the plant classes: the aspect of the picture of the leaf kind
  // the plane is the surface of; false when it is no leaf's or has none.
  static bool (*leafAspect)(Plane& plane, float& aspect);

 protected:
  bool GeneratesGrid(void* member) override;

 private:
  // The turn from (0, 0, 1) onto the normal; false when there is none.
  bool NormalTurn(Matrix4& turn);
  // The picture's ratio of the holding shape's texture, when it has one.
  void RefreshRatio();
};

class Box : public GeneratedSurface {
 public:
  Box(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t SurfaceType() override { return kSurfaceBox; }
  XYZMatrix* GetPoints() override;
  XYZ BoxSize() override { return size; }

  XYZ size{10, 10, 10};  // width, height, depth

 protected:
  bool GeneratesGrid(void* member) override;
};

class Cylinder : public RoundSolid {
 public:
  using RoundSolid::RoundSolid;
  uint32_t SurfaceType() override { return kSurfaceCylinder; }
  XYZMatrix* GetNormals() override;
  XYZMatrix* GetPoints() override;

 protected:
  Ring RingAt(int i, int n) override;
  float FirstTurn() override;
};

// A height field: "j_num" rows along x and "i_num" columns along z, centred
// on the origin, the heights taken row by row from "height".
class ElevationGrid : public GeneratedSurface {
 public:
  using GeneratedSurface::GeneratedSurface;
  void Clearance() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                              int indent, unsigned long options) override;
  uint32_t SurfaceType() override { return kSurfaceElevationGrid; }
  bool UseMesh() override { return false; }
  // The drawn points.
  XYZMatrix* GetControlPoints() override;
  XYZMatrix* GetPoints() override;

  // The heights as the field holds them (empty without a stream).
  std::span<float> Heights();
  // Refills "height" (and the spacings) from the current control grid.
  void HeightsFromPoints();

  void* height = nullptr;  // owned "Floats" block
  float x_spacing = 1;
  float z_spacing = 1;

 protected:
  bool GeneratesGrid(void* member) override;
  // Whether edits of the grid are kept as heights before a count changes
  // and before the object is written; not where the heights come from
  // elsewhere.
  virtual bool KeepsEditedHeights() { return true; }
  // The grid of the heights; null (nothing kept) when there are none.
  XYZMatrix* BuildHeightGrid(std::span<const float> heights);
};

// An elevation grid drawn smoothed: a uniform B-spline or a Catmull-Rom
// surface through its height points.
class SmoothElevationGrid : public ElevationGrid {
 public:
  SmoothElevationGrid(unsigned long classId, const char* name, NamedObject* parent, int basis);
  bool UseMesh() override { return true; }
  // The grid of the heights.
  XYZMatrix* GetControlPoints() override { return GetPoints(); }
  XYZMatrix* GetDrawPoints() override;

 private:
  int basis_;
};

class ElevationBSpline : public SmoothElevationGrid {
 public:
  ElevationBSpline(unsigned long classId, const char* name, NamedObject* parent);
};

class ElevationCR : public SmoothElevationGrid {
 public:
  ElevationCR(unsigned long classId, const char* name, NamedObject* parent);
};

// The blend of its key surfaces (its children of class "Surface", in
// order) at "delta": 0 the first key, 1 the last.
class SurfaceBetween : public Surface {
 public:
  SurfaceBetween(unsigned long classId, const char* name, NamedObject* parent);
  void WhenAttributeChanged(void* member) override;
  void ClearInternalPoints() override;
  void DrawSelf(SurfaceRenderStruct* render) override;
  uint32_t SurfaceType() override { return kSurfaceBetween; }
  XYZMatrix* GetControlPoints() override;
  XYZMatrix* GetDrawPoints() override;
  XYZMatrix* GetPoints() override;

  // The between surface, made when missing; null without keys.
  Surface* Between();

  float delta = 0.5f;

 private:
  void DropBetween();

  Surface* between_ = nullptr;  // a child of this surface
};
