/*
 * Joins a container of drawables to the window object that shows it. The stored place and size may
 * be codes (unset, pixels, parts of the screen), which are resolved when used and written back in
 * the same form. OpenWindow settles a size, creates an in-app or an OS window, places it and
 * realizes it; CloseWindow and WhenDestroy undo this, with status bits keeping the teardown from
 * running twice. The window pointer is the shared hinge: while it is set, sizes are mostly read
 * from it, otherwise from the stored values, the children and finally the screen.
 */
#include "engine/platform/drawing_composite.h"

#include <algorithm>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/window.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/screen_connection.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// The drawable state bit of an open composite.
constexpr unsigned long kDrawStateOpen = 0x1;

// The composite's own draw-style bit (no member name).
constexpr unsigned long kCompositeDrawStyle = 0x100;
// The window that carries wrapper windows, in pixels.
constexpr float kWrapperCarrierWidth = 268;
constexpr float kWrapperCarrierHeight = 252;
// What a wrapper window adds to its carrier's style: Child, Popup,
// KeepZOrder, SaveUnder and NoActivate.
constexpr unsigned long kWrappedWindowStyle = 0x3015;
// Window sides where nothing else gives one, as parts of the screen.
constexpr float kFallbackWidthShare = 0.95f;
constexpr float kFallbackHeightShare = 0.87f;

bool IsRelative(float size) { return size >= kGeoRelativeStart; }
// The pixel band ends where the relative codes begin, so a side is never both. Ordinary lengths
// lie below either band.
bool InPixelBand(float size) { return size >= kGeoPixelBandStart && size < kGeoRelativeStart; }

// The length of one pixel of the pixel band, in logical units.
float ScaleUnit() {
  const float unit = GetScreenMetrics().pixelUnit[0];
  // The unit is used as a divisor when a side is stored back, so a value that is not positive is
  // replaced by 1.
  return unit > 0 ? unit : 1.0f;
}

// With a unit of 2, a stored kGeoPixelZero + 300 resolves to 600. A relative code is not resolved
// here and comes back as it went in, so callers that can meet one must handle it themselves.
float ResolveStoredSide(float size) {
  if (InPixelBand(size)) return (size - kGeoPixelZero) * ScaleUnit();
  if (size == kGeoScreenWidth) return DisplayWidth();
  if (size == kGeoScreenHeight) return DisplayHeight();
  return size;
}

// A side the window took, stored back in the plain form of the stored value.
float ReencodePlainSide(float stored, float given, float screen, float screenCode) {
  // The whole-screen code survives only when the new side is exactly the screen's. Any other
  // length replaces it, while a pixel-band side is converted back by the reverse of
  // ResolveStoredSide.
  if (stored == screenCode && given == screen) return screenCode;
  if (InPixelBand(stored)) return given / ScaleUnit() + kGeoPixelZero;
  return given;
}

// Relative codes count in ten-thousandths of the screen: 400 on a screen of 1000 is stored as
// kGeoRelativeZero + 4000. Without a screen size the plain length is kept, which avoids a division
// by zero.
float ReencodeRelativeSide(float given, float screen) {
  return screen > 0 ? given / screen * 10000.0f + kGeoRelativeZero : given;
}

WH DisplaySize() { return WH{DisplayWidth(), DisplayHeight()}; }

}  // namespace

XY GetDefaDisplayPos(const WH& size) {
  const float dw = DisplayWidth();
  const float dh = DisplayHeight();
  // A screen at least twice as wide as high is treated as two halves side by side, and the window
  // is centred in the left one. On 3840 by 1080 a window of 800 by 600 lands at 560, 240. One
  // taller than 1.5 times its width uses its upper half, and a window too large for the area
  // starts at 0.
  const float across = 2 * dh <= dw ? dw * 0.5f : dw;
  const float down = dh > dw * 1.5f ? dh * 0.5f : dh;
  return XY{std::max(0.0f, (across - size.w) * 0.5f), std::max(0.0f, (down - size.h) * 0.5f)};
}

// ---- Construction ------------------------------------------------------------------------

DrawingComposite::DrawingComposite(const char* name) : DrawingComposite(ClassIdByName("Composite"), name) {}

DrawingComposite::DrawingComposite(const char* name, NamedObject* parentObject)
    : DrawingComposite(ClassIdByName("Composite"), name, parentObject) {}

DrawingComposite::DrawingComposite(unsigned long classId, const char* name) : NamedDrawingObject(classId, name) {
  initState();
}

