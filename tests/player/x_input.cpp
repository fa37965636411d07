// Input for the player's window tests on the X server of DISPLAY, given as
// a user gives it: waits for a window of the application by its title,
// presses keys and clicks in it with XTest, and asks it to close the way a
// window manager's close box does.
//   x_input shown <title>                 the window is shown (status 0) within 20 s, else 1
//   x_input gone <title>                  no window of the title is shown (status 0) within 20 s, else 1
//   x_input key <title> <key name>        focuses the window and presses the key ("y", "Escape")
//   x_input click <title> <x> <y>         clicks at that pixel of the window
//   x_input wheel <title> <x> <y> <n>     turns the wheel n notches there (n < 0: up)
//   x_input drag <title> <x> <y> <x2> <y2>  presses the left button at the first pixel, moves
//                                         in steps to the second and releases it there
//   x_input drag_showing <title> <x> <y> <x2> <y2> <other>  drags as drag does; status 1 when no
//                                         window titled <other> is shown before the release
//   x_input utility <title> <owner>       status 0 when the window is a utility window transient
//                                         for the window titled <owner>
//   x_input close <title>                 sends the window WM_DELETE_WINDOW
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "x_windows.h"

namespace {

using x_windows::FindShown;

constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(50);

using DisplayHandle = std::unique_ptr<::Display, decltype(&XCloseDisplay)>;

bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

::Window WaitShown(::Display* x, const std::string& title) {
  ::Window w = 0;
  WaitFor([&] { return (w = FindShown(x, title)) != 0; });
  if (!w) std::fprintf(stderr, "x_input: no window \"%s\" is shown\n", title.c_str());
  return w;
}

int PressKey(::Display* x, ::Window w, const char* name) {
  const KeySym sym = XStringToKeysym(name);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
  if (!code) {
    std::fprintf(stderr, "x_input: no key \"%s\"\n", name);
    return 2;
  }
  XSetInputFocus(x, w, RevertToPointerRoot, CurrentTime);
  XSync(x, False);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  XSync(x, False);
  return 0;
}

int Click(::Display* x, ::Window w, int px, int py) {
  int rootX = 0;
  int rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
  XSync(x, False);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
  return 0;
}

// Drag, but before the release a window titled `during` must be shown
// (status 1 when it is not).
int Drag(::Display* x, ::Window w, int px, int py, int toX, int toY, const std::string& during = "") {
  constexpr int kSteps = 8;
  int rootX = 0;
  int rootY = 0;
  int endX = 0;
  int endY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTranslateCoordinates(x, w, DefaultRootWindow(x), toX, toY, &endX, &endY, &child);
  XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
  XSync(x, False);
  std::this_thread::sleep_for(kPoll);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XSync(x, False);
  for (int i = 1; i <= kSteps; ++i) {
    std::this_thread::sleep_for(kPoll);
    XTestFakeMotionEvent(x, -1, rootX + (endX - rootX) * i / kSteps, rootY + (endY - rootY) * i / kSteps, CurrentTime);
    XSync(x, False);
  }
  std::this_thread::sleep_for(kPoll);
  const bool seen = during.empty() || FindShown(x, during) != 0;
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
  if (!seen) std::fprintf(stderr, "x_input: no window \"%s\" while dragging\n", during.c_str());
  return seen ? 0 : 1;
}

// Status 0 when the window is a utility window that stays above the shown
// window titled `owner`.
int IsUtilityOf(::Display* x, ::Window w, const std::string& owner) {
  const ::Window above = FindShown(x, owner);
  ::Window transientFor = 0;
  if (!above || !XGetTransientForHint(x, w, &transientFor) || transientFor != above) return 1;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  bool utility = false;
  if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM, &type, &format,
                         &items, &rest, &data) == Success &&
      data) {
    const Atom wanted = XInternAtom(x, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    for (unsigned long i = 0; i < items; ++i) utility = utility || reinterpret_cast<Atom*>(data)[i] == wanted;
    XFree(data);
  }
  return utility ? 0 : 1;
}

int Wheel(::Display* x, ::Window w, int px, int py, int notches) {
  int rootX = 0;
  int rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
  XSync(x, False);
  // Buttons 4 and 5 are the wheel's up and down notches.
  const unsigned button = notches < 0 ? 4 : 5;
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    XTestFakeButtonEvent(x, button, True, CurrentTime);
    XTestFakeButtonEvent(x, button, False, CurrentTime);
  }
  XSync(x, False);
  return 0;
}

int AskToClose(::Display* x, ::Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, w, False, NoEventMask, &event);
  XSync(x, False);
  return 0;
}

int Usage() {
  std::fputs(
      "usage: x_input shown|gone|close <title> | key <title> <key> | click <title> <x> <y>"
      " | wheel <title> <x> <y> <n> | drag <title> <x> <y> <x2> <y2>"
      " | drag_showing <title> <x> <y> <x2> <y2> <title> | utility <title> <owner title>\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  DisplayHandle display(XOpenDisplay(nullptr), &XCloseDisplay);
  if (!display) {
    std::fputs("x_input: no X display\n", stderr);
    return 2;
  }
  ::Display* x = display.get();
  const std::string command = argv[1];
  const std::string title = argv[2];
  if (command == "gone") return WaitFor([&] { return FindShown(x, title) == 0; }) ? 0 : 1;
  const ::Window w = WaitShown(x, title);
  if (!w) return 1;
  if (command == "shown") return 0;
  if (command == "close") return AskToClose(x, w);
  if (command == "key" && argc == 4) return PressKey(x, w, argv[3]);
  if (command == "click" && argc == 5) return Click(x, w, std::atoi(argv[3]), std::atoi(argv[4]));
  if (command == "drag" && argc == 7)
    return Drag(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  if (command == "drag_showing" && argc == 8)
    return Drag(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
  if (command == "utility" && argc == 4) return IsUtilityOf(x, w, argv[3]);
  if (command == "wheel" && argc == 6)
    return Wheel(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  return Usage();
}
