/*
 * Runs a display entirely in memory: each window keeps its own pixels, and the screen exists only
 * when it is composed from them. Injected pointer and key input updates the shared state (pointer
 * place, held buttons and keys, focus, capture, input grab) and then queues events for the window
 * that state selects. The stacking list orders the parentless windows from bottom to top, and both
 * hit testing and screen capture rely on it. Pixels drawn straight on the screen live in a
 * separate ink layer, which goes over the composed windows and is wiped wherever a visible window
 * presents anew.
 */
#include "engine/os/headless_display.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/os/key_map.h"
#include "engine/os/tick.h"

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
  // Formats are unique in the list. Setting one that is already there replaces its data and keeps
  // its place, so with empty_first false the new items merge with the old ones. Items with format
  // 0 are skipped, and the call still succeeds.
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
  // Without a display the clipboard lives in the process.
  bool HeldByThisProcess() override { return true; }
  // A format stored with no bytes gives an empty vector, which differs from the nullopt of a
  // format that is absent.
  std::optional<std::vector<uint8_t>> Get(ClipboardFormat format, int) override {
    for (const ClipboardItem& item : items_) {
      if (item.format == format) return item.data;
    }
    return std::nullopt;
  }

 private:
  std::vector<ClipboardItem> items_;
};

}  // namespace

std::unique_ptr<Display> Display::OpenHeadless() { return std::make_unique<HeadlessDisplay>(); }

HeadlessDisplay::HeadlessDisplay() : clipboard_(std::make_unique<MemoryClipboard>()) {
  // 96 applies when the environment names no DPI.
  SetDpi(DpiFromEnvironment().value_or(96));
}

HeadlessDisplay::~HeadlessDisplay() = default;

// The caller owns the window; the display only registers its pointer and id. A window without a
// parent goes on top of the stacking list at once, though hit tests and captures pass over it
// until it is visible.
std::unique_ptr<Window> HeadlessDisplay::CreateWindow(const WindowParams& params) {
  auto window = std::make_unique<HeadlessWindow>(*this, NewWindowId(), params);
  Register(window.get());
  if (!window->ParentId()) stacking_.push_back(window->Id());
  return window;
}

// The downcast relies on the registered windows being HeadlessWindow objects, as CreateWindow
// makes them.
HeadlessWindow* HeadlessDisplay::Headless(WindowId id) const {
  return static_cast<HeadlessWindow*>(FindWindow(id));
}

HeadlessWindow* HeadlessDisplay::TopLevelOf(HeadlessWindow* window) const {
  return window ? static_cast<HeadlessWindow*>(window->TopLevelWindow()) : nullptr;
}

bool HeadlessDisplay::IsWithin(WindowId id, WindowId ancestor) const {
  const HeadlessWindow* w = Headless(id);
  return w && w->IsWithin(ancestor);
}

// The order is Deactivate, FocusOut, Activate, FocusIn. The activation pair is sent only when the
// top-level window changes: moving focus between two children of one window queues just FocusOut
// and FocusIn. An id of 0 clears the focus, and setting the present focus again queues nothing.
void HeadlessDisplay::SetFocusTo(WindowId id) {
  if (focus_ == id) return;
  HeadlessWindow* old_top = focus_ ? TopLevelOf(Headless(focus_)) : nullptr;
  HeadlessWindow* new_top = id ? TopLevelOf(Headless(id)) : nullptr;
  if (old_top && old_top != new_top) Queue(EventKind::kDeactivate, old_top->Id());
  if (focus_) Queue(EventKind::kFocusOut, focus_);
  focus_ = id;
  if (new_top && old_top != new_top) Queue(EventKind::kActivate, new_top->Id());
  if (id) Queue(EventKind::kFocusIn, id);
}

// The back of the list is the top of the screen. Ids that are not in it, such as those of child
// windows, are ignored.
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

// Goes the way of injected motion, so a warp queues the same enter, leave and motion events as a
// user's move.
void HeadlessDisplay::WarpPointer(IPoint screen) {
  InjectMotion(screen);
}

