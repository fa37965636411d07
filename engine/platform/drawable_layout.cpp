// Moving, resizing and layout of drawables, and the small queries that
// drags use.
#include <algorithm>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/screen_connection.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/platform/wrapping_rows.h"
#include "engine/script/types/value.h"

// ---- Drag queries ------------------------------------------------------------------------

unsigned long NamedDrawingObject::ChildRequestDragStyle(NamedDrawingObject*) {
  NamedDrawingObject* holder = DrawableOf(parent);
  // This object, not the child that asked, is passed on, so each holder up the chain is asked
  // about its own direct child. The climb ends with 0 at a parent that is no drawable.
  return holder ? holder->ChildRequestDragStyle(this) : 0;
}

unsigned short NamedDrawingObject::ChildRequestDragReason(NamedDrawingObject*) {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->ChildRequestDragReason(this) : 0;
}

unsigned short NamedDrawingObject::DragReason() {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->ChildRequestDragReason(this) : 0;
}

unsigned long NamedDrawingObject::DragStyle() {
  // Asking for the style also clears the shared flag in the platform context, so this query has a
  // side effect.
  if (g_platformContext) g_platformContext->dragStyleFlag = 0;
  return kDragStyleDefault;
}

// ---- Positions ---------------------------------------------------------------------------

namespace {

// The scale unit: one screen pixel in logical units.
float ScaleUnit() { return GetScreenMetrics().pixelUnit[0]; }

bool IsPixelCount(float v) { return v >= kGeoPixelBandStart && v < kGeoRelativeStart; }
bool IsRelative(float v) { return v >= kGeoRelativeStart; }

// A named-object flag: the object refuses moves its parent asks for.
constexpr unsigned long kObjRefusesParentMove = 0x80;
// Named-object flags of ConfigureChildren: the children are being laid
// out, and have been (a configured container keeps its place).
constexpr unsigned long kObjConfiguringChildren = 0x400;
// Set once a container has laid out its children; ConfigureChildren of its parent then leaves that
// container out of the placing.
constexpr unsigned long kObjChildrenConfigured = 0x800;
// The class-tag bit of sashes.
constexpr unsigned long kTagSash = 0x4000000;

// A coordinate given as a geometric-scalar code (a pixel count, an edge, a
// share) is stored as given: it names its own unit.
bool IsCoded(float v) { return v >= kGeoUnset; }

// A new logical coordinate in the form of the stored one: a pixel count
// stays a pixel count, anything else becomes plain.
float KeepPixelForm(float stored, float value, float pitch) {
  // The unset code passes here too, so configuring with kGeoUnset makes a coordinate unset again.
  if (IsCoded(value)) return value;
  // With a pitch of 96, a value of 0.5 over a stored pixel count becomes kGeoPixelZero + 48; over
  // a plain coordinate it stays 0.5.
  return IsPixelCount(stored) ? kGeoPixelZero + value * pitch : value;
}

// Whether the object shows in an operating-system window of its own.
bool HasOwnOSWindow(NamedDrawingObject* object) {
  if (object->ObjTag() & kTagOSWindow) return true;
  WinObject* window = object->Window();
  return window && (window->ObjTag() & kTagOSWindow);
}

// The top left of the bounds of the box at `at` under the matrix.
XY TransformedCorner(const Matrix3& m, const XY& at, const WH& size) {
  // All four corners are needed, since a rotation can bring a different one to the top or left. A
  // 2 by 1 box at (0, 0) under (x, y) -> (-y, x) has its bounds start at (-1, 0), which is where
  // its bottom-left corner lands.
  XY corners[4] = {at, {at.x + size.w, at.y}, {at.x, at.y + size.h}, {at.x + size.w, at.y + size.h}};
  XY top = {kGeoUnset, kGeoUnset};
  for (XY& c : corners) {
    Transform(m, c);
    top.x = std::min(top.x, c.x);
    top.y = std::min(top.y, c.y);
  }
  return top;
}

// The inverse of the object's matrix; false when it has none or it is
// singular.
bool InverseMatrixOf(NamedDrawingObject* object, Matrix3& inverse) {
  // The matrix is fetched into the output and inverted in place, so after false the output holds
  // nothing a caller may use.
  return object->GetTransformMatrix(inverse) && GetInverseMatrix(inverse);
}

}  // namespace

