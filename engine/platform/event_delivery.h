// Delivery of the Linux layer's input events to window objects: each event
// becomes a message on the stack, is mapped to its engine event code and
// reaches the window object's WhenEvent at once.
#pragma once

namespace os {
class Window;
struct Event;
}  // namespace os

class WinObject;

// Delivers one event of the window to its window object; answers what
// WhenEvent answered, or 0 when the event has no engine event (it is then
// left to the default handling). The keyboard state that events read
// becomes the event's; a press records the last press position before the
// dispatch, and a move with a button held after it.
int DeliverOsEvent(WinObject* object, os::Window* window, const os::Event& event);
