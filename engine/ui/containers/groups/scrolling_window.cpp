/*
 * Shows one drawable through a window, repeated as tiles and shifted by an offset that is kept in
 * startx and starty. A start event sets running and arms the first step event; every step event
 * then moves the offset and arms the next one while running stays set. AnimationStep works out the
 * new offset and either stores it and marks the window changed, or lets FastScroll move the pixels
 * on screen. Drawing and the repainting of changed parts both take their tile places from
 * ForEachTile, so the two agree on where the copies are. The tiled object is hidden as a child and
 * appears only through DrawSelf.
 */
#include "engine/ui/containers/groups/scrolling_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/outline.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_tag.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/groups/animate_group.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Tiles drawn in one row or column at most: an obj a pixel wide in a wide
// window still draws in bounded time.
constexpr int kMaxTilesPerLine = 4096;

// Steps from kGeoRelativeStart up are shares of the object in ten-thousandths: kGeoRelativeZero +
// 2500 on an object 200 long gives 0.25 * 200 = 50. The object's current size counts, so such a
// step follows a resize.
float StepOf(float step, float objectLength) {
  if (step >= kGeoRelativeStart) return (step - kGeoRelativeZero) * 0.0001f * objectLength;
  return frame_scalars::UnitDecoded(step);
}

// Brings an offset into [0, length) when it lies below 0; with `wrap`
// also one of length or more (the picture repeats with that period).
float Reduced(float offset, float length, bool wrap) {
  // floor, unlike a cast, also brings negative offsets up: -30 with length 100 gives floor(-0.3) =
  // -1 and so 70, while 250 with wrap gives 50. The length must be above 0, which ForEachTile
  // checks first. Without wrap a large offset stays, and the object is then scrolled out of view.
  if (offset < 0 || (wrap && offset >= length)) {
    offset -= std::floor(offset / length) * length;
    // Rounding can land on the far edge.
    if (offset < 0 || offset >= length) offset = 0;
  }
  return offset;
}

// One axis of a step; `mode` as AnimationStep takes it.
void MoveAxis(float& v, float step, float objectLength, float windowLength, uint8_t& reversed, bool loop,
              bool pingPong, int mode) {
  // Forward and backward are relative to the ping-pong direction: with reversed set, a backward
  // step increases the offset, so it undoes the last forward one.
  const bool forward = mode == kStepForward ? !reversed : mode == kStepBackward ? reversed != 0 : false;
  if (mode != kStepForward && mode != kStepBackward) {
    // A step number is absolute and ignores the old offset: mode 3 with a step of 5 gives 15.
    v = float(mode) * step;
  } else if (forward) {
    v += step;
    if (pingPong) {
      // Ping-pong turns where the object's far edge meets the window's. An object of 300 in a
      // window of 100 with step 10 turns on reaching 200 and is put at 190, already one step on
      // the way back.
      if (v >= objectLength - windowLength) {
        reversed = 1;
        v = objectLength - windowLength - step;
      }
    } else if (v >= objectLength) {
      // A loop restarts at exactly 0 and drops the overshoot: 95 + 10 on a length of 100 gives 0,
      // not 5. Without a loop the offset rests at the full length.
      v = loop ? 0 : objectLength;
    }
  } else {
    v -= step;
    if (v < 0) {
      if (loop) {
        // Mirrors the forward restart: one step back from 0 on a length of 100 with step 10 gives
        // 90, from which a forward step reaches 100 and so 0 again.
        v = objectLength - step;
      } else if (pingPong) {
        v = step;
        // Toggled, not cleared: in forward mode the way back ends with reversed 1 and needs 0, but
        // in backward mode it ends with reversed 0 and needs 1.
        reversed = !reversed;
      } else {
        v = 0;
      }
    }
  }
}

// Keeps a pixel count a pixel count: 0.5 units at 96 pixels per unit becomes kGeoPixelZero + 48.
// Any other stored form, or a pitch that is not positive, yields the plain length.
float StoredLike(float stored, float length, float pixelsPerUnit) {
  if (frame_scalars::IsUnitCount(stored) && pixelsPerUnit > 0) return length * pixelsPerUnit + kGeoPixelZero;
  return length;
}

