// Object3D (script class "Object3D"): the base of every node of a 3D scene.
// A node stands below a world or another node and places itself in its
// parent's space by its centre, scale, a rotation about an axis through a
// pivot and an extra offset; it keeps the matrices of that placement and its
// world box until a change drops them. A proxy geometry may stand in for the
// node in picking and height tests.
#pragma once

#include <memory>

#include "engine/core/geo_types.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/named_drawing_object.h"

class FaceSet;
class Model3D;
class Outline;
class Modifier;
class ModifierBase;
class ModifierStack3D;
class ObjType;
class ObjectModified;

// The drawing word handed unchanged down every 3D drawing call: the world's
// own draw_style. Bit 0 selects the pass a geometry draws in, bit 31 asks
// for wire frames.
using DrawStyle = uint32_t;
constexpr DrawStyle kDrawStylePassBit = 0x1;
constexpr DrawStyle kDrawStyleWireFrame = 0x80000000u;

// Bits of `draw3d_style` (the set DrawStyle3D).
enum DrawStyle3DBit : unsigned long {
  kDraw3DNoShadow = 0x1,
  kDraw3DNoReflect = 0x2,
  kDraw3DNoRefract = 0x4,
  kDraw3DLuminous = 0x8,
};

// Kind bits of ObjTag3D that the scene tests; the collision code names the
// drawn, shape, modified, group and face-set bits it reads.
enum Tag3DBit : uint32_t {
  kTag3DGeometry = kTag3DDrawn,
  kTag3DLight = 0x2,
  kTag3DSurfaceShape = kTag3DShape,
  kTag3DModifiedCopy = kTag3DModified,
  kTag3DDrawableGeometry = 0x2000,
  kTag3DDecal = 0x4000,
  kTag3DBillboard = 0x20000,
  kTag3DPathObject = 0x200000,
  kTag3DIndexed = 0x400000,
};

// The class word of a 3D node: the drawable's with the 3D bit.
constexpr unsigned long kTagObject3D = kTagDrawable | kTag3DObject;
// The class-word bit of a clone, which shows the node CloneSource answers.
constexpr unsigned long kTagClone = 0x8;
// The visibility a node last reported to its script.
constexpr unsigned long kDrawStateLastVisible = 0x2000000;
// A node's placement matrices are current while this state bit is set.
constexpr unsigned long kDrawStateMatrixValid = 0x80000;
// The pick value, distance and depth that mean "nothing yet".
constexpr float kNoPick = 100000.0f;

// An owned 4 x 4 matrix from the engine allocator.
struct Matrix4Free {
  void operator()(Matrix4* m) const { MemFree(m); }
};
using OwnedMatrix4 = std::unique_ptr<Matrix4, Matrix4Free>;

// What a texture offers the world and the nodes that show it (the texture's
// class fills this in).
class SceneTexture {
 public:
  virtual ~SceneTexture() = default;
  // Releases the OpenGL textures; the next frame makes them again.
  virtual void ClearDeviceHandle() = 0;
  virtual bool IsTransparentMaterial() = 0;
};
SceneTexture* AsSceneTexture(NamedObject* texture);

// What a material offers the nodes and the world that use it (the
// material's class fills this in).
class SceneMaterial {
 public:
  virtual ~SceneMaterial() = default;
  virtual void ClearDeviceHandle() = 0;
  virtual RGBA MaterialRGBA() = 0;
  virtual RGBA MaterialRGBAIntensity() = 0;
  virtual void MaterialSetRGBAIntensity(float* factors) = 0;
  virtual void MaterialSetFillColor(const RGBA& colour, bool changeAlpha) = 0;
  virtual bool IsTransparentMaterial() = 0;
  // The material's texture, or null.
  virtual NamedObject* MaterialTexture() = 0;
};
SceneMaterial* AsSceneMaterial(NamedObject* material);

class Object3D : public NamedDrawingObject, public Object3DInterface {
 public:
  Object3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag() override { return kTagObject3D; }
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  WH OutlineBoundSize(NamedDrawingObject* /*graph*/) override { return WH{1, 1}; }
  bool Need3DDrawDevice() override { return true; }
  XY PositionBeforeTransform() override;
  // The enclosing world.
  NamedObject* GetGraphicEncloser() override;
  using NamedDrawingObject::Draw;
  using NamedDrawingObject::DrawSelf;

