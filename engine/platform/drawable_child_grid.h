// The drawable children of one parent filed by their kept boxes in a grid of
// square cells, so that the region tests of erasing and picking ask only
// the children whose boxes meet an area instead of every sibling.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/os/region.h"

class NamedDrawingObject;

class ChildGrid {
 public:
  // Fills `out` with the drawable children of `parent` that may meet `box`
  // (pixels), in the order of the child ring, from the child after `after`
  // on (all of them for a null `after`); false when the grid cannot answer
  // now (kept geometry is off during captures and under a device matrix),
  // and then the caller walks the ring. A child left out does not meet the
  // box; one that keeps no box, or whose children may reach outside it, is
  // always among the answers.
  bool ChildrenMeeting(NamedDrawingObject* parent, const os::IRect& box, NamedDrawingObject* after,
                       std::vector<NamedDrawingObject*>& out);
  // The child's kept box is gone: it is filed again at the next question.
  void Refile(NamedDrawingObject* child);
  // Every box is gone (the children moved with their parent, or the ring
  // changed): the grid is built again at the next question.
  void Forget() { stale_ = true; }

 private:
  struct Entry {
    NamedDrawingObject* child;
    os::IRect box;
    bool everywhere;
    bool refiling;
    uint32_t seen;
  };
  bool Build(NamedDrawingObject* parent);
  bool Resolve(Entry& entry);
  void File(int slot);
  void Unfile(int slot);
  // The cell columns and rows the box covers, held to the grid.
  void CellSpan(const os::IRect& box, int& left, int& top, int& right, int& bottom) const;

  std::vector<Entry> entries_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> everywhere_;
  std::vector<int> refiling_;
  std::vector<int> found_;
  os::IRect extent_{0, 0, 0, 0};
  int cellSide_ = 64;
  int columns_ = 1;
  int rows_ = 1;
  uint64_t epoch_ = 0;
  uint64_t metrics_ = 0;
  uint32_t stamp_ = 0;
  bool stale_ = true;
  bool building_ = false;
};
