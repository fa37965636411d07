// Reads what the X server shows, for the player's tests:
//   x11_probe window <title> [<x> <y> ...]
//     prints "x y w h" of the shown top-level window of that title (its
//     place on the screen), then "r g b" of each point of the window;
//   x11_probe screen <x> <y> ...
//     prints "r g b" of each point of the screen;
//   x11_probe children <title>
//     prints "x y w h" of each shown child window of that window (its place
//     in the window), in stacking order;
//   x11_probe shot <title> <png>
//     writes what the window shows into a PNG file (picture_check reads it);
//   x11_probe screen_shot <png>
//     the same of the whole screen (with a window manager's frames).
// Status 1 when no such window is shown, 2 on wrong use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "png_pictures.h"
#include "x_windows.h"

namespace {

using x_windows::FindShown;

unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return unsigned((pixel >> shift) & mask) * 255 / unsigned(mask);
}

bool PrintPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  std::printf("%u %u %u\n", Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
              Channel(pixel, image->blue_mask));
  XDestroyImage(image);
  return true;
}

int PrintPoints(Display* display, Window window, int argc, char** argv, int first) {
  for (int i = first; i + 1 < argc; i += 2)
    if (!PrintPixel(display, window, std::atoi(argv[i]), std::atoi(argv[i + 1]))) return 1;
  return 0;
}

// The shown children of the window, bottom first.
void PrintChildren(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      std::printf("%d %d %d %d\n", attributes.x, attributes.y, attributes.width, attributes.height);
  }
  if (children) XFree(children);
}

// What the window shows, as the screen shows it: with other windows over
// it, those.
int WriteShot(Display* display, Window window, const char* path) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  XImage* image =
      XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
  if (!image) return 1;
  png_pictures::Picture picture;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* rgb = picture.At(x, y);
      rgb[0] = uint8_t(Channel(pixel, image->red_mask));
      rgb[1] = uint8_t(Channel(pixel, image->green_mask));
      rgb[2] = uint8_t(Channel(pixel, image->blue_mask));
    }
  XDestroyImage(image);
  if (png_pictures::WritePng(path, picture)) return 0;
  std::fprintf(stderr, "x11_probe: cannot write %s\n", path);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  x_windows::IgnoreVanishedWindows();
  int status = 1;
  if (std::strcmp(argv[1], "screen") == 0) {
    status = PrintPoints(display, DefaultRootWindow(display), argc, argv, 2);
  } else if (std::strcmp(argv[1], "screen_shot") == 0) {
    status = WriteShot(display, DefaultRootWindow(display), argv[2]);
  } else if (Window window = FindShown(display, argv[2]); window && std::strcmp(argv[1], "children") == 0) {
    PrintChildren(display, window);
    status = 0;
  } else if (window && std::strcmp(argv[1], "shot") == 0) {
    status = argc == 4 ? WriteShot(display, window, argv[3]) : 2;
  } else if (window) {
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0;
    int y = 0;
    XGetWindowAttributes(display, window, &attributes);
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    status = PrintPoints(display, window, argc, argv, 3);
  }
  XCloseDisplay(display);
  return status;
}
