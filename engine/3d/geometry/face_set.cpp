/*
 * Keeps the arrays of indexed geometry in two forms: the blocks held by the script's fields and
 * the streams the engine works on. Assignments are copied from field to stream, and geometry
 * changed here is written back as new blocks. A child face set without points works on its
 * parent's array, so an edit made through the child has to clear caches and rewrite fields in the
 * parent as well. Boxes are cached by width, where zero or less means they must be measured again.
 */
#include "engine/3d/geometry/face_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/face_set_skin.h"
#include "engine/3d/geometry/grid_drawers.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// A script stream block read into an array of the engine's layout: null
// for no block, an empty one, a block of other elements or one too large.
template <class S>
S* ArrayOfField(void* block, int kernelType, S* (*make)(int)) {
  using Element = typename S::ElementType;
  const StreamView view = ViewStream(KernelType(kernelType), block);
  // The count limit keeps the byte size within an int: for 12-byte elements it is 178956970. The
  // element sizes must agree because the data is copied as raw bytes.
  if (!block || view.count == 0 || view.count > uint32_t(INT32_MAX / sizeof(Element)) ||
      ElementSize(view.element) != sizeof(Element))
    return nullptr;
  S* array = make(int(view.count));
  if (array) std::memcpy(array->Elements(), view.data, view.count * sizeof(Element));
  return array;
}

template <class S>
void ReadField(void* block, int kernelType, S*& array, S* (*make)(int)) {
  // The old array is freed even when the block yields nothing, so an empty or unsuitable block
  // leaves the array null.
  S* read = ArrayOfField(block, kernelType, make);
  MemFree(array);
  array = read;
}

// The array written back into its field as a new block.
template <class S>
void WriteField(const S* array, int kernelType, void*& block) {
  using Element = typename S::ElementType;
  // The old block goes first, so an empty array or an unsuitable type leaves the field null and
  // not holding outdated data.
  MemFree(block);
  block = nullptr;
  ObjType* type = KernelType(kernelType);
  const int n = ElementCount(array);
  if (n == 0 || !type || ElementSize(type->ElementType()) != sizeof(Element)) return;
  block = NewStreamBlock(type->ElementType(), false, uint32_t(n));
  if (block) std::memcpy(ViewStream(type, block).data, array->Elements(), size_t(n) * sizeof(Element));
}

// These wrappers give the stream makers the one-argument signature that ReadField takes as a
// function pointer.
XYZStream* MakePoints(int n) { return NewXYZStream(n); }
ColorStream* MakeColours(int n) { return NewColorStream(n); }
IntegerStream* MakeIntegers(int n) { return NewIntegerStream(n); }
XYStream* MakeTexCoords(int n) { return NewXYStream(n); }

}  // namespace

// Counts with a visitor that does nothing. The index 0 1 2 -1 3 4 5 has 2 faces over 6 points, but
// 3 over 4 points: entries 4 and 5 each end a face, the last one empty.
int32_t CountFaces(const IntegerStream* index, int32_t pointCount) {
  return ForEachFace(index, pointCount, [](int32_t, int32_t, int32_t) {});
}

FaceSet* AsFaceSet(TreeNode* node) {
  Object3D* object = AsObject3D(node);
  // The tag is a cheap first test; the cast still decides, so the result can be null even with the
  // tag set.
  return object && (object->ObjTag3D() & kTag3DFaceSet) ? dynamic_cast<FaceSet*>(object) : nullptr;
}

// ---- IndexedGeometry -------------------------------------------------------------

