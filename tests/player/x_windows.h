// The application's windows as the player's window tests find them on the
// X server: top-level windows by their title.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace x_windows {

inline std::string TitleOf(::Display* x, ::Window w) {
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format, &items,
                         &rest, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(x, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// The shown top-level window of that title; 0 when there is none.
inline ::Window FindShown(::Display* x, const std::string& title) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
        TitleOf(x, children[i]) == title)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

}  // namespace x_windows
