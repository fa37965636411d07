// Files dropped from other programs: the receiving side of the XDND
// protocol. The drop's "text/uri-list" becomes the local paths of a
// kDropFiles event for the innermost window under the pointer that accepts
// drops.
#include "engine/os/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "engine/os/tick.h"
#include "engine/os/x_client_data.h"

namespace os {
namespace {

constexpr int kDropTimeoutMs = 2000;

}  // namespace

void X11Display::HandleDnd(XEvent& event, X11Window* w) {
  const XClientMessageEvent& m = event.xclient;
  if (m.format != 32) return;
  auto send = [&](XId to, const char* type, long l1, long l2, long l4) {
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.window = to;
    reply.xclient.message_type = Intern(type);
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = long(w->TopLevel()->Xid());
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[4] = l4;
    XSendEvent(x_, to, False, NoEventMask, &reply);
    XFlush(x_);
  };

  if (m.message_type == Intern("XdndEnter")) {
    drop_ = Drop{};
    drop_.source = XId(m.data.l[0]);
    drop_.version = static_cast<unsigned long>(m.data.l[1]) >> 24;
    return;
  }
  if (XId(m.data.l[0]) != drop_.source || !drop_.source) return;
  if (m.message_type == Intern("XdndLeave")) {
    drop_ = Drop{};
    return;
  }
  if (m.message_type == Intern("XdndPosition")) {
    drop_.screen = IPoint{int(static_cast<unsigned long>(m.data.l[2]) >> 16), int(m.data.l[2] & 0xFFFF)};
    // The innermost of our windows under the point, then up to one that takes drops.
    X11Window* target = w->TopLevel();
    for (;;) {
      ::Window child = 0;
      int x = 0, y = 0;
      if (!XTranslateCoordinates(x_, root_, target->Xid(), drop_.screen.x, drop_.screen.y, &x, &y, &child) || !child)
        break;
      X11Window* inner = FromXId(child);
      if (!inner) break;
      target = inner;
    }
    while (target && !target->AcceptsDrops()) target = ById(target->ParentId());
    drop_.target = target ? target->Id() : 0;
    drop_.accepted = target != nullptr;
    // Bit 1: keep sending positions, the target may change within the window.
    send(drop_.source, "XdndStatus", drop_.accepted ? 3 : 2, 0, drop_.accepted ? long(Intern("XdndActionCopy")) : 0);
    return;
  }
  if (m.message_type != Intern("XdndDrop")) return;
  const Drop drop = drop_;
  drop_ = Drop{};
  std::vector<std::string> files;
  if (drop.accepted) {
    XId type = 0;
    if (auto data = clipboard_->Convert(Intern("XdndSelection"), Intern("text/uri-list"), kDropTimeoutMs, &type))
      files = PathsOfUriList(*data);
  }
  X11Window* target = ById(drop.target);
  const bool taken = target && !target->IsDestroyed() && !files.empty();
  if (drop.version >= 2) send(drop.source, "XdndFinished", taken ? 1 : 0, taken ? long(Intern("XdndActionCopy")) : 0, 0);
  if (taken) QueueDrop(*target, drop.screen, std::move(files), TickMs());
}

}  // namespace os
