// The words the docking classes share: the docking style of a toolbar, the
// side of a dock, the flags of a slot and the lengths in the scale unit.
#pragma once

#include <cstdint>

#include "engine/app/app_context.h"
#include "engine/core/geo_types.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/platform_context.h"
#include "engine/ui/containers/frame/frame_scalars.h"

// Bits of a toolbar's `style` (the set DockStyle).
enum DockStyleBit : unsigned long {
  kDockExpandable = 1ul << 0,
  kDockNoClose = 1ul << 1,
  kDockFixed = 1ul << 2,
  kDockNoDock = 1ul << 3,
  kDockNoTopBottom = 1ul << 4,  // not moved into the top or bottom dock by dragging
};

// The side code of a dock frame.
enum DockSide : uint16_t { kDockSideLeft = 1, kDockSideRight = 2, kDockSideTop = 4, kDockSideBottom = 8 };

inline bool IsRowSide(uint16_t side) { return side == kDockSideTop || side == kDockSideBottom; }
inline bool IsColumnSide(uint16_t side) { return side == kDockSideLeft || side == kDockSideRight; }

// Action codes between slots and their dock frame: re-lay the slots without
// redrawing (39) or with it (37).
enum : unsigned short { kDockRelayoutQuiet = 39, kDockRelayoutRedraw = 37 };

namespace dock_units {

// n times the scale unit.
inline float U(float n = 1) { return n * frame_scalars::Unit(); }

// Entry n of the application's default colours, `fallback` without an
// application.
inline uint32_t DefaultColour(int n, uint32_t fallback) {
  return g_appContext ? g_appContext->colorTable[n] : fallback;
}

// The docking part of the drag record; null without a platform context.
inline DockDragState* Drag() { return g_platformContext ? &g_platformContext->drag.dock : nullptr; }

// The hit flags last taken under the pointer on `object`; 0 when they were
// taken elsewhere.
inline unsigned long HoverHit(const NamedDrawingObject* object) {
  const PlatformContext* context = g_platformContext;
  return context && context->hoverHitObject == object ? context->hoverHitFlags : 0;
}
inline void SetHoverHit(const NamedDrawingObject* object, unsigned long hit) {
  if (!g_platformContext) return;
  g_platformContext->hoverHitFlags = hit;
  g_platformContext->hoverHitObject = object;
}

}  // namespace dock_units

// Whether a script may store the length: a finite number within 32767
// pixels, given plainly or as a unit count, or a share of the enclosing
// length up to the whole of it; the codes of unset and the display stay
// acceptable. A length below 0 is acceptable only where it
// means "not known yet".
bool AcceptableDockLength(float value, bool negativeMeansUnknown);
// Logs that the object refused a length of a script, naming the field.
void LogRefusedDockLength(const char* className, NamedObject* object, const char* field, float value);

// Hit words that hand a press on to what lies below: inside, and on an
// edge the object does not handle.
constexpr unsigned long kDockHitPassOn = 0xc001;
constexpr unsigned long kDockHitPassOnEdge = 0xc000;

// Rows and columns are laid out by the same code: `along` is x and width in
// a row, y and height in a column; `across` the other.
struct DockAxis {
  bool row = true;
  float Along(const XY& p) const { return row ? p.x : p.y; }
  float Across(const XY& p) const { return row ? p.y : p.x; }
  float Along(const WH& s) const { return row ? s.w : s.h; }
  float Across(const WH& s) const { return row ? s.h : s.w; }
  XY Point(float along, float across) const { return row ? XY{along, across} : XY{across, along}; }
  WH Size(float along, float across) const { return row ? WH{along, across} : WH{across, along}; }
  // The layout bits of filling the length along and across, and of a fixed
  // length along.
  unsigned long UseMaxAlong() const { return row ? 1ul << 20 : 1ul << 21; }
  unsigned long UseMaxAcross() const { return row ? 1ul << 21 : 1ul << 20; }
  unsigned long FixedAlong() const { return row ? 1ul << 10 : 1ul << 11; }
};
