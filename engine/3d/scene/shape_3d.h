// Shape3D (script class "Shape3D"): the geometry node whose shape is a
// parametric point grid, a Surface. The shape owns its surface (or shows the
// internal points of another), colours the grid's points from a colour
// matrix, from an image or from a blend of both, caches those colours and
// the texture coordinates, and draws by filling a SurfaceRenderStruct that
// the surface draws itself with; a back material draws the back faces in a
// second pass.
//
// Main thread only; DrawSelf needs the world's rendering context.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/script/types/type_matrix.h"

class DataShared;
class ImageStruct;
class OutlineCurve;
class Material;
class ModifierStack3D;

// The kind word of a shape: geometry, surface shape and drawable geometry.
constexpr uint32_t kTag3DShapeHolder = kTag3DGeometryHolder | kTag3DSurfaceShape;
// The bit of a surface's combine flags that turns it inside out.
constexpr uint32_t kSurfaceInsideOut = 0x1000;
// The crease angle a shape starts with and falls back to.
constexpr double kDefaultCreaseAngle = 3.1415926;

class Shape3D : public Geometry3D, public SurfaceHolder, public Shape3DInterface {
 public:
  Shape3D(unsigned long classId, const char* name, NamedObject* parent);
  // A shape of the registered class "Shape3D".
  Shape3D(const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void StrechChildren(float, float) override {}
  void ResetImage() override { ClearInternalPoints(); }
  void SetRGBAIntensity(float* rgba) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DShapeHolder; }
  void GetCenter(XYZ& centre) override;
  void SetCenter(XYZ centre) override { centreCache = centre; }
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsTransparentMaterial() override;
  // The surface's height below the point, the shape's placement applied.
  bool GetHeight(XYZ point, float& height) override;
  // The surface's nearest hit of the +z axis under `matrix` times the
  // shape's placement.
  bool GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance) override;
  // The shape when its surface lies under the window point nearer than the
  // world's near side; with `flag` the hit point is handed back in the
  // shape's own coordinates.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;
  void ClearTexCoord() override;
  void ClearInternalPoints() override;
  // A shape with an extrusion surface follows its head like a snake: the
  // spine's points are walked again from the track, evenly over its length.
  void SetTrack(XYZ& track) override;

  // ---- Collision view (Shape3DInterface)
  Shape3DInterface* AsShape3DInterface() override { return this; }
  SurfaceInterface* GetSurface() override { return surface; }

  // ---- Surface holder
  unsigned long ShapeStyle() override { return style; }
  NamedObject* ShapeMaterial() override { return GetMaterial(); }
  const XYMatrix* ShapeTexCoords() override { return GetInternalTexCoord(); }
  void ClearShapeCaches() override;

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing
  // Draws the surface in the pass `drawStyle` selects, the back faces a
  // second time with the back material when there is one.
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  // The surface's draw grid, with the colour cache and normals refreshed.
  virtual XYZMatrix* GetDrawPoints();
  // One texture coordinate per draw point, cached.
  XYMatrix* GetInternalTexCoord() override;
  // A draw grid of at least rows x columns points.
  virtual XYZMatrix* SetInternalPoints(int rows, int columns);
  // The colour cache as it is.
  virtual ColorMatrix* GetOriginalColors() { return internalColors_.get(); }

  // ---- The shape's own operations
  // Takes the surface: the same one answers true; with a surface already,
  // that one shows the given one's internal points and the answer is
  // false; else the given one moves under the shape and becomes its own.
  bool SetSurface(Surface* given);
  // A new line along the surface between the points (the caller owns it),
  // or null.
  OutlineCurveLine* FindPath(XYZ from, XYZ to);
  // One colour per draw point from the image and the colour matrix, blended
  // by color_delta when both are there; cached. Null without either.
  ColorMatrix* GetInternalColors();
  void ClearInternalColor();
  // cache := first + (last - first) × color_delta, channel by channel,
  // truncated toward zero, over the cache's size.
  void BlendColor(const ColorMatrix* first, const ColorMatrix* last);
  XYZMatrix* GetControlPoints();
  XYZMatrix* GetInternalPoints();
  XYZMatrix* GetNormals();
  // Hands the surface a draw grid of the caller's; false without a surface.
  bool SetNewInternalPoints(XYZMatrix* points);
  // Mirrors the shape on an axis (an axis code): the centre about
  // `position` when it is set, the surface about its middle, the 3D
  // children about their own.
  void Flip(unsigned short axis, float position) override;
  // A new unnamed shape under `parent` between this shape (t = 0) and
  // `other` (t = 1); null unless both have surfaces. Its surface is
  // `blended` when given, else the blend of both surfaces made here.
  Shape3D* MakeShapeInBetween(Shape3D* other, float t, NamedObject* parent, Surface* blended = nullptr);
  // A new generated shape under `owner` whose surface holds a copy of this
  // shape's draw grid changed by `modifier`; null without a modifier or a
  // draw grid.
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  // Lets the modifier change the surface's draw grid in place.
  virtual void Modify(Modifier* modifier);
  // The draw grid's drawn range as a face set under the shape's parent,
  // seams and poles joined, with one colour per point when the shape has
  // colours; the owner is not used.
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // Script fields.
  Surface* surface = nullptr;  // owned child, referenced
  DataShared* color_image = nullptr;
  DataShared* mask = nullptr;
  ColorMatrix* colors = nullptr;  // owned by the field
  double crease_angle = kDefaultCreaseAngle;
  float transparency = 0;
  float color_delta = 0.5f;
  // The world position of the origin; x kUnsetValue while unknown.
  XYZ centreCache{kUnsetValue, kUnsetValue, kUnsetValue};
  // Window and repetition flags handed to the drawing; any also skips the
  // visibility check.
  uint32_t rangeFlags = 0;

 private:
  OwnedBlock<ColorMatrix> ImageColors(int rows, int columns);
  OwnedBlock<ColorMatrix> MatrixColors(int rows, int columns);
  void FadeByMaterial(ColorMatrix* colours);
  // The shape whose surface this is: the surface's encloser when that is a
  // surface shape, else this one.
  Shape3D* SurfaceOwner();
  bool PickMatrix(Matrix4* matrix, Matrix4& out);
  void FillRender(SurfaceRenderStruct& render, Model3D* world, uint32_t drawStyle, ModifierStack3D* stack,
                  Shape3D* owner);
  void DrawBackFaces(SurfaceRenderStruct& render, NamedObject* backMaterial);
  void ResetBoxes();
  // A material of the in-between shape: a copy of one both use, else the
  // blend of the two; null unless both have one.
  static Material* InBetweenMaterial(NamedObject* a, NamedObject* b, float t, Shape3D* made);

  OwnedBlock<ColorMatrix> internalColors_;
  OwnedBlock<XYMatrix> internalTexCoords_;
  bool imageChanged_ = false;
  // The world placement a drawing record points at.
  Matrix4 placement_{};
};

Shape3D* AsShape3D(TreeNode* node);
// A shape under `parent` that owns a plain surface of the grid.
Shape3D* MakeGridShape(NamedObject* parent, XYZMatrix* grid);
// The spine's control points walked again from `head`, evenly over its
// length (a snake following its head); none when the walk does not reach
// every point.
std::optional<std::vector<XYZ>> SpineFollowingHead(OutlineCurve& spine, const XYZ& head);
// The picture of an "ImageStruct" field, read now when it was registered to
// be read on first use; null without one.
ImageStruct* PictureOf(DataShared* shared);
