// Wrapper3D (script class "Wrapper3D"): a 2D drawable object of the
// application shown as a flat picture at a point of a 3D world. The picture
// is drawn in screen space, so it always faces the viewer; it keeps its
// pixel size relative to the world's view. draw_start and draw_size choose
// the part of the picture that is shown, as fractions of its width and
// height. The picture is made on first need and dropped by every change
// that alters it.
//
// Main thread only; DrawSelf needs the world's rendering context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/geometry_3d.h"

// The shown part of a picture of width x height pixels: the columns from
// skipColumns on and the rows from the bottom, each fraction held to the
// picture.
struct WrappedPart {
  int skipColumns = 0;
  int columns = 0;
  int rows = 0;
  float shownWidth = 0;   // the fraction u
  float shownHeight = 0;  // the fraction v
};
WrappedPart ShownPartOfPicture(int width, int height, XY drawStart, XY drawSize);

class Wrapper3D : public Geometry3D {
 public:
  Wrapper3D(unsigned long classId, const char* name, NamedObject* parent);
  // A wrapper of the registered class "Wrapper3D".
  Wrapper3D(const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  // Passed to obj; when obj takes it the picture is made again. Always
  // false.
  bool SetText(const char* text, unsigned char flag) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Scene node
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;
  // The picture is placed at its anchor (centre plus offset) and zoomed by
  // its scale when drawn; the angle does not turn it (a label hands it to
  // its text). So the node's own placement is the identity.
  Matrix4* GetSelfRotateMatrix() override { return nullptr; }
  Matrix4* GetSelfMatrix() override { return nullptr; }

  // ---- The wrapper's own operations
  // The picture (RGBA, bottom row first), made when missing; null without
  // obj or when none could be made.
  virtual const uint8_t* GetWrappedPixels();
  void FreePicture();
  int PictureWidth() const { return pictureWidth; }
  int PictureHeight() const { return pictureHeight; }

  // Script fields.
  NamedObject* obj = nullptr;  // referenced
  XY draw_start{0, 0};
  XY draw_size{1, 1};

 protected:
  // Keeps a picture made elsewhere; an empty one is dropped.
  void KeepPicture(std::vector<uint8_t> pixels, int width, int height);
  bool HasPicture() const { return !picture.empty(); }
  // The world the wrapper lies in and whether it stretches with it.
  Model3D* StretchingWorld();

  std::vector<uint8_t> picture;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  uint16_t pixelMode = 0;

 private:
  // The anchor in view space: centre plus offset through the geometry
  // matrix and the world's view matrix; false without a world.
  bool ViewAnchor(Model3D* world, XYZ& anchor);
};

Wrapper3D* AsWrapper3D(TreeNode* node);

// Registers "Wrapper3D" (on "Geometry").
void RegisterWrapper3DClass();
