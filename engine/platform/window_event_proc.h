// The engine's one window procedure: every event of a window of the window
// system passes through it on its way to the bound window object.
#pragma once

namespace os {
class Window;
struct Event;
}  // namespace os

class WinObject;

// Binds a window to its window object (null unbinds).
void BindWindowObject(const os::Window* window, WinObject* object);
// The window object of a window; null for a null or unbound window.
WinObject* GetWindowObject(const os::Window* window);

// Delivers one event of the window: nothing without a running context or
// without a bound object; otherwise the event reaches the object's
// WhenEvent as its engine event. The window's destruction is the last event
// the object hears: the window is unbound after it. A close request that
// nothing takes destroys the window. Answers WhenEvent's result, 0 when the
// default handling applies.
int WYMWindowEventProc(os::Window* window, const os::Event& event);
