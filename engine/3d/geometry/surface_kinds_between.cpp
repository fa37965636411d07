// "SurfaceBetween": the blend of its key surfaces.
#include <algorithm>
#include <vector>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/geometry/distribution.h"

// Blends the draw grids of two neighbouring child surfaces by delta into one internal surface,
// which is built on first demand and kept in between_. Drawing and the three grid getters all go
// through Between(), so whichever runs first builds the blend and the others reuse it. Changing
// delta after initialization, or clearing the internal points, drops the blend, and the next query
// builds it afresh.
SurfaceBetween::SurfaceBetween(unsigned long classId, const char* name, NamedObject* parent)
    : Surface(classId, name, parent) {}

void SurfaceBetween::WhenAttributeChanged(void* member) {
  if (member == &delta && (flags & kObjInitialized)) ClearInternalPoints();
  Surface::WhenAttributeChanged(member);
}

void SurfaceBetween::DropBetween() {
  if (!between_) return;
  between_->Remove();
  TreeNode::Free(between_);
  between_ = nullptr;
}

void SurfaceBetween::ClearInternalPoints() {
  DropBetween();
  Surface::ClearInternalPoints();
}

// Null when there is no key surface or a grid cannot be had; between_ then stays null and the next
// call tries again.
Surface* SurfaceBetween::Between() {
  if (between_) return between_;
  std::vector<Surface*> keys;
  if (TreeNode* child = firstChild) do {
      Surface* key = AsSurface(NamedObjectOf(child));
      // The blend is itself created with this object as its parent, so internal children are
      // skipped to keep it from serving as a key.
      if (key && !(key->flags & kObjInternal)) keys.push_back(key);
      child = child->Next();
    } while (child != firstChild);
  if (keys.empty()) return nullptr;
  delta = std::clamp(delta, 0.0f, 1.0f);
  int index = 0;
  float fraction = 0;
  FDistributionDelta(delta, 1, int(keys.size()), index, fraction);
  index = std::clamp(index, 0, int(keys.size()) - 1);
  const XYZMatrix* first = keys[size_t(index)]->GetDrawPoints();
  if (!first) return nullptr;
  // The last key has no follower to blend with, so it goes through the overload that takes a
  // single grid.
  XYZMatrix* grid = size_t(index) + 1 < keys.size()
                        ? MakeInBetween_3d(first, keys[size_t(index) + 1]->GetDrawPoints(), fraction)
                        : MakeInBetween_3d(first, delta);
  if (!grid) return nullptr;
  auto* made = new Surface(nullptr, this);
  made->flags |= kObjInternal;
  made->Initialize();
  made->points = grid;
  between_ = made;
  return made;
}

void SurfaceBetween::DrawSelf(SurfaceRenderStruct* render) {
  if (Surface* made = Between()) made->DrawSelf(render);
}

XYZMatrix* SurfaceBetween::GetControlPoints() {
  Surface* made = Between();
  return made ? made->GetControlPoints() : nullptr;
}

XYZMatrix* SurfaceBetween::GetDrawPoints() {
  Surface* made = Between();
  return made ? made->GetDrawPoints() : nullptr;
}

XYZMatrix* SurfaceBetween::GetPoints() {
  Surface* made = Between();
  return made ? made->GetPoints() : nullptr;
}
