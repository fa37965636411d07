// What the windows of both back ends share: the tree of windows by number,
// the rectangle, visibility and state, and the part of the display's
// bookkeeping (focus, capture, pointer, leave tracking, damage) that
// concerns one window.
#pragma once

#include <vector>

#include "engine/os/display.h"
#include "engine/os/window.h"

namespace os {

class BackendWindow : public Window {
 public:
  // Leaves the display's registry; the back end's destructor has destroyed
  // the window before.
  ~BackendWindow() override;

  bool IsVisible() const final { return visible_ && !destroyed_; }
  bool IsDestroyed() const final { return destroyed_; }
  IRect Geometry() const final { return rect_; }
  IPoint ScreenOrigin() const final;
  WindowState State() const final { return state_; }
  void TrackLeave() final;
  bool HasInputGrab() const final;
  void Invalidate(const IRect* rect) final;

  WindowId ParentId() const { return parent_; }
  bool NoActivate() const { return no_activate_; }
  bool AcceptsDrops() const { return accepts_drops_; }
  // Whether the window is the ancestor or lies inside it.
  bool IsWithin(WindowId ancestor) const;

 protected:
  // A child only with a parent; the rectangle as SetGeometry takes it.
  BackendWindow(Display& display, WindowId id, const WindowParams& params);

  // Windows are at most this many pixels on a side: a size read from a
  // script in the wrong unit would otherwise ask for gigabytes of buffer.
  static constexpr int kMaxSide = 8192;
  // A rectangle with its right and bottom edges no further left or up than
  // its left and top, and no side longer than kMaxSide.
  static IRect WithinWindowLimits(IRect rect);
  IRect Bounds() const { return IRect{0, 0, rect_.Width(), rect_.Height()}; }
  BackendWindow* Parent() const { return Find(parent_); }
  BackendWindow* Find(WindowId id) const;
  BackendWindow* TopLevelWindow();

  // The window becomes the topmost child of the parent.
  void AttachTo(BackendWindow& parent);
  // Moves a child window to the top or the bottom of its siblings; false
  // for a top-level window.
  bool RestackAmongSiblings(bool top);
  // Moves the window under another parent (null: top-level); false, and
  // nothing changes, when that parent is destroyed or inside this window.
  bool Reparent(Window* parent);
  // The window no longer counts: it leaves its parent, and the display
  // forgets its focus, capture, pointer and damage.
  virtual void MarkDestroyed();
  void QueueMove();
  void QueueSize();

  IRect rect_;
  WindowId parent_ = 0;
  std::vector<WindowId> children_;  // bottom first
  WindowState state_ = WindowState::kNormal;
  bool visible_ = false;
  bool destroyed_ = false;
  bool no_activate_ = false;
  bool accepts_drops_ = false;

 private:
  // The back end's own window keeps its own, more specific, reference.
  Display& display_;
  // Set when the display closed before the window object went: its
  // destructor then touches the display no more.
  bool orphaned_ = false;

 protected:
  // The display is closing with the window object still alive (a fault of
  // the owner's order, reported by the display): the window counts as
  // destroyed, and its object leaves the display alone from now on.
  void Orphan() {
    destroyed_ = true;
    visible_ = false;
    orphaned_ = true;
  }
};

}  // namespace os
