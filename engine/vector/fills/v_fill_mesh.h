// A colour mesh fill: bicubic Bezier patches over the shape's bounds, each
// corner of the patches with its own colour that runs smoothly into its
// neighbours.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/bezier_patch_grid.h"
#include "engine/os/surface.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/v_fill.h"

class VFillMesh : public VFill {
 public:
  VFillMesh(const char* name, NamedObject* parent);
  VFillMesh(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // Refuses a control grid or a colour matrix that makes no patches or too
  // many; the fill keeps what it had.
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;

  void SetFillColor(RGBA colour, bool whole) override;
  void Transform(const Matrix3& m, VShape* shape) override;
  // The mesh drawn into the shape through its outline; the first drawing
  // fits the mesh to the shape.
  void Fill(VShape* shape, XY& origin, WH& size) override;
  // Maps the mesh's extent onto the shape's bounds; false without a mesh
  // or a shape with an outline.
  bool ResetImage(VObject* owner) override;
  RGBA GetFillRGBA() override;
  RGBA GetFillRGBAIntensity() override;
  void SetFillRGBAIntensity(const float* rgba) override;
  VFill* MakeInBetween(VShape* other, float t, VObject* newShape) override;

  // Rows and columns of patches: the colour matrix's less one, else the
  // control grid's, else 2 × 2.
  int PatchRows() const;
  int PatchColumns() const;
  // A regular control grid over the box (normalized coordinates) for the
  // patch counts, replacing the one there was.
  void BuildMesh(const XYWH& box);
  // The corner colours the drawing uses: the matrix's, else a default
  // spread from red over blue to yellow.
  std::vector<RGBA> CornerColours() const;
  // The shape's points changed: the next drawing fits the mesh again.
  void MarkForRebuilding();

  XYMatrix* mesh = nullptr;        // script "mesh": (3m + 1) × (3n + 1) control points
  ColorMatrix* colors = nullptr;   // script "colors": (m + 1) × (n + 1) corner colours
  void* pixmap = nullptr;          // script "pixmap"
  void* mask = nullptr;            // script "mask"
  uint32_t style = 0;              // script "style" (TextureStyle)
  int uNumber = -1;                // script "u_number"
  int vNumber = -1;                // script "v_number"
  float transparency = 0;
  float redIntense = 1;
  float greenIntense = 1;
  float blueIntense = 1;

 private:
  // Where the picture lies on the evaluated grid: the texture point of each
  // grid point, the picture's top left at (0, 0).
  struct TexturePlacement {
    int rows;
    int columns;
    float spanU;
    float spanV;
    bool flipU;
    bool flipV;
    bool mirrored;
    XY At(int row, int column) const;
  };
  TexturePlacement Placement(int rows, int columns) const;
  // The picture of "pixmap" with "mask" as its alpha; null without one.
  std::unique_ptr<os::Surface> Picture() const;
  // Drops the evaluated surface and its colours.
  void DropComputed();
  using Object::Evaluate;
  bool Evaluate();

  bool fitted_ = false;
  bool evaluated_ = false;
  BezierPatchGrid surface_;
  std::vector<RGBA> gridColours_;
};