DrawingComposite::DrawingComposite(unsigned long classId, const char* name, NamedObject* parentObject)
    : NamedDrawingObject(classId, name, parentObject) {
  initState();
}

void DrawingComposite::initState() {
  // The application's default window: no size, an unset position, the
  // origin at 0, 0.
  win_width = win_height = 0;
  win_x = win_y = kCompositeUnset;
  restoreRect = XYWH{0, 0, 0, 0};
  lastPointer = XY{0, 0};
  draw_style |= kCompositeDrawStyle;
}

// ---- Life cycle --------------------------------------------------------------------------

void DrawingComposite::FreeWindow() {
  if (!window) return;
  WinObject* gone = window;
  // The member is emptied and the owner cleared before Close, so anything that closing sets off no
  // longer finds this window here; WhenDestroy would return at its comparison. Freeing comes last,
  // after the object has left the tree.
  window = nullptr;
  if (focusWindow == gone) focusWindow = nullptr;
  if (grabWindow == gone) grabWindow = nullptr;
  gone->ClearOwner();
  gone->Close();
  gone->Remove();
  TreeNode::Free(gone);
}

void DrawingComposite::BeforeChildClearance() {
  if (g_platformContext) g_platformContext->DeleteTimerEvents(this);
  // The saved objects are let go while the children still exist, since they may be among them and
  // each holds a reference entry to this composite.
  ReleaseSaved(savedGrab);
  ReleaseSaved(savedFocus);
  ReleaseSaved(savedFocusCarrier);
  savedFocusType = nullptr;
  // An in-app window goes now, before the children; an OS window stays until Clearance.
  if (window && !HasOSWindow()) FreeWindow();
  // Objects waiting for this window's deletion go with it.
  deleteQueue.FreeAll();
  NamedDrawingObject::BeforeChildClearance();
}

void DrawingComposite::Clearance() {
  floatingWindows.Clearance();
  activeSensors.Clearance();
  // The platform context holds plain pointers to this composite, so they are emptied here and do
  // not outlive it. The three popup-menu fields go together because they describe one menu.
  if (PlatformContext* context = g_platformContext) {
    if (context->popupMenu == this) {
      context->popupMenu = nullptr;
      context->popupMenuTarget = nullptr;
      context->popupMenuOwner = nullptr;
    }
    if (context->cursorOwner == this) context->cursorOwner = nullptr;
  }
  FreeWindow();
  NamedDrawingObject::Clearance();
}