  // ---- Colours: handed to the shown 3D children; read from the material.
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;
  void SetRGBAIntensity(float* rgba) override;
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;

  // ---- The node's own operations
  // The world position of the node's origin.
  void GetCenter(XYZ& centre) override;
  uint32_t ObjTag3D() override { return 0; }
  virtual void SetCenter(XYZ /*centre*/) {}
  // The box in the node's own space; all zero for a node without geometry.
  virtual void BoundBoxBeforeTransform(XYZWHD& box, int flag);
  // The box in world space, cached while its width is above 0.
  virtual void BoundBox(XYZWHD& box, int flag);
  virtual bool IsAttribute(Object3D* object) { return object && object == proxy; }
  virtual bool GetHeight(XYZ /*point*/, float& /*height*/) { return false; }
  // Whether the node draws itself this frame.
  virtual bool VisibilityCheck(Model3D* /*world*/) { return true; }
  // The node's own picture, under its placement (children apart).
  virtual void DrawSelf(Model3D* /*world*/, DrawStyle /*style*/, ModifierStack3D* /*stack*/) {}
  using Object::AcceptParent;
  // Whether the parent's type may hold 3D nodes: a world or another node.
  virtual bool AcceptParent(ObjType* parentType);
  virtual NamedObject* GetMaterial() { return nullptr; }
  virtual NamedObject* GetTexture() { return nullptr; }
  // The outline a path object (kind bit kTag3DPathObject) holds as its
  // shape; null for other nodes.
  virtual Outline* PathOutline() { return nullptr; }
  // The nearest world above, or null.
  virtual Model3D* GetOutmostModel();
  // Keys go first to that world.
  NamedDrawingObject* KeyTarget() override;
  // The node itself or its nearest ancestor that is a world or a group.
  virtual NamedDrawingObject* GetEnclosingGroup();
  virtual bool IsTransparentMaterial() { return false; }
  // The nearest positive depth of the world box under `matrix` along the
  // view axis; false when the box misses the axis or lies behind.
  virtual bool GetMinPlusZ(Matrix4* matrix, float& depth);
  // The nearest ray hit among the 3D children, under `matrix` times the
  // node's placement; false without a hit.
  virtual bool GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance);
  virtual bool HasTransparentMaterial() { return false; }
  // The node or a child under the point: the child whose pick value is
  // greater replaces the one found so far.
  virtual NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                   XYZ& normal, XY& texcoord, bool flag);
  virtual NamedDrawingObject* PickSelf(XY /*point*/, Matrix4* /*matrix*/, unsigned long /*mode*/, float& /*value*/,
                                       XYZ& /*hit*/, XYZ& /*normal*/, XY& /*texcoord*/, bool /*flag*/) {
    return nullptr;
  }
  // The rotation about `axis` through `pivot`, or null without an angle.
  virtual Matrix4* GetSelfRotateMatrix();
  // The placement T(center + offset) · R(axis, angle about S·pivot) · S(scale),
  // or null for the identity.
  virtual Matrix4* GetSelfMatrix();
  // The placement a facing node (kind bit kTag3DBillboard) gives its
  // descendants in geometry queries, which differs from the one it draws
  // with; false for the node's own matrix.
  virtual bool GetFacingPlacement(Matrix4& /*out*/) { return false; }
  // Moves the node along a track by `track` (nodes that follow one).
  virtual void SetTrack(XYZ& /*track*/) {}
  // Mirrors the node on an axis (4 x, 5 y, 6 z) about `position`
  // (kNoPick: about its own middle).
  virtual void Flip(unsigned short /*axis*/, float /*position*/) {}
  // A new modified copy of the node made with `modifier` under `owner`, or
  // null (a plain node makes none).
  virtual Object3D* CreateModified(Modifier* /*modifier*/, Object3D* /*owner*/) { return nullptr; }
  // The node turned into one face set, which the caller owns, or null when
  // there is nothing to convert. `retarget` makes the modified copy that
  // shows this node show the face set instead; `matrix`, when given, is
  // baked into the points. A plain node converts its children under its
  // encloser.
  virtual FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix);
  // Folds the node's 3D children (generated ones and attributes apart) into
  // `set`, made under the encloser when null; answers the face set that
  // holds them, or `set` itself when there is no child to convert.
  virtual FaceSet* ConvertChildToFaceSet(FaceSet* set, Matrix4* matrix);

  // ---- Moving the node (object_3d_transform.cpp): each keeps the fields
  // authoritative, updating or dropping the cached matrices, and drops the
  // world box and the modified copies above the node.
  // Moves the node by a world-space vector; a "DragonMove" parent moves
  // first and "DragonMove" nodes pass the step on as a track.
  virtual void Translate(float dx, float dy, float dz);
  // Scales by factors about a point (the node's world centre when null).
  virtual void Scale(float sx, float sy, float sz, XYZ* centre);
  // Scales by a pointer drag from `from` to `to` about `centre`: `mode`
  // keeps axes of the drag (1 x and y, 2 y and z, 3 x and z, 4 x, 5 y, 6 z,
  // else all), `uniform` scales all axes by their mean factor, `ownSpace`
  // reads the points in the node's own space and keeps its centre.
  // `spare` is not read.
  virtual void Scale(XYZ from, XYZ to, XYZ centre, unsigned short mode, XYZ spare, bool uniform, bool ownSpace);
  // Turns by `turn` about `about` through `point`: with `keepPivot` the
  // node turns in place, else its position orbits the point as well.
  virtual void RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot);
  // Turns by a pointer drag from `from` to `to` about the line of sight
  // through `centre`; `mode` does not change the turn.
  virtual void Rotate(XYZ from, XYZ to, unsigned long mode, XYZ centre, bool keepPivot);
  void SetRotation(const XYZ& turnAxis, double turn) override;
  // Back to the unit scale.
  void ResetScale();
  using NamedDrawingObject::SetOrientation;
  // Turns the node's x axis (its negative x axis for a direction with a
  // negative x) onto the direction's line.
  void SetOrientation(const XYZ& direction) override;
  // The move from `center` to `newPosition` against `other` (a node of the
  // same world, or a 2D drawable shown in the world's window), answered in
  // `hit` by `response` (BounceStyle) on contact.
  void CollisionTest(const XYZ& newPosition, NamedDrawingObject* other, unsigned short response,
                     HitStruct* hit) override;
  // One key-frame step: scale, motion and rotation move the node in 3D;
  // the other kinds are the drawable's.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  // Drops the cached copy of a modified copy (the modified-copy class
  // keeps one; a plain node has none).
  virtual void ClearModified() {}

  // The scale matrix, or null for the unit scale.
  Matrix4* GetScaleMatrix();
  // World placement: the own matrix and those of the 3D parents, the
  // nearest parent applied last; false (out untouched) for the identity.
  bool GetGeometryMatrix(Matrix4& out) override;
  // The products of the parents' matrices (and rotations), the nearest
  // parent leftmost; false when no parent carries one.
  bool GetParentMatrix(Matrix4& out);
  bool GetParentRMatrix(Matrix4& out);
  // The own rotation times the parents' rotations; false without any.
  bool GetRotateMatrix(Matrix4& out);
  // Moves the pivot and shifts the centre so the node keeps its place.
  void SetPivot(XYZ old, XYZ now);
  // Axis and angle of the rotation the matrix performs.
  void MatToQuat(const Matrix4& m);
  // Adds a rotation to the current placement.
  void Rotate(double turn, XYZ about, XYZ point);
  // Marks the placement changed: matrices and box are rebuilt when asked.
  void PlacementChanged();
  // Drops the cached copies of the consecutive modified copies above the
  // node; answers the nearest of them, or null.
  ObjectModified* ClearParModified();
  // The nearest modified copy above that shows this node (as its source or
  // second source) shows `replacement` from now on.
  void ChangeModifiedSource(Object3D* replacement);
  // Draws the node and its subtree for one pass: its modifiers and
  // placement pushed, its local lights on, itself when visible, then its
  // children; `tag` is noted for the drawing code before the node draws.
  void Draw(unsigned char pass, Model3D* world, DrawStyle style, ModifierStack3D* stack, uint32_t tag);
  // Switches the node's local lights (children of class "Light") on or off.
  void SetLocalLight(bool on);

  // ---- Collision view (Object3DInterface)
  Object3DInterface* Proxy() override { return ProxyNode(); }
  // The world box of the node, or of the proxy that stands in for it (the
  // first proxy of a chain that loops back).
  XYZWHD BoundBox() override;
  // The placement with centre, axis and angle replaced; the node keeps its
  // own.
  bool GetPlacementAt(XYZ centre, XYZ turnAxis, double turn, Matrix4& out) override;
  bool IsScaled() override { return !IsUnitScale(); }
  // The 3D parent, or null at the top of the scene.
  Object3D* Parent3D() override;
  // A plain node is neither a clone nor a modified copy (ObjectModified
  // answers its copy).
  Object3DInterface* CloneSource() override { return nullptr; }
  Object3DInterface* GetModified() override { return nullptr; }
  Object3DInterface* ModifiedCopy() override { return nullptr; }
  // The next 3D child in child order.
  Object3DInterface* NextChild3D(Object3DInterface* after) override;
  Shape3DInterface* AsShape3DInterface() override { return nullptr; }
  FaceSetInterface* AsFaceSetInterface() override { return nullptr; }
  ParticleSystemInterface* AsParticleSystemInterface() override { return nullptr; }

  unsigned long draw3d_style = 0;
  XYZ center{0, 0, 0};
  XYZ scale{1, 1, 1};
  XYZ axis{0, 1, 0};
  XYZ pivot{0, 0, 0};
  XYZ offset{0, 0, 0};
  double angle = 0;
  XYZWHD boxBeforeTransform{0, 0, 0, 0, 0, 0};
  XYZWHD box{0, 0, 0, -1, 0, 0};
  OwnedMatrix4 selfMatrix;
  OwnedMatrix4 selfRotateMatrix;
  OwnedMatrix4 scaleMatrix;
  NamedObject* proxy = nullptr;  // referenced
  XYZ lastPivot{0, 0, 0};
  // The render list the surface drawing recorded for the node, replayed
  // while what the node shows stays the same; null when there is none.
  std::unique_ptr<VDrawList> renderList;
  // Two bits the scene traversal sets while modifiers act on the node
  // itself: the render list is then neither replayed nor recorded.
  uint32_t renderListBlocks = 0;
  // The grid element (row, column) a sensor picked when it took hold of the
  // node, carried while the sensor moves the node; -1 at other times.
  int pickedRow = -1;
  int pickedColumn = -1;

 protected:
  // Drops the normals that depend on the scale (kinds that keep them).
  virtual void DropScaledNormals() {}
  bool IsUnitScale() const { return scale.x == 1 && scale.y == 1 && scale.z == 1; }
  // Frees the placement and rotation matrices and marks them current.
  void ResetSelfMatrix();
  // Puts the scale, the turn about `axis` and the move by centre + offset
  // before the placement (and the turn before the rotation) built so far.
  void AppendPlacement();
  Object3D* ProxyNode();

 private:
  // Puts the 3D parents' placements after `acc` and hands the product to
  // out; false (out untouched) when there is none.
  bool PlaceUnderParents(OwnedMatrix4& acc, Matrix4& out);
};