// Returns the deepest visible window at a screen point, or null over bare screen. Since
// ContainsPoint respects shapes, a point in a hole of a shaped window falls through to the window
// below.
HeadlessWindow* HeadlessDisplay::WindowAt(IPoint screen) {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    HeadlessWindow* w = Headless(*it);
    if (!w || !w->IsVisible() || w->state_ == WindowState::kMinimized) continue;
    // Each level subtracts its own corner. With a window at x 100 and a child at x 20 inside it,
    // screen x 130 becomes 30 in the window and 10 in the child.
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
          // The break below has to follow this change: w now names the child, so another loop test
          // would compare c with the end of a different children_ list.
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

// The position is relative to the target even when the pointer is outside it, as happens under
// capture: pointer (90, 40) with the target's origin at (100, 20) gives (-10, 20). The flags are
// read here, so callers update the held state first.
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

// Finds the window under the pointer afresh and queues events only when it differs from the last
// one. Capture plays no part here, so enter and leave still follow the real position while another
// window holds the pointer.
void HeadlessDisplay::UpdatePointerWindow(uint32_t time_ms) {
  HeadlessWindow* under = WindowAt(pointer_);
  const WindowId now = under ? under->Id() : 0;
  if (now == pointer_window_) return;
  const WindowId before = pointer_window_;
  pointer_window_ = now;
  if (before && TakeLeave(before)) Queue(EventKind::kLeave, before, time_ms);
  if (under) Queue(PointerEvent(EventKind::kEnter, under, time_ms));
}

// Chooses who receives pointer input: the capturing window first, then the window under the
// pointer, and the input grab only when no window is there. The result may be null, which callers
// must check.
HeadlessWindow* HeadlessDisplay::MovePointer(IPoint screen, uint32_t time_ms) {
  pointer_ = screen;
  UpdatePointerWindow(time_ms);
  if (capture_) return Headless(capture_);
  return Headless(pointer_window_ ? pointer_window_ : input_grab_);
}

void HeadlessDisplay::InjectMotion(IPoint screen) {
  const uint32_t now = TickMs();
  HeadlessWindow* target = MovePointer(screen, now);
  if (target) Queue(PointerEvent(EventKind::kMotion, target, now));
}

void HeadlessDisplay::InjectButton(IPoint screen, int button, bool press) {
  const uint32_t now = TickMs();
  // The target is settled before the capture changes below, so the release that ends an implicit
  // capture still goes to the window that was pressed.
  HeadlessWindow* target = MovePointer(screen, now);
  // While a button is held the pressed window keeps the pointer, as the X
  // server's implicit grab does.
  if (press) buttons_ |= HeldFlag(button);
  else buttons_ &= ~HeldFlag(button);
  if (press && !capture_ && target) {
    capture_ = target->Id();
    implicit_capture_ = true;
  }
  // The implicit capture lasts until the last button is up. With left down, right down, left up,
  // the window still holds the pointer; right up frees it. A capture set through SetCapture is not
  // ended here.
  if (!press && implicit_capture_ && buttons_ == 0) {
    capture_ = 0;
    implicit_capture_ = false;
  }
  if (!target) return;
  if (press) {
    HeadlessWindow* top = TopLevelOf(target);
    if (top && !top->no_activate_) {
      // Focus that is already somewhere inside this top-level window stays where it is, so a click
      // does not take it from a child.
      if (!focus_ || !IsWithin(focus_, top->Id())) SetFocusTo(top->Id());
      RaiseTop(top->Id());
    }
  }
  const EventKind kind = press ? PressKind(target->Id(), button, screen, now) : EventKind::kButtonRelease;
  // buttons_ has already changed, so a press event carries its own button in the flags and a
  // release event does not.
  Event e = PointerEvent(kind, target, now);
  e.button = button;
  Queue(e);
}

void HeadlessDisplay::InjectWheel(IPoint screen, int notches, bool sideways) {
  const uint32_t now = TickMs();
  HeadlessWindow* target = MovePointer(screen, now);
  if (!target) return;
  Event e = PointerEvent(EventKind::kWheel, target, now);
  // Two notches give 240, and minus one gives -120.
  e.wheel_delta = 120 * notches;
  e.wheel_sideways = sideways;
  Queue(e);
}

// Modifiers and the list of pressed keys are updated before the target is looked up, so they stay
// right even when no window receives the key. A press of a keysym that is still in the list counts
// as a repeat.
void HeadlessDisplay::InjectKey(uint32_t keysym, bool press) {
  const uint32_t modifier = ModifierFromKeysym(keysym);
  if (press) keys_held_ |= modifier;
  else keys_held_ &= ~modifier;
  SetModifiers(keys_held_);
  auto held = std::find(pressed_keysyms_.begin(), pressed_keysyms_.end(), keysym);
  const bool repeat = press && held != pressed_keysyms_.end();
  if (press && !repeat) pressed_keysyms_.push_back(keysym);
  // The push_back above may invalidate held, but it runs only for presses, while this erase runs
  // only for releases.
  if (!press && held != pressed_keysyms_.end()) pressed_keysyms_.erase(held);
  // An input grab takes the keys whatever window has the focus.
  const WindowId keyTarget = input_grab_ ? input_grab_ : focus_;
  if (!keyTarget) return;

  Event e;
  e.kind = press ? EventKind::kKeyDown : EventKind::kKeyUp;
  e.window = keyTarget;
  e.time_ms = TickMs();
  e.key = VirtualKeyFromKeysym(keysym);
  e.repeat = repeat;
  e.flags = HeldFlags();
  e.screen = pointer_;
  Queue(e);
  if (!press) return;

  // Ctrl with 'c' (0x63) gives 0x03. Ctrl with '1' (0x31) gives 0, so only the key event is sent.
  // Codes below 0x20 pass unchanged with or without Ctrl.
  uint32_t code = UnicodeFromKeysym(keysym);
  // Ctrl with a letter or one of @[\]^_ types the matching control character.
  if ((keys_held_ & kModControl) && code >= 0x40 && code < 0x80 && code != 0x7F) code &= 0x1F;
  else if (keys_held_ & kModControl && code >= 0x20) code = 0;
  if (code == 0) return;
  const std::string bytes = GetCodePage().Encode(std::u32string(1, char32_t(code)));
  // A character event carries one byte, so characters that encode to several are dropped. A '?'
  // that did not come from a typed '?' is taken to mean that the code page lacks the character.
  if (bytes.size() != 1 || (bytes[0] == '?' && code != '?')) return;
  // The copy keeps the key event's window, time, flags and repeat mark, and it is queued after the
  // key-down.
  Event c = e;
  c.kind = EventKind::kChar;
  c.character = uint8_t(bytes[0]);
  Queue(c);
}

void HeadlessDisplay::InjectClose(const Window& window) { Queue(EventKind::kClose, window.Id()); }

// Starts at the window under the point and climbs through its parents to the first that accepts
// drops. When none does, or the file list is empty, nothing is queued.
void HeadlessDisplay::InjectDrop(IPoint screen, const std::vector<std::string>& files) {
  HeadlessWindow* target = WindowAt(screen);
  while (target && !target->accepts_drops_) target = Headless(target->parent_);
  if (!target || files.empty()) return;
  QueueDrop(*target, screen, files, 0);
}

// Draws w and then its visible children over it, the last child on top, which matches the reversed
// walk in WindowAt. The origin is the place of w's corner in out and may be negative. The clip
// must lie within out, because rows are copied without further checks. Whether w itself is visible
// is left to the caller.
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
      // Maps back from out to the window's own pixels: with origin.x at -20 and part.left at 0,
      // the copy starts at the window's column 20.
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

// The picture covers only the part of rect that is on the screen, so it may be smaller than asked,
// and its pixel (0, 0) is the corner of that part. An area wholly off the screen gives null.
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
  // Ink goes on last, so it shows above every window.
  ApplyInk(*out, area);
  return out;
}