void* DrawingComposite::RefObjectDeleted(NamedObject* gone) {
  // All modal guards are checked, since the same dialogue may stand in several of them.
  for (NamedObject*& dialogue : modalGuards_)
    if (dialogue == gone) dialogue = nullptr;
  for (NamedDrawingObject** saved : {&savedGrab, &savedFocus, &savedFocusCarrier}) {
    if (*saved && static_cast<NamedObject*>(*saved) == gone) {
      *saved = nullptr;
      // The address of the emptied field is returned to tell the caller which reference was
      // dropped. The object is going away itself, so SubRefObject is not called on it.
      return saved;
    }
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

DrawingComposite* DrawingComposite::ParentHolder() {
  NamedDrawingObject* up = DrawableOf(parent);
  // Null both when there is no drawable parent and when the parent's view holder is not a
  // composite, so callers test the result.
  return dynamic_cast<DrawingComposite*>(up ? up->GetViewHolder() : nullptr);
}

void DrawingComposite::HoldSaved(NamedDrawingObject*& saved, NamedDrawingObject* object) {
  // Saving the same object again changes nothing, which keeps one reference entry for each field.
  // Registering with the object is what lets RefObjectDeleted empty the field when the object
  // goes.
  if (saved == object) return;
  ReleaseSaved(saved);
  saved = object;
  if (object) object->AddRefObject(this);
}

void DrawingComposite::ReleaseSaved(NamedDrawingObject*& saved) {
  if (saved) saved->SubRefObject(this);
  saved = nullptr;
}

void DrawingComposite::WhenDestroy(WinObject* win) {
  // The parent's focus record is resumed even when the window turns out not to be the current one;
  // the rest is done only for the window held here.
  ResumeParentFocusRecord();
  if (!win || win != window) return;
  if (DrawingComposite* holder = ParentHolder())
    if (holder->grabWindow == win) holder->grabWindow = nullptr;
  state &= ~kDrawStateOpen;
  instanceMenuTarget = nullptr;
  if (NamedDrawingObject* lost = focusChild) {
    // The field is emptied before the child is told, so a handler that asks for the focus child
    // during LoseFocus does not get the one that is leaving. The pointer child below is treated in
    // the same way.
    focusChild = nullptr;
    lost->LoseFocus();
  }
  focusType = nullptr;
  focusCarrier = nullptr;
  ChildReleaseGrab();
  if (NamedDrawingObject* left = pointerChild) {
    pointerChild = nullptr;
    left->WhenEvent(win, kEventCursorLeave, nullptr);
  }
  // The last place is kept, so that the next OpenWindow starts from where the window stood.
  win_x = win->x;
  win_y = win->y;
  // The application's own model is left out: its closing is not reported as that of an ordinary
  // window.
  if (PlatformContext* context = g_platformContext; context && context->appModel != this) context->WindowClosed(this);
  // An in-app window object is freed by whoever closes it.
  if (!HasOSWindow()) window = nullptr;
  status |= kCompositeDestroyed;
}

// ---- Sizes -------------------------------------------------------------------------------

WH DrawingComposite::DefaSize() {
  // One unusable side is enough to measure the children; a side that is already usable is not
  // overwritten by that.
  if (IsUnusableWindowSize(win_width) || IsUnusableWindowSize(win_height)) DefaSizeSettings();
  return WH{ResolveStoredSide(win_width), ResolveStoredSide(win_height)};
}

void DrawingComposite::DefaSizeSettings() {
  // Re-placing a child in percent asks this window for its size, which may
  // ask for the children's extent again.
  if (sizingFromChildren_) return;
  sizingFromChildren_ = true;
  float left = kCompositeUnset;
  float top = kCompositeUnset;
  float right = 0;
  float bottom = 0;
  struct Placed {
    NamedDrawingObject* child;
    XY at;
  };
  // Places are collected before any child is moved, because moving one may change what a child
  // placed in percent resolves to.
  std::vector<Placed> placed;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || (child->draw_style & kDrawStyleNonClient) || (child->flags & kObjMarkedDestroy)) continue;
    child->GetLayout();
    // Where the child stands, its stored codes (pixels, percent) resolved;
    // an unset coordinate counts as 0.
    const XY at = child->PositionBeforeTransform();
    const float cx = child->x == kGeoUnset ? 0.0f : at.x;
    const float cy = child->y == kGeoUnset ? 0.0f : at.y;
    // A hidden child is recorded before the visibility test: it adds nothing to the extent, yet
    // shifts along with the others and so keeps its place relative to them.
    placed.push_back(Placed{child, XY{cx, cy}});
    if (child->draw_style & kDrawStyleHidden) continue;
    const WH raw = child->RawSize();
    // A child that is relative both ways makes the extent the whole screen. The loop can stop
    // there, as the origin is then 0, 0 and no recorded child needs moving.
    if (IsRelative(raw.w) && IsRelative(raw.h)) {
      left = top = 0;
      right = DisplayWidth();
      bottom = DisplayHeight();
      break;
    }
    const WH size = child->SizeBeforeTransform();
    // A side in percent has no fixed edge yet, so it counts from 0 to the far edge of the screen.
    left = std::min(left, IsRelative(raw.w) ? 0.0f : cx);
    top = std::min(top, IsRelative(raw.h) ? 0.0f : cy);
    right = std::max(right, IsRelative(raw.w) ? DisplayWidth() : cx + size.w);
    bottom = std::max(bottom, IsRelative(raw.h) ? DisplayHeight() : cy + size.h);
  }
  // A window without a size of its own takes the children's extent. When it
  // has no place of its own either, it stands where the children begin and
  // they keep their places from its origin (one lands at 0, 0); otherwise the
  // children stay where the author put them and the window reaches from its
  // origin to their far edge.
  const bool takesWidth = IsUnusableWindowSize(win_width) && right > 0;
  const bool takesHeight = IsUnusableWindowSize(win_height) && bottom > 0;
  const bool takesX = takesWidth && left != kCompositeUnset && (win_x == kCompositeUnset || win_x == 0);
  const bool takesY = takesHeight && top != kCompositeUnset && (win_y == kCompositeUnset || win_y == 0);
  const XY origin{takesX ? left : 0.0f, takesY ? top : 0.0f};
  // Children spanning 30 to 250 across in a window with no width and no place give origin 30: they
  // move left by 30, win_width becomes 220 and win_x 30. Had win_x been 100, the children would
  // stay and the width would be 250.
  if (origin.x != 0 || origin.y != 0) {
    for (const Placed& entry : placed) {
      const float px = entry.child->x == kGeoUnset ? 0.0f : entry.at.x - origin.x;
      const float py = entry.child->y == kGeoUnset ? 0.0f : entry.at.y - origin.y;
      entry.child->PositionConfigure(px, py, 1);
    }
  }
  // The guard stays up through the moves above, since PositionConfigure may ask for this window's
  // size again.
  sizingFromChildren_ = false;
  if (takesWidth) win_width = right - origin.x;
  if (takesHeight) win_height = bottom - origin.y;
  if (takesX) win_x = left;
  if (takesY) win_y = top;
}

