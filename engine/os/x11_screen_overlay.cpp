// Drawing on the X screen itself: on the root window through graphics
// contexts that include the inferiors, so that pictures and inverted frames
// show over the windows of every client.
#include "engine/os/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

void X11Display::XorScreenFrame(const IRect& rect, Color32 colour, int width) {
  const std::vector<IRect> parts = FrameParts(rect, width);
  if (parts.empty()) return;
  RootGC inverting(x_, root_, GXxor);
  XSetForeground(x_, inverting.Get(), PixelOf(DefaultVisual(x_, screen_), colour));
  std::vector<XRectangle> rects;
  const IRect screen{0, 0, ScreenWidth(), ScreenHeight()};
  for (const IRect& whole : parts) {
    const IRect part = Intersect(whole, screen);
    if (part.IsEmpty()) continue;
    rects.push_back(
        XRectangle{short(part.left), short(part.top), (unsigned short)(part.Width()), (unsigned short)(part.Height())});
  }
  if (!rects.empty()) XFillRectangles(x_, root_, inverting.Get(), rects.data(), int(rects.size()));
  XSync(x_, False);
}

}  // namespace os