// Stores a position while keeping the unit each coordinate was given in. Without overwrite only
// unset coordinates are filled, so explicit ones survive a layout. Returns whether the stored
// values changed; a destroyed object, or a relative one without a drawable encloser, is left alone
// and gives false.
bool NamedDrawingObject::PositionConfigure(float px, float py, unsigned char overwrite) {
  if (flags & kObjMarkedDestroy) return false;
  const float oldX = x;
  const float oldY = y;
  const DrawGC& gc = CurrentDrawGC();
  // One relative coordinate is enough to need the encloser's size; the other one still goes
  // through KeepPixelForm inside the lambda.
  if (!IsRelative(x) && !IsRelative(y)) {
    if (x == kGeoUnset || overwrite) x = KeepPixelForm(x, px, gc.logicalPitchX);
    if (y == kGeoUnset || overwrite) y = KeepPixelForm(y, py, gc.logicalPitchY);
  } else {
    NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser());
    if (!encloser) return false;
    const WH reference =
        (encloser->ObjTag() & kTagTopLevelWindow) ? encloser->ClientSize4PercentChildren() : encloser->ClientSize();
    auto store = [](float stored, float value, float extent, float pitch) {
      if (!IsRelative(stored) || IsCoded(value)) return KeepPixelForm(stored, value, pitch);
      // Shares count in ten-thousandths of the encloser: 2 in an extent of 8 becomes
      // kGeoRelativeZero + 2500. An extent of zero would divide by zero, so the plain value is
      // stored and the coordinate is no longer relative.
      return extent > 0 ? value / extent * 10000.0f + kGeoRelativeZero : value;
    };
    if (x == kGeoUnset || overwrite) x = store(x, px, reference.w, gc.logicalPitchX);
    if (y == kGeoUnset || overwrite) y = store(y, py, reference.h, gc.logicalPitchY);
  }
  ResetChildTransformMatrix();
  // The window wrapper holds the position of the object it wraps.
  if (NamedDrawingObject* holder = DrawableOf(parent); holder && (holder->ObjTag() & kTagPositionHolder)) {
    holder->x = x;
    holder->y = y;
    x = 0;
    y = 0;
  }
  const bool moved = x != oldX || y != oldY;
  if (moved) InvalidateGeometry();
  return moved;
}

void NamedDrawingObject::SetPosition(const XYZ& p) {
  PositionConfigure(p.x, p.y, 1);
  // Sent whatever PositionConfigure answered, and with the address of x for a change of either
  // coordinate. The z of the point is not used.
  WhenAttributeChanged(&x);
}

void SetNewPosition(NamedDrawingObject* object, const XY& position, const WH& size, bool eraseOld) {
  if (!object) return;
  XY oldPosition{0, 0};
  WH oldSize{0, 0};
  // The old bounds must be read before the two configure calls below, which replace the position
  // and size they come from.
  if (eraseOld) object->BoundRect(oldPosition, oldSize, nullptr, nullptr);
  object->PositionConfigure(position.x, position.y, 1);
  object->SizeConfigure(size.w, size.h, 1);
  if (eraseOld && !(object->draw_style & kDrawStyleHidden)) {
    XYWH old{oldPosition.x, oldPosition.y, oldSize.w, oldSize.h};
    object->Erase(&old, true, nullptr, nullptr);
  }
}

void NamedDrawingObject::GetBoundRect(const XY& position, const WH& size, XYWH& rect) {
  rect = XYWH{position.x, position.y, size.w, size.h};
}

// ---- Moving and resizing -----------------------------------------------------------------