WH DrawingComposite::ChildrenSize(bool) {
  // An existing window answers with its real size; only before that do the stored sides and the
  // children's extent count.
  if (window) return window->GetSize();
  if (IsUnusableWindowSize(win_width) || IsUnusableWindowSize(win_height)) DefaSizeSettings();
  return WH{ModifyGW(win_width), ModifyGH(win_height)};
}

float DrawingComposite::MaxConfigureSize() { return win_width > 0 ? ModifyGW(win_width) : 0.75f * DisplayWidth(); }

// Each side is settled on its own: a maximising style takes the screen, then the stored size or
// the children's extent applies, and at last a share of the screen. On 1000 by 1000 with nothing
// else to go by, the result is 950 by 870.
WH DrawingComposite::OpeningSize(const WH& screen) {
  WH size{0, 0};
  if (win_style & kCompositeStyleMaxWidth) size.w = screen.w;
  if (win_style & kCompositeStyleMaxHeight) size.h = screen.h;
  if (size.w <= 0 || size.h <= 0) {
    const WH children = ChildrenSize(true);
    if (size.w <= 0) size.w = children.w;
    if (size.h <= 0) size.h = children.h;
  }
  if (size.w <= 0) size.w = kFallbackWidthShare * screen.w;
  if (size.h <= 0) size.h = kFallbackHeightShare * screen.h;
  return size;
}

WH DrawingComposite::ClientSize() {
  if (window) return window->ClientSize();
  // A maximised composite without a window reports the screen, whatever sides are stored.
  if (status & kCompositeMaximized) return DisplaySize();
  WH size{0, 0};
  if (win_style & kCompositeStyleMaxWidth) {
    size.w = DisplayWidth();
  } else if (ModifyGW(win_width) > 0) {
    size.w = ModifyGW(win_width);
  }
  if (win_style & kCompositeStyleMaxHeight) {
    size.h = DisplayHeight();
  } else if (ModifyGH(win_height) > 0) {
    size.h = ModifyGH(win_height);
  }
  if (size.w <= 0 || size.h <= 0) {
    const WH children = ChildrenSize(true);
    if (size.w <= 0) size.w = children.w;
    if (size.h <= 0) size.h = children.h;
  }
  if (size.w <= 0) size.w = kFallbackWidthShare * DisplayWidth();
  if (size.h <= 0) size.h = kFallbackHeightShare * DisplayHeight();
  return size;
}

// Follows ClientSize but ends with the whole screen instead of a share of it, so percentages then
// refer to the full display.
WH DrawingComposite::ClientSize4PercentChildren() {
  if (window || (status & kCompositeMaximized)) return ClientSize();
  WH size{0, 0};
  size.w = (win_style & kCompositeStyleMaxWidth) ? DisplayWidth() : ModifyGW(win_width);
  size.h = (win_style & kCompositeStyleMaxHeight) ? DisplayHeight() : ModifyGH(win_height);
  if (size.w <= 0 || size.h <= 0) {
    const WH children = ChildrenSize(true);
    if (size.w <= 0) size.w = children.w;
    if (size.h <= 0) size.h = children.h;
  }
  if (size.w <= 0) size.w = DisplayWidth();
  if (size.h <= 0) size.h = DisplayHeight();
  return size;
}

// A positive px is held one pixel unit inside the right edge. Zero or less means that the caller
// has no limit of its own, and the stored width answers if there is one.
float DrawingComposite::ChildQueryMaxX(float px) {
  const float limit = DisplayWidth() - GetScreenMetrics().pixelSize;
  if (px > 0) return std::min(px, limit);
  return win_width > 0 ? ModifyW(win_width) : limit;
}

