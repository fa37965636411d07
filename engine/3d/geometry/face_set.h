// Indexed geometry (script class "IndexedGeometry") and face sets ("FaceSet").
//
// An IndexedGeometry is a geometry node whose shape is a point array with
// optional colours. A FaceSet adds an index list of polygon faces: point
// numbers, each face ended by a negative entry. At initialisation the index
// becomes triangles (three corners and -1 each). A face set may hold child
// face sets without points of their own: they index the parent's points
// with an index and a material of their own.
//
// Every walk over an index treats an entry that is negative or not below
// the point count as the end of the current face, so a hostile index never
// reads past the points. Faces are numbered in walk order: one for each
// entry that ends a face, plus one when the last face has no terminator.
//
// The face set caches the normals it derives (face_set_normals.cpp) and the
// render list it draws from (face_set_draw.cpp); the clear operations drop
// them when their inputs change, recursing into child face sets that share
// the points.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/geo_stream.h"
#include "engine/script/objects/named_object.h"

// The IndexedType of a plain face set.
constexpr uint32_t kIndexedFaceSet = 0x10000;
// IndexedType bits of the kinds that build their own points and index.
constexpr uint32_t kIndexedBuildsOwnGeometry = 0x20000 | 0x40000;
// The crease angle a face set starts with: every corner normal is smoothed.
constexpr double kFaceSetDefaultCrease = 3.1415926;
// From this crease angle on a face set is lit with vertex normals.
constexpr double kFaceSetSmoothCrease = 3.1414926;

// The shape family a face set records (the enumeration "ShapeHint").
enum ShapeHint : uint16_t {
  kShapeHintDefault = 0,
  kShapeHintCylinder = 1,
  kShapeHintSphere = 2,
  kShapeHintBox = 3,
  kShapeHintPlane = 4,
};

// Walks the faces of an index: calls visit(face, first, end) for each face,
// the face's entries being [first, end) and the entry at end (when within
// the list) the one that ended it. Returns the number of faces.
template <class Visit>
int32_t ForEachFace(const IntegerStream* index, int32_t pointCount, Visit&& visit) {
  const int32_t n = ElementCount(index);
  int32_t face = 0, first = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t entry = (*index)[k];
    if (entry >= 0 && entry < pointCount) continue;
    visit(face++, first, k);
    first = k + 1;
  }
  if (first < n) visit(face++, first, n);
  return face;
}

// The number of faces of an index over pointCount points.
int32_t CountFaces(const IntegerStream* index, int32_t pointCount);

class IndexedGeometry : public Geometry3D {
 public:
  IndexedGeometry(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  void SetRGBAIntensity(float* factors) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGeometryHolder | kTag3DIndexed; }
  // The box of all points, cached while its width is positive.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;

  // The point array itself, not a copy; may be null.
  virtual XYZStream* GetPoints() { return points; }
  // The colours to draw with: the shaded ones when there are, else the own.
  ColorStream* DrawColors() { return shadedColors_ ? shadedColors_.get() : colors; }
  // The colour of point k of count points, as the face style spreads the
  // colours over them (face_set_draw.cpp); opaque white without colours.
  RGBA GetColor(int32_t k, int32_t count);
  // The kind of indexed geometry (kIndexed* values); 0 for a plain one.
  virtual uint32_t IndexedType() { return 0; }
  // The nearest own point within the tolerance, when nearer than the
  // record's hit, which it then replaces (face_set_pick.cpp).
  bool PickPoint(XY point, Matrix4* matrix, float tolerance);
  // The script fields into the arrays (those the script has set), and back.
  virtual void ReadScriptArrays();
  virtual void WriteScriptArrays();

  // The arrays, owned.
  XYZStream* points = nullptr;
  ColorStream* colors = nullptr;
  IntegerStream* color_index = nullptr;
  // The script's fields "points", "colors" and "color_index": stream blocks
  // of the script's layout, owned by the fields. An assignment is read into
  // the arrays; a change the geometry makes is written back.
  void* pointsField = nullptr;
  void* colorsField = nullptr;
  void* colorIndexField = nullptr;

 protected:
  // Reads the field `member` names into its array; false for another member.
  bool ReadScriptArray(void* member);
  // A script "Integers" block read into an owned stream (null for none),
  // and a stream written back into its field as a new block.
  static void ReadIntegersField(void* block, IntegerStream*& array);
  static void WriteIntegersField(const IntegerStream* array, void*& block);
  // Mirrors p (these points or the ones they share) on an axis (kAxisX,
  // kAxisY, kAxisZ) about the pivot, moving the centre to its mirror image;
  // about the middle of the box, the centre staying, when the pivot is
  // kUnsetValue. The caller then drops the boxes it caches.
  void MirrorPoints(XYZStream* p, unsigned short axis, float pivot);
  // The min and max of points, as (min corner, extents) in the cache and box.
  void BoxOfPoints(XYZWHD& box, const XYZ* p, const IntegerStream* only, int32_t count);