bool NamedDrawingObject::Move(NamedDrawingObject* object, float px, float py, bool reconfigure) {
  // True is also the answer for a move that is disabled, unneeded or refused. Only the final
  // Reconfigure can give false, so the result does not tell whether the object moved.
  if (!object || (object->draw_style & kDrawStyleMoveDisable) || !object->parent) return true;
  XYWH old{};
  object->GetBoundRect(object->ActualDrawPosition(), object->Size(), old);
  if (px == old.x && py == old.y) return true;
  NamedDrawingObject* holder = DrawableOf(object->parent);
  if (!holder) return true;
  XY stored{px, py};
  if (holder->ObjTag() & kTagPositionHolder) {
    // The wrapper moves its window by the difference and refuses the move.
    stored = XY{px - old.x, py - old.y};
  } else if (!HasOwnOSWindow(holder)) {
    Matrix3 inverse{};
    if (InverseMatrixOf(holder, inverse)) {
      // The target and the old corner both go through the inverse and only their difference is
      // used, so the translation of the matrix cancels out. Under a holder scaled by 2, a drag of
      // 4 adds 2 to the stored position.
      XY target{px, py};
      XY corner{old.x, old.y};
      Transform(inverse, target);
      Transform(inverse, corner);
      const XY at = object->PositionBeforeTransform();
      stored = XY{at.x + target.x - corner.x, at.y + target.y - corner.y};
    } else {
      const XY d = object->DrawPositionBeforeTransform(nullptr);
      // The offset of the window and of the object's own transform.
      const XY offset{old.x - d.x, old.y - d.y};
      XY e = d;
      if (const Matrix3* own = object->GetSelfTransformMatrix())
        e = TransformedCorner(*own, d, object->SizeBeforeTransform());
      const XY parentAt = holder->DrawPositionBeforeTransform(nullptr);
      const XY childStart = holder->ChildStartXY();
      // Makes the corner relative to the point where the holder's children start.
      e.x -= parentAt.x + childStart.x;
      e.y -= parentAt.y + childStart.y;
      stored = XY{e.x + (px - old.x) - offset.x, e.y + (py - old.y) - offset.y};
    }
  }
  // A refusal leaves before the moved state is set and before WhenMoved runs, so neither scripts
  // nor sashes hear of it.
  if (!holder->ChildRequestMove(object, stored.x, stored.y)) return true;
  object->state |= kDrawStateMoved;
  object->WhenMoved(true);
  return reconfigure ? holder->Reconfigure(object, object, &old) : true;
}

// Handles 5, 8 and 10 move the left edge, 4, 8 and 9 the top, 7, 9 and 11 the right, and 6, 10 and
// 11 the bottom. The old rectangle is in coordinates before the transform, so the pointer is
// brought there first.
XYWH NamedDrawingObject::ResizedRect(NamedDrawingObject* object, const XYWH& old, XY pointer, long handle) {
  Matrix3 inverse{};
  if (InverseMatrixOf(object, inverse)) Transform(inverse, pointer);
  const float u = ScaleUnit();
  // The last unit inside the box, not the edge behind it: a box at 0 that is 10 units wide has its
  // right at 9.
  const float right = old.x + old.w - u;
  const float bottom = old.y + old.h - u;
  XYWH minimum{};
  object->MinimumXYWH(minimum);
  const XY grip = g_platformContext ? g_platformContext->dragGrip : XY{0, 0};
  XYWH r = old;
  if (handle == 5 || handle == 8 || handle == 10) {
    if (pointer.x <= right) {
      r.x = pointer.x - grip.x;
      // The right edge stays put. For a box from 0 to 10 with a unit of 1, a pointer at 3 and a
      // grip of 1 give x 2 and width 8.
      r.w = right - pointer.x + grip.x + u;
      if (r.w <= minimum.w) {
        r.w = minimum.w;
        // At the minimum width x is derived from the right edge again; otherwise further dragging
        // would push the whole box along.
        r.x = old.x + old.w - minimum.w;
      }
    } else if (handle == 10) {
      // Dragged past the right edge, the bottom-left handle turns over.
      r.w = std::max(pointer.x - right + u, minimum.w);
      // The last unit of the old box becomes the new left. With right at 9 and a unit of 1, a
      // pointer at 12 gives width 4.
      r.x = right;
      // Handle 11 moves the right and bottom edges. The local handle stays 10, so the height is
      // still computed below in this call.
      if (g_platformContext) g_platformContext->dragHandle = 11;
    } else {
      r.w = minimum.w;
    }
  }
  if (handle == 4 || handle == 8 || handle == 9) {
    if (pointer.y <= bottom) {
      r.y = pointer.y - grip.y;
      r.h = bottom - pointer.y + grip.y + u;
      if (r.h <= minimum.h) {
        r.h = minimum.h;
        r.y = old.y + old.h - minimum.h;
      }
    } else {
      r.h = minimum.h;
    }
  }
  // The left edge is fixed here. From x 0, a pointer at 6 with a grip of 1 and a unit of 1 gives
  // width 8; a pointer left of the box or closer than the minimum gives the minimum.
  if (handle == 7 || handle == 9 || handle == 11)
    r.w = pointer.x >= old.x && pointer.x - old.x >= minimum.w ? pointer.x - old.x + grip.x + u : minimum.w;
  if (handle == 6 || handle == 10 || handle == 11)
    r.h = pointer.y >= old.y && pointer.y - old.y >= minimum.h ? pointer.y - old.y + grip.y + u : minimum.h;
  return r;
}