float DrawingComposite::ChildQueryMaxY(float py) {
  const float limit = DisplayHeight() - 1.5f * GetScreenMetrics().pixelSize;
  if (py > 0) return std::min(py, limit);
  return win_height > 0 ? ModifyH(win_height) : limit;
}

XY DrawingComposite::ChildStartXY() {
  // An OS window is the origin of its own coordinates. An in-app window is drawn within another,
  // so its children begin at the distance between the two drawn positions.
  if (!window || HasOSWindow()) return XY{0, 0};
  const XY windowAt = window->ActualDrawPosition();
  const XY ownAt = ActualDrawPosition();
  return XY{windowAt.x - ownAt.x, windowAt.y - ownAt.y};
}

// The result is also stored in win_x and win_y, so asking for the position changes the composite.
XY DrawingComposite::DefaultPopPosition(WH size) {
  if (win_x == kCompositeUnset) win_x = 0;
  if (win_y == kCompositeUnset) win_y = 0;
  if (win_y + size.h > DisplayHeight()) win_y = DisplayHeight() - size.h;
  if (win_x + size.w > DisplayWidth()) win_x = DisplayWidth() - size.w;
  // The clamp at 0 comes after the pull from the far edge, so a window larger than the screen
  // loses its right or bottom part and not its corner. On a screen 1000 wide with win_x 900, a
  // width of 300 gives 700 and a width of 1200 gives first -200, then 0.
  win_x = std::max(win_x, 0.0f);
  win_y = std::max(win_y, 0.0f);
  return XY{win_x, win_y};
}

bool DrawingComposite::SizeConfigure(float w, float h, unsigned char force) {
  // Without force a size is taken only while a stored side is still unusable, so a set size
  // survives an automatic layout.
  const bool usable = !IsUnusableWindowSize(win_width) && !IsUnusableWindowSize(win_height);
  if (usable && !force) return false;
  const float oldWidth = win_width;
  const float oldHeight = win_height;
  const float dw = DisplayWidth();
  const float dh = DisplayHeight();
  const bool anyRelative = IsRelative(win_width) || IsRelative(win_height);
  // Each side goes back in the form it had, so a window sized in percent stays in percent after a
  // resize.
  win_width = anyRelative && IsRelative(win_width) ? ReencodeRelativeSide(w, dw)
                                                   : ReencodePlainSide(win_width, w, dw, kGeoScreenWidth);
  win_height = anyRelative && IsRelative(win_height) ? ReencodeRelativeSide(h, dh)
                                                     : ReencodePlainSide(win_height, h, dh, kGeoScreenHeight);
  const bool changed = win_width != oldWidth || win_height != oldHeight;
  // Geometry is dropped and the handler called only on a real change, and the handler already sees
  // the new sides.
  if (changed) {
    InvalidateGeometry();
    CallHandler("OnSizeChanged", nullptr);
  }
  return changed;
}

// A top-level frame shown in this window stands for the window: moving or sizing the frame moves
// or sizes the window. Everything else goes to the base class.
bool DrawingComposite::Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) {
  if (!shown) return true;
  if (changed != shown || !(changed->ObjTag() & kTagTopLevelFrame) || !window)
    return NamedDrawingObject::Reconfigure(changed, shown, old);
  XYWH at{};
  window->Rect(&at);
  // The frame's position inside the window is the distance dragged. With the window at 100, 100
  // and the frame at 15, -5 the new place is 115, 95.
  const XY offset = changed->Position();
  WH size = changed->Size();
  XYWH minimum{};
  changed->MinimumXYWH(minimum);
  // The minimum is applied before the screen limit below, so on a small screen the screen wins.
  if (minimum.w != kCompositeUnset) size.w = std::max(size.w, minimum.w);
  if (minimum.h != kCompositeUnset) size.h = std::max(size.h, minimum.h);
  const XYWH dragged{at.x + offset.x, at.y + offset.y, std::min(size.w, DisplayWidth()),
                     std::min(size.h, DisplayHeight())};
  PlatformContext* context = g_platformContext;
  if (!context || !context->OutlineWindowDrag()) {
    // The frame goes back to 0, 0 because the window takes over its offset; left in place, the
    // offset would be added again at the next call.
    changed->PositionConfigure(0, 0, 1);
    window->ResetBoundary(dragged.x, dragged.y, dragged.w, dragged.h, 1);
    return true;
  }
  // The window stays until the drag ends; the band shows where it will go.
  ConnectMainWindow();
  // Drawing the previous band a second time in XOR removes it, and then the new one is drawn.
  // dragRect therefore has to hold exactly what is on the screen, with kDragNoPosition meaning
  // that no band is shown.
  const XYWH shownBand = context->dragRect;
  if (shownBand.x != kDragNoPosition)
    DrawXorRectFrame(shownBand.x, shownBand.y, shownBand.w, shownBand.h, kRubberBandColor, 1);
  DrawXorRectFrame(dragged.x, dragged.y, dragged.w, dragged.h, kRubberBandColor, 1);
  DisconnectCurrent();
  context->dragRect = dragged;
  return true;
}