// Only logs, and does nothing without a script context; putting the old value back is left to the
// caller.
void RefuseScrollValue(NamedObject* object, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("ScrollingWindow \"") + (object->Name() ? object->Name() : "") + "\": " +
                              what + " is not taken");
}

}  // namespace

ScrollingWindow::ScrollingWindow(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent) {
  width = 0;
  height = 0;
}

unsigned long ScrollingWindow::ObjTag() { return kTagAnimated; }

NamedDrawingObject* ScrollingWindow::Tiled() { return obj ? DrawableOf(obj) : nullptr; }

// A negative delay becomes 0 here, because the unsigned cast would turn it into a wait of weeks.
void ScrollingWindow::Arm(unsigned code, int32_t delay) {
  if (g_appContext) g_appContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

// Clearing running matters as much as deleting the event: when a step stops the timer from within,
// WhenTimerEvent reads running afterwards and does not arm again.
void ScrollingWindow::StopTimer() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  running = 0;
}

XY ScrollingWindow::Offset() { return XY{frame_scalars::UnitDecoded(startx), frame_scalars::UnitDecoded(starty)}; }

// Without a tiled object the size is taken as zero, so relative steps come out as 0 while plain
// lengths keep their value.
XY ScrollingWindow::StepLength() {
  NamedDrawingObject* tiled = Tiled();
  const WH size = tiled ? tiled->Size() : zeroSize;
  return XY{StepOf(xstep, size.w), StepOf(ystep, size.h)};
}

void ScrollingWindow::Initialize() {
  // Read before the base call, which may set the flag; read later, a first initialization could
  // not be told from a repeated one.
  const bool first = !(flags & kObjInitialized);
  Sizable::Initialize();
  if (interval < 0) interval = 50;
  // Hidden so that the ordinary drawing of children leaves it out; DrawSelf draws its copies.
  if (NamedDrawingObject* tiled = Tiled()) tiled->draw_style |= kDrawStyleHidden;
  // A start_time of 0 waits for kAutoStartDelay and a negative one never starts by itself. A
  // repeated Initialize arms nothing, so no second chain of events begins.
  if (first && (style & kScrollAutoStart) && start_time >= 0)
    Arm(kGroupTimerStart, start_time == 0 ? kAutoStartDelay : start_time);
}

void ScrollingWindow::Clearance() {
  // Pending events name this object, so they go before the base class takes it apart.
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  Sizable::Clearance();
}

// Gives back the references to clip and obj while the children still exist, and nulls the members
// so that Tiled answers null from here on.
void ScrollingWindow::BeforeChildClearance() {
  for (NamedObject** held : {&clip, &obj})
    if (*held) {
      (*held)->SubRefObject(this);
      *held = nullptr;
    }
  Sizable::BeforeChildClearance();
}

void* ScrollingWindow::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&clip, &obj})
    if (gone && *held == gone) {
      *held = nullptr;
      // The answer is the address of the member that held the object. SubRefObject is not called
      // here, as the object is already on its way out.
      return held;
    }
  return Sizable::RefObjectDeleted(gone);
}

void ScrollingWindow::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&clip, &obj})
    if (old && *held == old) *held = now;
  Sizable::RefObjectChanged(old, now);
}

bool ScrollingWindow::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &interval) RefuseNegativeInterval(this, interval, newValue);
  for (float* length : {&xstep, &ystep, &startx, &starty})
    if (member == length && !std::isfinite(newValue.value.f)) {
      // The refused value is overwritten with the current one, so the change goes on but alters
      // nothing. A NaN or an infinity would spread from here into every tile position.
      RefuseScrollValue(this, "a length that is not a number");
      newValue.value.f = *length;
    }
  return Sizable::AllowAttrChange(member, newValue);
}

