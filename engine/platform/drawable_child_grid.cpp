// The grid of a parent's kept child boxes. Slots are the children's places
// in the ring when the grid was built; a cell holds the slots of the boxes
// that cover it. A box outside the grid's extent is filed in the edge cells,
// and questions are held to the extent the same way, so a box that moved
// far is still found.
#include "engine/platform/drawable_child_grid.h"

#include <algorithm>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/named_drawing_object.h"

namespace {

constexpr int kCellSide = 32;
constexpr int kMostCellsPerSide = 128;

os::IRect Ordered(const os::IRect& r) {
  return os::IRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
}

// Whether the boxes share a pixel; a box without pixels meets nothing.
bool Meet(const os::IRect& a, const os::IRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int CellOf(int at, int origin, int side, int count) { return std::clamp((at - origin) / side, 0, count - 1); }

}  // namespace

bool ChildGrid::ChildrenMeeting(NamedDrawingObject* parent, const os::IRect& box, NamedDrawingObject* after,
                                std::vector<NamedDrawingObject*>& out) {
  out.clear();
  if (!DrawableGeometryKept()) return false;
  if (stale_ || epoch_ != DrawableGeometryEpoch() || metrics_ != ScreenMetricsGeneration()) {
    if (!Build(parent)) return false;
  }
  for (size_t i = 0; i < refiling_.size(); ++i) {
    const int slot = refiling_[i];
    Unfile(slot);
    if (!Resolve(entries_[size_t(slot)])) {
      stale_ = true;
      return false;
    }
    File(slot);
  }
  refiling_.clear();

  int firstSlot = 0;
  if (after) {
    const int slot = after->gridSlot;
    if (slot < 0 || size_t(slot) >= entries_.size() || entries_[size_t(slot)].child != after) return false;
    firstSlot = slot + 1;
  }
  // A pixel of slack on every side: the region tests' rounding.
  const os::IRect wide{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  ++stamp_;
  found_.clear();
  auto take = [&](int slot) {
    Entry& e = entries_[size_t(slot)];
    if (slot < firstSlot || e.seen == stamp_) return;
    e.seen = stamp_;
    found_.push_back(slot);
  };
  int left, top, right, bottom;
  CellSpan(wide, left, top, right, bottom);
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      for (int slot : cells_[size_t(row * columns_ + column)])
        if (Meet(entries_[size_t(slot)].box, wide)) take(slot);
  for (int slot : everywhere_) take(slot);
  std::sort(found_.begin(), found_.end());
  for (int slot : found_) out.push_back(entries_[size_t(slot)].child);
  return true;
}

void ChildGrid::Refile(NamedDrawingObject* child) {
  if (stale_ || building_) return;
  const int slot = child->gridSlot;
  if (slot < 0 || size_t(slot) >= entries_.size() || entries_[size_t(slot)].child != child) {
    stale_ = true;
    return;
  }
  Entry& e = entries_[size_t(slot)];
  if (e.refiling) return;
  e.refiling = true;
  refiling_.push_back(slot);
}

bool ChildGrid::Build(NamedDrawingObject* parent) {
  building_ = true;
  entries_.clear();
  everywhere_.clear();
  refiling_.clear();
  cells_.clear();
  epoch_ = DrawableGeometryEpoch();
  metrics_ = ScreenMetricsGeneration();
  bool resolved = true;
  bool any = false;
  os::IRect extent{0, 0, 0, 0};
  for (TreeNode* node : ChildrenOf(parent)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child) continue;
    child->gridSlot = int(entries_.size());
    entries_.push_back(Entry{child, os::IRect{0, 0, 0, 0}, true, false, 0});
    Entry& e = entries_.back();
    if (!Resolve(e)) {
      resolved = false;
      break;
    }
    if (e.everywhere) continue;
    extent = any ? os::IRect{std::min(extent.left, e.box.left), std::min(extent.top, e.box.top),
                             std::max(extent.right, e.box.right), std::max(extent.bottom, e.box.bottom)}
                 : e.box;
    any = true;
  }
  building_ = false;
  // Resolving may start a new epoch (a window's size settles): the next
  // question builds again.
  if (!resolved || epoch_ != DrawableGeometryEpoch()) {
    stale_ = true;
    return false;
  }
  extent_ = extent;
  const int longest = std::max(extent.right - extent.left, extent.bottom - extent.top);
  cellSide_ = std::max(kCellSide, (longest + kMostCellsPerSide - 1) / kMostCellsPerSide);
  columns_ = std::max(1, (extent.right - extent.left + cellSide_ - 1) / cellSide_);
  rows_ = std::max(1, (extent.bottom - extent.top + cellSide_ - 1) / cellSide_);
  cells_.assign(size_t(columns_) * size_t(rows_), {});
  for (size_t slot = 0; slot < entries_.size(); ++slot) File(int(slot));
  stale_ = false;
  return true;
}

// The child's kept box, or everywhere when it keeps none or its children
// may draw outside it.
bool ChildGrid::Resolve(Entry& entry) {
  NamedDrawingObject* child = entry.child;
  const ResolvedGeometry* g = child->Geometry();
  entry.refiling = false;
  if (!g) return false;
  entry.box = Ordered(g->hitRect);
  entry.everywhere = g->epoch == 0 || (child->firstChild && (child->controlNodes || !child->RestrainChild()));
  return true;
}

void ChildGrid::File(int slot) {
  const Entry& e = entries_[size_t(slot)];
  if (e.everywhere) {
    everywhere_.push_back(slot);
    return;
  }
  int left, top, right, bottom;
  CellSpan(e.box, left, top, right, bottom);
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) cells_[size_t(row * columns_ + column)].push_back(slot);
}

void ChildGrid::Unfile(int slot) {
  const Entry& e = entries_[size_t(slot)];
  auto drop = [slot](std::vector<int>& list) {
    const auto at = std::find(list.begin(), list.end(), slot);
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
  };
  if (e.everywhere) {
    drop(everywhere_);
    return;
  }
  int left, top, right, bottom;
  CellSpan(e.box, left, top, right, bottom);
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) drop(cells_[size_t(row * columns_ + column)]);
}

void ChildGrid::CellSpan(const os::IRect& box, int& left, int& top, int& right, int& bottom) const {
  left = CellOf(box.left, extent_.left, cellSide_, columns_);
  top = CellOf(box.top, extent_.top, cellSide_, rows_);
  right = CellOf(box.right, extent_.left, cellSide_, columns_);
  bottom = CellOf(box.bottom, extent_.top, cellSide_, rows_);
}
