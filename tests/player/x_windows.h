// The application's windows as the player's window tests find them on the
// X server: top-level windows by their title.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace x_windows {

// Windows come and go while a test looks at them: an error about a window
// that has just gone is no failure of the test tool.
inline void IgnoreVanishedWindows() {
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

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

inline bool HasProperty(::Display* x, ::Window w, const char* name) {
  int count = 0;
  ::Atom* properties = XListProperties(x, w, &count);
  const ::Atom wanted = XInternAtom(x, name, False);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) found = properties[i] == wanted;
  if (properties) XFree(properties);
  return found;
}

// The shown children of `w`, bottom first.
inline std::vector<::Window> ShownChildren(::Display* x, ::Window w) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  std::vector<::Window> shown;
  if (!XQueryTree(x, w, &root, &parent, &children, &count)) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
      shown.push_back(children[i]);
  }
  if (children) XFree(children);
  return shown;
}

// The window a window manager manages inside its frame `frame` (the one
// with WM_STATE), with that title; 0 when there is none.
inline ::Window ManagedIn(::Display* x, ::Window frame, const std::string& title, int depth) {
  for (::Window child : ShownChildren(x, frame)) {
    if (HasProperty(x, child, "WM_STATE")) {
      if (TitleOf(x, child) == title) return child;
    } else if (depth > 1) {
      if (::Window found = ManagedIn(x, child, title, depth - 1)) return found;
    }
  }
  return 0;
}

// The shown top-level window of that title, bare or in a window manager's
// frame (a top-level window of the manager's without WM_STATE); 0 when
// there is none.
inline ::Window FindShown(::Display* x, const std::string& title) {
  const ::Window root = DefaultRootWindow(x);
  const bool managed = HasProperty(x, root, "_NET_SUPPORTING_WM_CHECK");
  for (::Window child : ShownChildren(x, root)) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, child, &attributes);
    if (managed && !attributes.override_redirect && !HasProperty(x, child, "WM_STATE")) {
      if (::Window found = ManagedIn(x, child, title, 3)) return found;
    } else if (TitleOf(x, child) == title) {
      return child;
    }
  }
  return 0;
}

}  // namespace x_windows
