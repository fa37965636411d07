/*
 * Merges two face sets by building new point, index and texture streams from both and then
 * deleting the inputs. JoinedStream does each concatenation; TakeAlone handles the cases where one
 * input survives as it is. The inputs are read until the new set is initialised, so they are
 * deleted last.
 */
#include "engine/3d/geometry/combine_indexed_geometry.h"

#include <cstdint>
#include <cstring>

#include "engine/3d/geometry/face_set.h"
#include "engine/core/memory.h"

namespace {

// a's elements followed by b's in a new stream; null when both are empty or
// the total does not fit.
template <class S>
S* JoinedStream(const S* a, const S* b, S* (*make)(int)) {
  // Summed in 64 bits, so the limit is tested before the total is narrowed to int.
  const int64_t na = ElementCount(a), nb = ElementCount(b);
  if (na + nb == 0 || na + nb > INT32_MAX) return nullptr;
  S* joined = make(int(na + nb));
  if (!joined) return nullptr;
  using Element = typename S::ElementType;
  if (na) std::memcpy(joined->Elements(), a->Elements(), size_t(na) * sizeof(Element));
  if (nb) std::memcpy(joined->Elements() + na, b->Elements(), size_t(nb) * sizeof(Element));
  return joined;
}

XYZStream* NewJoinedPoints(int n) { return NewXYZStream(n); }
IntegerStream* NewJoinedIndex(int n) { return NewIntegerStream(n); }
XYStream* NewJoinedCoords(int n) { return NewXYStream(n); }

void DeleteFaceSet(FaceSet* faces) {
  faces->RemoveForDelete();
  TreeNode::Free(faces);
}

FaceSet* TakeAlone(FaceSet* faces, NamedObject* owner) {
  // A null owner leaves the face set under its present parent.
  if (owner && faces->ParentObject() != owner) faces->Reparent(owner);
  faces->draw_style &= ~kDrawStyleHidden;
  return faces;
}

}  // namespace

FaceSet* CombineIndexedGeometry(FaceSet* first, FaceSet* second, NamedObject* owner) {
  if (!first || !second) {
    FaceSet* alone = first ? first : second;
    return alone ? TakeAlone(alone, owner) : nullptr;
  }
  // This count is also the shift for the second's index entries.
  const int64_t firstCount = ElementCount(first->GetPoints());
  const int64_t total = firstCount + ElementCount(second->GetPoints());
  const int64_t entries = int64_t(ElementCount(first->index)) + ElementCount(second->index);
  // Tested before anything is built, so the first is still untouched when it is returned.
  if (total > INT32_MAX || entries > INT32_MAX) {
    DeleteFaceSet(second);
    return TakeAlone(first, owner);
  }
  auto* joined = new FaceSet(nullptr, owner);
  joined->points = JoinedStream(first->GetPoints(), second->GetPoints(), NewJoinedPoints);
  joined->index = JoinedStream(first->index, second->index, NewJoinedIndex);
  // Only the entries copied from the second are raised. With 4 points in the first, its 0, 1, 2,
  // -1 become 4, 5, 6, -1; the negative face end stays.
  if (joined->index)
    for (int32_t k = ElementCount(first->index), n = ElementCount(joined->index); k < n; ++k)
      if ((*joined->index)[k] >= 0) (*joined->index)[k] += int32_t(firstCount);
  // Coordinates found in only one input are dropped, as they would not cover the joined faces.
  if (first->material && first->material == second->material) {
    if (first->point_tex && second->point_tex)
      joined->point_tex = JoinedStream(first->point_tex, second->point_tex, NewJoinedCoords);
    if (first->index_tex && second->index_tex)
      joined->index_tex = JoinedStream(first->index_tex, second->index_tex, NewJoinedCoords);
  }
  joined->WriteScriptArrays();
  joined->Initialize();
  DeleteFaceSet(first);
  DeleteFaceSet(second);
  return joined;
}
