#include "engine/platform/outline_path.h"

#include <memory>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/path_joining.h"
#include "engine/platform/outline.h"

namespace {

struct StreamFree {
  void operator()(GeoStream* s) const { MemFree(s); }
};

// x and y of each point of a 3D stream.
std::unique_ptr<GeoStream, StreamFree> FlatCopy(const GeoStream* points) {
  const int n = PointCount(points, 3);
  std::unique_ptr<GeoStream, StreamFree> flat(n ? NewGeoStream(2 * n) : nullptr);
  if (!flat) return flat;
  for (int k = 0; k < n; ++k) {
    (*flat)[2 * k] = (*points)[3 * k];
    (*flat)[2 * k + 1] = (*points)[3 * k + 1];
  }
  return flat;
}

}  // namespace

GeoStream* CombinePath(NamedObject* group) {
  if (!group) return nullptr;
  std::vector<const GeoStream*> lists;
  std::vector<std::unique_ptr<GeoStream, StreamFree>> flattened;
  for (TreeNode* node : ChildrenOf(group)) {
    auto* outline = dynamic_cast<Outline*>(NamedObjectOf(node));
    if (!outline) continue;
    const GeoStream* points = outline->GetDrawPoints();
    if (outline->Dimension() == 3) {
      flattened.push_back(FlatCopy(points));
      points = flattened.back().get();
    }
    lists.push_back(points);
  }
  return CombinePath(lists);
}
