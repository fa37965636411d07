// Small pieces shared by the drawing walk, the clip regions and erasing:
// the current device, pixel lengths in logical units, pixel rectangles of
// logical ones, and the bracket that selects a clip region and puts the
// device's previous clip back.
#pragma once

#include <optional>

#include "engine/core/geo_types.h"
#include "engine/os/region.h"

class DrawDeviceInterface;

namespace drawable_clip {

// The device of the current graphics context; null without one.
DrawDeviceInterface* CurrentDevice();

// The logical length of n device pixels (1 to 12).
float PixelLength(int n);

// The pixels of the logical rectangle (pos, size): the left and top pixels
// of pos, and as many columns and rows as the size covers.
os::IRect StandardPixelRect(XY pos, WH size);

// Selects a clip region on the device, cut by the clip the device had, and
// selects that clip again when it ends (or at Restore). A device that keeps
// its clips narrows and gives them back itself, and nothing is copied.
class ClipBracket {
 public:
  ClipBracket() = default;
  ClipBracket(const ClipBracket&) = delete;
  ClipBracket& operator=(const ClipBracket&) = delete;
  ~ClipBracket() { Restore(); }

  // Takes the region (cut by the saved clip) as the device's clip.
  void Select(DrawDeviceInterface* device, os::Region& region);
  // The same for one pixel box (right and bottom outside).
  void SelectBox(DrawDeviceInterface* device, const os::IRect& box);
  // Only keeps the device's clip, to be put back at Restore.
  void Save(DrawDeviceInterface* device);
  bool Active() const { return device_ != nullptr; }
  void Restore();

 private:
  DrawDeviceInterface* device_ = nullptr;
  bool pushed_ = false;
  std::optional<os::Region> saved_;
};

}  // namespace drawable_clip