IndexedGeometry::IndexedGeometry(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {}

// Fields the script has not set are skipped, since reading a null block would free an array that
// was filled by other means.
void IndexedGeometry::ReadScriptArrays() {
  if (pointsField) ReadField(pointsField, kKernelXYZScaleStream, points, MakePoints);
  if (colorsField) ReadField(colorsField, kKernelColorStream, colors, MakeColours);
  if (colorIndexField) ReadField(colorIndexField, kKernelIntegers, color_index, MakeIntegers);
}

// Reads the named field even when it is null, so assigning nothing clears the array, unlike in
// ReadScriptArrays.
bool IndexedGeometry::ReadScriptArray(void* member) {
  if (member == &pointsField) ReadField(pointsField, kKernelXYZScaleStream, points, MakePoints);
  if (member == &colorsField) ReadField(colorsField, kKernelColorStream, colors, MakeColours);
  if (member == &colorIndexField) ReadField(colorIndexField, kKernelIntegers, color_index, MakeIntegers);
  return member == &pointsField || member == &colorsField || member == &colorIndexField;
}

void IndexedGeometry::Initialize() {
  // A virtual call: for a face set it reads the index and texture coordinate fields too.
  ReadScriptArrays();
  Geometry3D::Initialize();
}

void IndexedGeometry::WhenAttributeChanged(void* member) {
  // A face set has read the field already.
  if (!AsFaceSet(this)) ReadScriptArray(member);
  Geometry3D::WhenAttributeChanged(member);
}

void IndexedGeometry::ReadIntegersField(void* block, IntegerStream*& array) {
  ReadField(block, kKernelIntegers, array, MakeIntegers);
}

void IndexedGeometry::WriteIntegersField(const IntegerStream* array, void*& block) {
  WriteField(array, kKernelIntegers, block);
}

// Every field gets a new block, so a block pointer taken from one of these fields earlier is no
// longer valid.
void IndexedGeometry::WriteScriptArrays() {
  WriteField(points, kKernelXYZScaleStream, pointsField);
  WriteField(colors, kKernelColorStream, colorsField);
  WriteField(color_index, kKernelIntegers, colorIndexField);
}

void IndexedGeometry::Clearance() {
  shadedColors_.reset();
  for (void** field : {reinterpret_cast<void**>(&points), reinterpret_cast<void**>(&colors),
                       reinterpret_cast<void**>(&color_index), &pointsField, &colorsField, &colorIndexField}) {
    MemFree(*field);
    *field = nullptr;
  }
  Geometry3D::Clearance();
}

void IndexedGeometry::SetRGBAIntensity(float* f) {
  Geometry3D::SetRGBAIntensity(f);
  const int32_t n = ElementCount(colors);
  if (n == 0) return;
  // Shading starts from the own colours each time, so repeated calls do not compound. If the
  // allocation fails, DrawColors falls back to the own colours.
  shadedColors_.reset(NewColorStream(n));
  if (!shadedColors_) return;
  // Red, green and blue are left alone unless one factor is below 1; alpha is scaled in either
  // case. With a factor of 0.5 a red of 200 becomes 100.
  const bool dimmed = f[0] < 1.0f || f[1] < 1.0f || f[2] < 1.0f;
  for (int32_t k = 0; k < n; ++k) {
    RGBA c = (*colors)[k];
    if (dimmed) {
      c.red = uint8_t(float(c.red) * f[0]);
      c.green = uint8_t(float(c.green) * f[1]);
      c.blue = uint8_t(float(c.blue) * f[2]);
    }
    c.alpha = uint8_t(float(c.alpha) * f[3]);
    (*shadedColors_)[k] = c;
  }
  ClearDrawList();
}

void IndexedGeometry::BoxOfPoints(XYZWHD& out, const XYZ* p, const IntegerStream* only, int32_t count) {
  PointExtent extent;
  if (only) {
    // Entries outside the points are skipped, which covers the -1 that ends each face.
    for (int32_t k = 0, n = ElementCount(only); k < n; ++k)
      if ((*only)[k] >= 0 && (*only)[k] < count) extent.Add(p[(*only)[k]]);
  } else {
    for (int32_t k = 0; k < count; ++k) extent.Add(p[k]);
  }
  // With nothing to measure, both the cache and the caller's box stay as they were.
  if (!extent.any) return;
  // A skinned geometry also reaches as far as its posed joints.
  AddSkeletonToExtent(motion, extent);
  boxBeforeTransform = extent.Box();
  out = boxBeforeTransform;
}

void IndexedGeometry::BoundBoxBeforeTransform(XYZWHD& out, int) {
  // A box of width 0 does not count as cached and is measured again on each call.
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  if (XYZStream* p = GetPoints(); p && ElementCount(p) > 0) BoxOfPoints(out, p->Elements(), nullptr, p->count);
}

void IndexedGeometry::MirrorPoints(XYZStream* p, unsigned short axis, float pivot) {
  auto along = [axis](XYZ& q) -> float& { return axis == kAxisX ? q.x : axis == kAxisY ? q.y : q.z; };
  // With no pivot given, the middle of the box is used: low 2 and extent 4 give 4, and a point at
  // 5 moves to 3. The bounds start at zero because the box call may leave them untouched.
  if (pivot == kUnsetValue) {
    XYZWHD bounds{0, 0, 0, 0, 0, 0};
    BoundBoxBeforeTransform(bounds, 0);
    XYZ low{bounds.x, bounds.y, bounds.z}, extent{bounds.w, bounds.h, bounds.d};
    pivot = along(low) + along(extent) / 2;
  } else {
    // With a given pivot the centre is mirrored as well: a centre at 1 about a pivot of 3 moves to
    // 5.
    float& c = along(center);
    c = 2 * pivot - c;
    PlacementChanged();
  }
  for (int32_t k = 0, n = ElementCount(p); k < n; ++k) {
    float& v = along((*p)[k]);
    v = 2 * pivot - v;
  }
}

// ---- FaceSet -----------------------------------------------------------------------

FaceSet::FaceSet(unsigned long classId, const char* name, NamedObject* parent)
    : IndexedGeometry(classId, name, parent) {}

// The class ID is 0 while the class "FaceSet" is not registered.
FaceSet::FaceSet(const char* name, NamedObject* parent)
    : FaceSet(RegisteredType("FaceSet") ? RegisteredType("FaceSet")->ClassID() : 0, name, parent) {}

void FaceSet::ReadScriptArrays() {
  IndexedGeometry::ReadScriptArrays();
  if (indexField) ReadField(indexField, kKernelIntegers, index, MakeIntegers);
  if (pointTexField) ReadField(pointTexField, kKernelXYScaleStream, point_tex, MakeTexCoords);
  if (indexTexField) ReadField(indexTexField, kKernelXYScaleStream, index_tex, MakeTexCoords);
}

// Only the index is added here; the script's texture coordinate blocks stay in their fields.
void FaceSet::WriteScriptArrays() {
  IndexedGeometry::WriteScriptArrays();
  WriteField(index, kKernelIntegers, indexField);
}

void FaceSet::Initialize() {
  ReadScriptArrays();
  // Kinds that build their own points and index keep no source.
  if (source && (IndexedType() & kIndexedBuildsOwnGeometry)) {
    source->SubRefObject(this);
    source = nullptr;
  }
  // Comes before the triangulation so that an index taken over from the source is split into
  // triangles too.
  TakeOverSource();
  if (index) {
    // A null result keeps the polygon index as it is.
    if (IntegerStream* triangles = GetTriangleIndex(index)) {
      MemFree(index);
      index = triangles;
    }
  }
  // Must precede the base call, which reads the set fields again: without it the script's polygon
  // index would replace the triangles just made.
  WriteScriptArrays();
  IndexedGeometry::Initialize();
  // Comes last because it copies the points, and the base call may have replaced that array.
  BindSkinPoints();
}

void FaceSet::Clearance() {
  ClearNormals();
  pointTexCoords_.reset();
  cornerTexCoords_.reset();
  skinPoints_.reset();
  for (void** field : {reinterpret_cast<void**>(&index), reinterpret_cast<void**>(&point_tex),
                       reinterpret_cast<void**>(&index_tex), &indexField, &pointTexField, &indexTexField}) {
    MemFree(*field);
    *field = nullptr;
  }
  IndexedGeometry::Clearance();
}

FaceSet* FaceSet::ParentFaceSet() { return AsFaceSet(Encloser()); }

// Climbs through enclosing face sets until one has points; a parent of another kind ends the
// search.
XYZStream* FaceSet::GetPoints() {
  if (points) return points;
  FaceSet* parent = ParentFaceSet();
  return parent ? parent->GetPoints() : nullptr;
}

// Affects this face set only, whereas MarkBoxesStale also goes down into the children sharing the
// points. Both leave a width that BoundBoxBeforeTransform does not accept as cached.
void FaceSet::ResetBoxes() {
  boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  box.w = -1;
}

void FaceSet::MarkBoxesStale() {
  boxBeforeTransform.w = -1;
  box.w = -1;
  ForSharingChildren([](FaceSet& child) { child.MarkBoxesStale(); });
}

void FaceSet::ClearTexCoord() {
  pointTexCoords_.reset();
  cornerTexCoords_.reset();
  ClearDrawList();
  ForSharingChildren([](FaceSet& child) { child.ClearTexCoord(); });
}

void FaceSet::ClearPoints() {
  ClearDrawList();
  ClearNormals();
  ClearTexCoord();
  MarkBoxesStale();
  // The parent is marked by width alone and only one level up.
  if (!points)
    if (FaceSet* parent = ParentFaceSet()) parent->boxBeforeTransform.w = parent->box.w = -1;
}

void FaceSet::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  if (points || boxBeforeTransform.w > 0) {
    IndexedGeometry::BoundBoxBeforeTransform(out, flag);
    return;
  }
  // A sharing child is measured over the points its own index names, not over the parent's whole
  // array. Without points or an index the caller's box is left unchanged.
  XYZStream* shared = GetPoints();
  if (!shared || !index) return;
  BoxOfPoints(out, shared->Elements(), index, ElementCount(shared));
}