void DrawingComposite::UpdateSelf(unsigned char draw) {
  // Only an OS window is invalidated, and then as a whole; an in-app window takes the ordinary
  // drawable route.
  os::Window* shown = window && HasOSWindow() ? window->WindowID() : nullptr;
  if (!shown) {
    NamedDrawingObject::UpdateSelf(draw);
    return;
  }
  if (!(flags & kObjMarkedDestroy)) shown->Invalidate(nullptr);
}

// The changed attribute is recognised by the address of its field, so callers must pass a pointer
// to the member itself and not to a copy.
void DrawingComposite::WhenAttributeChanged(void* member) {
  if (member == &bkg_color && window) {
    // The window is painted again in the new colour.
    window->SetBackgroundColor(bkg_color);
    if (os::Window* shown = window->WindowID()) shown->Invalidate(nullptr);
  }
  const bool moved = member == &win_x || member == &win_y;
  const bool resized = member == &win_width || member == &win_height;
  // While the composite is closed, a new place or size is only stored and takes effect at the next
  // opening.
  if ((moved || resized) && window && (state & kDrawStateOpen)) {
    const WH size{std::min(ResolveStoredSide(win_width), DisplayWidth()),
                  std::min(ResolveStoredSide(win_height), DisplayHeight())};
    XYWH now{};
    // The current rectangle supplies the part that did not change: a move keeps the present size,
    // a resize the present place.
    window->Rect(&now);
    if (moved) window->ResetBoundary(ModifyGX(win_x, size.w), ModifyGY(win_y, size.h), now.w, now.h, 1);
    if (resized) window->ResetBoundary(now.x, now.y, size.w, size.h, 1);
    return;
  }
  NamedDrawingObject::WhenAttributeChanged(member);
}

bool DrawingComposite::GetChildrenClipRegion(const XY*, os::Region& out) {
  // False means that out was not written and this composite sets no clip region. For an OS window
  // none is given here.
  if (!window || HasOSWindow()) return false;
  const DrawGC* gc = g_currentDrawGC;
  XYWH r{};
  window->Rect(&r);
  const float unit = GetScreenMetrics().pixelSize;
  // Without a current drawing context the logical values are cut to whole numbers and used as
  // pixels.
  const auto px = [gc](float v) { return int(gc ? gc->PixelX(v) : long(v)); };
  const auto py = [gc](float v) { return int(gc ? gc->PixelY(v) : long(v)); };
  const int left = px(r.x);
  const int top = py(r.y);
  // The size and one pixel unit more, less one pixel.
  out = os::Region(os::IRect{left, top, left + px(r.w + unit) - 1, top + py(r.h + unit) - 1});
  return true;
}

// ---- Opening and closing -----------------------------------------------------------------