// Headless, the screen is the engine's own windows composed as CaptureScreen
// shows them.
std::optional<Color32> HeadlessDisplay::PixelUnderPointer() {
  std::unique_ptr<Surface> shot = CaptureScreen(IRect{pointer_.x, pointer_.y, pointer_.x + 1, pointer_.y + 1});
  // A pointer outside the screen clips the one-pixel rectangle to nothing, and so there is no
  // colour.
  if (!shot) return std::nullopt;
  return shot->GetPixel(0, 0);
}

// Made on first use, so a display that never draws on the screen pays nothing. The three arrays
// run in parallel, one entry per screen pixel, row by row.
HeadlessDisplay::ScreenInk& HeadlessDisplay::Ink() {
  if (!ink_) {
    const size_t pixels = size_t(ScreenWidth()) * size_t(ScreenHeight());
    ink_ = std::make_unique<ScreenInk>();
    ink_->put.assign(pixels, 0);
    ink_->covered.assign(pixels, 0);
    ink_->inverted.assign(pixels, 0);
  }
  return *ink_;
}

// The colours in put may stay, since they are read only where covered is set.
void HeadlessDisplay::EraseInk(const IRect& screen) {
  if (!ink_) return;
  const IRect area = Intersect(screen, IRect{0, 0, ScreenWidth(), ScreenHeight()});
  for (int y = area.top; y < area.bottom; ++y) {
    const size_t row = size_t(y) * size_t(ScreenWidth());
    std::fill_n(ink_->covered.begin() + ptrdiff_t(row + size_t(area.left)), area.Width(), uint8_t(0));
    std::fill_n(ink_->inverted.begin() + ptrdiff_t(row + size_t(area.left)), area.Width(), 0u);
  }
}

