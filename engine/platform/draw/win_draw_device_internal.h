// Tables and small rules shared by the files of the 2D device.
#pragma once

#include <cstdint>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/pen.h"
#include "engine/os/raster_op.h"
#include "engine/os/region.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/draw_gc.h"

namespace draw_internal {

// A colour of 0 given to a pen, brush or text stands for the default
// foreground colour.
inline uint32_t ColorOrDefault(uint32_t colour) { return colour ? colour : GetDrawDefaults().foreground; }

// The logical length of one device pixel.
inline float OnePixelLength() {
  const float size = GetScreenMetrics().pixelSize;
  return size > 0 ? size : 1.0f / CurrentDrawGC().logicalPitchX;
}

// 1 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 invisible, 255 user dashes,
// every other value solid.
inline os::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1:
      return os::PenStyle::Dash;
    case 3:
      return os::PenStyle::Dot;
    case 4:
      return os::PenStyle::DashDot;
    case 5:
      return os::PenStyle::DashDotDot;
    case 6:
      return os::PenStyle::Null;
    case 255:
      return os::PenStyle::User;
    default:
      return os::PenStyle::Solid;
  }
}

// The engine's paint modes as binary raster operations; 3 and every value
// outside the table copy.
inline os::Rop2 Rop2OfPaintMode(int mode) {
  static constexpr os::Rop2 kTable[16] = {
      os::Rop2::Black,       os::Rop2::MergePen,  os::Rop2::MergePenNot, os::Rop2::CopyPen,
      os::Rop2::NotMergePen, os::Rop2::Nop,       os::Rop2::XorPen,      os::Rop2::MaskPenNot,
      os::Rop2::MaskNotPen,  os::Rop2::MaskPen,   os::Rop2::Not,         os::Rop2::NotXorPen,
      os::Rop2::NotCopyPen,  os::Rop2::NotXorPen, os::Rop2::MergeNotPen, os::Rop2::White,
  };
  return mode >= 0 && mode < 16 ? kTable[mode] : os::Rop2::CopyPen;
}

// The region combination modes (1 and, 2 or, 3 xor, 4 diff, 5 copy; every
// other value and).
inline os::RegionOp RegionOpOfMode(int mode) {
  switch (mode) {
    case 2:
      return os::RegionOp::Or;
    case 3:
      return os::RegionOp::Xor;
    case 4:
      return os::RegionOp::Diff;
    case 5:
      return os::RegionOp::Copy;
    default:
      return os::RegionOp::And;
  }
}

}  // namespace draw_internal
