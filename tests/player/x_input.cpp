// Input for the player's window tests on the X server of DISPLAY, given as
// a user gives it: waits for a window of the application by its title,
// presses keys and clicks in it with XTest, and asks it to close the way a
// window manager's close box does.
//   x_input shown <title>                 the window is shown (status 0) within 20 s, else 1
//   x_input gone <title>                  no window of the title is shown (status 0) within 20 s, else 1
//   x_input key <title> <key name>        focuses the window and presses the key ("y", "Escape",
//                                         "Control_L+a": the keys before "+" are held down meanwhile)
//   x_input type <title> <key name>       presses the key as key does once the window is shown, but
//                                         leaves the focus where the application (or the window
//                                         manager) put it
//   x_input click <title> <x> <y> [<b> [<n>]]  clicks (n times, 1 by default) with button b (1 when
//                                         not given) at that pixel of the window
//   x_input click_holding <title> <x> <y> <key>  clicks with the left button there while the key
//                                         ("Shift_L") is held down
//   x_input move <title> <x> <y>          moves the pointer to that pixel of the window
//   x_input wheel <title> <x> <y> <n>     turns the wheel n notches there (n < 0: up)
//   x_input drag <title> <x> <y> <x2> <y2>  presses the left button at the first pixel, moves
//                                         in steps to the second and releases it there
//   x_input hwheel <title> <x> <y> <n>    turns the horizontal wheel n notches there (n < 0: left)
//   x_input drag_showing <title> <x> <y> <x2> <y2> <other>  drags as drag does; status 1 when no
//                                         window titled <other> is shown before the release
//   x_input utility <title> <owner>       status 0 when the window is a utility window transient
//                                         for the window titled <owner>
//   x_input close <title>                 sends the window WM_DELETE_WINDOW
//   x_input offer <title> <target> <text> takes the clipboard (then prints "offered") and offers the
//                                         text as that target (TARGETS besides) until another program
//                                         takes it or 60 s pass
//   x_input drop <title> <x> <y> <path>   drops the file on that pixel of the window as a file
//                                         manager does (XDND); status 1 when the drop is not taken
//   x_input clipboard <title>             prints the clipboard's text as UTF-8, read as another
//                                         program reads it (status 1 when none comes within 20 s)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tests/support/xdnd_source.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

int PressKey(::Display* x, ::Window w, const std::string& chord, bool focus = true) {
  std::vector<KeyCode> codes;
  for (size_t from = 0; from <= chord.size();) {
    size_t plus = chord.find('+', from);
    // A "+" of its own is the key of that name.
    if (plus == from) plus = chord.find('+', from + 1);
    if (plus == std::string::npos) plus = chord.size();
    const std::string name = chord.substr(from, plus - from);
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
    if (!code) {
      std::fprintf(stderr, "x_input: no key \"%s\"\n", name.c_str());
      return 2;
    }
    codes.push_back(code);
    from = plus + 1;
  }
  if (focus) XSetInputFocus(x, w, RevertToPointerRoot, CurrentTime);
  XSync(x, False);
  for (KeyCode code : codes) XTestFakeKeyEvent(x, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(x, *it, False, CurrentTime);
  XSync(x, False);
  return 0;
}

// Asks for the clipboard's UTF-8 text until its owner gives it (the
// application may still be busy with the key that copies).
int PrintClipboard(::Display* x) {
  const ::Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const ::Atom property = XInternAtom(x, "X_INPUT_CLIPBOARD", False);
  const ::Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  const auto answered = [&] {
    XConvertSelection(x, XInternAtom(x, "CLIPBOARD", False), utf8, property, own, CurrentTime);
    XFlush(x);
    XEvent event;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!XCheckTypedWindowEvent(x, own, SelectionNotify, &event)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(kPoll);
    }
    return event.xselection.property != None;
  };
  if (!WaitFor(answered)) {
    std::fputs("x_input: the clipboard holds no text\n", stderr);
    return 1;
  }
  ::Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* bytes = nullptr;
  XGetWindowProperty(x, own, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after, &bytes);
  if (type != utf8 || !bytes) {
    if (bytes) XFree(bytes);
    std::fputs("x_input: the clipboard's text is not UTF-8\n", stderr);
    return 1;
  }
  std::fwrite(bytes, 1, items, stdout);
  std::fputc('\n', stdout);
  XFree(bytes);
  return 0;
}

int MoveTo(::Display* x, ::Window w, int px, int py) {
  int rootX = 0;
  int rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
  XSync(x, False);
  return 0;
}

int Click(::Display* x, ::Window w, int px, int py, unsigned button, int times) {
  MoveTo(x, w, px, py);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(x, button, True, CurrentTime);
    XTestFakeButtonEvent(x, button, False, CurrentTime);
  }
  XSync(x, False);
  return 0;
}

