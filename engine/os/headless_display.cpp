#include "engine/os/headless_display.h"

#include <algorithm>
#include <cstring>

#include "engine/os/key_map.h"
#include "engine/os/tick.h"

#include <X11/keysym.h>

namespace os {
namespace {

class HeadlessCursor final : public Cursor {
 public:
  explicit HeadlessCursor(std::optional<StockCursor> shape) : shape(shape) {}
  std::optional<StockCursor> shape;  // nothing for a cursor made from pictures
};

// The clipboard of a process without a display.
class MemoryClipboard final : public Clipboard {
 public:
  bool Set(const std::vector<ClipboardItem>& items, bool empty_first) override {
    if (empty_first) items_.clear();
    for (const ClipboardItem& item : items) {
      if (item.format == 0) continue;
      auto it = std::find_if(items_.begin(), items_.end(), [&](const ClipboardItem& i) { return i.format == item.format; });
      if (it != items_.end()) it->data = item.data;
      else items_.push_back(item);
    }
    return true;
  }
  std::vector<ClipboardFormat> Formats(int) override {
    std::vector<ClipboardFormat> out;
    for (const ClipboardItem& item : items_) out.push_back(item.format);
    return out;
  }
  std::optional<std::vector<uint8_t>> Get(ClipboardFormat format, int) override {
    for (const ClipboardItem& item : items_) {
      if (item.format == format) return item.data;
    }
    return std::nullopt;
  }