// Pushes the node's active modifiers and colour modifiers (its control
// objects, last first) on the stack; true when it pushed any. The stack's
// last entries before the pushes go to the two out-arguments, to pop back to.
bool Push3DModifier(NamedDrawingObject* node, ModifierStack3D& stack, ModifierBase*& savedModifier,
                    ModifierBase*& savedColourModifier);
// Whether the node's box meets the world's view volume under the current
// OpenGL matrices.
bool IsBoundBoxInView(Model3D* world, Object3D* node);

// The visibility test of geometry nodes: with the world's "VisibleCheck"
// whether the node's box meets the view volume, else true. A change from
// the visibility last reported (at first: not visible) raises the node's
// "OnVisibleChange" with "visible". True without a world.
bool ReportVisibility(Object3D* node, Model3D* world);
// Records the visibility as the last reported one and raises the node's
// "OnVisibleChange" with "visible".
void TellVisibilityChanged(Object3D* node, bool visible);

// A node of the 3D scene (class word with the 3D bit), or null.
Object3D* AsObject3D(TreeNode* node);
// A new matrix from the engine allocator holding `m`.
OwnedMatrix4 NewOwnedMatrix(const Matrix4& m);
// out := a × b, where `out` may be either operand.
void Multiply4(const Matrix4& a, const Matrix4& b, Matrix4& out);
bool SamePoint(const XYZ& a, const XYZ& b);
// The point through the matrix (3D rule of Transform).
XYZ Mapped(const Matrix4& m, XYZ p);
// The right-handed turn by `turn` about `about` (normalised here) through q.
void TurnAbout(double turn, XYZ about, XYZ q, Matrix4& out);
// acc := step × acc, or a copy of step when there is none.
void PutBefore(const Matrix4& step, OwnedMatrix4& acc);