bool NamedDrawingObject::Resize(NamedDrawingObject* object, float px, float py, long handle, bool reason) {
  if (!object || (object->draw_style & kDrawStyleSizeDisable) || !object->parent) return true;
  NamedDrawingObject* holder = DrawableOf(object->parent);
  if (!holder) return true;
  const XY at = object->DrawPositionBeforeTransform(nullptr);
  const WH size = object->SizeBeforeTransform();
  XYWH old{at.x, at.y, size.w, size.h};
  const XYWH r = ResizedRect(object, old, XY{px, py}, handle);
  bool moves = r.x != old.x || r.y != old.y;
  bool sizes = r.w != old.w || r.h != old.h;
  if (moves) {
    XY corner{r.x, r.y};
    float answer[2];
    if (AskHandlerForPair(object, "OnChangePos", "pos", "XY", corner.x, corner.y, answer)) {
      corner = XY{answer[0], answer[1]};
      moves = corner.x != old.x || corner.y != old.y;
    }
    if (moves) {
      // The corner is a drawing position while the holder stores its own kind, so only the
      // difference is added to the current stored position.
      const XY now = object->PositionBeforeTransform();
      const XY stored{now.x + corner.x - old.x, now.y + corner.y - old.y};
      // A refused move also drops the resize. Dragging the left edge of a box from 0 to 10 in to 2
      // asks for x 2 and width 8; the width alone would pull in the right edge instead.
      if (!holder->ChildRequestMove(object, stored.x, stored.y))
        moves = sizes = false;
      else if (stored == now)
        moves = false;
    }
  }
  if (sizes) {
    WH wanted{r.w, r.h};
    float answer[2];
    if (AskHandlerForPair(object, "OnChangeSize", "size", "WH", wanted.w, wanted.h, answer)) {
      wanted = WH{answer[0], answer[1]};
      sizes = wanted.w != old.w || wanted.h != old.h;
    }
    // A holder may accept the request and the size still come out as before, so the size is read
    // back before it counts as changed.
    if (sizes &&
        (!holder->ChildRequestResize(object, wanted.w, wanted.h) || object->SizeBeforeTransform() == WH{old.w, old.h}))
      sizes = false;
  }
  if (!moves && !sizes) return true;
  object->state |= kDrawStateMoved;
  object->WhenResized(reason);
  return holder->Reconfigure(object, object, &old);
}