void DrawingComposite::OpenWindow(const char* title, unsigned char keepOnScreen) {
  PlatformContext* context = g_platformContext;
  if (context && !(win_style & kCompositeStyleFloating)) context->HideHintInfo(nullptr);
  // All three conditions are needed: a window object left over from an earlier opening, without a
  // window ID, is freed and replaced below and not raised.
  if ((state & kDrawStateOpen) && window && window->WindowID()) {
    window->Raise();
    return;
  }
  FreeWindow();
  // The test comes after FreeWindow, so a composite that may have no children opens nothing but
  // still gives up its old window.
  if (draw_style & kDrawStyleNoChildren) return;
  state |= kDrawStateOpen;
  status &= ~kCompositeDestroyed;
  const WH screen = DisplaySize();
  const char* shownTitle = title ? title : (IsAnonymous() ? "" : Name());
  // Only a wrapper without a parent opens a carrier. The wrappers inside it do have a parent and
  // take the ordinary path, which is what ends the nesting.
  if ((win_style & kCompositeStyleWinWrapper) && !parent) {
    OpenWrapperCarrier(shownTitle, screen);
    return;
  }
  WH size = OpeningSize(screen);
  const bool fullScreenApplication = context && context->appModel == this && context->appMode != 4 &&
                                     context->appMode != 5 && context->IsFullScreenApplication();
  if (fullScreenApplication) {
    // The stored place is overwritten as well, so the window still counts as standing at the
    // corner afterwards.
    win_x = win_y = 0;
    size = screen;
  }
  // A window whose first drawable lets the screen show through keeps a
  // picture of what lies under it, unless it has a background colour of its
  // own: then that colour fills what the drawables leave (every drawable
  // that paints less than its whole box counts as transparent).
  if (NamedDrawingObject* first = FirstDrawableChild(); first && first->IsTransparent() && !bkg_color)
    win_style |= kCompositeStyleTransparent;

  // This style makes the window an object inside the application; the other branch is backed by
  // the window system. HasOSWindow decides later which way of closing applies.
  if (win_style & kCompositeStyleWYMWindow) {
    window = new WinObject(shownTitle, nullptr);
  } else {
    // A child window sits in its parent's window; the rest are top-level.
    NamedDrawingObject* osParent = nullptr;
    if ((win_style & kCompositeStyleChild) && DrawableOf(parent)) osParent = DrawableOf(parent)->GetViewPort();
    window = new WinOSObject(shownTitle, osParent);
  }
  window->style = win_style;
  window->SetBackgroundColor(bkg_color);
  window->SetTitle(title);

  float px = ModifyGX(win_x, size.w);
  float py = ModifyGY(win_y, size.h);
  if (keepOnScreen) {
    // An unset side stays unset: the default placement below puts it on
    // the screen.
    if (win_x != kCompositeUnset) {
      // The correction is written to win_x and px is derived from it again, so both agree. With a
      // screen of 1000 and a size of 300, a px of 900 becomes 700. A window wider than the screen
      // ends at 0.
      if (px + size.w > screen.w) win_x = screen.w - size.w;
      win_x = std::max(win_x, 0.0f);
      px = ModifyGX(win_x, size.w);
    }
    if (win_y != kCompositeUnset) {
      if (py + size.h > screen.h) win_y = screen.h - size.h;
      win_y = std::max(win_y, 0.0f);
      py = ModifyGY(win_y, size.h);
    }
  }
  window->SetSize(size.w, size.h);
  window->SetOwner(this);
  if (fullScreenApplication) {
    // The window covers the screen from its corner.
  } else if (win_style & kCompositeStyleCenter) {
    const XY centred = GetDefaDisplayPos(size);
    px = centred.x;
    py = centred.y;
  } else if (win_style & kCompositeStyleWinWrapper) {
    // A wrapper window stands where its wrapped drawable stands.
    const XY at = PositionBeforeTransform();
    px = at.x;
    py = at.y;
  } else if (win_x == kCompositeUnset || win_y == kCompositeUnset) {
    // One unset coordinate is enough to centre both, so a window with only win_x set does not keep
    // it here.
    const XY centred = GetDefaDisplayPos(size);
    px = centred.x;
    py = centred.y;
  }
  window->PositionConfigure(px, py, 1);

  // The focus record is saved before the window is realized, since realizing may already move the
  // focus. WhenDestroy resumes it.
  SaveParentFocusRecord();
  window->RealizeWindow();
  status |= kCompositeJustOpened;
  if (win_style & kCompositeStyleFullScreen) status |= kCompositeMaximized;
}