 private:
  OwnedBlock<ColorStream> shadedColors_;
};

class FaceSet : public IndexedGeometry, public FaceSetInterface {
 public:
  FaceSet(unsigned long classId, const char* name, NamedObject* parent);
  // A face set of the registered class "FaceSet".
  FaceSet(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  void ReadScriptArrays() override;
  void WriteScriptArrays() override;
  // The source (face_set_source.cpp): released before the children go,
  // followed when replaced, dropped when deleted; a new source that is the
  // face set or an ancestor, or any source of a kind that builds its own
  // geometry, is refused.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  bool IsAttribute(Object3D* object) override { return (object && object == source) || Geometry3D::IsAttribute(object); }

  // ---- Scene node
  uint32_t ObjTag3D() override { return IndexedGeometry::ObjTag3D() | kTag3DFaceSet; }
  // Own points as IndexedGeometry; shared points: only those the index names.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  void ClearTexCoord() override;
  using NamedDrawingObject::DrawSelf;
  // A skinned face set draws posed (face_set_skin.cpp), else its faces.
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  // The faces over the points (GetPoints), as the face style says.
  void DrawFaces(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack);

  // ---- Geometry
  // The own points, else the parent face set's, else null (also the
  // collision face's points).
  XYZStream* GetPoints() override;
  // The face index; the kinds that build their own geometry make it first.
  virtual IntegerStream* GetIndex() { return index; }
  // The parent when it is a face set, else null.
  FaceSet* ParentFaceSet();
  // Frees the render list, the normals and texture coordinates; marks the
  // cached boxes stale here, in the children sharing the points and, for a
  // face set without points of its own, in the parent.
  virtual void ClearPoints();
  // Appends the other face set's points to this one's and makes the other's
  // index refer to them.
  void MergeFaceSet(FaceSet* other);
  // Mirrors the points on an axis (kAxisX, kAxisY, kAxisZ) about the pivot,
  // or about the middle of the bounds when the pivot is kUnsetValue.
  void Flip(unsigned short axis, float pivot) override;

  // ---- Normals (face_set_normals.cpp)
  // One unit normal per face; null without points, without index or with
  // fewer than four index entries. The collision tests read them too.
  XYZStream* GetFaceNormals() override;
  // One normal per point, the normalised sum of the faces using it.
  virtual XYZStream* GetVertexNormals();
  // One normal per index entry, smoothed across faces up to crease_angle.
  virtual XYZStream* GetSmoothNormals();
  XYZStream* FaceCentres() { return faceCentres_.get(); }
  void ClearNormals();
  void ClearSmoothNormals();
  // The normals to draw with: the plain ones where OpenGL rescales normals,
  // else a copy bent by the scale matrix.
  void GetScaledVertexNormals(XYZStream*& out);
  void GetScaledSmoothNormals(XYZStream*& out);
  void GetScaledFaceNormals(XYZStream*& out);
  // Switches GL_RESCALE_NORMAL and GL_NORMALIZE on when this face set or an
  // enclosing one is scaled, off otherwise.
  void SetNormalRescaling();

  // ---- Texture coordinates (face_set_texcoord.cpp)
  // The script's point_tex, else its index_tex, else the generated point
  // or corner coordinates, made by the texture's wrap mode and kept until
  // ClearTexCoord; null when none can be made.
  virtual XYStream* GetFaceTexCoords();
  // The wrap mode a texture saying UseDefault gets on this kind of face set.
  virtual int32_t DefaultWrapMode();
  // One pair per point for a displacement map: point_tex, else the cached
  // point coordinates, else a spherical mapping about the axis the
  // material's plane normal chooses, cached as the point coordinates. Null
  // without points.
  XYStream* GetDisplacementTexCoords();
  // Whether coordinates GetFaceTexCoords gave hold one pair per point (not
  // one per index entry).
  bool IsPointTexCoords(const XYStream* coords) const;
  // ---- Source (face_set_source.cpp)
  // A new face set under the owner (the encloser when null) with copies of
  // the points, placed by this one's placement, the index, colours and
  // colour index, initialised; the matrix, when given, baked into its
  // points. Null without points.
  FaceSet* ToFaceSet(bool changeSource, NamedObject* owner, Matrix4* matrix) override;
  // Takes over the source's geometry: a group's members one after the
  // other, else the source itself.
  void TakeOverSource();

  // ---- Picking and heights (face_set_pick.cpp)
  // The face, edge or point under the window point: the nearest face
  // (largest depth) beats the pick record's, else one of the own points
  // within the pick tolerance; the record takes the hit. Null without a hit.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& position,
                               XYZ& normal, XY& texcoord, bool detail) override;
  // Tests the face of index entries [first, end): true when it lies under
  // the point nearer than the record's hit, which it then replaces.
  bool PickFace(XY point, Matrix4* matrix, int32_t first, int32_t end, XYZ& position, XYZ& normal, XY& texcoord,
                bool detail);
  // The depth of the face [first, end) under the point for a hit word of
  // CommonHitTest and its corner or edge number; kNoPick for none.
  float GetFaceDepth(XY point, Matrix4* matrix, uint32_t code, int32_t first, int32_t end, int number);
  // The highest face below the point (in world placement).
  bool GetHeight(XYZ point, float& height) override;
  // The nearest face in front along the +z axis of the ray frame `matrix`:
  // its distance, the hit and the normal in the face set's own space.
  bool GetRayHitPosition(Matrix4* matrix, XYZ& position, XYZ& normal, XY& texcoord, float& distance) override;

