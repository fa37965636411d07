/*
 * Builds the mesh of a generated primitive on demand and keeps the script's edits applied to it.
 * GetPoints and GetIndex start Generate when their stream is missing; it makes the points, then
 * the faces, applies the face edits, and last moves the points by the script's offsets and the
 * displacement map. ClearPoints throws the result away when an attribute that shapes the mesh
 * changes, and the next request builds it again. ToFaceSet copies the finished mesh into an
 * independent face set. In index lists a negative entry ends a face.
 */
#include "engine/3d/geometry/primitive_face.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/3d/geometry/face_set_conversion.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The elements of a script stream block read in place: empty for no block
// or a block of other elements.
template <class Element>
std::span<const Element> StreamFieldElements(void* block, int kernelType) {
  // The span points into the block itself and must not outlive it. Only the element size is
  // compared with Element, not the element type.
  if (!block) return {};
  const StreamView view = ViewStream(KernelType(kernelType), block);
  if (view.count == 0 || ElementSize(view.element) != sizeof(Element)) return {};
  return {reinterpret_cast<const Element*>(view.data), view.count};
}

// The copy has its own memory, so source and copy can be changed and freed apart. An empty source
// gives null, not a stream of length 0.
template <class S>
S* CopyOfStream(const S* from, S* (*make)(int)) {
  const int n = ElementCount(from);
  if (n == 0) return nullptr;
  S* copy = make(n);
  if (copy) std::memcpy(copy->Elements(), from->Elements(), size_t(n) * sizeof(typename S::ElementType));
  return copy;
}

XYZStream* MakePrimitivePoints(int n) { return NewXYZStream(n); }
ColorStream* MakePrimitiveColours(int n) { return NewColorStream(n); }
IntegerStream* MakePrimitiveIntegers(int n) { return NewIntegerStream(n); }

// Whether `point` lies next to entry k of the face: the entry after it, or
// the one before (none before the first entry, none after the last).
bool NeighbourInFace(std::span<const int32_t> face, size_t k, int32_t point) {
  return (k + 1 < face.size() && face[k + 1] == point) || (k > 0 && face[k - 1] == point);
}

}  // namespace

// ---- FaceListBuilder -------------------------------------------------------------

void FaceListBuilder::Polygon(std::span<const int32_t> corners) {
  if (corners.empty()) return;
  // As the face-set initialisation triangulates: a fan from the first
  // corner that passes over later repetitions of it; a face of one or two
  // corners becomes one folded triangle.
  const int32_t first = corners[0];
  // Corners 4, 5, 6, 7 become (4,5,6) and (4,6,7). In 4, 5, 6, 4 the closing 4 is passed over; a
  // lone 9 becomes (9,9,9) and the pair 4, 5 becomes (4,5,4).
  int32_t second = first, previous = first;
  size_t kept = 1;
  for (int32_t corner : corners.subspan(1)) {
    if (kept >= 3 && corner == first) continue;
    if (kept == 1)
      second = corner;
    else
      Triangle(first, previous, corner);
    previous = corner;
    ++kept;
  }
  if (kept == 1) Triangle(first, first, first);
  if (kept == 2) Triangle(first, second, first);
}

// Hands the collected list over as a stream and empties the builder for the next mesh. Null for an
// empty list or one whose length does not fit an int.
IntegerStream* FaceListBuilder::Release() {
  if (list_.empty() || list_.size() > size_t(INT32_MAX)) return nullptr;
  IntegerStream* stream = NewIntegerStream(int(list_.size()));
  if (stream) std::copy(list_.begin(), list_.end(), stream->Elements());
  list_ = {};
  return stream;
}

// ---- Face edits ---------------------------------------------------------------------

bool FaceMatches(std::span<const int32_t> deleted, std::span<const int32_t> face) {
  // An empty request matches no face. Otherwise each of its points must occur in the face, in
  // whatever order.
  if (deleted.empty()) return false;
  for (int32_t point : deleted)
    if (std::find(face.begin(), face.end(), point) == face.end()) return false;
  bool neighbours = true;
  // Requests of one or two points never enter this loop: for them it is enough that the face
  // contains the points.
  for (size_t d = 1; d + 1 < deleted.size(); ++d) {
    const size_t at = size_t(std::find(face.begin(), face.end(), deleted[d]) - face.begin());
    neighbours = NeighbourInFace(face, at, deleted[d + 1]) ||
                 (deleted[d - 1] >= 0 && NeighbourInFace(face, at, deleted[d - 1]));
  }
  return neighbours;
}