bool NamedDrawingObject::AskHandlerForPair(NamedDrawingObject* object, const char* handler, const char* name,
                                           const char* typeName, float a, float b, float (&answer)[2]) {
  DictionaryPtr args = NewHandlerArguments(this);
  AddPairArgument(args.get(), name, typeName, a, b);
  TaggedValue result;
  const bool ran = object->CallHandler(handler, std::move(args), result);
  // The answer is filled only when a handler ran and returned a readable pair; after false,
  // callers must keep their own values.
  const bool answered = ran && ReadPairResult(result, answer);
  result.Clearance();
  return answered;
}

bool NamedDrawingObject::ChildRequestMove(NamedDrawingObject* child, float px, float py) {
  if (!child || (child->flags & kObjRefusesParentMove)) return false;
  // The result is dropped: true means the request was accepted, not that the position changed.
  child->PositionConfigure(px, py, 1);
  return true;
}

void NamedDrawingObject::TellSashes(unsigned short action) {
  // Collected first, because the walk keeps its place outside this loop and a notified sash could
  // disturb it or change the connections.
  std::vector<NamedObject*> sashes;
  for (NamedObject* o = GetFirstConnection(); o; o = GetNextConnection())
    if (o->ObjTag() & kTagSash) sashes.push_back(o);
  for (NamedObject* sash : sashes) sash->ActionNotify(this, action, nullptr);
}

void NamedDrawingObject::WhenMoved(bool) {
  CallHandler("OnMoved", nullptr);
  TellSashes(kActionMoved);
}

void NamedDrawingObject::WhenResized(bool) { TellSashes(kActionResized); }

void NamedDrawingObject::WhenMoveEnd() {
  PlatformContext* context = g_platformContext;
  if (!context || !context->OutlineWindowDrag() || !(ObjTag() & kTagTopLevelFrame)) return;
  // A copy, since the x of the shared rectangle is reset below before the band is used for the
  // window's new bounds.
  const XYWH band = context->dragRect;
  const bool shown = band.x != kDragNoPosition;
  if (shown) {
    // Drawn once more, the inverted band leaves the screen as it was.
    ConnectMainWindow();
    DrawXorRectFrame(band.x, band.y, band.w, band.h, kRubberBandColor, 1);
    DisconnectCurrent();
    context->dragRect.x = kDragNoPosition;
  }
  PositionConfigure(0, 0, true);
  // Without a band there is no rectangle to take: the window stays. A frame
  // inside a top-level window moves the window it is shown in.
  WinObject* view = GetViewPort();
  if (!view) view = GetOSWindow();
  if (view && shown) view->ResetBoundary(band.x, band.y, band.w, band.h, 1);
}

void NamedDrawingObject::WhenResizeEnd() { WhenMoveEnd(); }

// Keeps part of the object within reach. With a unit of 1, a width of 10 and a limit of 100, -8
// becomes -7, leaving 3 units visible, and 120 becomes 96. The upper bound is applied last and
// wins when the two conflict. A negative width leaves the position unchanged.
float NamedDrawingObject::AdjustMoveX(float px, float limit) {
  const WH s = SizeBeforeTransform();
  const float u = ScaleUnit();
  if (s.w < 0) return px;
  // At least three units of the object stay reachable on either side.
  if (s.w > 0 && px + s.w < 4 * u) px = 3 * u - s.w;
  return std::min(px, limit - 4 * u);
}

float NamedDrawingObject::AdjustMoveY(float py, float limit) {
  const WH s = SizeBeforeTransform();
  const float u = ScaleUnit();
  if (s.h < 0) return py;
  // A height of zero is corrected here too, whereas AdjustMoveX skips a width of zero.
  if (py + s.h < 4 * u) py = 3 * u - s.h;
  return std::min(py, limit - 4 * u);
}

void NamedDrawingObject::MinimumXYWH(XYWH& rect) {
  const float u = ScaleUnit();
  // Only a size is limited, to one unit each way; the position stays unset, and ResizedRect reads
  // just the width and height.
  rect = XYWH{kGeoUnset, kGeoUnset, u, u};
}

// ---- Reconfiguring the parent ------------------------------------------------------------

