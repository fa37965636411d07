// Surface (script class "Surface"): a parametric surface. It keeps the
// control grid the script gives ("points"), derives from it the draw grid
// that shapes draw, pick and bound, adds the per-point offsets of an edit
// mesh and the displacement map of the holding shape's material, and caches
// normals and a bound box of the draw grid. The surface kinds override the
// virtual operations to build their own grids.
//
// Every derived grid is built on first use and dropped by the clear
// operations when an input changes. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geo_types.h"
#include "engine/3d/geometry/surface_pick.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/geo_stream.h"
#include "engine/script/objects/named_object.h"

class Model3D;
struct ColorMatrix;
class Object3D;
class OutlineCurveLine;
struct SurfaceRenderStruct;

// An engine block freed with MemFree.
struct BlockFree {
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using OwnedBlock = std::unique_ptr<T, BlockFree>;

// Bits of Surface::grid_flags.
enum SurfaceGridFlag : uint32_t {
  kGridDisplaced = 1,      // the draw grid carries the material's displacement
  kGridRowsClosed = 2,     // the last row repeats the first
  kGridColumnsClosed = 4,  // the last column repeats the first
  kGridTopPole = 8,        // a cap row that is one point repeated
  kGridBottomPole = 16,
};

// Axis codes of Flip.
enum SurfaceAxis : unsigned short { kAxisX = 4, kAxisY = 5, kAxisZ = 6 };

// Kinds of BoundBox: the cached box (any other value), the control points
// only, or the drawn range together with the control points.
enum SurfaceBoxKind : int { kBoxCached = 0, kBoxControlPoints = 2, kBoxDrawnAndControl = 3 };

// What a surface asks of the shape that holds it; the shape class fills it
// in. Without such a holder a surface has no style, no material
// displacement and no shape caches to drop.
class SurfaceHolder {
 public:
  virtual ~SurfaceHolder() = default;
  // The shape's face-style word.
  virtual unsigned long ShapeStyle() = 0;
  virtual NamedObject* ShapeMaterial() = 0;
  // One texture coordinate per draw point, or null.
  virtual const XYMatrix* ShapeTexCoords() = 0;
  // Drops what the shape derived from its surface.
  virtual void ClearShapeCaches() = 0;
};

// A node that caches a modified copy of what it holds (the modified-copy
// class fills it in).
class ModifiedCopyHolder {
 public:
  virtual ~ModifiedCopyHolder() = default;
  virtual void ClearModified() = 0;
};

// A grid held by every surface that shows it: freed once, by whichever
// lets it go last.
using SharedGrid = std::shared_ptr<XYZMatrix>;
inline SharedGrid ShareableGrid(XYZMatrix* grid) { return grid ? SharedGrid(grid, BlockFree{}) : SharedGrid(); }

// The draw grid: a grid of the surface's own (which other surfaces may
// share), or the control grid itself.
class DrawGrid {
 public:
  XYZMatrix* get() const { return shared_ ? shared_ : own_.get(); }
  bool IsControlGrid() const { return shared_ != nullptr; }
  void Own(XYZMatrix* grid) {
    own_ = ShareableGrid(grid);
    shared_ = nullptr;
  }
  void Share(XYZMatrix* control) {
    own_.reset();
    shared_ = control;
  }
  // Shows the grid of its own that another draw grid holds.
  void ShareWith(const DrawGrid& other) {
    own_ = other.own_;
    shared_ = nullptr;
  }
  // Lets go of a grid of its own (freed when no other surface holds it);
  // forgets the control grid.
  void Drop() { Own(nullptr); }

 private:
  SharedGrid own_;
  XYZMatrix* shared_ = nullptr;
};

class Surface : public NamedObject, public SurfaceInterface {
 public:
  Surface(unsigned long classId, const char* name, NamedObject* parent);
  // A surface of the registered class "Surface".
  Surface(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void Clearance() override;
  // With an edit mesh that belongs to the control grid, the control points
  // are written with the mesh's offsets added.
  void WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                              int indent, unsigned long options) override;

  // ---- The surface's operations, overridden by the kinds
  // Drops every derived grid; a kind's generated control grid as well.
  virtual void ClearPoints();
  // Drops the draw grid and what depends on it.
  virtual void ClearInternalPoints();
  // Fills the drawing record with the draw grid and draws it: with the
  // material's passes when the record has a material, else plainly.
  virtual void DrawSelf(SurfaceRenderStruct* render);
  uint32_t SurfaceType() override { return 0; }
  // Whether the edit mesh belongs to the draw grid rather than the control
  // grid.
  virtual bool UseMesh() { return false; }
  // The control grid, made by GetPoints() when missing.
  virtual XYZMatrix* GetControlPoints();
  // The draw grid, built from the control grid when missing.
  XYZMatrix* GetDrawPoints() override;
  // One unit normal per draw point, cached; null without a draw grid.
  virtual XYZMatrix* GetNormals();
  // The control grid; without one, a default grid of i_num x j_num points
  // 0.1 apart in the z = 0 plane becomes the control grid.
  virtual XYZMatrix* GetPoints();
  // Mirrors the control grid at `position` on the axis (an axis code);
  // kUnsetValue mirrors about the middle of the cached box.
  virtual void Flip(unsigned short axis, float position);
  // A new colour grid of the draw grid's size for a kind that is given its
  // colours other than per draw point; null for the others.
  virtual ColorMatrix* GetInternalColorMatrix(const ColorMatrix* /*given*/) { return nullptr; }
  // ---- Spatial questions on the draw grid (surface_pick.cpp)
  // The smallest positive z at which the grid, moved by the matrix, crosses
  // the z axis; false (z untouched) when it does not.
  virtual bool GetMinPlusZ(Matrix4* matrix, float& z);
  // The nearest hit of the +z axis on the grid moved by the matrix, taken
  // back into the surface's space, with its normal (turned towards the
  // ray's side when the ray starts inside the box) and distance.
  virtual bool GetRayHitPosition(XYMatrix* texCoords, Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texCoord,
                                 float& distance);
  // The highest height of the grid (moved by the matrix) below the point.
  virtual bool GetHeight(XYZ position, Matrix4* matrix, float& height);
  // The cell, edge or point under a window point; the nearest of several
  // wins. Notes the hit in the application's pick record and, with fill,
  // fills info.
  virtual bool Pick(XY point, XYMatrix* texCoords, Matrix4* matrix, EditState state, SurfacePickInfo& info,
                    unsigned char fill);
  // A new line along the surface from `from` to `to` (the caller owns it),
  // or null when the walk finds none.
  virtual OutlineCurveLine* FindPath(XYZ from, XYZ to, XYZ unused);