  // ---- Skinning by the joints of the motion (face_set_skin.cpp)
  // With own points and a motion with a skeleton: the skin points become a
  // copy of the points, each one a joint lists made relative to that
  // joint's parent joint. Run by Initialize.
  void BindSkinPoints();
  // The own skin points, else the parent face set's, else null.
  XYZStream* GetSkinPoints();
  // Draws the skeleton at the motion's current frame: its bones in wire
  // style, else the faces over the skin points posed by the joints. False
  // (nothing drawn) without a skeleton or, out of wire style, without skin
  // points.
  bool DrawSkinnedFaceSet(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack);

  // ---- Edge-collapse ordering (face_set_collapse.cpp)
  // Rewrites the front of the index as its triangles, three entries each
  // without terminators, in the reverse order in which collapsing the
  // cheapest edges removes them. False (index unchanged) when the index has
  // no triangle or too few entries to hold them.
  virtual bool BuildCollapseOrder();

  // ---- Collision face
  FaceSetInterface* AsFaceSetInterface() override { return this; }
  uint32_t IndexedType() override { return kIndexedFaceSet; }
  // The index as the collision tests walk it, where a face ends only at a
  // negative entry: entries outside the points become -1, so that the faces
  // stay numbered as the face normals are.
  const IntegerStream* FaceIndices() override;
  XYZ SphereCenter() override { return center; }
  float SphereRadius() override { return 0; }
  XYZ BoxSizes() override { return XYZ{0, 0, 0}; }

  IntegerStream* index = nullptr;  // owned
  // Texture coordinates the script gives, owned: one per point, one per
  // index entry.
  XYStream* point_tex = nullptr;
  XYStream* index_tex = nullptr;
  // Script fields: "index", "point_tex" and "index_tex" (as the other
  // script arrays) and "crease_angle".
  void* indexField = nullptr;
  void* pointTexField = nullptr;
  void* indexTexField = nullptr;
  double crease_angle = kFaceSetDefaultCrease;
  // The Geometry whose geometry the face set takes over; referenced.
  NamedObject* source = nullptr;
  uint16_t shape_hint = kShapeHintDefault;  // ShapeHint

 protected:
  void DropScaledNormals() override;
  // The cache GetVertexNormals fills and the clear operations drop.
  OwnedBlock<XYZStream>& VertexNormalCache() { return vertexNormals_; }

 private:
  // Which normals the scaled copy holds.
  enum class ScaledKind : uint8_t { kVertex = 0, kCorner = 1, kFace = 2, kNone = 255 };
  void ScaledNormals(XYZStream* normals, ScaledKind kind, XYZStream*& out);
  void ResetBoxes();
  void MarkBoxesStale();
  void BakeSharedPlacement();
  void TakeOver(Object3D* object);
  void TakeOverMembers(Object3D* group);
  template <class F>
  void ForSharingChildren(F&& f);

  OwnedBlock<XYZStream> faceNormals_;
  OwnedBlock<XYZStream> faceCentres_;
  OwnedBlock<XYZStream> vertexNormals_;
  OwnedBlock<XYZStream> smoothNormals_;
  OwnedBlock<XYZStream> scaledNormals_;
  OwnedBlock<IntegerStream> collisionIndex_;
  OwnedBlock<XYStream> pointTexCoords_;
  OwnedBlock<XYStream> cornerTexCoords_;
  OwnedBlock<XYZStream> skinPoints_;
  ScaledKind scaledKind_ = ScaledKind::kNone;
};

FaceSet* AsFaceSet(TreeNode* node);

// Children that draw on this face set's points (they have none of their own).
template <class F>
void FaceSet::ForSharingChildren(F&& f) {
  for (TreeNode* node : ChildrenOf(this))
    if (FaceSet* child = AsFaceSet(node); child && !child->points) f(*child);
}

// The script class "IndexedGeometry" (on "Geometry"), the enumeration
// "ShapeHint" and the script class "FaceSet" (on "IndexedGeometry"), each
// once; InitializeIndexedGeometryClasses calls them in their order.
void RegisterIndexedGeometryClass();
void RegisterShapeHintEnum();
void RegisterFaceSetClass();