// The corner of out matches the corner of area, which must lie within the screen. Put pixels come
// first and the inversion second: put 0xFF102030 with inverted 0x00FFFFFF shows 0xFFEFDFCF.
void HeadlessDisplay::ApplyInk(Surface& out, const IRect& area) const {
  if (!ink_) return;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = out.Row(y - area.top);
    const size_t base = size_t(y) * size_t(ScreenWidth());
    for (int x = area.left; x < area.right; ++x) {
      const size_t i = base + size_t(x);
      uint32_t& pixel = row[x - area.left];
      if (ink_->covered[i]) pixel = ink_->put[i];
      pixel ^= ink_->inverted[i];
    }
  }
}

void HeadlessDisplay::PutOnScreen(IPoint at, const Surface& picture, const Mask1* mask) {
  const IRect area = Intersect(IRect{at.x, at.y, at.x + picture.Width(), at.y + picture.Height()},
                               IRect{0, 0, ScreenWidth(), ScreenHeight()});
  if (area.IsEmpty()) return;
  ScreenInk& ink = Ink();
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* src = picture.Row(y - at.y);
    for (int x = area.left; x < area.right; ++x) {
      if (mask && !mask->Get(x - at.x, y - at.y)) continue;
      const size_t i = size_t(y) * size_t(ScreenWidth()) + size_t(x);
      // The screen has no alpha: what is put there is opaque.
      ink.put[i] = src[x - at.x] | 0xFF000000u;
      ink.covered[i] = 1;
      // A picture replaces whatever was there, including any inversion made earlier.
      ink.inverted[i] = 0;
    }
  }
}

// Drawing the same frame twice removes it, because the bits cancel by XOR. The alpha byte is
// masked off so that inversion never alters opacity, and a black colour returns early as it would
// change nothing.
void HeadlessDisplay::XorScreenFrame(const IRect& rect, Color32 colour, int width) {
  const IRect screen{0, 0, ScreenWidth(), ScreenHeight()};
  const uint32_t bits = colour.Packed() & 0x00FFFFFFu;
  if (!bits) return;
  for (const IRect& part : FrameParts(rect, width)) {
    const IRect area = Intersect(part, screen);
    if (area.IsEmpty()) continue;
    ScreenInk& ink = Ink();
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) ink.inverted[size_t(y) * size_t(ScreenWidth()) + size_t(x)] ^= bits;
    }
  }
}

std::unique_ptr<Cursor> HeadlessDisplay::CreateCursor(StockCursor shape) {
  return std::make_unique<HeadlessCursor>(shape);
}

// Every frame must hold exactly width times height pixels, so 32 by 32 needs 1024. The pictures
// are checked but not kept; the cursor records only that it has no stock shape.
std::unique_ptr<Cursor> HeadlessDisplay::CreateCursor(const CursorImage& image) {
  if (image.frames.empty()) return nullptr;
  for (const CursorFrame& f : image.frames) {
    if (f.width <= 0 || f.height <= 0 || f.pixels.size() != size_t(f.width) * f.height) return nullptr;
  }
  return std::make_unique<HeadlessCursor>(std::nullopt);
}

// ---------------------------------------------------------------------------

namespace {

// The file a closing top-level window leaves its picture in for the tests
// (WYM_HEADLESS_SHOTS=<folder>): "<title>.ppm", every character of the
// title but letters, digits, '-' and '_' written as '_'. Empty without the
// hook.
std::string WindowShotPath(const std::string& title) {
  const char* folder = std::getenv("WYM_HEADLESS_SHOTS");
  if (!folder || !*folder) return {};
  std::string name = title.empty() ? "window" : title;
  // The title "Save as..." gives "Save_as___.ppm". Windows whose titles map to the same name share
  // one file, and the last to close wins.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return std::string(folder) + "/" + name + ".ppm";
}

// The picture as a binary PPM file.
void WriteWindowShot(const std::string& path, const Surface& picture) {
  // Binary mode keeps the pixel bytes from being altered by newline translation.
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Color32 c = picture.GetPixel(x, y);
      const char rgb[3] = {char(c.r), char(c.g), char(c.b)};
      out.write(rgb, 3);
    }
  }
}

}  // namespace

