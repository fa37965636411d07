// `VEditMark`: the highlight of a selection, a drawable child of the edited
// object holding rectangles in its parent's client coordinates. The owner
// of the selection rebuilds the rectangles (StartSetMark, AddMarkRange...,
// EndSetMark) and calls DrawMark after drawing its own children; the mark
// inverts what lies under its rectangles, so a second drawing restores it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"

// State bits of a mark: set at construction, and, from initialisation, the
// bit that keeps it in front of its siblings.
inline constexpr unsigned long kEditMarkStateBit = 0x20;
inline constexpr unsigned long kEditMarkInFrontBit = 0x1000;

class VEditMark : public NamedDrawingObject {
 public:
  VEditMark(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  WH MySize() override;
  // The rectangles are drawn by DrawMark, not with the children.
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& /*at*/, WH& /*size*/) override {}

  void StartSetMark() { ranges_.clear(); }
  void AddMarkRange(float rx, float ry, float width, float height) { ranges_.push_back(XYWH{rx, ry, width, height}); }
  void EndSetMark();
  bool IsMarkExist() const { return complete_ && !ranges_.empty(); }
  void ClearMark() { complete_ = false; }
  // The rectangles' bounding box: the mark moves to its corner and the
  // rectangles become relative to it. The zero size without rectangles.
  virtual WH UpdateMarkSize();
  // Inverts the rectangles that lie in the parent's view, line by line.
  virtual void DrawMark();
  // The pixels of the rectangles that lie in the parent's view, in window
  // coordinates; false without a drawable parent.
  using NamedDrawingObject::GetThisClipRegion;
  bool GetThisClipRegion(bool margin, os::Region& out) override;

  const std::vector<XYWH>& Ranges() const { return ranges_; }

  uint32_t colour;

 private:
  // Calls `visit` with each rectangle in the parent's view, placed in the
  // drawing coordinates of the parent's window.
  template <typename Visit>
  void EachRangeInView(Visit&& visit);

  bool complete_ = false;
  WH naturalSize_{0, 0};
  std::vector<XYWH> ranges_;
};