void ScrollingWindow::WhenTimerEvent(unsigned int code, void* data) {
  // An object about to be destroyed neither steps nor arms another event, which ends the chain.
  if (flags & (kObjMarkedDestroy | kObjDeleteFlag)) return;
  if (code == kGroupTimerStart) {
    // A group that is loaded but still detached asks again after kPreloadRetryDelay, and running
    // stays 0 until it is really started.
    if (flags & kObjLoadedDetached) {
      Arm(kGroupTimerStart, kPreloadRetryDelay);
      return;
    }
    running = 1;
    Arm(kGroupTimerStep, interval);
  } else if (code == kGroupTimerStep) {
    // While hidden the steps are skipped but the events go on, so scrolling resumes from the same
    // offset once the window is shown.
    if (!(state & kDrawStateHiddenMark)) DoAnimationStep(0, kStepForward);
    if (running) Arm(kGroupTimerStep, interval);
  } else {
    Sizable::WhenTimerEvent(code, data);
  }
}

NamedObject* ScrollingWindow::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = Sizable::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

void ScrollingWindow::SetAnimateStartFrame(int frame, float rate) {
  start_time = StartTimeOfFrame(frame, rate, interval);
}

float ScrollingWindow::AnimateStartFrame(float rate) { return FrameOfStartTime(start_time, rate, interval); }

int ScrollingWindow::ExecuteAnimation(unsigned short command, int value) {
  if (command != 7) return ExecuteAnimation(command);
  // The value is handed on as the step mode: 4 means the place after four steps from 0, while -1
  // and -2 mean one step forward or backward.
  if (Tiled()) DoAnimationStep(0, value);
  return -1;
}

int ScrollingWindow::ExecuteAnimation(unsigned short command) {
  if (!Tiled()) return -1;
  if (!(style & kScrollNoUpdate)) state |= kDrawStateChanged;
  switch (command) {
    case 0:
    case 1:
      if (running) StopTimer();
      startx = 0;
      starty = 0;
      UpdateSelf(0);
      // UpdateSelf has already asked for the repaint, so the mark set above is taken back.
      state &= ~kDrawStateChanged;
      break;
    case 2:
      // Starting twice must not arm a second event: each would keep arming its successor and the
      // scroll would run at double speed.
      if (!running) {
        running = 1;
        Arm(kGroupTimerStep, interval);
      }
      break;
    case 3:
      StopTimer();
      break;
    case 4:
    case 5:
      DoAnimationStep(0, kStepForward);
      break;
    case 6:
      DoAnimationStep(0, kStepBackward);
      break;
    default:
      break;
  }
  return -1;
}

void ScrollingWindow::StoreOffsets(XY offset) {
  const DrawGC& gc = CurrentDrawGC();
  startx = StoredLike(startx, offset.x, gc.logicalPitchX * gc.displayScaleX);
  starty = StoredLike(starty, offset.y, gc.logicalPitchY * gc.displayScaleY);
}

// Both axes move independently from the same old offset. The rectangle and region arguments are
// not used, and without a tiled object nothing changes.
void ScrollingWindow::AnimationStep(XYWH&, ClipRegion&, int mode) {
  NamedDrawingObject* tiled = Tiled();
  if (!tiled) return;
  const WH objectSize = tiled->Size();
  const WH windowSize = SizeBeforeTransform();
  const XY old = Offset();
  const XY step = StepLength();
  XY now = old;
  MoveAxis(now.x, step.x, objectSize.w, windowSize.w, x_reversed, style & kScrollXLoop, style & kScrollXPingPong,
           mode);
  MoveAxis(now.y, step.y, objectSize.h, windowSize.h, y_reversed, style & kScrollYLoop, style & kScrollYPingPong,
           mode);
  if (style & kScrollFast) {
    std::optional<os::Region> uncovered = FastScroll(old, now);
    // A region comes back only when pixels were moved, and it is the part left to paint. No region
    // means that there is nothing more to erase here.
    if (uncovered && !uncovered->IsEmpty()) Erase(nullptr, true, &*uncovered, nullptr);
    state &= ~kDrawStateChanged;
    return;
  }
  // The normal way only records the new offset and the changed mark; the repaint follows from the
  // mark.
  StoreOffsets(now);
  state |= kDrawStateChanged;
}