// Returns a new list and leaves the given one alone. Separators at the start and repeated ones are
// dropped, as is an entry equal to the one before it: -1, 0, 1, 1, 2, -1, -1 becomes 0, 1, 2, -1.
// Null when nothing is kept.
IntegerStream* CompactIndexList(const IntegerStream* list) {
  std::vector<int32_t> kept;
  kept.reserve(size_t(ElementCount(list)));
  for (int32_t k = 0, n = ElementCount(list); k < n; ++k) {
    const int32_t entry = (*list)[k];
    if (entry < 0 && (kept.empty() || kept.back() < 0)) continue;
    if (entry >= 0 && !kept.empty() && kept.back() == entry) continue;
    kept.push_back(entry);
  }
  if (kept.empty()) return nullptr;
  IntegerStream* compact = NewIntegerStream(int(kept.size()));
  if (compact) std::copy(kept.begin(), kept.end(), compact->Elements());
  return compact;
}

// Lets the script's int type do the conversion into a local, so a number of another kind is
// converted by that type's own rules; a value that is no number gives the fallback.
int32_t IncomingInt(const TaggedValue& value, int32_t fallback) {
  ObjType* type = KernelType(kKernelInt);
  if (!type || !IsNumberKind(value.Kind())) return fallback;
  int32_t stored = fallback;
  TaggedValue copy = value;
  type->SetInstanceValue(&stored, copy, nullptr);
  return stored;
}

void RefusePrimitiveValue(NamedObject* primitive, const char* field, const char* reason) {
  if (!g_scriptContext) return;
  const char* name = primitive && primitive->Name() ? primitive->Name() : "";
  g_scriptContext->LogFault(std::string("\"") + name + "\": the value of \"" + field + "\" is refused: " + reason);
}

// The count is 64 bits wide so that a product of two sizes, multiplied as int64_t, can be tested
// without wrapping: 100000 by 100000 does not fit 32 bits. A count equal to the limit passes.
bool PrimitivePointsAllowed(NamedObject* primitive, const char* field, int64_t points) {
  if (points <= kMaxPrimitivePoints) return true;
  RefusePrimitiveValue(primitive, field, "the mesh would have more than 10000000 points");
  return false;
}

// ---- PrimitiveFace ------------------------------------------------------------------

PrimitiveFace::PrimitiveFace(unsigned long classId, const char* name, NamedObject* parent)
    : FaceSet(classId, name, parent) {}

void PrimitiveFace::Initialize() {
  // Comes before the base initialisation, so that whatever it derives from the sizes sees the
  // checked ones.
  CheckStoredSizes();
  FaceSet::Initialize();
}

// Offers each stored size to AllowAttrChange as if it were newly assigned and replaces a refused
// one. The pairs are handled in order, so a later test sees the earlier corrections; the fallbacks
// themselves are not tested.
void PrimitiveFace::KeepAllowedSizes(std::initializer_list<std::pair<int32_t*, int32_t>> sizes) {
  for (auto [member, fallback] : sizes) {
    TaggedValue stored(KernelType(kKernelInt), IntValue(*member));
    if (!AllowAttrChange(member, stored)) *member = fallback;
  }
}

void PrimitiveFace::Clearance() {
  for (void** field : {&edit_mesh, &add_index, &del_index}) {
    MemFree(*field);
    *field = nullptr;
  }
  FaceSet::Clearance();
}

// Can still return null, when the generation yields no points or when the call comes from inside
// GeneratePoints. The stream stays owned by the primitive.
XYZStream* PrimitiveFace::GetPoints() {
  if (!points) Generate();
  return points;
}

IntegerStream* PrimitiveFace::GetIndex() {
  if (!index) Generate();
  return index;
}

const IntegerStream* PrimitiveFace::FaceIndices() {
  // Makes sure the index exists before the base class reads it.
  GetIndex();
  return FaceSet::FaceIndices();
}

void PrimitiveFace::Generate() {
  // The displacement asks for the normals, which ask for the points.
  if (generating_) return;
  generating_ = true;
  // Only newly made points are adjusted. If just the index was missing, a second adjustment would
  // add the offsets of edit_mesh again.
  const bool fresh = !points;
  if (fresh) points = GeneratePoints();
  if (points && !index) {
    // The faces are made and edited before the points are moved, so normals requested by the
    // displacement can follow the edited faces.
    index = GenerateFaces();
    if (index) ApplyIndexEdits();
  }
  if (fresh && points) AdjustPoints();
  generating_ = false;
}