// Composes this window and its visible children alone, at the corner of a picture of its size;
// other windows and screen ink do not appear. It has to run while the children are still
// registered, as CompositeInto finds them by id.
void HeadlessWindow::LeaveShot() {
  const std::string path = WindowShotPath(title_);
  if (path.empty() || Kind() != WindowKind::kTopLevel) return;
  auto picture = Surface::Create(rect_.Width(), rect_.Height());
  if (!picture) return;
  picture->Fill(Color32::FromRGB(0, 0, 0));
  display_.CompositeInto(*picture, this, IPoint{0, 0}, picture->Bounds());
  WriteWindowShot(path, *picture);
}

// Copies a closing child's picture into its parent's contents, so that a shot of the parent taken
// later still shows it. The path is used here only to learn whether the hook is set.
void HeadlessWindow::LeaveInParent() {
  if (Kind() != WindowKind::kChild || !IsVisible() || WindowShotPath(title_).empty()) return;
  auto* parent = static_cast<HeadlessWindow*>(Parent());
  if (!parent || !parent->contents_) return;
  display_.CompositeInto(*parent->contents_, this, IPoint{rect_.left, rect_.top}, parent->contents_->Bounds());
}

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, WindowId id, const WindowParams& params)
    : BackendWindow(display, id, params), display_(display), title_(params.title) {
  if (Kind() == WindowKind::kChild) AttachTo(*static_cast<HeadlessWindow*>(params.parent));
  if (params.owner) owner_ = params.owner->Id();
  contents_ = Surface::Create(rect_.Width(), rect_.Height());
  if (!contents_) contents_ = Surface::Create(0, 0);
  contents_->Fill(Color32::FromRGB(0, 0, 0));
}

HeadlessWindow::~HeadlessWindow() { Destroy(); }

// Only a change from hidden to visible invalidates the window; showing it again can still raise it
// and give it the focus.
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

// Focus or capture held anywhere inside the window is given up with it, so input does not go on to
// a hidden window.
void HeadlessWindow::Hide() {
  if (destroyed_ || !visible_) return;
  visible_ = false;
  display_.DropDamage(Id());
  if (display_.focus_ && display_.IsWithin(display_.focus_, Id())) display_.SetFocusTo(0);
  if (display_.capture_ && display_.IsWithin(display_.capture_, Id())) display_.MoveCapture(0);
}

void HeadlessWindow::MarkDestroyed() {
  BackendWindow::MarkDestroyed();
  std::erase(display_.stacking_, Id());
}

// The pictures are taken first, while the window is intact. The child ids, the display and the own
// id are copied to locals because members may be gone once the event is delivered. Children are
// then looked up by id, so one that the handler has already deleted is skipped.
void HeadlessWindow::Destroy() {
  if (destroyed_) return;
  LeaveShot();
  LeaveInParent();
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

// Keeps the overlapping top left part of the old picture and leaves any new area black. Growing
// from 100 to 150 wide copies 100 pixels of each row.
void HeadlessWindow::ResizeContents(int width, int height) {
  auto fresh = Surface::Create(width, height);
  if (!fresh) return;
  fresh->Fill(Color32::FromRGB(0, 0, 0));
  const int w = std::min(width, contents_->Width());
  const int h = std::min(height, contents_->Height());
  for (int y = 0; y < h; ++y) std::memcpy(fresh->Row(y), contents_->Row(y), size_t(w) * 4);
  contents_ = std::move(fresh);
}

// A pure move keeps the pixels and asks for no repaint. When both change, the move is queued
// before the size.
void HeadlessWindow::SetGeometry(const IRect& rect) {
  if (destroyed_) return;
  const IRect r = WithinWindowLimits(rect);
  const bool moved = r.left != rect_.left || r.top != rect_.top;
  const bool sized = r.Width() != rect_.Width() || r.Height() != rect_.Height();
  rect_ = r;
  if (sized) {
    ResizeContents(r.Width(), r.Height());
    Invalidate(nullptr);
  }
  if (moved) QueueMove();
  if (sized) QueueSize();
}

void HeadlessWindow::Raise() {
  if (!destroyed_ && !RestackAmongSiblings(true)) display_.RaiseTop(Id());
}

void HeadlessWindow::Lower() {
  if (!destroyed_ && !RestackAmongSiblings(false)) display_.LowerTop(Id());
}

// visible_ stays set, which is why WindowAt and CaptureScreen test for the minimized state
// separately.
void HeadlessWindow::Minimize() {
  if (destroyed_ || state_ == WindowState::kMinimized) return;
  state_ = WindowState::kMinimized;
  if (display_.focus_ && display_.IsWithin(display_.focus_, Id())) display_.SetFocusTo(0);
  QueueSize();
}

// Asks for a repaint but does not bring back the focus that Minimize cleared.
void HeadlessWindow::Restore() {
  if (destroyed_ || state_ == WindowState::kNormal) return;
  state_ = WindowState::kNormal;
  QueueSize();
  Invalidate(nullptr);
}

void HeadlessWindow::SetShape(const Region* shape) {
  if (shape) shape_ = *shape;
  else shape_.reset();
}

// A minimum size limits only what a user does with the frame; nobody but the
// engine sizes a headless window.
void HeadlessWindow::SetMinimumSize(int, int) {}

// Null means the arrow, while a cursor made from pictures leaves no stock shape. The cast requires
// a cursor created by this kind of display.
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
  // Turns a running implicit capture into an explicit one, so that letting go of the buttons no
  // longer ends it.
  display_.implicit_capture_ = false;
  display_.MoveCapture(Id());
}