std::optional<os::Region> ScrollingWindow::FastScroll(XY old, XY now) {
  if (old == now) return std::nullopt;
  // The window the view is shown in: its view port, else the window of the
  // top-level object that holds it.
  WinObject* port = GetViewPort();
  if (!port) port = GetOSWindow();
  NamedDrawingObject* holder = GetViewHolder();
  if (!port || !holder) return std::nullopt;
  // Stored before the checks below, so the offset advances even when the pixels cannot be moved.
  // The children's matrices are then reset, as they may still hold the old offset.
  StoreOffsets(now);
  ResetChildTransformMatrix();
  const WH client = ClientSize();
  auto* window = dynamic_cast<WinOSObject*>(port);
  // Moving pixels needs a real window and a shift below half the client size in both directions:
  // with a client width of 200, a shift of 99 is moved and one of 100 repaints everything.
  if (!window || !(port->ObjTag() & kTagOSWindow) || std::fabs(now.x - old.x) >= client.w / 2 ||
      std::fabs(now.y - old.y) >= client.h / 2) {
    UpdateSelf(0);
    return std::nullopt;
  }
  // The shift in whole device pixels, so that the moved picture and the
  // repainted strip meet exactly.
  const DrawGC& gc = CurrentDrawGC();
  const float pitchX = gc.logicalPitchX * gc.displayScaleX;
  const float pitchY = gc.logicalPitchY * gc.displayScaleY;
  if (pitchX <= 0 || pitchY <= 0) return std::nullopt;
  // The difference of two pixel positions, not the rounded difference of the lengths: rounding
  // errors then do not add up over many small steps.
  const float dx = float(gc.PixelX(now.x) - gc.PixelX(old.x)) / pitchX;
  const float dy = float(gc.PixelY(now.y) - gc.PixelY(old.y)) / pitchY;
  const XY at = DrawPositionBeforeTransform(nullptr);
  const XY start = ClientStartXY();
  const XY origin{at.x + start.x, at.y + start.y};
  if (client.w - std::fabs(dx) <= 0 || client.h - std::fabs(dy) <= 0) return std::nullopt;
  // The whole client area scrolls; the content moves against the offset.
  const XY to{origin.x - dx, origin.y - dy};
  // Starts as the whole client area and is cut by each ancestor below the holder, so that the
  // scroll does not drag pixels lying outside them.
  XYWH visible{origin.x, origin.y, client.w, client.h};
  NamedDrawingObject* below = this;
  for (NamedDrawingObject* a = DrawableOf(parent); a && a != holder; below = a, a = DrawableOf(a->parent)) {
    const XY place = a->DrawPositionBeforeTransform(nullptr);
    XYWH box{place.x, place.y, 0, 0};
    // A non-client child may use its parent's whole box, other children only the client area. For
    // that reason below trails one level behind a.
    if (below->draw_style & kDrawStyleNonClient) {
      const WH whole = a->SizeBeforeTransform();
      box.w = whole.w;
      box.h = whole.h;
    } else {
      const XY inner = a->ClientStartXY();
      const WH size = a->ClientSize();
      box = XYWH{place.x + inner.x, place.y + inner.y, size.w, size.h};
    }
    const float left = std::max(visible.x, box.x);
    const float top = std::max(visible.y, box.y);
    const float right = std::min(visible.x + visible.w, box.x + box.w);
    const float bottom = std::min(visible.y + visible.h, box.y + box.h);
    if (right <= left || bottom <= top) return std::nullopt;
    // The overlap of both boxes: visible from 0 to 100 and a box from 60 to 200 leave 60 to 100, a
    // width of 40.
    visible = XYWH{left, top, right - left, bottom - top};
  }
  return window->Scroll(origin, client, to, XY{visible.x, visible.y}, WH{visible.w, visible.h});
}