void PrimitiveFace::ClearPoints() {
  MemFree(points);
  points = nullptr;
  MemFree(index);
  index = nullptr;
  // The next points start undisplaced; with the mark left set, AdjustPoints would return early and
  // skip both offsets and displacement.
  displaced_ = false;
  FaceSet::ClearPoints();
}

void PrimitiveFace::AdjustPoints() {
  const int32_t n = ElementCount(points);
  if (n == 0 || displaced_) return;
  const std::span<const XYZ> offsets = StreamFieldElements<XYZ>(edit_mesh, kKernelXYZScaleStream);
  // Offsets apply only when there is exactly one per point; a list of another length is ignored as
  // a whole.
  if (offsets.size() == size_t(n))
    for (int32_t k = 0; k < n; ++k) {
      XYZ& p = (*points)[k];
      p = XYZ{p.x + offsets[size_t(k)].x, p.y + offsets[size_t(k)].y, p.z + offsets[size_t(k)].z};
    }
  if (Displace()) {
    // The normals were made for the points before they moved, so they are dropped and can be built
    // again from the displaced surface.
    ClearNormals();
    displaced_ = true;
  }
}

bool PrimitiveFace::Displace() {
  const Material* material = AsMaterial(GetMaterial());
  auto* map = material ? dynamic_cast<Texture*>(material->displace_map) : nullptr;
  if (!map) return false;
  const std::span<const uint8_t> pixels = map->GetImagePixels();
  const int width = map->PixelWidth();
  const int height = map->PixelHeight();
  // The pixels are read as four bytes each. This and the other tests come before the first point
  // is moved, so a false result means that the points are unchanged.
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return false;
  const int32_t n = ElementCount(points);
  const XYStream* coords = GetDisplacementTexCoords();
  const XYZStream* normals = GetVertexNormals();
  // Coordinates and normals are looked up by the point's own number, so both must match the points
  // in count.
  if (ElementCount(coords) != n || ElementCount(normals) != n) return false;
  const float low = material->displace_min;
  const float range = material->displace_max - material->displace_min;
  for (int32_t k = 0; k < n; ++k) {
    const XY uv = (*coords)[k];
    // With a width of 256, 0.5 picks column 128; 1.0 would give 256 and is held at 255.
    // Coordinates outside 0 to 1 stick to the border, they do not repeat.
    const int column = std::clamp(int(float(width) * uv.x), 0, width - 1);
    const int row = std::clamp(int(float(height) * uv.y), 0, height - 1);
    // The factor is 1/255 and the pixel's first byte is the height: 0 gives displace_min, 255
    // displace_max. With limits -1 and 3 a byte of 51 gives -1 + 0.2 * 4 = -0.2.
    const float d = low + float(pixels[(size_t(row) * size_t(width) + size_t(column)) * 4]) * 0.003921569f * range;
    const XYZ normal = (*normals)[k];
    XYZ& p = (*points)[k];
    p = XYZ{p.x + d * normal.x, p.y + d * normal.y, p.z + d * normal.z};
  }
  return true;
}

void PrimitiveFace::ApplyIndexEdits() {
  if (!index) return;
  // Deleting comes before adding, so a face from add_index cannot be removed by del_index.
  if (del_index) DeleteIndexFaces(StreamFieldElements<int32_t>(del_index, kKernelIntegers));
  if (add_index) AppendIndexFaces(StreamFieldElements<int32_t>(add_index, kKernelIntegers));
}

// Returns the position of the matching face's first entry in the index, not the number of the
// face, or -1. The walk goes on after a match, hence the test that keeps the first one.
int32_t PrimitiveFace::FindIndexFace(std::span<const int32_t> face) {
  const std::span<const int32_t> entries(index->Elements(), size_t(ElementCount(index)));
  int32_t found = -1;
  ForEachFace(index, INT32_MAX, [&](int32_t, int32_t first, int32_t end) {
    if (found < 0 && FaceMatches(face, entries.subspan(size_t(first), size_t(end - first)))) found = first;
  });
  return found;
}

