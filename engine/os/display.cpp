/*
 * Keeps the per-window bookkeeping that every back end shares, and the rectangle arithmetic for
 * scrolling, presenting and framing. Window state sits in maps keyed by window number, so an event
 * or a damage entry holds a number and is resolved to a pointer at delivery. Damage gathers in a
 * region per window until the event loop, or a direct paint, takes it out as one paint event.
 * Other events go through the loop's queue and come back through Deliver to the window's handler.
 */
#include "engine/os/display.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

constexpr int kDoubleClickDistance = 4;
// Past this many rectangles the damage of a window becomes its bounding box.
constexpr size_t kMaxDamageRects = 32;

}  // namespace

IRect Intersect(const IRect& a, const IRect& b) {
  IRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Ranges 0..5 and 10..20 would give left 10 and right 5; an empty result becomes the default
  // rectangle instead.
  return r.IsEmpty() ? IRect{} : r;
}

ScrollPlan PlanScroll(int dx, int dy, const IRect& scroll, const IRect& clip, const IRect& bounds) {
  ScrollPlan plan;
  plan.area = Intersect(Intersect(scroll, clip), bounds);
  if (plan.area.IsEmpty()) return plan;
  const IRect shifted{plan.area.left + dx, plan.area.top + dy, plan.area.right + dx, plan.area.bottom + dy};
  // Pixels shifted out of the area are lost. With rows 0..50 and dy -10 the shifted rows are
  // -10..40, so 0..40 are covered and 40..50 need redrawing.
  plan.moved = Intersect(shifted, plan.area);
  plan.uncovered.Combine(Region(plan.area), Region(plan.moved), RegionOp::Diff);
  return plan;
}

std::vector<IRect> PresentedParts(const Region* region, const IRect& limit) {
  Region parts(limit);
  if (region) parts.Combine(parts, *region, RegionOp::And);
  return parts.Rects();
}

std::vector<IRect> FrameParts(const IRect& rect, int width) {
  if (rect.IsEmpty() || width < 1) return {};
  // A 10 by 10 rectangle with width 5 is already all outline; strips of that width or more would
  // leave no middle and could overlap.
  if (2 * width >= rect.Width() || 2 * width >= rect.Height()) return {rect};
  // Top and bottom take the corners and the sides run only between them, so an exclusive-or
  // touches each pixel once.
  return {IRect{rect.left, rect.top, rect.right, rect.top + width},
          IRect{rect.left, rect.bottom - width, rect.right, rect.bottom},
          IRect{rect.left, rect.top + width, rect.left + width, rect.bottom - width},
          IRect{rect.right - width, rect.top + width, rect.right, rect.bottom - width}};
}

Display::Display() : loop_(*this) {}

Display::~Display() = default;

std::optional<int> Display::DpiFromEnvironment() {
  const char* text = std::getenv("WYM_DPI");
  if (!text || !*text) return std::nullopt;
  int dpi = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, dpi);
  // The whole text must be a number: "96" passes, "96dpi" stops before the end and is refused.
  if (ec != std::errc() || ptr != end || dpi < 24 || dpi > 960) return std::nullopt;
  return dpi;
}

std::unique_ptr<Display> Display::Open() {
  const char* headless = std::getenv("WYM_HEADLESS");
  const char* name = std::getenv("DISPLAY");
  if (name && *name && !(headless && std::strcmp(headless, "1") == 0)) {
    if (auto display = OpenX11(nullptr)) return display;
  }
  return OpenHeadless();
}

Window* Display::FindWindow(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

Window* Display::FocusWindow() const {
  if (Window* known = FindWindow(focus_)) return known;
  // A back end that does not follow the focus is asked window by window.
  for (const auto& [id, window] : windows_)
    if (window->HasFocus()) return window;
  return nullptr;
}

void Display::Unregister(WindowId id) {
  windows_.erase(id);
  damage_.erase(id);
  leave_armed_.erase(id);
  // Disarmed so that no later press can pair with one on a window that is gone.
  if (last_press_.window == id) last_press_.armed = false;
}

void Display::AddDamage(WindowId id, const IRect& rect) {
  // An entry in the map means a paint is due, so an empty rectangle must not create one.
  if (rect.IsEmpty()) return;
  Region& damage = damage_[id];
  damage.Combine(damage, Region(rect), RegionOp::Or);
  if (damage.Rects().size() > kMaxDamageRects) damage.SetRect(damage.Box());
}

// Looks only at the filter's window, lowest number first; the loop checks that paints are wanted
// before it calls.
bool Display::TakePaint(const EventFilter& filter, Event& out) {
  for (auto it = damage_.begin(); it != damage_.end(); ++it) {
    if (filter.window != 0 && it->first != filter.window) continue;
    out = Event{};
    out.kind = EventKind::kPaint;
    out.window = it->first;
    out.damage = std::move(it->second);
    damage_.erase(it);
    return true;
  }
  return false;
}

void Display::PaintNow(WindowId id) {
  Event paint;
  if (TakePaint(EventFilter{id}, paint)) Deliver(paint);
}

bool Display::Deliver(const Event& e) {
  Window* window = FindWindow(e.window);
  if (!window || !window->GetHandler()) return false;
  // A destroyed window still hears its kDestroy, and nothing else.
  if (window->IsDestroyed() && e.kind != EventKind::kDestroy) return false;
  // A copy: the handler may destroy its window, and the stored one with it.
  Window::Handler handler = window->GetHandler();
  handler(e);
  return true;
}

EventKind Display::PressKind(WindowId window, int button, IPoint screen, uint32_t time_ms) {
  // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const bool dbl = last_press_.armed && last_press_.window == window && last_press_.button == button &&
                   time_ms - last_press_.time_ms <= double_click_ms_ &&
                   std::abs(screen.x - last_press_.screen.x) <= kDoubleClickDistance &&
                   std::abs(screen.y - last_press_.screen.y) <= kDoubleClickDistance;
  // A third press starts a new pair, as after a double click.
  last_press_ = LastPress{window, button, screen, time_ms, !dbl};
  return dbl ? EventKind::kDoubleClick : EventKind::kButtonPress;
}

void Display::Queue(EventKind kind, WindowId window, uint32_t time_ms) {
  Event e;
  e.kind = kind;
  e.window = window;
  e.time_ms = time_ms;
  loop_.Queue(std::move(e));
}

void Display::QueueDrop(const Window& target, IPoint screen, std::vector<std::string> files, uint32_t time_ms) {
  const IPoint origin = target.ScreenOrigin();
  Event e;
  e.kind = EventKind::kDropFiles;
  e.window = target.Id();
  e.time_ms = time_ms;
  e.screen = screen;
  e.position = IPoint{screen.x - origin.x, screen.y - origin.y};
  e.files = std::move(files);
  loop_.Queue(std::move(e));
}

void Display::MoveCapture(WindowId id) {
  if (capture_ == id) return;
  // The loss is queued, not delivered here, so the old holder hears of it when capture_ already
  // names the new one.
  if (capture_) Queue(EventKind::kCaptureLost, capture_);
  capture_ = id;
}

bool Display::TakeLeave(WindowId id) {
  auto it = leave_armed_.find(id);
  if (it == leave_armed_.end() || !it->second) return false;
  it->second = false;
  return true;
}

}  // namespace os