void DrawingComposite::OpenWrapperCarrier(const char* title, const WH& screen) {
  const float unit = GetScreenMetrics().pixelSize;
  window = new WinOSObject(title, nullptr);
  // The wrapper bit is taken off the carrier itself and stays on the composite, from where the
  // wrapped windows receive it below. The carrier does not copy what lies beneath it either.
  window->style = win_style & ~(kCompositeStyleWinWrapper | kCompositeStyleTransparent);
  window->SetBackgroundColor(bkg_color);
  window->SetTitle(title);
  window->SetSize(kWrapperCarrierWidth * unit, kWrapperCarrierHeight * unit);
  window->SetOwner(this);
  // By default the carrier sits at the bottom right of the screen.
  const float px = win_x == kCompositeUnset ? screen.w - (kWrapperCarrierWidth + 1) * unit : win_x;
  const float py = win_y == kCompositeUnset ? screen.h - (kWrapperCarrierHeight + 1) * unit : win_y;
  window->PositionConfigure(px, py, 1);
  window->RealizeWindow();
  // The maximising styles are removed, as otherwise each wrapper would take a full side of the
  // screen and not the size of its contents.
  const unsigned long wrapperStyle =
      (win_style & ~(kCompositeStyleMaxWidth | kCompositeStyleMaxHeight)) | kWrappedWindowStyle;
  for (TreeNode* node : ChildrenOf(this)) {
    auto* wrapper = dynamic_cast<DrawingComposite*>(NamedObjectOf(node));
    // Other children are passed over; only composites of the class WinWrapper become windows of
    // their own.
    if (!wrapper || !wrapper->IsObjectOf("WinWrapper")) continue;
    // The carrier's style replaces whatever the wrapper had, and the maximised bit goes too, so
    // that its size is worked out afresh.
    wrapper->win_style = wrapperStyle;
    wrapper->status &= ~kCompositeMaximized;
    wrapper->OpenWindow(wrapper->IsAnonymous() ? nullptr : wrapper->Name(), 1);
  }
}

void DrawingComposite::OpenFloatingWindow() {
  // First and Next share a position kept in the list, so nothing called inside the loop may start
  // another walk over the same list.
  for (DrawingComposite* floating = floatingWindows.First(); floating; floating = floatingWindows.Next())
    floating->OpenWindow(nullptr, 1);
}

void DrawingComposite::SetToForeground(unsigned char update) {
  if (window)
    window->SetToForeground(update);
  else
    NamedDrawingObject::SetToForeground(update);
}

void DrawingComposite::CloseWindow() {
  if (!(state & kDrawStateOpen) || !window) return;
  ClearDeviceHandle();
  if (DrawingComposite* holder = ParentHolder()) {
    // The parent composite may still point to this window as its focus or grab window. Those
    // pointers are emptied before the window can be freed.
    if (holder->focusWindow == window) holder->focusWindow = nullptr;
    if (holder->grabWindow == window) holder->grabWindow = nullptr;
    holder->instanceMenuTarget = nullptr;
  }
  // The pointer is kept locally because WhenDestroy empties the member for an in-app window, which
  // still has to be detached and freed afterwards.
  WinObject* closing = window;
  if (!HasOSWindow()) {
    state &= ~kDrawStateOpen;
    WhenDestroy(closing);
    closing->ClearOwner();
    closing->Remove();
    TreeNode::Free(closing);
    return;
  }
  for (DrawingComposite* floating = floatingWindows.First(); floating; floating = floatingWindows.Next()) {
    if (!floating->window) continue;
    // The places of the floating windows are read while their window objects still exist, so that
    // reopening puts them back there. The loop itself does not close them.
    floating->win_x = floating->window->x;
    floating->win_y = floating->window->y;
  }
  // With the open bit gone before Close, a CloseWindow called again from within the closing
  // returns at its first test.
  state &= ~kDrawStateOpen;
  // If Close has already led to WhenDestroy, the destroyed bit is set and the call below is left
  // out, so the focus and pointer events are not sent twice. OpenWindow clears the bit for the
  // next round.
  closing->Close();
  // The window system's own closing tells the window object; a window
  // closed here is told the same way.
  if (!(status & kCompositeDestroyed)) WhenDestroy(closing);
}

void DrawingComposite::MinimizeWindow() {
  if (!window || (status & kCompositeMinimized)) return;
  // While maximised, restoreRect already holds the normal rectangle, and reading the window now
  // would replace it with the maximised one.
  if (!(status & kCompositeMaximized)) window->Rect(&restoreRect);
  window->Minimize();
  status |= kCompositeMinimized;
}

void DrawingComposite::MaximizeWindow() {
  if (!window || (status & kCompositeMaximized)) return;
  // The rectangle must be read before Maximize changes it.
  window->Rect(&restoreRect);
  window->Maximize(1);
  status = (status | kCompositeMaximized) & ~kCompositeMinimized;
}

void DrawingComposite::ResotreWindow() {
  // Both bits are cleared together, so a window minimised while maximised no longer counts as
  // either. The rectangle itself is left to the window's Restore; restoreRect is not read here.
  if (!window || !(status & (kCompositeMaximized | kCompositeMinimized))) return;
  window->Restore();
  status &= ~(kCompositeMaximized | kCompositeMinimized);
}