void PrimitiveFace::DeleteIndexFaces(std::span<const int32_t> faces) {
  bool removed = false;
  size_t first = 0;
  // Runs one step past the end so that a last face without a closing -1 is handled too: 0, 1, 2,
  // -1, 4, 5, 6 holds two faces, closed at k = 3 and k = 7.
  for (size_t k = 0; k <= faces.size(); ++k) {
    if (k < faces.size() && faces[k] >= 0) continue;
    const std::span<const int32_t> face = faces.subspan(first, k - first);
    first = k + 1;
    const int32_t at = face.empty() ? -1 : FindIndexFace(face);
    if (at < 0) continue;
    const int32_t last = std::min(at + int32_t(face.size()), ElementCount(index));
    // Overwriting with -1 keeps the positions of the other faces steady during the loop; the gaps
    // are closed once at the end.
    std::fill(index->Elements() + at, index->Elements() + last, -1);
    removed = true;
  }
  if (!removed) return;
  IntegerStream* compact = CompactIndexList(index);
  if (!compact) {
    // A list with a single separator stands for a mesh without faces. A null index would make
    // GetIndex generate the deleted faces again.
    compact = NewIntegerStream(1);
    if (compact) (*compact)[0] = -1;
  }
  MemFree(index);
  index = compact;
}

void PrimitiveFace::AppendIndexFaces(std::span<const int32_t> faces) {
  const int32_t had = ElementCount(index);
  // Summed in 64 bits, since the new length must fit the int that the stream takes.
  if (faces.empty() || int64_t(had) + int64_t(faces.size()) > INT32_MAX) return;
  IntegerStream* grown = ReNewIntegerStream(had + int32_t(faces.size()), index);
  if (!grown) return;
  index = grown;
  // Copied as they stand, separators included. Nothing is put in between, so the first added face
  // stands apart only if the list so far ends with a negative entry.
  std::copy(faces.begin(), faces.end(), index->Elements() + had);
}

void PrimitiveFace::DropIndexEdits() {
  for (void** field : {&add_index, &del_index}) {
    MemFree(*field);
    *field = nullptr;
  }
}

void PrimitiveFace::WhenAttributeChanged(void* member) {
  // Members are told apart by address. The mesh is dropped before the change is passed on, so the
  // handlers that follow do not find the old one.
  if ((ShapesMesh(member) || member == &style) && Realized()) ClearPoints();
  PrimitiveAttributeChanged(member);
}

void PrimitiveFace::PrimitiveAttributeChanged(void* member) {
  if (member == &edit_mesh || member == &add_index || member == &del_index) {
    if (Realized()) ClearPoints();
    FaceSet::WhenAttributeChanged(member);
  } else if (WithinField(member, center) || WithinField(member, scale) || WithinField(member, axis) ||
             member == &angle) {
    // A face set that takes this primitive as its source draws it under
    // its own placement.
    if (FaceSet* holder = AsFaceSet(Encloser()); holder && holder->source == this) holder->PlacementChanged();
    // Goes past FaceSet's handler straight to that of IndexedGeometry and keeps the mesh: a new
    // placement does not alter the points.
    IndexedGeometry::WhenAttributeChanged(member);
  } else {
    FaceSet::WhenAttributeChanged(member);
  }
}

FaceSet* PrimitiveFace::ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) {
  XYZStream* own = GetPoints();
  if (ElementCount(own) == 0) return nullptr;
  auto* faces = new FaceSet(nullptr, owner ? owner : Encloser());
  faces->center = center;
  faces->scale = scale;
  faces->axis = axis;
  faces->angle = angle;
  faces->style = style;
  faces->draw_style = draw_style;
  // The placement fields were written directly, without an attribute change being reported, so the
  // face set is told here.
  faces->PlacementChanged();
  faces->points = CopyOfStream(own, MakePrimitivePoints);
  faces->index = CopyOfStream(GetIndex(), MakePrimitiveIntegers);
  faces->colors = CopyOfStream(colors, MakePrimitiveColours);
  faces->color_index = CopyOfStream(color_index, MakePrimitiveIntegers);
  // Works on the copied points, so the primitive keeps its own; it comes before WriteScriptArrays
  // so that the script arrays get the baked ones.
  if (matrix) BakeMatrixIntoPoints(faces, *matrix);
  faces->WriteScriptArrays();
  ConvertChildToFaceSet(faces, nullptr);
  if (motion) {
    Object* copied = motion->Copy(faces, nullptr, 0, 1);
    if (NamedObject* copy = copied ? copied->AsNamedObject() : nullptr) {
      // The face set gets its own copy of the motion, marked as a shared reference and with the
      // face set entered as its user before the field is set.
      copy->flags |= kObjSharedReference;
      copy->AddRefObject(faces);
      faces->motion = copy;
    }
  }
  if (!IsAnonymous() && Name()) faces->Rename(Name());
  CopyControlNodesToFaceSet(this, faces);
  // Comes after the mesh, placement, motion and name are in place, so that the initialisation
  // works on the complete face set.
  faces->Initialize();
  if (retarget) ChangeModifiedSource(faces);
  return faces;
}
