/*
 * Keeps the window tree and per-window state that the back ends build on. Windows refer to each
 * other by id and look one another up through the display, so the tree holds no pointers that
 * could dangle. Moves, sizes, leaves and damage are handed to the display, and a destroyed window
 * is taken out of the display's records before its object goes.
 */
#include "engine/os/backend_window.h"

#include <algorithm>

namespace os {

// Asking for a child without a parent gives a top-level window. The parent link is not made here;
// AttachTo does that.
BackendWindow::BackendWindow(Display& display, WindowId id, const WindowParams& params)
    : Window(id, params.kind == WindowKind::kChild && params.parent ? WindowKind::kChild : WindowKind::kTopLevel),
      rect_(WithinWindowLimits(params.rect)),
      no_activate_(params.no_activate),
      display_(display) {}

BackendWindow::~BackendWindow() {
  if (!orphaned_) display_.Unregister(Id());
}

// An edge left of its opposite collapses to zero size: left 10 and right 5 give right 10. Left 10
// and right 9000 give 8202.
IRect BackendWindow::WithinWindowLimits(IRect rect) {
  rect.right = std::clamp(rect.right, rect.left, rect.left + kMaxSide);
  rect.bottom = std::clamp(rect.bottom, rect.top, rect.top + kMaxSide);
  return rect;
}

BackendWindow* BackendWindow::Find(WindowId id) const {
  // Every window of a display is one of its back end's windows.
  return static_cast<BackendWindow*>(display_.FindWindow(id));
}

// A child's rectangle is relative to its parent, so the corners add up along the chain: a child at
// (5, 5) in a parent at (100, 50) is at (105, 55).
IPoint BackendWindow::ScreenOrigin() const {
  IPoint p{rect_.left, rect_.top};
  for (const BackendWindow* w = Parent(); w; w = w->Parent()) {
    p.x += w->rect_.left;
    p.y += w->rect_.top;
  }
  return p;
}

BackendWindow* BackendWindow::TopLevelWindow() {
  BackendWindow* w = this;
  while (BackendWindow* up = w->Parent()) w = up;
  return w;
}

bool BackendWindow::IsWithin(WindowId ancestor) const {
  for (const BackendWindow* w = this; w; w = w->Parent()) {
    if (w->Id() == ancestor) return true;
  }
  return false;
}

void BackendWindow::AttachTo(BackendWindow& parent) {
  parent_ = parent.Id();
  parent.children_.push_back(Id());
}

bool BackendWindow::RestackAmongSiblings(bool top) {
  BackendWindow* parent = Parent();
  if (!parent) return false;
  std::vector<WindowId>& siblings = parent->children_;
  std::erase(siblings, Id());
  siblings.insert(top ? siblings.end() : siblings.begin(), Id());
  return true;
}

bool BackendWindow::Reparent(Window* parent) {
  auto* target = static_cast<BackendWindow*>(parent);
  // A window counts as within itself, so this also refuses making it its own parent. A cycle would
  // send the walks up the tree round forever.
  if (target && (target->IsDestroyed() || target->IsWithin(Id()))) return false;
  if (BackendWindow* old = Parent()) std::erase(old->children_, Id());
  parent_ = 0;
  if (target) AttachTo(*target);
  return true;
}

void BackendWindow::MarkDestroyed() {
  destroyed_ = true;
  visible_ = false;
  if (display_.focus_ == Id()) display_.focus_ = 0;
  if (display_.capture_ == Id()) display_.capture_ = 0;
  if (display_.input_grab_ == Id()) display_.input_grab_ = 0;
  if (display_.pointer_window_ == Id()) display_.pointer_window_ = 0;
  display_.DropDamage(Id());
  if (BackendWindow* parent = Parent()) std::erase(parent->children_, Id());
}

bool BackendWindow::HasInputGrab() const { return !destroyed_ && display_.input_grab_ == Id(); }

void BackendWindow::TrackLeave() {
  if (destroyed_) return;
  display_.ArmLeave(Id());
  // The pointer may already be elsewhere, in which case no later movement would report it, so the
  // leave is taken and queued at once.
  if (display_.pointer_window_ != Id() && display_.TakeLeave(Id())) display_.Queue(EventKind::kLeave, Id());
}

void BackendWindow::Invalidate(const IRect* rect) {
  if (destroyed_ || !visible_) return;
  display_.AddDamage(Id(), rect ? Intersect(*rect, Bounds()) : Bounds());
}

void BackendWindow::QueueMove() {
  Event e;
  e.kind = EventKind::kMove;
  e.window = Id();
  e.position = IPoint{rect_.left, rect_.top};
  display_.Queue(std::move(e));
}

void BackendWindow::QueueSize() {
  Event e;
  e.kind = EventKind::kSize;
  e.window = Id();
  e.state = state_;
  // A minimized window reports its state but leaves the event's size unset.
  if (state_ != WindowState::kMinimized) {
    e.width = rect_.Width();
    e.height = rect_.Height();
  }
  display_.Queue(std::move(e));
}

}  // namespace os