  // ---- Collision view (SurfaceInterface)
  float Radius() override { return 0; }
  XYZ PlaneNormal() override { return direction; }
  XYZ BoxSize() override { return XYZ{0, 0, 0}; }

  // The control grid when there is one, whatever n and m are; otherwise the
  // draw grid itself for n = m = 0, or the draw grid resampled to n rows
  // and m columns (0 keeps a count), which becomes the control grid.
  XYZMatrix* GetPoints(int n, int m);
  // The draw grid of at least n x m points resampled from the control grid;
  // changed tells whether a new draw grid was made.
  XYZMatrix* ReSetInternalPoints(int n, int m, unsigned char& changed);
  // Adds the edit mesh and the material displacement to a grid; with copy
  // set, a grid that changes is copied first (grid then points at the copy,
  // which the caller owns).
  void Combine(XYZMatrix*& grid, unsigned char copy);
  // The drawn index range on the draw grid, "to" exclusive; false (outputs
  // left alone) without a draw grid.
  bool GetFromTo(int& fromRow, int& fromColumn, int& toRow, int& toColumn);
  void BoundBox(XYZWHD& box, int kind);
  // The face style of the holding shape; 0 without one.
  unsigned long GetStyle();
  // The nearest world above the surface, or null.
  Model3D* GetOutmostModel();
  // One normal per draw cell stored at the cell's first corner, the last
  // row and column repeating the ones before; cached.
  XYZMatrix* GetFaceNormal();
  // Four normals per draw cell, averaged with the neighbours within the
  // crease angle; cached (the first angle asked wins until cleared).
  XYZStream* GetPosNormals(double creaseAngle);
  // The corner normals as a drawing outside a recorded render list uses
  // them: turned by the node's scale matrix and cached, or the corner
  // normals themselves without one.
  XYZStream* GetScaledPosNormals(double creaseAngle, const Matrix4* scaleMatrix);
  // The corner normals a draw with the record's crease angle uses; while a
  // render list is recorded, the normal rescaling is switched for the
  // record's node first.
  XYZStream* GetRenderPosNormals(SurfaceRenderStruct* render);
  // Fills the record as DrawSelf does before it draws (switching the
  // normal rescaling for face and vertex normals only when `drawing`):
  // -1 without a draw grid, 2 for the material's passes, 1 for a plain
  // draw, 0 for no draw in the blended shadow pass.
  int FillRender(SurfaceRenderStruct* render, bool drawing);
  void ClearNormals();
  void ClearPointNormals();
  // Shows the other surface's draw grid and vertex normals, which both then
  // hold (a control grid the other shows is copied into a grid of its own
  // first); false when the other has no draw grid.
  bool ShareInternalPoints(Surface& other);

  // The holding shape, or null.
  SurfaceHolder* Holder();
  // The node the surface belongs to: its encloser, or the drawable whose
  // control objects it is among.
  NamedObject* HoldingNode();

  // Script fields.
  int32_t start_i = 0;
  int32_t start_j = 0;
  int32_t end_i = -1;
  int32_t end_j = -1;
  int32_t i_num = 10;
  int32_t j_num = 10;
  XYZMatrix* edit_mesh = nullptr;  // owned by the field
  XYZMatrix* points = nullptr;     // the control grid, owned by the field

  DrawGrid drawPoints;
  SharedGrid vertexNormals;
  OwnedBlock<XYZMatrix> faceNormals;
  OwnedBlock<XYZStream> cornerNormals;
  OwnedBlock<XYZStream> transformedCornerNormals;
  XYZWHD boundBox{0, 0, 0, -1, 0, 0};  // not computed while w < 0
  XYZ direction{0, 0, 0};
  uint32_t grid_flags = 0;
  // The geometry matrix a filled record points at; it outlives the fill.
  Matrix4 renderMatrix{};

 protected:
  // The grid a new control grid takes the place of goes through
  // ClearPoints(); kinds that generate their control grid rebuild it.
  void ReplaceControlGrid(XYZMatrix* grid);

 private:
  void ApplyEditMesh(XYZMatrix*& grid, unsigned char& copy);
  bool ApplyDisplacement(XYZMatrix*& grid, unsigned char copy);
  void DropShapeCaches();
  void MarkBoxStale() { boundBox.w = -1; }
};

// The surface of a node, or null.
Surface* AsSurface(NamedObject* object);
// Fills the record for a surface as its drawing would, without drawing;
// the answers of Surface::FillRender, -1 for an object that is no surface.
int PrepareSurfaceRender(NamedObject* surface, SurfaceRenderStruct* render);
