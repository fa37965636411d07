// Puts of window pictures through a shared-memory segment (MIT-SHM): the
// pixels are copied once into memory the X server reads itself, instead of
// travelling through the connection. Used when the server offers the
// extension and can attach our segment (a local server); otherwise the
// caller puts the pixels the plain way.
#include "engine/os/x11_backend.h"
// The X headers after the engine's: their macros would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace os {
namespace {

// A segment larger than this (a 4096 × 4096 picture) is not worth keeping;
// such puts go the plain way.
constexpr size_t kMaxSegmentBytes = size_t(64) << 20;

bool g_attachFailed = false;
int NoteAttachError(::Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

}  // namespace

X11SharedImage::X11SharedImage(_XDisplay* x) : x_(x) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  offered_ = XShmQueryVersion(x_, &major, &minor, &pixmaps);
  if (offered_) completion_type_ = XShmGetEventBase(x_) + ShmCompletion;
}

bool X11SharedImage::HandleCompletion(const XEvent& event) {
  if (event.type != completion_type_) return false;
  // Requests are numbered in order: an older put's word says nothing of the last.
  if (busy_ && event.xany.serial >= last_put_) busy_ = false;
  return true;
}

X11SharedImage::~X11SharedImage() { Detach(); }

void X11SharedImage::Detach() {
  if (!address_) return;
  XShmSegmentInfo info{};
  info.shmseg = segment_;
  info.shmid = id_;
  info.shmaddr = static_cast<char*>(address_);
  XShmDetach(x_, &info);
  XSync(x_, False);
  shmdt(address_);
  address_ = nullptr;
  size_ = 0;
  busy_ = false;
}

bool X11SharedImage::Attach(size_t bytes) {
  Detach();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  XShmSegmentInfo info{};
  info.shmid = id;
  info.shmaddr = static_cast<char*>(address);
  info.readOnly = True;
  info.shmseg = XAllocID(x_);
  // A server on another machine refuses the attach with an error; it is
  // caught here instead of being ignored like other errors.
  XSync(x_, False);
  g_attachFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteAttachError);
  const Status attached = XShmAttach(x_, &info);
  XSync(x_, False);
  XSetErrorHandler(previous);
  // Marked for removal now: it goes when both sides have let go.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached || g_attachFailed) {
    shmdt(address);
    offered_ = false;
    return false;
  }
  id_ = id;
  address_ = address;
  segment_ = info.shmseg;
  size_ = bytes;
  return true;
}

bool X11SharedImage::Put(XId window, _XGC* gc, void* visual, int depth, const Surface& surface,
                         const std::vector<IRect>& parts) {
  if (!offered_ || parts.empty()) return false;
  IRect box = parts.front();
  for (const IRect& part : parts)
    box = IRect{std::min(box.left, part.left), std::min(box.top, part.top), std::max(box.right, part.right),
                std::max(box.bottom, part.bottom)};
  const size_t rowBytes = size_t(box.Width()) * 4;
  const size_t bytes = rowBytes * size_t(box.Height());
  if (bytes == 0 || bytes > kMaxSegmentBytes) return false;
  if (bytes > size_ && !Attach(bytes)) return false;
  // The server may still be reading the last picture out of the segment.
  // Its word has usually come by now; a round trip only when it has not.
  XEvent word;
  while (busy_ && XCheckTypedEvent(x_, completion_type_, &word)) HandleCompletion(word);
  if (busy_) {
    XSync(x_, False);
    busy_ = false;
  }

  XShmSegmentInfo info{};
  info.shmseg = segment_;
  info.shmid = id_;
  info.shmaddr = static_cast<char*>(address_);
  info.readOnly = True;
  XImage* image = XShmCreateImage(x_, static_cast<Visual*>(visual), unsigned(depth), ZPixmap, info.shmaddr, &info,
                                  unsigned(box.Width()), unsigned(box.Height()));
  if (!image) return false;
  if (size_t(image->bytes_per_line) != rowBytes || image->bits_per_pixel != 32) {
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  auto* base = static_cast<uint8_t*>(address_);
  for (const IRect& part : parts) {
    const size_t partBytes = size_t(part.Width()) * 4;
    for (int y = part.top; y < part.bottom; ++y) {
      std::memcpy(base + size_t(y - box.top) * rowBytes + size_t(part.left - box.left) * 4, surface.Row(y) + part.left,
                  partBytes);
    }
  }
  for (const IRect& part : parts) {
    // The last put asks for the word that the server is done with the segment.
    const bool last = &part == &parts.back();
    if (last) last_put_ = NextRequest(x_);
    XShmPutImage(x_, window, gc, image, part.left - box.left, part.top - box.top, part.left, part.top,
                 unsigned(part.Width()), unsigned(part.Height()), last ? True : False);
  }
  image->data = nullptr;
  XDestroyImage(image);
  busy_ = true;
  return true;
}

}  // namespace os
