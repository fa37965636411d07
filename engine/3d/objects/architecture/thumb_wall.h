// Thumb3D (script class "Thumb3D", a group): the thumbnails of a folder as
// textured tiles in a 3D world. It reads the folder's thumbnail index (an
// "IconImage" of "ThumbSpec" records, each naming its rectangle of the grid
// picture) and makes one built-in tile a thumbnail: a shape with a 2 x 2
// "Plane" whose texture coordinates pick the thumbnail's rectangle. All
// tiles share one material whose picture is the grid. The tiles stand as
// the grid shows them (one picture pixel is size x 0.0125 units), or are
// spread over the `distribute` object (an outline, a 3D line or a
// surface), turned along its directions with the style Orientation.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/group_3d.h"

class DataShared;
class IconImage;

// Bits of `thumb_style` (the set "Thumb3DStyle").
enum Thumb3DStyleBit : uint32_t {
  kThumbOrientation = 1u << 0,
};

// World units a picture pixel takes at size 1.
constexpr float kThumbPixelUnit = 0.0125f;

class Thumb3D : public Group3D {
 public:
  Thumb3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  // Builds the wall when it has no tiles, then draws the group.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The tile hit with the greatest pick value.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;

  // ---- The wall's own operations
  // Loads the index and makes the material and the tiles; an empty wall
  // when the index or its grid picture cannot be read.
  void BuildThumbWall();
  // Removes the tiles.
  void ClearComponent();
  // One position and direction for each record of the index, from the
  // distribute object; false when the wall layout applies.
  bool GetThumbPositions(int count, std::vector<XYZ>& positions, std::vector<XYZ>& directions);

  // Script fields.
  char* path = nullptr;  // owned
  float size = 1.0f;
  int32_t start_num = 0;
  uint32_t thumb_style = 0;  // Thumb3DStyle
  NamedObject* distribute = nullptr;  // referenced

 private:
  bool HasTiles();
  void FreeIndex();
  NamedObject* MakeMaterial(DataShared* picture);

  IconImage* index_ = nullptr;  // a built-in child, the loaded index
};

// The set "Thumb3DStyle" and the class "Thumb3D" (on "Group3D").
void RegisterThumb3DClasses();