void FaceSet::MergeFaceSet(FaceSet* other) {
  if (!other || other == this || ElementCount(other->points) == 0) return;
  const int32_t mine = ElementCount(points);
  // With no points here the other array is taken over whole, and the other's index stays valid
  // because its points keep their numbers.
  if (mine == 0) {
    MemFree(points);
    points = other->points;
    other->points = nullptr;
  } else {
    // Summed in 64 bits so that the limit can be tested before an int would overflow. Returning
    // here or after a failed allocation leaves the other face set untouched.
    const int64_t total = int64_t(mine) + other->points->count;
    if (total > INT32_MAX) return;
    XYZStream* grown = ReNewXYZStream(int32_t(total), points);
    if (!grown) return;
    points = grown;
    std::memcpy(points->Elements() + mine, other->points->Elements(), sizeof(XYZ) * size_t(other->points->count));
    MemFree(other->points);
    other->points = nullptr;
    // The appended points start at number mine, so with 8 points here an entry of 2 becomes 10,
    // while negative terminators stay. The other face set now has no points and finds these only
    // as a child of this one.
    for (int32_t k = 0, n = ElementCount(other->index); k < n; ++k)
      if ((*other->index)[k] >= 0) (*other->index)[k] += mine;
  }
  ClearPoints();
  other->ClearPoints();
  WriteScriptArrays();
  other->WriteScriptArrays();
}

