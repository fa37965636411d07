// Geometry3D (script class "Geometry"): the base of every 3D node with a
// visible surface of its own or a group of such nodes. It adds to the scene
// node the face style that steers the drawing, a front and a back material
// (inherited down the tree when a node has none), a skeleton animation, the
// node's cached render list, the transparency queries the drawing passes
// sort by, the pointer handling of textures that show a 2D object, and
// explosions.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/3d/scene/object_3d.h"

class Geometry3D;

// The kind word of a plain geometry holder: geometry and drawable geometry.
constexpr uint32_t kTag3DGeometryHolder = kTag3DGeometry | kTag3DDrawableGeometry;
// The class word of a modifier among the control objects.
constexpr unsigned long kTagModifierObject = 0x20000000;
// ActionNotify code of a modifier that changed.
constexpr unsigned short kNotifyModifierChanged = 9;

// What an explosion effect offers the geometry that explodes (the explosion
// class fills it in).
class ExplosionEffect {
 public:
  virtual ~ExplosionEffect() = default;
  // Starts this effect with `source` as the exploding geometry.
  virtual void StartExplosion(Geometry3D* source) = 0;
};

class Geometry3D : public Object3D {
 public:
  Geometry3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A new Motion3D in "motion" takes over the skins and joint geometries
  // of the old motion's skeleton, joint by joint.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void ClearDeviceHandle() override;
  void SetFrame(int frame, bool loop) override;
  void SetRGBAIntensity(float* rgba) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGeometryHolder; }
  using NamedDrawingObject::DrawSelf;
  // The joint geometries of the motion's skeleton at its current frame,
  // unless the face style holds "DrawWire".
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  // Whether the node is drawn this frame; a change raises "OnVisibleChange".
  bool VisibilityCheck(Model3D* world) override { return ReportVisibility(this, world); }
  // The own box, merged with those of the "Geometry" children under their
  // own placements; cached while its width is above 0.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  // The own material, else the nearest enclosing geometry's, else the
  // world's default material.
  NamedObject* GetMaterial() override;
  // The material's diffuse map, else its bump map.
  NamedObject* GetTexture() override;
  bool IsTransparentMaterial() override;
  bool HasTransparentMaterial() override;

  // ---- The geometry's own operations
  virtual void ClearTexCoord() {}
  // Drops the derived grid of the node's surface (surface shapes).
  virtual void ClearInternalPoints() {}
  // Frees the cached render list.
  virtual void ClearDrawList() { renderList.reset(); }
  // An outline the node is made from changed shape: its boxes, derived
  // points and render list are dropped and made again from the outline.
  virtual void OutlineChanged();
  // The children conversion; the result without a material of its own gets
  // a private copy of this node's material.
  FaceSet* ConvertChildToFaceSet(FaceSet* set, Matrix4* matrix) override;
  // The own material's diffuse texture reloads its picture.
  void SetTextureImage();
  // Passes the text to the drawing object the own material's diffuse
  // texture shows, which is drawn again when it takes it; false without
  // such a texture.
  bool SetText(const char* text, unsigned char update) override;
  // A copy of the explosion in the node's world starts with this node as
  // its source; nothing happens without an explosion or a world.
  void Explode(NamedObject* explosion);

  // Script fields.
  uint32_t style = 0;                     // FaceStyleBit
  NamedObject* motion = nullptr;          // referenced
  NamedObject* material = nullptr;        // referenced
  NamedObject* back_material = nullptr;   // referenced
  // Bit 0: a modifier deformed the geometry in place in the current pass.
  uint32_t deformWord = 0;

 protected:
  bool Realized() const { return flags & kObjInitialized; }
  // The 2D object the diffuse texture shows, or null.
  NamedDrawingObject* WrappedDrawing();

 private:
  // Pointer events over a texture that shows a 2D object go to that
  // object at the picked texture point.
  void PassEventToWrappedDrawing(WinObject* window, int code, WinEventStruct* event);
  // When the picked point lies on the area of the diffuse picture that the
  // texture shows and the picture's record carries a link: follows it and
  // answers whether a target was loaded; none otherwise.
  std::optional<bool> FollowImageLink();
  void MaterialChanged(NamedObject* changed);
};

Geometry3D* AsGeometry3D(TreeNode* node);
// Hands the track step to every geometry child whose face style holds
// "DragonMove".
void PropagateTrackToChildren(Object3D* node, const XYZ& track);
// A step of the node by `track`: the node follows it when its face style
// holds "DragonMove", then its "DragonMove" children do.
void FollowTrack(Geometry3D* node, const XYZ& track);
// Makes the surface shapes at and below `holder` that use `material` drop
// their internal points when the material shapes their grid (a displacement
// map).
void ClearChildInternalPoints(Object3D* holder, NamedObject* material);
