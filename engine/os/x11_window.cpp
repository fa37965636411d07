// Windows of the X11 back end.
#include "engine/os/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace os {
namespace {

// Held in a long because Xlib reads format-32 property data as an array of long, and AcceptDrops()
// passes the address of this constant.
constexpr long kXdndVersion = 5;

// X windows cannot be empty; an empty engine window is one pixel wide.
unsigned int XSide(int side) { return unsigned(std::max(1, side)); }

}  // namespace

// Creates the X window and its graphics context. A child is then linked to its parent and is done;
// the other windows go on to write the properties that a window manager reads. When it returns
// early without an X window, Destroy() relies on a zero xid_ to do nothing.
X11Window::X11Window(X11Display& display, WindowId id, const WindowParams& params)
    : BackendWindow(display, id, params), display_(display) {
  ::Display* x = display.X();
  X11Window* parent = Kind() == WindowKind::kChild ? static_cast<X11Window*>(params.parent) : nullptr;
  if (parent && parent->IsDestroyed()) return;
  const XId parent_xid = parent ? parent->Xid() : display.Root();

  // Visual, depth and colormap belong together: a window whose visual differs from its parent's
  // needs a colormap made for that visual, or the server rejects the creation with BadMatch.
  const X11Display::VisualChoice visual = display.ChooseVisual(params.opengl);
  visual_ = visual.visual;
  depth_ = visual.depth;
  colormap_ = visual.colormap;

  XSetWindowAttributes attributes{};
  unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask | CWCursor | CWBorderPixel;
  // No background: the engine paints every pixel, so nothing flickers.
  attributes.background_pixmap = None;
  // Set even though the border is 0 wide: the default copies the parent's border pixmap, which is
  // a BadMatch error when the depths differ.
  attributes.border_pixel = 0;
  // On a resize the server keeps the old pixels at the top left and exposes just the added area.
  // The default gravity would discard the whole picture each time.
  attributes.bit_gravity = NorthWestGravity;
  attributes.cursor = display.DefaultCursor();
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                          LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                          PropertyChangeMask;
  if (Kind() == WindowKind::kTopLevel && params.no_activate) {
    // Menus, hints and drag feedback: no frame, never focused by a manager.
    attributes.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  if (params.save_under) {
    attributes.save_under = True;
    mask |= CWSaveUnder;
  }
  if (colormap_) {
    attributes.colormap = colormap_;
    mask |= CWColormap;
  }
  xid_ = XCreateWindow(x, parent_xid, rect_.left, rect_.top, XSide(rect_.Width()), XSide(rect_.Height()), 0,
                       depth_, InputOutput, static_cast<Visual*>(visual_), mask, &attributes);
  if (!xid_) return;
  // Registered before control returns to the event loop, so that events for this X id can find
  // their window.
  display.MapXId(xid_, Id());
  XGCValues values{};
  // Scroll() depends on this: without graphics exposures, source parts that were covered during
  // the copy would leave stale pixels that nobody repaints.
  values.graphics_exposures = True;
  gc_ = XCreateGC(x, xid_, GCGraphicsExposures, &values);

  if (parent) {
    AttachTo(*parent);
    return;
  }
  ::Atom protocols[] = {static_cast<::Atom>(display.Intern("WM_DELETE_WINDOW"))};
  // With this protocol the manager sends a message when the user closes the window. Without it,
  // closing would usually cut the program's whole connection.
  XSetWMProtocols(x, xid_, protocols, 1);
  XClassHint class_hint{const_cast<char*>("wym"), const_cast<char*>("Wym")};
  XSetClassHint(x, xid_, &class_hint);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = params.no_activate ? False : True;
  hints.initial_state = NormalState;
  XSetWMHints(x, xid_, &hints);
  // A long and not a pid_t, since a format-32 item is read as a long, which is 8 bytes on 64-bit
  // Linux.
  const long pid = long(getpid());
  XChangeProperty(x, xid_, display.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  if (!params.caption) {
    // Motif hints: decorations given (flag 2), none of them.
    const long motif[5] = {2, 0, 0, 0, 0};
    const XId atom = display.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(x, xid_, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
  } else if (!params.minimize_box || !params.resizable) {
    // Motif hints: functions given (flag 1): all (1) less the ones named,
    // which then stand for those taken away (resize 2, minimise 8).
    const long functions = 1 | (params.resizable ? 0 : 2) | (params.minimize_box ? 0 : 8);
    const long motif[5] = {1, functions, 0, 0, 0};
    const XId atom = display.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(x, xid_, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
  }
  // The states the window manager finds when the window is first mapped.
  std::vector<::Atom> states;
  if (params.tool_window) {
    const ::Atom type = display.Intern("_NET_WM_WINDOW_TYPE_UTILITY");
    XChangeProperty(x, xid_, display.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    states.push_back(display.Intern("_NET_WM_STATE_SKIP_TASKBAR"));
  }
  if (Kind() == WindowKind::kTopLevel && params.full_screen)
    states.push_back(display.Intern("_NET_WM_STATE_FULLSCREEN"));
  // Writing _NET_WM_STATE directly works just before the first mapping. Once the window is
  // managed, a change has to be asked for by a message to the root, as Restore() does.
  if (!states.empty()) {
    XChangeProperty(x, xid_, display.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
  }
  SetSizeHints();
  SetTitle(params.title);
  if (params.owner) SetOwner(params.owner);
}

X11Window::~X11Window() { Destroy(); }

// Lets go of the display while the connection still exists. The X window itself is not destroyed
// here, and with xid_ at 0 the destructor's Destroy() returns before it makes any X call.
void X11Window::OrphanBeforeClose() {
  if (gc_) XFreeGC(display_.X(), gc_);
  gc_ = nullptr;
  if (xid_) display_.UnmapXId(xid_);
  xid_ = 0;
  colormap_ = 0;
  Orphan();
}

// Rewrites the complete hints from rect_ and the minimum size, so it has to run again after either
// changes, as SetGeometry() and SetMinimumSize() do.
void X11Window::SetSizeHints() {
  if (Kind() != WindowKind::kTopLevel) return;
  XSizeHints hints{};
  // The engine places its windows itself; the manager is asked to keep that.
  hints.flags = USPosition | PPosition | USSize | PSize;
  hints.x = rect_.left;
  hints.y = rect_.top;
  hints.width = int(XSide(rect_.Width()));
  hints.height = int(XSide(rect_.Height()));
  // One positive side is enough to send both: a minimum of 200 × 0 goes out as it is, with 0
  // leaving the height free.
  if (min_width_ > 0 || min_height_ > 0) {
    hints.flags |= PMinSize;
    hints.min_width = min_width_;
    hints.min_height = min_height_;
  }
  XSetWMNormalHints(display_.X(), xid_, &hints);
}

void X11Window::Show(bool activate) {
  if (destroyed_) return;
  ::Display* x = display_.X();
  if (Kind() == WindowKind::kTopLevel && !activate) {
    // A user time of 0 asks the manager not to focus the new window.
    const long zero = 0;
    // Has to precede the mapping below, because the manager reads the property when it handles the
    // map request.
    XChangeProperty(x, xid_, display_.Intern("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&zero), 1);
  }
  // visible_ records that the window was asked to show, while mapped_ is a separate state. Focus()
  // and GrabInput() consult mapped_ because the server refuses both for a window that is not
  // viewable.
  visible_ = true;
  if (Kind() == WindowKind::kTopLevel && activate && !no_activate_) {
    XMapRaised(x, xid_);
    // With no manager nobody else would give the window the focus. Focusing it before it is
    // viewable is an error, so its id is noted for later.
    if (!display_.HasWindowManager()) display_.focus_on_map_ = Id();
  } else {
    XMapWindow(x, xid_);
  }
  XFlush(x);
}

void X11Window::Hide() {
  if (destroyed_ || !visible_) return;
  visible_ = false;
  display_.DropDamage(Id());
  if (HasCapture()) ReleaseCapture();
  // Withdrawing also sends the root a synthetic UnmapNotify, which tells the manager to let go
  // even of a window that is already iconified and thus unmapped. Override-redirect windows and
  // children are not managed, so a plain unmap does.
  if (Kind() == WindowKind::kTopLevel && !no_activate_) XWithdrawWindow(display_.X(), xid_, DefaultScreen(display_.X()));
  else XUnmapWindow(display_.X(), xid_);
  XFlush(display_.X());
}

// Clears up the client's side only and sends no XDestroyWindow, so Destroy() can use it for
// descendants that the server removes by itself. The graphics context must be freed here, as it
// does not go with its window.
void X11Window::MarkDestroyed() {
  BackendWindow::MarkDestroyed();
  if (display_.focus_on_map_ == Id()) display_.focus_on_map_ = 0;
  display_.UnmapXId(xid_);
  if (gc_) XFreeGC(display_.X(), gc_);
  gc_ = nullptr;
}

// Works in three stages: collect the ids of the whole subtree, mark every window found as
// destroyed, then destroy the X window and deliver the events. Handlers therefore run when the
// whole tree is already marked.
void X11Window::Destroy() {
  if (destroyed_ || !xid_) return;
  X11Display& display = display_;
  ::Display* x = display.X();
  // The X server destroys the descendants with the window.
  std::vector<WindowId> children = children_;
  // The list grows while it is walked, so it is indexed: an insertion may move the storage and
  // break iterators. With children 2 and 3, and 4 inside 2, it goes from {2, 3} to {2, 3, 4}.
  for (size_t i = 0; i < children.size(); ++i) {
    if (X11Window* child = display.ById(children[i]))
      children.insert(children.end(), child->children_.begin(), child->children_.end());
  }
  // Copied out before the events are delivered, since this object may be gone by the time they are
  // needed.
  const WindowId id = Id();
  const XId xid = xid_;
  const XId colormap = colormap_;
  for (WindowId child_id : children) {
    if (X11Window* child = display.ById(child_id)) child->MarkDestroyed();
  }
  MarkDestroyed();
  XDestroyWindow(x, xid);
  if (colormap) XFreeColormap(x, colormap);
  XFlush(x);
  Event e;
  e.kind = EventKind::kDestroy;
  e.window = id;
  // The handler may delete this window; only locals are used after it.
  display.DeliverNow(e);
  // Descendants hear of it after the window itself, each parent before its own children. Ids are
  // used and not pointers, because an earlier handler may have deleted any of them.
  for (WindowId child_id : children) {
    e.window = child_id;
    display.DeliverNow(e);
  }
}

void X11Window::SetGeometry(const IRect& rect) {
  if (destroyed_) return;
  const IRect r = WithinWindowLimits(rect);
  // Takes effect at once, without waiting for the server's answer. Configured() later compares
  // that answer with reported_, not with this value.
  rect_ = r;
  XMoveResizeWindow(display_.X(), xid_, r.left, r.top, XSide(r.Width()), XSide(r.Height()));
  SetSizeHints();
  // No flush: a sprite moves every frame, and the event loop sends what is
  // queued before it waits.
}

// Takes in a geometry reported by the server. Changes are measured against the last report,
// because SetGeometry() has already updated rect_: after a move from x = 10 to 50, rect_ equals
// the report, but reported_ still says 10 and the move event is queued.
void X11Window::Configured(const IRect& rect) {
  const bool moved = !reported_once_ || rect.left != reported_.left || rect.top != reported_.top;
  const bool sized = !reported_once_ || rect.Width() != reported_.Width() || rect.Height() != reported_.Height();
  // A one-pixel X window may stand for an empty engine window.
  IRect r = rect;
  // An engine rect from 5 to 5 is created as an X window from 5 to 6; the report of width 1 is
  // turned back into 5 to 5. This must read rect_ before it is overwritten, while reported_ keeps
  // the server's figures.
  if (rect.Width() == 1 && rect_.Width() == 0) r.right = r.left;
  if (rect.Height() == 1 && rect_.Height() == 0) r.bottom = r.top;
  rect_ = r;
  reported_ = rect;
  reported_once_ = true;
  if (moved) QueueMove();
  if (sized) QueueSize();
}

// A new state queues a size event even when the size stays the same; repeating the current state
// queues nothing.
void X11Window::StateChanged(WindowState state) {
  if (state == state_) return;
  state_ = state;
  QueueSize();
}

void X11Window::Raise() {
  if (destroyed_) return;
  XRaiseWindow(display_.X(), xid_);
  // Keeps the engine's own order of siblings in step with the stacking the server was just given.
  RestackAmongSiblings(true);
  XFlush(display_.X());
}

void X11Window::Lower() {
  if (destroyed_) return;
  XLowerWindow(display_.X(), xid_);
  RestackAmongSiblings(false);
  XFlush(display_.X());
}

void X11Window::Minimize() {
  if (destroyed_ || Kind() != WindowKind::kTopLevel || state_ == WindowState::kMinimized) return;
  ::Display* x = display_.X();
  if (display_.HasWindowManager()) {
    // This is a request to the manager, so state_ is left alone here; the branch without a manager
    // has to set it itself.
    XIconifyWindow(x, xid_, DefaultScreen(x));
  } else {
    // Nobody keeps icons without a window manager: the window is unmapped.
    XUnmapWindow(x, xid_);
    StateChanged(WindowState::kMinimized);
  }
  XFlush(x);
}

void X11Window::Restore() {
  if (destroyed_ || state_ == WindowState::kNormal) return;
  ::Display* x = display_.X();
  if (state_ == WindowState::kMaximized && display_.HasWindowManager()) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid_;
    message.xclient.message_type = display_.Intern("_NET_WM_STATE");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 0;  // remove
    message.xclient.data.l[1] = long(display_.Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    message.xclient.data.l[2] = long(display_.Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    message.xclient.data.l[3] = 1;
    // Both substructure masks are needed for the message to reach the window manager, which
    // selects these events on the root.
    XSendEvent(x, display_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  } else {
    // For an iconified window, mapping is the request to return to the normal state.
    XMapWindow(x, xid_);
    if (!display_.HasWindowManager()) StateChanged(WindowState::kNormal);
  }
  XFlush(x);
}

void X11Window::SetTitle(const std::string& utf8) {
  if (destroyed_ || Kind() != WindowKind::kTopLevel) return;
  ::Display* x = display_.X();
  XChangeProperty(x, xid_, display_.Intern("_NET_WM_NAME"), display_.Intern("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  // WM_NAME of type STRING is defined as Latin-1, so managers that do not read _NET_WM_NAME need a
  // converted copy.
  const std::string latin1 = Latin1FromChars(DecodeUtf8(utf8));
  XChangeProperty(x, xid_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
  XFlush(x);
}

// Null removes the shape and makes the window a full rectangle again. An empty region is
// different: it sets a shape of no rectangles, and nothing of the window shows.
void X11Window::SetShape(const Region* shape) {
  if (destroyed_) return;
  ::Display* x = display_.X();
  if (!shape) {
    XShapeCombineMask(x, xid_, ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    std::vector<XRectangle> boxes;
    for (const IRect& r : shape->Rects()) {
      // XRectangle has 16-bit fields. Without the limits a width of 65546 would wrap round to 10.
      boxes.push_back(XRectangle{short(std::clamp(r.left, -32768, 32767)), short(std::clamp(r.top, -32768, 32767)),
                                 static_cast<unsigned short>(std::min(r.Width(), 65535)),
                                 static_cast<unsigned short>(std::min(r.Height(), 65535))});
    }
    XShapeCombineRectangles(x, xid_, ShapeBounding, 0, 0, boxes.data(), int(boxes.size()), ShapeSet, Unsorted);
  }
  XFlush(x);
}

void X11Window::SetMinimumSize(int width, int height) {
  if (destroyed_) return;
  // Negative sizes count as 0, meaning no minimum. The current size is not changed; the minimum is
  // only passed on as a hint.
  min_width_ = std::max(0, width);
  min_height_ = std::max(0, height);
  SetSizeHints();
}

void X11Window::SetCursor(const Cursor* cursor) {
  if (destroyed_) return;
  XId handle = display_.DefaultCursor();
  if (cursor) handle = display_.CursorHandle(*cursor);
  XDefineCursor(display_.X(), xid_, handle);
  XFlush(display_.X());
}

// A hidden window ignores the call, and one that is shown but not yet mapped notes the wish in
// focus_on_map_. Otherwise the manager is asked for a top-level window, and the focus is set
// directly for the rest.
void X11Window::Focus() {
  if (destroyed_ || !visible_) return;
  if (!mapped_) {
    display_.focus_on_map_ = Id();
    return;
  }
  ::Display* x = display_.X();
  if (display_.HasWindowManager() && Kind() == WindowKind::kTopLevel) {
    // Under a window manager a top-level window asks it to be activated
    // (source 1: an application).
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid_;
    message.xclient.message_type = display_.Intern("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, display_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  } else {
    XSetInputFocus(x, xid_, RevertToParent, CurrentTime);
  }
  XFlush(x);
}

// Asks the server, which costs a round trip. Only this exact X window counts: with the focus in
// one of its children the answer is false.
bool X11Window::HasFocus() const {
  if (destroyed_) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_.X(), &focus, &revert);
  return focus == xid_;
}

void X11Window::SetCapture() {
  if (destroyed_) return;
  const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // The False (owner events) sends all pointer events to this window, even those over the
  // application's other windows. The grab can fail, for instance while the window is not viewable,
  // and then the capture stays where it was.
  const int status = XGrabPointer(display_.X(), xid_, False, events, GrabModeAsync, GrabModeAsync, None, None,
                                  CurrentTime);
  if (status == GrabSuccess) display_.MoveCapture(Id());
}

void X11Window::ReleaseCapture() {
  // A window that does not hold the capture must not end the grab of the one that does.
  if (display_.capture_ != Id()) return;
  display_.MoveCapture(0);
  XUngrabPointer(display_.X(), CurrentTime);
  XFlush(display_.X());
}

// Records the wish first and takes the grab only if the window is mapped, since the server refuses
// grabs for a window that is not viewable. Until then input_grab_ keeps the wish for a later
// TakeInputGrab().
void X11Window::GrabInput() {
  if (destroyed_) return;
  display_.input_grab_ = Id();
  input_grab_taken_ = false;
  if (mapped_) TakeInputGrab();
}

void X11Window::TakeInputGrab() {
  if (destroyed_ || input_grab_taken_ || display_.input_grab_ != Id()) return;
  ::Display* x = display_.X();
  // Keys all come here; pointer events reach the application's own windows
  // as usual and come here only from outside them.
  const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const bool keys = XGrabKeyboard(x, xid_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  const bool pointer =
      XGrabPointer(x, xid_, True, events, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  // If either half fails this stays false while input_grab_ remains set, so another call can try
  // again.
  input_grab_taken_ = keys && pointer;
  // Half a grab is none: the part that was taken is given back.
  if (keys && !pointer) XUngrabKeyboard(x, CurrentTime);
  if (pointer && !keys) XUngrabPointer(x, CurrentTime);
  XFlush(x);
}

void X11Window::ReleaseInput() {
  if (display_.input_grab_ != Id()) return;
  display_.input_grab_ = 0;
  // A connection has a single active pointer grab, so ungrabbing without having taken the input
  // could end a capture instead.
  if (!input_grab_taken_) return;
  input_grab_taken_ = false;
  XUngrabKeyboard(display_.X(), CurrentTime);
  XUngrabPointer(display_.X(), CurrentTime);
  XFlush(display_.X());
}

bool X11Window::HasCapture() const { return display_.capture_ == Id(); }

void X11Window::SetParent(Window* parent) {
  // Reparent() updates the engine's tree first and can refuse; the X window is moved only after it
  // agrees, so that the two trees match.
  if (destroyed_ || !Reparent(parent)) return;
  const XId parent_xid = parent ? static_cast<X11Window*>(parent)->Xid() : display_.Root();
  XReparentWindow(display_.X(), xid_, parent_xid, rect_.left, rect_.top);
  XFlush(display_.X());
}

void X11Window::SetOwner(Window* owner) {
  if (destroyed_ || Kind() != WindowKind::kTopLevel) return;
  auto* target = static_cast<X11Window*>(owner);
  // A null or destroyed owner removes the hint, so the window does not stay tied to an X id that
  // no longer exists.
  if (target && !target->IsDestroyed()) XSetTransientForHint(display_.X(), xid_, target->Xid());
  else XDeleteProperty(display_.X(), xid_, XA_WM_TRANSIENT_FOR);
}

void X11Window::Update() {
  if (destroyed_) return;
  // Exposures that reached the connection count too.
  display_.Loop().Wait(0);
  display_.PaintNow(Id());
}

Region X11Window::Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) {
  if (destroyed_) return {};
  const ScrollPlan plan = PlanScroll(dx, dy, scroll, clip, Bounds());
  // This is the destination of the copy; the source lies at minus the offset. With dy = -20 and
  // m.top = 0, the rows are read from 20 on. The uncovered region returned is left for the caller
  // to repaint.
  const IRect& m = plan.moved;
  // Parts of the source that are covered on the screen come back as
  // graphics exposures and join the window's damage.
  if (!m.IsEmpty())
    XCopyArea(display_.X(), xid_, xid_, gc_, m.left - dx, m.top - dy, unsigned(m.Width()), unsigned(m.Height()),
              m.left, m.top);
  XFlush(display_.X());
  return plan.uncovered;
}

void X11Window::Present(const Surface& surface, const Region* region) {
  if (destroyed_) return;
  // Limits the put to what the window and the surface share, so a surface smaller than the window
  // is not read past its edge.
  const IRect limit = Intersect(Bounds(), surface.Bounds());
  display_.PutSurface(xid_, gc_, visual_, depth_, surface, PresentedParts(region, limit));
  XFlush(display_.X());
}

void X11Window::AcceptDrops(bool accept) {
  if (destroyed_) return;
  accepts_drops_ = accept;
  // The protocol talks to top-level windows; the drop then finds the child.
  X11Window* top = TopLevel();
  // Refusing drops changes only the flag. XdndAware stays, because removing it from the top-level
  // window would also cut off other windows inside that accept drops; HandleDnd() checks the flag
  // of each window on its way up.
  if (accept) {
    XChangeProperty(display_.X(), top->Xid(), display_.Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&kXdndVersion), 1);
  }
  XFlush(display_.X());
}

Window::Native X11Window::NativeHandles() const {
  return Native{destroyed_ ? nullptr : display_.X(), destroyed_ ? 0 : xid_};
}

}  // namespace os