int ClickHolding(::Display* x, ::Window w, int px, int py, const std::string& key) {
  const KeySym sym = XStringToKeysym(key.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
  if (!code) {
    std::fprintf(stderr, "x_input: no key \"%s\"\n", key.c_str());
    return 2;
  }
  MoveTo(x, w, px, py);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XSync(x, False);
  std::this_thread::sleep_for(kPoll);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
  std::this_thread::sleep_for(kPoll);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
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

// Buttons 4 and 5 are the wheel's up and down notches, 6 and 7 the
// horizontal wheel's left and right ones.
int Wheel(::Display* x, ::Window w, int px, int py, int notches, bool sideways) {
  int rootX = 0;
  int rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
  XSync(x, False);
  const unsigned button = (sideways ? 6 : 4) + (notches < 0 ? 0 : 1);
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

int Offer(::Display* x, const char* targetName, const std::string& text) {
  const ::Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const ::Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
  const ::Atom targets = XInternAtom(x, "TARGETS", False);
  const ::Atom target = XInternAtom(x, targetName, False);
  XSetSelectionOwner(x, clipboard, own, CurrentTime);
  XSync(x, False);
  if (XGetSelectionOwner(x, clipboard) != own) return 1;
  std::puts("offered");
  std::fflush(stdout);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (!XPending(x)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent event;
    XNextEvent(x, &event);
    if (event.type == SelectionClear) return 0;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == targets) {
      ::Atom offered[] = {targets, target};
      XChangeProperty(x, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 2);
      reply.xselection.property = request.property;
    } else if (request.target == target) {
      XChangeProperty(x, request.requestor, request.property, target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(x, request.requestor, False, NoEventMask, &reply);
    XFlush(x);
  }
  return 0;
}

// The dragging program's side of XDND: enter, one position, the drop, and
// the file list as "text/uri-list" when the window asks for it.
int DropFile(::Display* x, ::Window w, int px, int py, const std::string& path) {
  const ::Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const auto atom = [x](const char* name) { return XInternAtom(x, name, False); };
  XSetSelectionOwner(x, atom("XdndSelection"), own, CurrentTime);
  int sx = 0, sy = 0;
  ::Window child = 0;
  XTranslateCoordinates(x, w, DefaultRootWindow(x), px, py, &sx, &sy, &child);
  testing_support::SendXdndDrop(x, own, w, sx, sy);
  const std::string uris = "file://" + path + "\r\n";
  bool taken = false, finished = false;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!finished && std::chrono::steady_clock::now() < until) {
    if (!XPending(x)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent e;
    XNextEvent(x, &e);
    if (e.type == SelectionRequest) {
      testing_support::AnswerUriRequest(x, e.xselectionrequest, uris);
    } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
      finished = true;
      taken = e.xclient.data.l[1] & 1;
    }
  }
  XDestroyWindow(x, own);
  XSync(x, False);
  return taken ? 0 : 1;
}

int Usage() {
  std::fputs(
      "usage: x_input shown|gone|close|clipboard <title> | key|type <title> <key>"
      " | click <title> <x> <y> [<button> [<n>]] | wheel|hwheel <title> <x> <y> <n>"
      " | drag <title> <x> <y> <x2> <y2> | drag_showing <title> <x> <y> <x2> <y2> <title>"
      " | utility <title> <owner title> | offer <title> <target> <text> | drop <title> <x> <y> <path>\n",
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
  x_windows::IgnoreVanishedWindows();
  const std::string command = argv[1];
  const std::string title = argv[2];
  if (command == "gone") return WaitFor([&] { return FindShown(x, title) == 0; }) ? 0 : 1;
  const ::Window w = WaitShown(x, title);
  if (!w) return 1;
  if (command == "shown") return 0;
  if (command == "close") return AskToClose(x, w);
  if (command == "clipboard") return PrintClipboard(x);
  if (command == "offer" && argc == 5) return Offer(x, argv[3], argv[4]);
  if (command == "key" && argc == 4) return PressKey(x, w, argv[3]);
  if (command == "type" && argc == 4) return PressKey(x, w, argv[3], false);
  if (command == "drop" && argc == 6) return DropFile(x, w, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  if (command == "click" && argc >= 5 && argc <= 7)
    return Click(x, w, std::atoi(argv[3]), std::atoi(argv[4]), argc >= 6 ? unsigned(std::atoi(argv[5])) : 1u,
                 argc == 7 ? std::atoi(argv[6]) : 1);
  if (command == "click_holding" && argc == 6)
    return ClickHolding(x, w, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  if (command == "move" && argc == 5) return MoveTo(x, w, std::atoi(argv[3]), std::atoi(argv[4]));
  if (command == "drag" && argc == 7)
    return Drag(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  if ((command == "wheel" || command == "hwheel") && argc == 6)
    return Wheel(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), command == "hwheel");
  if (command == "drag_showing" && argc == 8)
    return Drag(x, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
  if (command == "utility" && argc == 4) return IsUtilityOf(x, w, argv[3]);
  return Usage();
}