bool NamedDrawingObject::Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) {
  if (!shown) return true;
  // Measured before DefaSizeSettings so that the comparison shows whether the change altered the
  // space the children take. The object's own rectangle is remembered for the same reason: the
  // holder needs the old one to erase.
  const WH before = ChildrenSize(false);
  const XY rememberedAt = DrawPosition();
  const WH rememberedSize = Size();
  WinObject* window = Window();
  DefaSizeSettings();
  const WH after = ChildrenSize(false);
  if (before != after) {
    if (window) {
      const XY at = shown->DrawPosition();
      const WH size = shown->Size();
      if (window->Reconfigure(at.x, at.y, size.w, size.h, after.w, after.h) || !changed) return false;
      changed->Erase(old, true, nullptr, nullptr);
    } else if (changed && parent && (!(ObjTag() & kTagTopLevelWindow) || IsEditing())) {
      XYWH remembered{rememberedAt.x, rememberedAt.y, rememberedSize.w, rememberedSize.h};
      // The change climbs: for the holder, this object is the changed one, and the child that
      // started it remains the one to show.
      if (NamedDrawingObject* holder = DrawableOf(parent)) holder->Reconfigure(this, changed, &remembered);
    }
    return true;
  }
  WinObject* shownIn = changed ? changed->GetOSWindow() : window;
  if (!shownIn) return true;
  const XY at = shown->DrawPosition();
  const WH size = shown->Size();
  // The children's extent is unchanged here, so the window is asked only when the object lies out
  // of view; otherwise erasing its old place is enough.
  if (!shownIn->InView(at, size)) return shownIn->Reconfigure(at.x, at.y, size.w, size.h, 0, 0);
  if (!changed) return false;
  changed->Erase(old, true, nullptr, nullptr);
  return true;
}

// ---- Layout of children ------------------------------------------------------------------

float NamedDrawingObject::MaxConfigureSize() { return 0.75f * DisplayWidth(); }

// Places the children that have not been configured yet, then sizes this object around them. A
// positive maximum is the width at which rows wrap.
bool NamedDrawingObject::ConfigureChildren(void*) {
  if (flags & kObjMarkedDestroy) return false;
  flags |= kObjConfiguringChildren;
  // Children configured before this layout keep their places; those that
  // lay out their own children just now are still placed.
  std::vector<NamedDrawingObject*> laid;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (!child || (child->draw_style & kDrawStyleNonClient)) continue;
    // Hidden children take no room, except top-level windows, which are laid out even while
    // hidden.
    if ((child->draw_style & kDrawStyleHidden) && !(child->ObjTag() & kTagTopLevelWindow)) continue;
    if (!(child->flags & kObjChildrenConfigured)) laid.push_back(child);
    child->SetGeometric(0, 0);
  }
  const float max = MaxConfigureSize();
  if (max > 0) {
    PlaceInWrappingRows(laid, max, 4 * ScaleUnit());
  } else {
    // 0: one column; below 0: one row, without gaps.
    float px = 0;
    float py = 0;
    for (NamedDrawingObject* child : laid) {
      // Without overwrite, a child with a position of its own keeps it, yet its size still pushes
      // the following ones on. In a column, heights of 2 and 3 put the third child at 5.
      child->PositionConfigure(px, py, 0);
      const WH s = child->Size();
      if (max == 0)
        py += s.h;
      else
        px += s.w;
    }
  }
  DefaSizeSettings();
  InvalidateGeometry();
  flags &= ~kObjConfiguringChildren;
  // Set only at the end, so a container still busy with its children can be placed by its parent.
  flags |= kObjChildrenConfigured;
  return true;
}

void NamedDrawingObject::Strech(float fx, float fy) {
  const WH s = RawSize();
  SizeConfigure(s.w * fx, s.h * fy, 0);
  // Strech and StrechChildren call each other down the subtree with the same factors. Sizes are
  // scaled, but positions are not touched here.
  StrechChildren(fx, fy);
}

void NamedDrawingObject::StrechChildren(float fx, float fy) {
  for (TreeNode* n : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(n)) child->Strech(fx, fy);
}
