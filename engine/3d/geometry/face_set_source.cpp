// A face set's source: another Geometry (or a group of them) whose geometry
// the face set takes over at initialisation and whenever the source
// changes, and the face-set copy that taking over is made from.
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/matrix.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

namespace {

template <class S>
S* ArrayCopy(const S* array, S* (*make)(int)) {
  // An empty array is copied as null, so no zero-length array is allocated.
  const int n = ElementCount(array);
  if (n == 0) return nullptr;
  S* copy = make(n);
  if (copy) std::memcpy(copy->Elements(), array->Elements(), size_t(n) * sizeof(typename S::ElementType));
  return copy;
}

// ArrayCopy takes a pointer to a function of one int. NewXYZStream can be called with a stream as
// well, so these wrappers settle which form is meant.
XYZStream* NewSourcePoints(int n) { return NewXYZStream(n); }
ColorStream* NewSourceColours(int n) { return NewColorStream(n); }
IntegerStream* NewSourceIntegers(int n) { return NewIntegerStream(n); }

template <class T>
void MoveSourceArray(T*& from, T*& to) {
  // The old target is freed before the pointer is replaced, and the giver is cleared so that one
  // owner remains. Passing the same array as both arguments would free it and keep it.
  MemFree(to);
  to = from;
  from = nullptr;
}

// The Geometry members of a group, in child order, inner groups opened.
void CollectSourceMembers(Object3D* group, std::vector<Object3D*>& members) {
  for (TreeNode* node : ChildrenOf(group)) {
    Object3D* member = AsObject3D(node);
    // A child that is not a Geometry3D is skipped together with everything below it. A group is
    // opened but is not a member itself.
    if (!member || !dynamic_cast<Geometry3D*>(member)) continue;
    if (member->ObjTag3D() & kTag3DGroup) CollectSourceMembers(member, members);
    else members.push_back(member);
  }
}

}  // namespace

FaceSet* FaceSet::ToFaceSet(bool, NamedObject* owner, Matrix4* matrix) {
  XYZStream* own = GetPoints();
  if (ElementCount(own) == 0) return nullptr;
  auto* copy = new FaceSet(Name(), owner ? owner : Encloser());
  copy->style = style;
  copy->draw_style = draw_style;
  copy->points = ArrayCopy(own, NewSourcePoints);
  // The face set's own placement is worked into the points first and the caller's `matrix` after
  // it, so `matrix` acts on points that are already placed.
  if (Matrix4* placement = GetSelfMatrix()) Transform(*placement, copy->points);
  copy->index = ArrayCopy(index, NewSourceIntegers);
  copy->colors = ArrayCopy(colors, NewSourceColours);
  copy->color_index = ArrayCopy(color_index, NewSourceIntegers);
  if (matrix) Transform(*matrix, copy->points);
  copy->WriteScriptArrays();
  copy->Initialize();
  return copy;
}

void FaceSet::TakeOver(Object3D* object) {
  FaceSet* from = AsFaceSet(object);
  FaceSet* copy = from ? from->ToFaceSet(true, nullptr, nullptr) : nullptr;
  if (!copy) return;
  // The copy's points in its own placement: a copy that has placed its
  // points already has none, so no placement counts twice.
  if (Matrix4* placement = copy->GetSelfMatrix()) Transform(*placement, copy->points);
  MoveSourceArray(copy->points, points);
  MoveSourceArray(copy->index, index);
  // Points and index are replaced in any case, but colours and colour index are taken only where
  // this face set has none, so its own colouring survives a change of source.
  if (!colors) MoveSourceArray(copy->colors, colors);
  if (!color_index) MoveSourceArray(copy->color_index, color_index);
  // The sub-meshes are gathered first because reparenting changes the child list that this loop
  // walks. They have to move before the copy is freed, or they would go with it.
  std::vector<FaceSet*> meshes;
  for (TreeNode* node : ChildrenOf(copy))
    if (FaceSet* mesh = AsFaceSet(node)) meshes.push_back(mesh);
  for (FaceSet* mesh : meshes) {
    mesh->Reparent(this);
    mesh->flags |= kObjInternal;
  }
  // What was not moved out, such as colours this face set did not need, goes with the copy.
  copy->RemoveForDelete();
  TreeNode::Free(copy);
}

void FaceSet::TakeOverSource() {
  Object3D* from = AsObject3D(source);
  if (!from) return;
  std::vector<Object3D*> members;
  if (from->ObjTag3D() & kTag3DGroup) CollectSourceMembers(from, members);
  else members.push_back(from);
  for (Object3D* member : members) TakeOver(member);
}

void FaceSet::BeforeChildClearance() {
  // The reference is given back while `source` still names the object, then cleared so that later
  // steps of the teardown find none.
  if (source) source->SubRefObject(this);
  source = nullptr;
  IndexedGeometry::BeforeChildClearance();
}

void* FaceSet::RefObjectDeleted(NamedObject* gone) {
  if (!gone || gone != source) return IndexedGeometry::RefObjectDeleted(gone);
  // The sub-meshes taken from the source are this face set's own now.
  ForSharingChildren([](FaceSet& mesh) { mesh.flags &= ~static_cast<decltype(mesh.flags)>(kObjInternal); });
  source = nullptr;
  return &source;
}

void FaceSet::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Only the pointer is exchanged here, and no geometry is taken over. The test of `old` keeps a
  // null `old` from matching an unset source.
  if (old && source == old) source = now;
  IndexedGeometry::RefObjectChanged(old, now);
}

bool FaceSet::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &source) {
    // A value of another kind is read as no object, so it passes the test below and is left to the
    // base class.
    auto* now = IsObjectCode(value.Kind()) || value.Kind() == kValueRef ? static_cast<NamedObject*>(value.value.p)
                                                                        : nullptr;
    // A source that is this face set or one of its ancestors would have it take over geometry it
    // belongs to itself. The refusal holds without a script context too; only the message is then
    // left out.
    if (now && ((IndexedType() & kIndexedBuildsOwnGeometry) || now == this || now->IsAncestorOf(this, nullptr))) {
      if (g_scriptContext)
        g_scriptContext->LogFault(std::string("FaceSet \"") + (Name() ? Name() : "") +
                                  "\": \"source\" takes no face set that builds its own geometry, nor the face set "
                                  "itself or one of its parents; the value is refused");
      return false;
    }
  }
  return IndexedGeometry::AllowAttrChange(member, value);
}