 private:
  std::vector<ClipboardItem> items_;
};

uint32_t ModifierOfKeysym(uint32_t keysym) {
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return kModShift;
    case XK_Control_L:
    case XK_Control_R: return kModControl;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return kModAlt;
    default: return 0;
  }
}

uint32_t HeldOfButton(int button) {
  switch (button) {
    case kButtonLeft: return kHeldLeft;
    case kButtonRight: return kHeldRight;
    case kButtonMiddle: return kHeldMiddle;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<Display> Display::OpenHeadless() { return std::make_unique<HeadlessDisplay>(); }

HeadlessDisplay::HeadlessDisplay() : clipboard_(std::make_unique<MemoryClipboard>()) {
  SetDpi(DpiFromEnvironment().value_or(96));
}

HeadlessDisplay::~HeadlessDisplay() = default;

std::unique_ptr<Window> HeadlessDisplay::CreateWindow(const WindowParams& params) {
  auto window = std::make_unique<HeadlessWindow>(*this, NewWindowId(), params);
  Register(window.get());
  HeadlessWindow* parent = window->parent_ ? Headless(window->parent_) : nullptr;
  if (parent) parent->children_.push_back(window->Id());
  else stacking_.push_back(window->Id());
  return window;
}

HeadlessWindow* HeadlessDisplay::Headless(WindowId id) const {
  return static_cast<HeadlessWindow*>(FindWindow(id));
}

HeadlessWindow* HeadlessDisplay::TopLevelOf(HeadlessWindow* window) const {
  while (window && window->parent_) window = Headless(window->parent_);
  return window;
}

bool HeadlessDisplay::IsWithin(WindowId id, WindowId ancestor) const {
  for (HeadlessWindow* w = Headless(id); w; w = w->parent_ ? Headless(w->parent_) : nullptr) {
    if (w->Id() == ancestor) return true;
  }
  return false;
}

void HeadlessDisplay::WindowGone(HeadlessWindow* window) {
  Unregister(window->Id());
}

void HeadlessDisplay::SetFocusTo(WindowId id) {
  if (focus_ == id) return;
  HeadlessWindow* old_top = focus_ ? TopLevelOf(Headless(focus_)) : nullptr;
  HeadlessWindow* new_top = id ? TopLevelOf(Headless(id)) : nullptr;
  if (old_top && old_top != new_top) {
    Event e;
    e.kind = EventKind::kDeactivate;
    e.window = old_top->Id();
    Queue(e);
  }
  if (focus_) {
    Event out;
    out.kind = EventKind::kFocusOut;
    out.window = focus_;
    Queue(out);
  }
  focus_ = id;
  if (new_top && old_top != new_top) {
    Event e;
    e.kind = EventKind::kActivate;
    e.window = new_top->Id();
    Queue(e);
  }
  if (id) {
    Event in;
    in.kind = EventKind::kFocusIn;
    in.window = id;
    Queue(in);
  }
}

void HeadlessDisplay::SetCaptureTo(WindowId id) {
  if (capture_ == id) return;
  if (capture_) {
    Event lost;
    lost.kind = EventKind::kCaptureLost;
    lost.window = capture_;
    Queue(lost);
  }
  capture_ = id;
}

void HeadlessDisplay::RaiseTop(WindowId id) {
  auto it = std::find(stacking_.begin(), stacking_.end(), id);
  if (it == stacking_.end()) return;
  stacking_.erase(it);
  stacking_.push_back(id);
}

void HeadlessDisplay::LowerTop(WindowId id) {
  auto it = std::find(stacking_.begin(), stacking_.end(), id);
  if (it == stacking_.end()) return;
  stacking_.erase(it);
  stacking_.insert(stacking_.begin(), id);
}

void HeadlessDisplay::WarpPointer(IPoint screen) {
  InjectMotion(screen);
}

HeadlessWindow* HeadlessDisplay::WindowAt(IPoint screen) {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    HeadlessWindow* w = Headless(*it);
    if (!w || !w->IsVisible() || w->state_ == WindowState::kMinimized) continue;
    IPoint local{screen.x - w->rect_.left, screen.y - w->rect_.top};
    if (!w->ContainsPoint(local)) continue;
    // Descend into the topmost child under the point, as long as there is one.
    for (bool found = true; found;) {
      found = false;
      for (auto c = w->children_.rbegin(); c != w->children_.rend(); ++c) {
        HeadlessWindow* child = Headless(*c);
        if (!child || !child->IsVisible()) continue;
        IPoint inner{local.x - child->rect_.left, local.y - child->rect_.top};
        if (child->ContainsPoint(inner)) {
          w = child;
          local = inner;
          found = true;
          break;
        }
      }
    }
    return w;
  }
  return nullptr;
}

uint32_t HeadlessDisplay::HeldFlags() const { return buttons_ | keys_held_; }

Event HeadlessDisplay::PointerEvent(EventKind kind, HeadlessWindow* target, uint32_t time_ms) const {
  Event e;
  e.kind = kind;
  e.window = target->Id();
  e.time_ms = time_ms;
  e.screen = pointer_;
  const IPoint origin = target->ScreenOrigin();
  e.position = IPoint{pointer_.x - origin.x, pointer_.y - origin.y};
  e.flags = HeldFlags();
  return e;
}

void HeadlessDisplay::UpdatePointerWindow(uint32_t time_ms) {
  HeadlessWindow* under = WindowAt(pointer_);
  const WindowId now = under ? under->Id() : 0;
  if (now == pointer_window_) return;
  const WindowId before = pointer_window_;
  pointer_window_ = now;
  if (before && TakeLeave(before)) {
    Event leave;
    leave.kind = EventKind::kLeave;
    leave.window = before;
    leave.time_ms = time_ms;
    Queue(leave);
  }
  if (under) Queue(PointerEvent(EventKind::kEnter, under, time_ms));
}

void HeadlessDisplay::InjectMotion(IPoint screen) {
  const uint32_t now = TickMs();
  pointer_ = screen;
  UpdatePointerWindow(now);
  HeadlessWindow* target = capture_ ? Headless(capture_) : Headless(pointer_window_);
  if (target) Queue(PointerEvent(EventKind::kMotion, target, now));
}

void HeadlessDisplay::InjectButton(IPoint screen, int button, bool press) {
  const uint32_t now = TickMs();
  pointer_ = screen;
  UpdatePointerWindow(now);
  // While a button is held the pressed window keeps the pointer, as the X
  // server's implicit grab does.
  HeadlessWindow* target = capture_ ? Headless(capture_) : Headless(pointer_window_);
  if (press) buttons_ |= HeldOfButton(button);
  else buttons_ &= ~HeldOfButton(button);
  if (press && !capture_ && target) {
    capture_ = target->Id();
    implicit_capture_ = true;
  }
  if (!press && implicit_capture_ && buttons_ == 0) {
    capture_ = 0;
    implicit_capture_ = false;
  }
  if (!target) return;
  if (press) {
    HeadlessWindow* top = TopLevelOf(target);
    if (top && !top->no_activate_) {
      if (!focus_ || !IsWithin(focus_, top->Id())) SetFocusTo(top->Id());
      RaiseTop(top->Id());
    }
  }
  const EventKind kind = press ? PressKind(target->Id(), button, screen, now) : EventKind::kButtonRelease;
  Event e = PointerEvent(kind, target, now);
  e.button = button;
  Queue(e);
}

void HeadlessDisplay::InjectWheel(IPoint screen, int notches) {
  const uint32_t now = TickMs();
  pointer_ = screen;
  UpdatePointerWindow(now);
  HeadlessWindow* target = capture_ ? Headless(capture_) : Headless(pointer_window_);
  if (!target) return;
  Event e = PointerEvent(EventKind::kWheel, target, now);
  e.wheel_delta = 120 * notches;
  Queue(e);
}

void HeadlessDisplay::InjectKey(uint32_t keysym, bool press) {
  const uint32_t modifier = ModifierOfKeysym(keysym);
  if (press) keys_held_ |= modifier;
  else keys_held_ &= ~modifier;
  SetModifiers(keys_held_);
  auto held = std::find(pressed_keysyms_.begin(), pressed_keysyms_.end(), keysym);
  const bool repeat = press && held != pressed_keysyms_.end();
  if (press && !repeat) pressed_keysyms_.push_back(keysym);
  if (!press && held != pressed_keysyms_.end()) pressed_keysyms_.erase(held);
  if (!focus_) return;

  Event e;
  e.kind = press ? EventKind::kKeyDown : EventKind::kKeyUp;
  e.window = focus_;
  e.time_ms = TickMs();
  e.key = VirtualKeyFromKeysym(keysym);
  e.repeat = repeat;
  e.flags = HeldFlags();
  e.screen = pointer_;
  Queue(e);
  if (!press) return;

  uint32_t code = UnicodeFromKeysym(keysym);
  // Ctrl with a letter or one of @[\]^_ types the matching control character.
  if ((keys_held_ & kModControl) && code >= 0x40 && code < 0x80 && code != 0x7F) code &= 0x1F;
  else if (keys_held_ & kModControl && code >= 0x20) code = 0;
  if (code == 0) return;
  const std::string bytes = GetCodePage().Encode(std::u32string(1, char32_t(code)));
  if (bytes.size() != 1 || (bytes[0] == '?' && code != '?')) return;
  Event c = e;
  c.kind = EventKind::kChar;
  c.character = uint8_t(bytes[0]);
  Queue(c);
}

void HeadlessDisplay::InjectClose(const Window& window) {
  Event e;
  e.kind = EventKind::kClose;
  e.window = window.Id();
  Queue(e);
}

void HeadlessDisplay::InjectDrop(IPoint screen, const std::vector<std::string>& files) {
  HeadlessWindow* target = WindowAt(screen);
  while (target && !target->accepts_drops_) target = target->parent_ ? Headless(target->parent_) : nullptr;
  if (!target || files.empty()) return;
  const IPoint origin = target->ScreenOrigin();
  Event e;
  e.kind = EventKind::kDropFiles;
  e.window = target->Id();
  e.screen = screen;
  e.position = IPoint{screen.x - origin.x, screen.y - origin.y};
  e.files = files;
  Queue(e);
}

void HeadlessDisplay::CompositeInto(Surface& out, HeadlessWindow* w, IPoint origin, const IRect& clip) const {
  const IRect on_out{origin.x, origin.y, origin.x + w->rect_.Width(), origin.y + w->rect_.Height()};
  const IRect visible = Intersect(on_out, clip);
  if (visible.IsEmpty()) return;
  Region parts(visible);
  if (w->shape_) {
    Region shape = *w->shape_;
    shape.Offset(origin.x, origin.y);
    parts.Combine(parts, shape, RegionOp::And);
  }
  for (const IRect& part : parts.Rects()) {
    for (int y = part.top; y < part.bottom; ++y) {
      const uint32_t* src = w->contents_->Row(y - origin.y) + (part.left - origin.x);
      std::memcpy(out.Row(y) + part.left, src, size_t(part.Width()) * 4);
    }
  }
  for (WindowId id : w->children_) {
    HeadlessWindow* child = Headless(id);
    if (child && child->IsVisible())
      CompositeInto(out, child, IPoint{origin.x + child->rect_.left, origin.y + child->rect_.top}, visible);
  }
}

std::unique_ptr<Surface> HeadlessDisplay::CaptureScreen(const IRect& rect) {
  const IRect area = Intersect(rect, IRect{0, 0, ScreenWidth(), ScreenHeight()});
  if (area.IsEmpty()) return nullptr;
  auto out = Surface::Create(area.Width(), area.Height());
  if (!out) return nullptr;
  out->Fill(Color32::FromRGB(0, 0, 0));
  for (WindowId id : stacking_) {
    HeadlessWindow* w = Headless(id);
    if (!w || !w->IsVisible() || w->state_ == WindowState::kMinimized) continue;
    CompositeInto(*out, w, IPoint{w->rect_.left - area.left, w->rect_.top - area.top}, out->Bounds());
  }
  return out;
}

std::unique_ptr<Cursor> HeadlessDisplay::CreateCursor(StockCursor shape) {
  return std::make_unique<HeadlessCursor>(shape);
}

std::unique_ptr<Cursor> HeadlessDisplay::CreateCursor(const CursorImage& image) {
  if (image.frames.empty()) return nullptr;
  for (const CursorFrame& f : image.frames) {
    if (f.width <= 0 || f.height <= 0 || f.pixels.size() != size_t(f.width) * f.height) return nullptr;
  }
  return std::make_unique<HeadlessCursor>(std::nullopt);
}

// ---------------------------------------------------------------------------

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, WindowId id, const WindowParams& params)
    : Window(id, params.parent ? params.kind : WindowKind::kTopLevel),
      display_(display),
      rect_(params.rect),
      title_(params.title),
      no_activate_(params.no_activate) {
  if (params.kind == WindowKind::kChild && params.parent) parent_ = params.parent->Id();
  if (params.owner) owner_ = params.owner->Id();
  rect_.right = std::max(rect_.right, rect_.left);
  rect_.bottom = std::max(rect_.bottom, rect_.top);
  contents_ = Surface::Create(rect_.Width(), rect_.Height());
  if (!contents_) contents_ = Surface::Create(0, 0);
  contents_->Fill(Color32::FromRGB(0, 0, 0));
}

HeadlessWindow::~HeadlessWindow() {
  Destroy();
  display_.WindowGone(this);
}

void HeadlessWindow::Show(bool activate) {
  if (destroyed_) return;
  const bool was_visible = visible_;
  visible_ = true;
  if (!was_visible) Invalidate(nullptr);
  if (activate && Kind() == WindowKind::kTopLevel && !no_activate_) {
    display_.RaiseTop(Id());
    display_.SetFocusTo(Id());
  }
}

void HeadlessWindow::Hide() {
  if (destroyed_ || !visible_) return;
  visible_ = false;
  display_.DropDamage(Id());
  if (display_.focus_ && display_.IsWithin(display_.focus_, Id())) display_.SetFocusTo(0);
  if (display_.capture_ && display_.IsWithin(display_.capture_, Id())) display_.SetCaptureTo(0);
}

void HeadlessWindow::MarkDestroyed() {
  destroyed_ = true;
  visible_ = false;
  HeadlessDisplay& d = display_;
  if (d.focus_ == Id()) d.focus_ = 0;
  if (d.capture_ == Id()) d.capture_ = 0;
  if (d.pointer_window_ == Id()) d.pointer_window_ = 0;
  d.DropDamage(Id());
  std::erase(d.stacking_, Id());
  if (HeadlessWindow* parent = parent_ ? d.Headless(parent_) : nullptr) std::erase(parent->children_, Id());
}

void HeadlessWindow::Destroy() {
  if (destroyed_) return;
  const std::vector<WindowId> children = children_;
  HeadlessDisplay& display = display_;
  const WindowId id = Id();
  MarkDestroyed();
  Event e;
  e.kind = EventKind::kDestroy;
  e.window = id;
  // The handler may delete this window; only the display is used after it.
  display.DeliverNow(e);
  for (WindowId child_id : children) {
    if (HeadlessWindow* child = display.Headless(child_id)) child->Destroy();
  }
}

void HeadlessWindow::ResizeContents(int width, int height) {
  auto fresh = Surface::Create(width, height);
  if (!fresh) return;
  fresh->Fill(Color32::FromRGB(0, 0, 0));
  const int w = std::min(width, contents_->Width());
  const int h = std::min(height, contents_->Height());
  for (int y = 0; y < h; ++y) std::memcpy(fresh->Row(y), contents_->Row(y), size_t(w) * 4);
  contents_ = std::move(fresh);
}

void HeadlessWindow::QueueConfigure(bool moved, bool sized) {
  if (moved) {
    Event e;
    e.kind = EventKind::kMove;
    e.window = Id();
    e.position = IPoint{rect_.left, rect_.top};
    display_.Queue(e);
  }
  if (sized) {
    Event e;
    e.kind = EventKind::kSize;
    e.window = Id();
    e.state = state_;
    if (state_ != WindowState::kMinimized) {
      e.width = rect_.Width();
      e.height = rect_.Height();
    }
    display_.Queue(e);
  }
}

void HeadlessWindow::SetGeometry(const IRect& rect) {
  if (destroyed_) return;
  IRect r = rect;
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  const bool moved = r.left != rect_.left || r.top != rect_.top;
  const bool sized = r.Width() != rect_.Width() || r.Height() != rect_.Height();
  rect_ = r;
  if (sized) {
    ResizeContents(r.Width(), r.Height());
    Invalidate(nullptr);
  }
  QueueConfigure(moved, sized);
}

IPoint HeadlessWindow::ScreenOrigin() const {
  IPoint p{rect_.left, rect_.top};
  for (HeadlessWindow* w = parent_ ? display_.Headless(parent_) : nullptr; w;
       w = w->parent_ ? display_.Headless(w->parent_) : nullptr) {
    p.x += w->rect_.left;
    p.y += w->rect_.top;
  }
  return p;
}

void HeadlessWindow::Raise() {
  if (destroyed_) return;
  if (HeadlessWindow* parent = parent_ ? display_.Headless(parent_) : nullptr) {
    std::erase(parent->children_, Id());
    parent->children_.push_back(Id());
  } else {
    display_.RaiseTop(Id());
  }
}

void HeadlessWindow::Lower() {
  if (destroyed_) return;
  if (HeadlessWindow* parent = parent_ ? display_.Headless(parent_) : nullptr) {
    std::erase(parent->children_, Id());
    parent->children_.insert(parent->children_.begin(), Id());
  } else {
    display_.LowerTop(Id());
  }
}

void HeadlessWindow::Minimize() {
  if (destroyed_ || state_ == WindowState::kMinimized) return;
  state_ = WindowState::kMinimized;
  if (display_.focus_ && display_.IsWithin(display_.focus_, Id())) display_.SetFocusTo(0);
  QueueConfigure(false, true);
}

void HeadlessWindow::Restore() {
  if (destroyed_ || state_ == WindowState::kNormal) return;
  state_ = WindowState::kNormal;
  QueueConfigure(false, true);
  Invalidate(nullptr);
}

void HeadlessWindow::SetShape(const Region* shape) {
  if (shape) shape_ = *shape;
  else shape_.reset();
}

// A minimum size limits only what a user does with the frame; nobody but the
// engine sizes a headless window.
void HeadlessWindow::SetMinimumSize(int, int) {}

void HeadlessWindow::SetCursor(const Cursor* cursor) {
  if (!cursor) stock_cursor_ = StockCursor::kArrow;
  else stock_cursor_ = static_cast<const HeadlessCursor*>(cursor)->shape;
}

void HeadlessWindow::Focus() {
  if (destroyed_ || !visible_) return;
  display_.SetFocusTo(Id());
}

bool HeadlessWindow::HasFocus() const { return display_.focus_ == Id(); }

void HeadlessWindow::SetCapture() {
  if (destroyed_) return;
  display_.implicit_capture_ = false;
  display_.SetCaptureTo(Id());
}

void HeadlessWindow::ReleaseCapture() {
  if (display_.capture_ == Id()) display_.SetCaptureTo(0);
}

bool HeadlessWindow::HasCapture() const { return display_.capture_ == Id() && !display_.implicit_capture_; }

void HeadlessWindow::TrackLeave() {
  if (destroyed_) return;
  display_.ArmLeave(Id());
  if (display_.pointer_window_ != Id() && display_.TakeLeave(Id())) {
    Event e;
    e.kind = EventKind::kLeave;
    e.window = Id();
    display_.Queue(e);
  }
}

void HeadlessWindow::SetParent(Window* parent) {
  if (destroyed_) return;
  HeadlessDisplay& d = display_;
  if (parent && (parent->IsDestroyed() || d.IsWithin(parent->Id(), Id()))) return;
  if (HeadlessWindow* old = parent_ ? d.Headless(parent_) : nullptr) std::erase(old->children_, Id());
  std::erase(d.stacking_, Id());
  parent_ = parent ? parent->Id() : 0;
  if (parent) static_cast<HeadlessWindow*>(parent)->children_.push_back(Id());
  else d.stacking_.push_back(Id());
}

void HeadlessWindow::SetOwner(Window* owner) { owner_ = owner ? owner->Id() : 0; }

void HeadlessWindow::Invalidate(const IRect* rect) {
  if (destroyed_ || !visible_) return;
  const IRect bounds{0, 0, rect_.Width(), rect_.Height()};
  display_.AddDamage(Id(), rect ? Intersect(*rect, bounds) : bounds);
}

void HeadlessWindow::Update() {
  if (!destroyed_) display_.PaintNow(Id());
}

Region HeadlessWindow::Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) {
  if (destroyed_) return {};
  const ScrollPlan plan = PlanScroll(dx, dy, scroll, clip, contents_->Bounds());
  const IRect& m = plan.moved;
  if (!m.IsEmpty()) {
    const size_t bytes = size_t(m.Width()) * 4;
    // Rows are copied in the order that never reads a row already written.
    if (dy > 0) {
      for (int y = m.bottom - 1; y >= m.top; --y)
        std::memmove(contents_->Row(y) + m.left, contents_->Row(y - dy) + (m.left - dx), bytes);
    } else {
      for (int y = m.top; y < m.bottom; ++y)
        std::memmove(contents_->Row(y) + m.left, contents_->Row(y - dy) + (m.left - dx), bytes);
    }
  }
  return plan.uncovered;
}

void HeadlessWindow::Present(const Surface& surface, const Region* region) {
  if (destroyed_) return;
  for (const IRect& part : PresentedParts(region, Intersect(contents_->Bounds(), surface.Bounds()))) {
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(contents_->Row(y) + part.left, surface.Row(y) + part.left, size_t(part.Width()) * 4);
  }
}

bool HeadlessWindow::ContainsPoint(IPoint local) const {
  if (!IRect{0, 0, rect_.Width(), rect_.Height()}.Contains(local.x, local.y)) return false;
  return !shape_ || shape_->Contains(local.x, local.y);
}

}  // namespace os
