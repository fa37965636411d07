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

// The shown window of that title among the children of w, and, for a
// window manager that puts each top-level window into a frame of its own
// (openbox, for one), among their children down to depth levels; 0 when
// there is none.
inline ::Window FindShownBelow(::Display* x, ::Window w, const std::string& title, int depth) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, w, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (TitleOf(x, children[i]) == title)
      found = children[i];
    else if (depth > 0)
      found = FindShownBelow(x, children[i], title, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// Windows may go away while they are searched: the errors that makes are
// not the caller's.
inline int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// The shown top-level window of that title, inside its window manager's
// frame when it has one; 0 when there is none.
inline ::Window FindShown(::Display* x, const std::string& title) {
  XSync(x, False);
  auto* previous = XSetErrorHandler(IgnoreXError);
  const ::Window found = FindShownBelow(x, DefaultRootWindow(x), title, 2);
  XSync(x, False);
  XSetErrorHandler(previous);
  return found;
}

}  // namespace x_windows
