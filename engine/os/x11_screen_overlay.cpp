// Drawing on the X screen itself: pictures on the root window through
// graphics contexts that include the inferiors, frames as thin windows of
// their own, so that both show over the windows of every client.
#include "engine/os/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <vector>

namespace os {
namespace {

// A graphics context on the root that draws over every window; freed with
// the object.
class RootGC {
 public:
  RootGC(::Display* x, XId root, int function) : x_(x) {
    XGCValues values{};
    values.function = function;
    values.subwindow_mode = IncludeInferiors;
    values.graphics_exposures = False;
    gc_ = XCreateGC(x, root, GCFunction | GCSubwindowMode | GCGraphicsExposures, &values);
  }
  ~RootGC() {
    if (gc_) XFreeGC(x_, gc_);
  }
  RootGC(const RootGC&) = delete;
  RootGC& operator=(const RootGC&) = delete;
  GC Get() const { return gc_; }

 private:
  ::Display* x_;
  GC gc_ = nullptr;
};

// The pixel value of a colour in a true-colour visual.
unsigned long PixelOf(const Visual* visual, Color32 colour) {
  auto channel = [](uint8_t value, unsigned long mask) -> unsigned long {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return ((static_cast<unsigned long>(value) * max + 127) / 255) << shift;
  };
  return channel(colour.r, visual->red_mask) | channel(colour.g, visual->green_mask) |
         channel(colour.b, visual->blue_mask);
}

// The mask as an X bitmap (the first pixel of a byte in its low bit).
Pixmap BitmapOf(::Display* x, XId root, const Mask1& mask) {
  const size_t rowBytes = (size_t(mask.Width()) + 7) / 8;
  std::vector<char> bits(rowBytes * size_t(mask.Height()), 0);
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      if (mask.Get(x, y)) bits[size_t(y) * rowBytes + size_t(x) / 8] |= char(1 << (x % 8));
    }
  }
  return XCreateBitmapFromData(x, root, bits.data(), unsigned(mask.Width()), unsigned(mask.Height()));
}

}  // namespace

void X11Display::PutOnScreen(IPoint at, const Surface& picture, const Mask1* mask) {
  const IRect area = Intersect(IRect{at.x, at.y, at.x + picture.Width(), at.y + picture.Height()},
                               IRect{0, 0, ScreenWidth(), ScreenHeight()});
  if (area.IsEmpty()) return;
  if (mask && (mask->Width() < picture.Width() || mask->Height() < picture.Height())) return;
  const int depth = DefaultDepth(x_, screen_);
  Visual* visual = DefaultVisual(x_, screen_);
  // The picture goes into a pixmap of the screen's format first, so that
  // it can be copied to any point through the mask.
  const Pixmap staging =
      XCreatePixmap(x_, root_, unsigned(picture.Width()), unsigned(picture.Height()), unsigned(depth));
  RootGC plain(x_, root_, GXcopy);
  PutPixels(staging, plain.Get(), visual, depth, picture, picture.Bounds());
  RootGC over(x_, root_, GXcopy);
  Pixmap clip = 0;
  if (mask) {
    clip = BitmapOf(x_, root_, *mask);
    XSetClipMask(x_, over.Get(), clip);
    XSetClipOrigin(x_, over.Get(), at.x, at.y);
  }
  XCopyArea(x_, staging, root_, over.Get(), area.left - at.x, area.top - at.y, unsigned(area.Width()),
            unsigned(area.Height()), area.left, area.top);
  if (clip) XFreePixmap(x_, clip);
  XFreePixmap(x_, staging);
  XSync(x_, False);
}

// A frame over every window is shown by four thin windows of its colour
// that the window manager leaves alone and that let the pointer through; a
// second drawing of the same frame removes it, as inverting it would.
void X11Display::XorScreenFrame(const IRect& rect, Color32 colour, int width) {
  for (auto it = screen_frames_.begin(); it != screen_frames_.end(); ++it) {
    if (!(it->rect == rect) || it->width != width) continue;
    for (XId bar : it->bars) XDestroyWindow(x_, bar);
    screen_frames_.erase(it);
    XSync(x_, False);
    return;
  }
  ShowScreenFrame(rect, colour, width);
}

void X11Display::ShowScreenFrame(const IRect& rect, Color32 colour, int width) {
  ScreenFrame frame{rect, width, {}};
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = PixelOf(DefaultVisual(x_, screen_), colour);
  attributes.save_under = True;
  for (const IRect& part : FrameParts(rect, width)) {
    if (part.IsEmpty()) continue;
    const XId bar = XCreateWindow(x_, root_, part.left, part.top, unsigned(part.Width()), unsigned(part.Height()), 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWSaveUnder, &attributes);
    // No input region: presses and moves reach the windows below.
    XShapeCombineRectangles(x_, bar, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XStoreName(x_, bar, "DragOutline");
    XMapRaised(x_, bar);
    frame.bars.push_back(bar);
  }
  if (frame.bars.empty()) return;
  screen_frames_.push_back(std::move(frame));
  XSync(x_, False);
}

void X11Display::RemoveScreenFrames() {
  for (const ScreenFrame& frame : screen_frames_)
    for (XId bar : frame.bars) XDestroyWindow(x_, bar);
  screen_frames_.clear();
}

}  // namespace os
