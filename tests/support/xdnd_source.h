// The dragging program's side of XDND for tests that drop files on a window
// of the engine from another X client.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace testing_support {

// Sends enter, one position at the root point (rootX, rootY) and the drop of
// "text/uri-list" from `source` to `target`.
inline void SendXdndDrop(::Display* x, ::Window source, ::Window target, int rootX, int rootY) {
  const auto atom = [x](const char* name) { return XInternAtom(x, name, False); };
  const auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent m{};
    m.xclient.type = ClientMessage;
    m.xclient.window = target;
    m.xclient.message_type = atom(type);
    m.xclient.format = 32;
    m.xclient.data.l[0] = long(source);
    m.xclient.data.l[1] = l1;
    m.xclient.data.l[2] = l2;
    m.xclient.data.l[3] = l3;
    m.xclient.data.l[4] = l4;
    XSendEvent(x, target, False, NoEventMask, &m);
  };
  send("XdndEnter", 5L << 24, long(atom("text/uri-list")), 0, 0);
  send("XdndPosition", 0, long(rootX) << 16 | long(rootY), CurrentTime, long(atom("XdndActionCopy")));
  send("XdndDrop", 0, CurrentTime, 0, 0);
  XFlush(x);
}

// Answers the drop target's request for the file list with `uris`.
inline void AnswerUriRequest(::Display* x, const XSelectionRequestEvent& request, const std::string& uris) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = request.property;
  XChangeProperty(x, request.requestor, request.property, request.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(uris.data()), int(uris.size()));
  XSendEvent(x, request.requestor, False, NoEventMask, &reply);
  XFlush(x);
}

}  // namespace testing_support