// Without own points this mirrors the parent's whole array, including points this index does not
// name.
void FaceSet::Flip(unsigned short axis, float pivot) {
  XYZStream* p = GetPoints();
  if (!p || axis < kAxisX || axis > kAxisZ) return;
  MirrorPoints(p, axis, pivot);
  ClearNormals();
  ClearDrawList();
  // Has to follow MirrorPoints, which may measure and cache the box from the points before they
  // move.
  ResetBoxes();
  if (points)
    WriteScriptArrays();
  else if (FaceSet* parent = ParentFaceSet())
    parent->WriteScriptArrays();
  // Children sharing the points have moved with them already. Children with their own points, and
  // shapes, are mirrored about 0, which is a real pivot and so moves a child's centre too.
  for (TreeNode* node : ChildrenOf(this)) {
    if (FaceSet* child = AsFaceSet(node); child && child->points)
      child->Flip(axis, 0);
    else if (Shape3D* shape = AsShape3D(node))
      shape->Flip(axis, 0);
  }
}

// A child face set that shares its parent's points carries no placement of
// its own: a move is baked into the points its index names.
void FaceSet::BakeSharedPlacement() {
  XYZStream* shared = GetPoints();
  Matrix4* placement = GetSelfMatrix();
  if (!shared || !placement || !index) return;
  Matrix4 m;
  std::memcpy(&m, placement, sizeof m);
  // Marks points already moved, since triangles share corners: with the index 0 1 2 -1 0 2 3 -1,
  // points 0 and 2 would otherwise be transformed twice.
  std::vector<uint8_t> done(size_t(ElementCount(shared)), 0);
  for (int32_t k = 0, n = ElementCount(index); k < n; ++k) {
    const int32_t i = (*index)[k];
    if (i < 0 || i >= int32_t(done.size()) || done[size_t(i)]) continue;
    done[size_t(i)] = 1;
    Transform(m, (*shared)[i]);
  }
  // The placement is now in the points, so it is reset to neutral; keeping it would apply the move
  // a second time.
  center = XYZ{0, 0, 0};
  scale = XYZ{1, 1, 1};
  angle = 0;
  PlacementChanged();
  if (FaceSet* parent = ParentFaceSet()) {
    parent->ClearPoints();
    parent->WriteScriptArrays();
  }
}

void FaceSet::WhenAttributeChanged(void* member) {
  // Until the node is realized most of the clearing below is skipped, and taking over the source
  // is left to Initialize.
  const bool realized = Realized();
  ReadScriptArray(member);
  // The collision index is derived from the index, so it is dropped with it.
  if (member == &indexField) {
    ReadField(indexField, kKernelIntegers, index, MakeIntegers);
    collisionIndex_.reset();
  }
  // Either field causes both to be read, and a null field clears its array.
  if (member == &pointTexField || member == &indexTexField) {
    ReadField(pointTexField, kKernelXYScaleStream, point_tex, MakeTexCoords);
    ReadField(indexTexField, kKernelXYScaleStream, index_tex, MakeTexCoords);
    ClearDrawList();
  }
  if (member == &points || member == &pointsField) {
    if (realized) {
      ClearNormals();
      ClearTexCoord();
      ResetBoxes();
    }
  } else if (member == &source || (source && member == source)) {
    if (realized) TakeOverSource();
    collisionIndex_.reset();
    ClearNormals();
    ClearTexCoord();
    ResetBoxes();
    WriteScriptArrays();
  } else if (member == &colors || member == &colorsField || member == &material) {
    if (realized) ClearTexCoord();
  } else if (member == &crease_angle) {
    if (realized) {
      ClearSmoothNormals();
      ClearDrawList();
    }
  } else if (WithinField(member, center) || WithinField(member, scale) || WithinField(member, axis) ||
             member == &angle) {
    // Only a child drawing on its parent's points bakes a move; a face set with its own points
    // keeps its placement. WithinField also accepts a change to a single component of a field.
    if (realized && !points && ParentFaceSet()) BakeSharedPlacement();
  }
  IndexedGeometry::WhenAttributeChanged(member);
}