// Answers false without a tiled object or when its size is not positive, and true otherwise, even
// if no tile reaches into the window.
template <typename Visit>
bool ScrollingWindow::ForEachTile(const XY& position, Visit visit) {
  NamedDrawingObject* tiled = Tiled();
  if (!tiled) return false;
  const WH objectSize = tiled->Size();
  const WH windowSize = Size();
  // A size of 0 would divide by zero in Reduced and would keep the loops below from advancing.
  if (objectSize.w <= 0 || objectSize.h <= 0) return false;
  const XY offset = Offset();
  const float ox = Reduced(offset.x, objectSize.w, style & kScrollXLoop);
  const float oy = Reduced(offset.y, objectSize.h, style & kScrollYLoop);
  const int columns = (style & kScrollXLoop) ? kMaxTilesPerLine : 1;
  const int rows = (style & kScrollYLoop) ? kMaxTilesPerLine : 1;
  // The first tile starts at or before the window's edge. An object 100 wide with offset 30 in a
  // looping window 250 wide gives tiles at -30, 70 and 170; 270 lies outside. Without a loop there
  // is one tile per line.
  float ty = position.y - oy;
  for (int row = 0; row < rows && ty < position.y + windowSize.h; ++row, ty += objectSize.h) {
    float tx = position.x - ox;
    for (int column = 0; column < columns && tx < position.x + windowSize.w; ++column, tx += objectSize.w)
      if (tx + objectSize.w > position.x && ty + objectSize.h > position.y) visit(tx, ty);
  }
  return true;
}

void ScrollingWindow::DrawSelf(XY& position, WH&) {
  NamedDrawingObject* tiled = Tiled();
  if (!tiled) return;
  DrawDeviceInterface* device = CurrentPaintDevice();
  bool clipped = false;
  if (auto* outline = dynamic_cast<Outline*>(clip); outline && device) {
    std::optional<os::Region> shape = outline->GetClipRegion(position.x, position.y, Size());
    // Whether the push worked is kept, so that the pop at the end matches it exactly.
    if (shape) clipped = device->PushClipRegion(*shape);
  }
  WH drawSize = tiled->SizeBeforeTransform();
  ForEachTile(position, [&](float tx, float ty) {
    // The object is moved to each tile before it draws, so that whatever reads its position
    // meanwhile finds this copy. Afterwards it returns to the origin instead of staying at the
    // last tile.
    tiled->PositionConfigure(tx - position.x, ty - position.y, 1);
    XY at{tx, ty};
    tiled->Draw(at, drawSize, nullptr);
  });
  tiled->PositionConfigure(0, 0, 1);
  if (clipped) device->PopClipRegion();
}

// Places obj at each tile in turn, collects the region the changed part has there, and erases the
// union in one go. The geometry is invalidated after each move, as the region is asked for anew at
// every place.
void ScrollingWindow::RepaintCopies(NamedDrawingObject* changed) {
  NamedDrawingObject* tiled = Tiled();
  if (!tiled || !changed) return;
  const XY position = DrawPositionBeforeTransform(nullptr);
  os::Region copies;
  bool any = false;
  const bool drawn = ForEachTile(position, [&](float tx, float ty) {
    tiled->PositionConfigure(tx - position.x, ty - position.y, 1);
    tiled->InvalidateGeometry();
    os::Region part;
    if (!changed->GetThisClipRegion(true, part)) return;
    copies.Combine(copies, part, os::RegionOp::Or);
    any = true;
  });
  // No tile was visited, so obj was not moved and needs no restoring.
  if (!drawn) return;
  tiled->PositionConfigure(0, 0, 1);
  tiled->InvalidateGeometry();
  if (any) Erase(nullptr, true, &copies, nullptr);
}

int ScrollingWindow::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (code != kActionVisibilityChanged) return Sizable::ActionNotify(source, code, data);
  if (style & kScrollFast) {
    // The changed drawable comes in data when given, else it is the sender. Only the fast mode
    // repaints here; in every mode the notice ends at this window.
    NamedObject* changed = data ? static_cast<NamedObject*>(data) : source;
    RepaintCopies(DrawableOf(changed));
  }
  return 0;
}

bool ScrollingWindow::ConfigureChildren(void* unused) {
  const bool answer = Sizable::ConfigureChildren(unused);
  if (NamedDrawingObject* tiled = Tiled()) {
    // The flag stands while obj is placed at minus the offset, the opposite way to the scroll. It
    // is cleared and kObjConfigured set even without a tiled object.
    flags |= kObjConfiguring;
    tiled->SetGeometric(0, 0);
    const XY offset = Offset();
    tiled->PositionConfigure(-offset.x, -offset.y, 1);
  }
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return answer;
}