void HeadlessWindow::ReleaseCapture() {
  if (display_.capture_ == Id()) display_.MoveCapture(0);
}

void HeadlessWindow::GrabInput() {
  if (!destroyed_) display_.input_grab_ = Id();
}

void HeadlessWindow::ReleaseInput() {
  if (display_.input_grab_ == Id()) display_.input_grab_ = 0;
}

// The capture that a mouse press brings by itself does not count.
bool HeadlessWindow::HasCapture() const { return display_.capture_ == Id() && !display_.implicit_capture_; }

void HeadlessWindow::SetParent(Window* parent) {
  if (destroyed_ || !Reparent(parent)) return;
  // Erasing first prevents a duplicate entry. A window that ends up without a parent comes back on
  // top.
  std::erase(display_.stacking_, Id());
  if (!parent_) display_.stacking_.push_back(Id());
}

void HeadlessWindow::SetOwner(Window* owner) { owner_ = owner ? owner->Id() : 0; }

void HeadlessWindow::Update() {
  if (!destroyed_) display_.PaintNow(Id());
}

// Moves pixels inside the window's own contents and returns the area that the move left without a
// valid picture, for the caller to repaint.
Region HeadlessWindow::Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) {
  if (destroyed_) return {};
  const ScrollPlan plan = PlanScroll(dx, dy, scroll, clip, contents_->Bounds());
  const IRect& m = plan.moved;
  if (!m.IsEmpty()) {
    const size_t bytes = size_t(m.Width()) * 4;
    // Rows are copied in the order that never reads a row already written.
    if (dy > 0) {
      // Moving down by 2, row 9 takes row 7; going from the top, row 7 would already hold row 5.
      // With dy 0 each row overlaps only itself, which memmove handles.
      for (int y = m.bottom - 1; y >= m.top; --y)
        std::memmove(contents_->Row(y) + m.left, contents_->Row(y - dy) + (m.left - dx), bytes);
    } else {
      for (int y = m.top; y < m.bottom; ++y)
        std::memmove(contents_->Row(y) + m.left, contents_->Row(y - dy) + (m.left - dx), bytes);
    }
  }
  return plan.uncovered;
}

// Surface and window share one coordinate system, so a part is copied to the same place it came
// from, limited to what both contain. Ink over the parts is wiped only while the window is
// visible.
void HeadlessWindow::Present(const Surface& surface, const Region* region) {
  if (destroyed_) return;
  const IPoint origin = ScreenOrigin();
  for (const IRect& part : PresentedParts(region, Intersect(contents_->Bounds(), surface.Bounds()))) {
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(contents_->Row(y) + part.left, surface.Row(y) + part.left, size_t(part.Width()) * 4);
    if (IsVisible())
      display_.EraseInk(
          IRect{part.left + origin.x, part.top + origin.y, part.right + origin.x, part.bottom + origin.y});
  }
}

// Takes window coordinates. Without a shape the whole rectangle counts.
bool HeadlessWindow::ContainsPoint(IPoint local) const {
  if (!Bounds().Contains(local.x, local.y)) return false;
  return !shape_ || shape_->Contains(local.x, local.y);
}

}  // namespace os
