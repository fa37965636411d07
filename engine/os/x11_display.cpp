// The X11 display: connection, screen facts, cursors, screen reads and the
// translation of X events into os::Events.
#include "engine/os/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/os/gl_context.h"
#include "engine/os/key_map.h"
#include "engine/os/tick.h"
#include "engine/os/x_client_data.h"

namespace os {
namespace {

// Xlib's default handler ends the process on any protocol error; errors
// here (a window gone a moment early, a focus request on an unmapped
// window) are expected and harmless, so they are ignored.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// The XSETTINGS property is read up to 256 KiB (in 32-bit words), and a
// double-click time beyond 5 s is taken as damage.
constexpr long kMostSettingsWords = 65536;
constexpr int32_t kLongestDoubleClickMs = 5000;

// A cursor may outlive its display (the application's cursor table goes
// after the application's display): once the connection is closed, the
// server has freed the cursor with it, and the closed connection's memory
// must not be written to.
class X11Cursor final : public Cursor {
 public:
  // The weak pointer watches the display's connection_open_ without keeping it alive, so the
  // cursor can tell later whether the connection it was made on still exists.
  X11Cursor(::Display* x, ::Cursor cursor, std::weak_ptr<const bool> connection)
      : x_(x), cursor_(cursor), connection_(std::move(connection)) {}
  // ~X11Display resets connection_open_ just before XCloseDisplay, so an expired pointer here
  // means x_ is dangling and the cursor id has already gone with the connection.
  ~X11Cursor() override {
    if (!connection_.expired()) XFreeCursor(x_, cursor_);
  }
  ::Cursor Handle() const { return cursor_; }

 private:
  ::Display* x_;
  ::Cursor cursor_;
  std::weak_ptr<const bool> connection_;
};

struct StockCursorName {
  StockCursor shape;
  // A null entry ends the list early, and CreateCursor stops at it.
  const char* names[3];  // theme names, best first
  unsigned int glyph;    // the core cursor font's glyph when no theme has one
};

// CreateCursor searches this table by shape, so the order of rows carries no meaning. A shape
// without a row yields a null cursor; kHidden has none because it is built from a bitmap before
// the table is consulted.
constexpr StockCursorName kStockCursors[] = {
    {StockCursor::kArrow, {"default", "left_ptr", nullptr}, XC_left_ptr},
    {StockCursor::kCross, {"crosshair", "cross", nullptr}, XC_crosshair},
    {StockCursor::kIBeam, {"text", "xterm", nullptr}, XC_xterm},
    {StockCursor::kNo, {"not-allowed", "crossed_circle", nullptr}, XC_X_cursor},
    {StockCursor::kWait, {"wait", "watch", nullptr}, XC_watch},
    {StockCursor::kSizeNWSE, {"nwse-resize", "size_fdiag", nullptr}, XC_bottom_right_corner},
    {StockCursor::kSizeNESW, {"nesw-resize", "size_bdiag", nullptr}, XC_bottom_left_corner},
    {StockCursor::kSizeNS, {"ns-resize", "sb_v_double_arrow", nullptr}, XC_sb_v_double_arrow},
    {StockCursor::kSizeWE, {"ew-resize", "sb_h_double_arrow", nullptr}, XC_sb_h_double_arrow},
    {StockCursor::kSizeAll, {"move", "fleur", nullptr}, XC_fleur},
    {StockCursor::kHand, {"pointer", "hand2", nullptr}, XC_hand2},
    {StockCursor::kColResize, {"col-resize", "split_h", "sb_h_double_arrow"}, XC_sb_h_double_arrow},
    {StockCursor::kRowResize, {"row-resize", "split_v", "sb_v_double_arrow"}, XC_sb_v_double_arrow},
    {StockCursor::kGrab, {"grab", "openhand", "hand1"}, XC_hand1},
    {StockCursor::kGrabbing, {"grabbing", "closedhand", "dnd-none"}, XC_fleur},
};

// HandleButton takes the wheel buttons 4 to 7 out before it calls this, so kButtonNone is left for
// further buttons, such as 8 and 9, whose events it then drops.
int ButtonOfX(unsigned int x_button) {
  switch (x_button) {
    case Button1: return kButtonLeft;
    case Button2: return kButtonMiddle;
    case Button3: return kButtonRight;
    default: return kButtonNone;
  }
}

// X numbers the middle button 2 and the right one 3, hence the order of the masks.
uint32_t HeldOfState(unsigned int state) {
  uint32_t held = 0;
  if (state & Button1Mask) held |= kHeldLeft;
  if (state & Button2Mask) held |= kHeldMiddle;
  if (state & Button3Mask) held |= kHeldRight;
  return held;
}

// A crossing or focus change that concerns the window itself rather than
// one of its ancestors or descendants on the way.
bool ConcernsWindowItself(int detail) {
  return detail == NotifyAncestor || detail == NotifyInferior || detail == NotifyNonlinear;
}

}  // namespace

// Latin-1 codes equal the first 256 Unicode code points. The step through unsigned char matters
// where char is signed: byte 0xE9 would otherwise widen to 0xFFFFFFE9 instead of 0xE9.
std::u32string CharsFromLatin1(std::string_view bytes) {
  std::u32string chars;
  for (char byte : bytes) chars += char32_t(static_cast<unsigned char>(byte));
  return chars;
}

// One byte comes out for each character, so positions match between the two strings; anything
// above 0xFF becomes '?'.
std::string Latin1FromChars(std::u32string_view chars) {
  std::string bytes;
  for (char32_t c : chars) bytes += c <= 0xFF ? char(c) : '?';
  return bytes;
}

std::unique_ptr<Display> Display::OpenX11(const char* name) { return X11Display::Connect(name); }

// Construction is in two steps because Init can fail. When it does, no connection was opened, and
// the destructor of the half-made display returns at once on its null x_.
std::unique_ptr<X11Display> X11Display::Connect(const char* name) {
  std::unique_ptr<X11Display> display(new X11Display());
  if (!display->Init(name)) return nullptr;
  return display;
}

// Failure to open the connection is the one fatal case. A missing window manager, RandR, input
// method or settings manager leaves a fallback in place, and Init still succeeds.
bool X11Display::Init(const char* name) {
  XSetErrorHandler(IgnoreXError);
  x_ = XOpenDisplay(name);
  if (!x_) return false;
  screen_ = DefaultScreen(x_);
  root_ = RootWindow(x_, screen_);

  // The bits a pixel takes in an image can differ from the depth: depth 24 is commonly stored in
  // 32 bits. TakesSurfacePixels needs the stored size to decide whether surface rows can be sent
  // unconverted.
  const int depth = DefaultDepth(x_, screen_);
  int count = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(x_, &count)) {
    for (int i = 0; i < count; ++i) {
      if (formats[i].depth == depth) bits_per_pixel_ = formats[i].bits_per_pixel;
    }
    XFree(formats);
  }

  // A window manager announces itself with a check window on the root.
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x_, root_, Intern("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &after, &data) == Success && data) {
    // HandleButton focuses and raises clicked windows itself when this is false.
    window_manager_ = type == XA_WINDOW && items == 1;
    XFree(data);
  }

  // The helper is an unmapped 1x1 window that serves as the input context's client window. An
  // InputOnly window must have depth 0 and no border, which the zero border and CopyFromParent (0)
  // as depth satisfy.
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  helper_ = XCreateWindow(x_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                          &attributes);
  XSelectInput(x_, root_, PropertyChangeMask);

  // Without detectable repeat a held key sends release and press pairs. With it only presses
  // repeat, so keys_down_ stays set and HandleKey can mark the later presses as repeats.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(x_, True, &detectable);

  // A base of -1 stands for "no RandR": RefreshRate then answers 0, and Handle skips its
  // screen-change test.
  int randr_error = 0;
  if (XRRQueryExtension(x_, &randr_event_base_, &randr_error)) XRRSelectInput(x_, root_, RRScreenChangeNotifyMask);
  else randr_event_base_ = -1;

  // An input method gives composed characters; without one, XLookupString.
  XSetLocaleModifiers("");
  im_ = XOpenIM(x_, nullptr, nullptr, nullptr);
  if (im_) {
    // One context serves the whole display. It starts out focused on the helper, and CharactersOf
    // points it at the window of the key event before each lookup.
    ic_ = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, helper_,
                    XNFocusWindow, helper_, nullptr);
  }

  arrow_cursor_ = XcursorLibraryLoadCursor(x_, "left_ptr");
  if (!arrow_cursor_) arrow_cursor_ = XCreateFontCursor(x_, XC_left_ptr);
  clipboard_ = std::make_unique<X11Clipboard>(*this);
  ReadDpi();
  ReadDoubleClickTime();
  return true;
}

// Whatever needs the connection is released while x_ is still open, with the input context going
// before its input method and before the helper window it is tied to. A display whose Init failed
// has nothing to release.
X11Display::~X11Display() {
  if (!x_) return;
  // Every window object and rendering context of the connection goes before
  // it: one left now is a fault of its owner's order of teardown. It is
  // reported, and cut loose so that its later end does not touch the
  // closed connection.
  if (const size_t left = Windows().size()) {
    std::fprintf(stderr, "wym: %zu window(s) outlived their X display\n", left);
    for (const auto& [id, window] : Windows()) static_cast<X11Window*>(window)->OrphanBeforeClose();
  }
  if (const int contexts = GLContext::TerminateForDisplay(x_))
    std::fprintf(stderr, "wym: %d OpenGL context(s) outlived their X display\n", contexts);
  clipboard_.reset();
  shared_image_.reset();
  RemoveScreenFrames();
  if (ic_) XDestroyIC(ic_);
  if (im_) XCloseIM(im_);
  if (arrow_cursor_) XFreeCursor(x_, arrow_cursor_);
  if (helper_) XDestroyWindow(x_, helper_);
  // Cursors held elsewhere see their weak pointer expire from here on and skip XFreeCursor. This
  // has to precede the close, and it works because X11Cursor holds no strong reference.
  connection_open_.reset();
  XCloseDisplay(x_);
}

// The environment's value wins over the X resource. If neither gives a usable number, SetDpi is
// not called and the display keeps the value it had.
void X11Display::ReadDpi() {
  if (std::optional<int> dpi = DpiFromEnvironment()) {
    SetDpi(*dpi);
    return;
  }
  // "Xft.dpi:\t96" among the resources of the screen.
  const char* resources = XResourceManagerString(x_);
  const char* key = resources ? std::strstr(resources, "Xft.dpi:") : nullptr;
  if (!key) return;
  const char* p = key + std::strlen("Xft.dpi:");
  while (*p == ' ' || *p == '\t') ++p;
  double value = 0;
  // from_chars ignores the locale, so "120.5" reads the same where the decimal sign is a comma. It
  // does not skip leading blanks, which is why the loop above does, and the end of the line bounds
  // the search.
  auto [end, ec] = std::from_chars(p, p + std::strcspn(p, "\n"), value);
  // Values outside 24 to 960 are dropped rather than clamped. Fractions are rounded to the nearest
  // whole number, so "120.5" gives 121.
  if (ec == std::errc() && value >= 24 && value <= 960) SetDpi(int(std::lround(value)));
}

// The settings manager is found as the owner of a selection named after the screen,
// "_XSETTINGS_S0" for screen 0. With no owner, no readable property or no such setting, the
// default time stays.
void X11Display::ReadDoubleClickTime() {
  const std::string selection = "_XSETTINGS_S" + std::to_string(screen_);
  const XId owner = XGetSelectionOwner(x_, Intern(selection.c_str()));
  if (owner == None) return;
  const XId property = Intern("_XSETTINGS_SETTINGS");
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A manager gone between the two requests makes an error that the
  // display ignores; the time then stays at its default.
  const int status = XGetWindowProperty(x_, owner, property, 0, kMostSettingsWords, False, property, &type, &format,
                                        &count, &after, &data);
  if (status != Success || !data) return;
  std::optional<int32_t> ms;
  // Format 8 means that count is in bytes, as the span needs. The span only borrows Xlib's buffer,
  // so the number must be taken out before XFree.
  if (format == 8) ms = XSettingsInteger(std::span<const uint8_t>(data, count), "Net/DoubleClickTime");
  XFree(data);
  if (ms && *ms > 0 && *ms <= kLongestDoubleClickMs) SetDoubleClickTime(uint32_t(*ms));
}

// XInternAtom costs a round trip to the server, so answers are cached by name; atoms keep their
// value while the connection lasts. This lets the event handlers call Intern freely for the same
// few names.
XId X11Display::Intern(const char* name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const XId atom = XInternAtom(x_, name, False);
  atoms_.emplace(name, atom);
  return atom;
}

// Xlib allocates the name, so it is copied and then released with XFree. None and unknown atoms
// give an empty string.
std::string X11Display::AtomName(XId atom) {
  if (atom == None) return {};
  char* name = XGetAtomName(x_, atom);
  if (!name) return {};
  std::string out(name);
  XFree(name);
  return out;
}

// The cast is unchecked: the cursor must be one that a CreateCursor of this backend returned.
XId X11Display::CursorHandle(const Cursor& cursor) const {
  return static_cast<const X11Cursor&>(cursor).Handle();
}

int X11Display::ScreenWidth() const { return DisplayWidth(x_, screen_); }
int X11Display::ScreenHeight() const { return DisplayHeight(x_, screen_); }
int X11Display::CursorSize() const { return XcursorGetDefaultSize(x_); }
// The result is 0 when the rate cannot be learned, either without RandR or without a screen
// configuration, so callers need to treat 0 as unknown.
int X11Display::RefreshRate() {
  if (randr_event_base_ < 0) return 0;
  XRRScreenConfiguration* config = XRRGetScreenInfo(x_, root_);
  if (!config) return 0;
  const int rate = XRRConfigCurrentRate(config);
  XRRFreeScreenConfigInfo(config);
  return rate;
}

// The settings manager of the screen owns "_XSETTINGS_S<screen>" and
// publishes the settings on its window; at most kMaxSettingsBytes are read.
std::string X11Display::IconThemeName() {
  // XGetWindowProperty counts its length in 32-bit units, hence the division by 4 in the call:
  // 65536 bytes are asked for as 16384 units.
  constexpr long kMaxSettingsBytes = 64 * 1024;
  const std::string selection = "_XSETTINGS_S" + std::to_string(screen_);
  const ::Window manager = XGetSelectionOwner(x_, Intern(selection.c_str()));
  if (manager == None) return {};
  const XId settings = Intern("_XSETTINGS_SETTINGS");
  ::Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The manager may go between the two calls: its BadWindow is answered by
  // the error handler and the property reads as missing.
  if (XGetWindowProperty(x_, manager, settings, 0, kMaxSettingsBytes / 4, False, settings, &type, &format, &items,
                         &after, &data) != Success || !data)
    return {};
  std::vector<uint8_t> bytes;
  // The bytes are copied so that Xlib's buffer can be freed before parsing. A property of another
  // format leaves the vector empty.
  if (format == 8) bytes.assign(data, data + items);
  XFree(data);
  return XSettingsString(bytes, "Net/IconThemeName").value_or("");
}

int X11Display::Fd() const { return ConnectionNumber(x_); }
void X11Display::Flush() { XFlush(x_); }
Clipboard& X11Display::GetClipboard() { return *clipboard_; }

// The whole screen is the answer unless the window manager publishes a usable area.
IRect X11Display::WorkArea() {
  IRect area{0, 0, ScreenWidth(), ScreenHeight()};
  ::Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x_, root_, Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                         &data) == Success && data) {
    if (format == 32 && items >= 4) {
      // Xlib hands out format-32 data as an array of long, even where long has 64 bits, so a cast
      // to a 32-bit type would misread it.
      const auto* v = reinterpret_cast<const long*>(data);
      // The property gives x, y, width and height, while IRect holds edges: 0, 32, 1920, 1048
      // becomes left 0, top 32, right 1920, bottom 1080. The property repeats these four for each
      // desktop, and just the first set is read.
      const IRect r{int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3])};
      if (!r.IsEmpty()) area = Intersect(r, area);
    }
    XFree(data);
  }
  return area;
}

// The lookup goes from X id to WindowId and then to the object, so an X id left in the map after
// its window was unregistered gives null, provided FindWindow no longer knows the id.
X11Window* X11Display::FromXId(XId xid) const {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : ById(it->second);
}

X11Window* X11Display::ById(WindowId id) const { return static_cast<X11Window*>(FindWindow(id)); }

// The caller owns the window, and Register gets a bare pointer to it. A window that could not be
// realized is destroyed here without having been registered.
std::unique_ptr<Window> X11Display::CreateWindow(const WindowParams& params) {
  auto window = std::make_unique<X11Window>(*this, NewWindowId(), params);
  if (!window->Realized()) return nullptr;
  Register(window.get());
  return window;
}

// A colormap of 0 in the result means that the window can use its parent's. OpenGL windows may
// need another visual than the screen's default, and that one brings its own colormap.
X11Display::VisualChoice X11Display::ChooseVisual(bool opengl) {
  VisualChoice choice{DefaultVisual(x_, screen_), DefaultDepth(x_, screen_), 0};
  if (!opengl) return choice;
  // The flag is set before the probe, so a probe that fails is not repeated for later windows;
  // gl_visual_id_ then stays empty and the default visual is used.
  if (!gl_visual_probed_) {
    gl_visual_probed_ = true;
    unsigned long id = 0;
    if (EglVisualForX11(x_, &id)) gl_visual_id_ = id;
  }
  if (!gl_visual_id_ || *gl_visual_id_ == XVisualIDFromVisual(DefaultVisual(x_, screen_))) return choice;
  XVisualInfo wanted{};
  wanted.visualid = *gl_visual_id_;
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(x_, VisualIDMask, &wanted, &count);
  if (info && count > 0) {
    choice.visual = info->visual;
    choice.depth = info->depth;
    // A window whose visual differs from its parent's must be given a colormap of that visual, or
    // the server refuses to create it with BadMatch.
    choice.colormap = XCreateColormap(x_, root_, info->visual, AllocNone);
  }
  if (info) XFree(info);
  return choice;
}

namespace {

// Whether the window's pixels are the surface's B, G, R, x bytes as they are.
bool TakesSurfacePixels(::Display* x, const Visual* visual, int depth, int bits_per_pixel) {
  // A pixel 0x00RRGGBB stored with its least significant byte first lies in memory as B, G, R, x,
  // which is the surface's own layout. A different mask, size or byte order forces a conversion.
  return (depth == 24 || depth == 32) && bits_per_pixel == 32 && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF && ImageByteOrder(x) == LSBFirst;
}

}  // namespace

// There are three routes, fastest first: the shared image, then a plain XPutImage of the surface's
// own memory, then conversion pixel by pixel. PutPixels picks between the last two for each part.
void X11Display::PutSurface(XId window, _XGC* gc, void* visual, int depth, const Surface& surface,
                            const std::vector<IRect>& parts) {
  if (parts.empty()) return;
  if (TakesSurfacePixels(x_, static_cast<Visual*>(visual), depth, bits_per_pixel_)) {
    // The shared image is created at the first surface that could use it and kept for later ones.
    // When Put declines, the parts go through the socket instead.
    if (!shared_image_) shared_image_ = std::make_unique<X11SharedImage>(x_);
    if (shared_image_->Put(window, gc, visual, depth, surface, parts)) return;
  }
  for (const IRect& part : parts) PutPixels(window, gc, visual, depth, surface, part);
}

void X11Display::PutPixels(XId window, _XGC* gc, void* visual_ptr, int depth, const Surface& surface,
                           const IRect& rect) {
  auto* visual = static_cast<Visual*>(visual_ptr);
  const bool direct = TakesSurfacePixels(x_, visual, depth, bits_per_pixel_);
  if (direct) {
    // The surface's B, G, R, x bytes are the pixels of such a visual as they are.
    XImage* image = XCreateImage(x_, visual, unsigned(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint8_t*>(surface.Data())),
                                 unsigned(surface.Width()), unsigned(surface.Height()), 32, surface.Stride());
    if (!image) return;
    // The image header describes the entire surface, so source and destination share the same
    // coordinates and only rect is sent. Nothing is copied beforehand.
    XPutImage(x_, window, gc, image, rect.left, rect.top, rect.left, rect.top, unsigned(rect.Width()),
              unsigned(rect.Height()));
    // XDestroyImage frees the pixel data along with the header, but this memory belongs to the
    // surface, so it is detached first.
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  // This image covers just rect. A line length of 0 lets Xlib work out the row size, which the
  // allocation below then reads from bytes_per_line.
  XImage* image = XCreateImage(x_, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(rect.Width()),
                               unsigned(rect.Height()), 32, 0);
  if (!image) return;
  // The buffer comes from calloc because XDestroyImage releases it with the C allocator.
  image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line), size_t(rect.Height())));
  if (!image->data) {
    XDestroyImage(image);
    return;
  }
  // Fits an 8-bit value into a channel by dropping its low bits. With the mask 0x07E0 the shift is
  // 5 and the width 6, so 0x80 becomes 0x80 >> 2 = 32 and lands as 0x400.
  auto channel = [](uint32_t value8, unsigned long mask) -> unsigned long {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    int bits = 0;
    while (mask >> (shift + bits) & 1) ++bits;
    return ((value8 >> (8 - std::min(bits, 8))) << shift) & mask;
  };
  for (int y = 0; y < rect.Height(); ++y) {
    // Reading starts at rect's corner within the surface, while the image starts at 0, 0; the
    // XPutImage below moves it back to rect's place in the window.
    const uint32_t* row = surface.Row(rect.top + y) + rect.left;
    for (int x = 0; x < rect.Width(); ++x) {
      const uint32_t p = row[x];
      XPutPixel(image, x, y,
                channel(p >> 16 & 0xFF, visual->red_mask) | channel(p >> 8 & 0xFF, visual->green_mask) |
                    channel(p & 0xFF, visual->blue_mask));
    }
  }
  XPutImage(x_, window, gc, image, 0, 0, rect.left, rect.top, unsigned(rect.Width()), unsigned(rect.Height()));
  XDestroyImage(image);
}

IPoint X11Display::PointerPosition() {
  ::Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(x_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask);
  return IPoint{rx, ry};
}

// With no source window and the root as destination, the coordinates are absolute. The flush sends
// the request now instead of leaving it in Xlib's output buffer.
void X11Display::WarpPointer(IPoint screen) {
  XWarpPointer(x_, None, root_, 0, 0, 0, 0, screen.x, screen.y);
  XFlush(x_);
}

namespace {

// How a channel sits in the pixels of a ZPixmap image: its mask, where it
// starts and its largest value.
struct ChannelPlace {
  unsigned long mask = 0;
  int shift = 0;
  unsigned long max = 0;

  // Assumes the mask's bits are contiguous. For 0xF800 the shift is 11 and max is 31. An empty
  // mask returns early, since the search for its lowest bit would not end.
  explicit ChannelPlace(unsigned long channelMask) : mask(channelMask) {
    if (!mask) return;
    while (!(mask >> shift & 1)) ++shift;
    max = mask >> shift;
  }
  // Scales the channel to 0..255: with max 31, the value 31 gives 255 and 16 gives 16 * 255 / 31 =
  // 131. A max of 0 marks an absent channel and avoids dividing by zero.
  uint8_t Of(unsigned long pixel) const { return max ? uint8_t(((pixel & mask) >> shift) * 255 / max) : 0; }
};

// The three channels of an image of the screen's visual.
struct PixelLayout {
  ChannelPlace red, green, blue;

  // The masks come from the image, so a layout fits just the image it was built from, or others of
  // the same format.
  explicit PixelLayout(const XImage* image)
      : red(image->red_mask), green(image->green_mask), blue(image->blue_mask) {}
  Color32 Of(unsigned long pixel) const { return Color32::FromRGB(red.Of(pixel), green.Of(pixel), blue.Of(pixel)); }
};

// One pixel of a ZPixmap image of the screen's visual, as a colour.
Color32 ImagePixel(XImage* image, int x, int y) { return PixelLayout(image).Of(XGetPixel(image, x, y)); }

// A 32-bit image in this machine's byte order with 8-bit red, green and
// blue where the engine's pixels keep them (the usual 24-bit visual): its
// rows need only their alpha set.
bool HasEnginePixels(const XImage* image) {
  // The engine handles a pixel as one uint32_t, so a plain copy is right only if the image stores
  // its words in this machine's byte order.
  const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image->format == ZPixmap && image->bits_per_pixel == 32 && image->byte_order == hostOrder &&
         image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
         image->bytes_per_line >= image->width * 4;
}

// The smaller of both sizes is copied, which keeps reads and writes within image and surface.
// Matching formats are copied by row; others are decoded pixel by pixel.
void CopyImageRows(XImage* image, Surface& out) {
  const int width = std::min(image->width, out.Width());
  const int height = std::min(image->height, out.Height());
  if (HasEnginePixels(image)) {
    for (int y = 0; y < height; ++y) {
      const char* source = image->data + ptrdiff_t(y) * image->bytes_per_line;
      uint32_t* row = out.Row(y);
      std::memcpy(row, source, size_t(width) * 4);
      // The top byte of a 24-bit visual's pixel carries no defined value, so it is forced to 0xFF
      // to make the copy opaque.
      for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
    return;
  }
  // Built once ahead of the loops, so that the masks are not searched again for each pixel.
  const PixelLayout layout(image);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out.Row(y);
    for (int x = 0; x < width; ++x) row[x] = layout.Of(XGetPixel(image, x, y)).Packed();
  }
}

}  // namespace

// The server rejects a read that reaches outside the root, so the rectangle is clipped first. The
// surface has the clipped size: asking for left -10 to right 90 gives one 90 wide whose column 0
// is screen column 0. Null means nothing visible, or a failed read or allocation.
std::unique_ptr<Surface> X11Display::CaptureScreen(const IRect& rect) {
  const IRect area = Intersect(rect, IRect{0, 0, ScreenWidth(), ScreenHeight()});
  if (area.IsEmpty()) return nullptr;
  XImage* image = XGetImage(x_, root_, area.left, area.top, unsigned(area.Width()), unsigned(area.Height()),
                            AllPlanes, ZPixmap);
  if (!image) return nullptr;
  auto out = Surface::Create(area.Width(), area.Height());
  if (out) CopyImageRows(image, *out);
  XDestroyImage(image);
  return out;
}

std::optional<Color32> X11Display::PixelUnderPointer() {
  ::Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  // XQueryPointer answers False when the pointer is on another screen, whose coordinates would
  // mean nothing on this root.
  if (!XQueryPointer(x_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask)) return std::nullopt;
  // The one-pixel read below would fail for a position outside the root.
  if (rx < 0 || ry < 0 || rx >= ScreenWidth() || ry >= ScreenHeight()) return std::nullopt;
  XImage* image = XGetImage(x_, root_, rx, ry, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const Color32 colour = ImagePixel(image, 0, 0);
  XDestroyImage(image);
  return colour;
}

// Wraps a cursor id and takes over freeing it, so the caller must not free it as well. The id
// should be a valid one; most callers test for 0 first.
std::unique_ptr<Cursor> X11Display::OwnCursor(XId cursor) {
  return std::make_unique<X11Cursor>(x_, cursor, connection_open_);
}

// Names from the cursor theme are tried in order, and the first that loads wins; the core font's
// glyph is the last resort.
std::unique_ptr<Cursor> X11Display::CreateCursor(StockCursor shape) {
  if (shape == StockCursor::kHidden) {
    // A cursor of one clear pixel.
    const char bits[1] = {0};
    Pixmap blank = XCreateBitmapFromData(x_, root_, bits, 1, 1);
    XColor black{};
    ::Cursor cursor = XCreatePixmapCursor(x_, blank, blank, &black, &black, 0, 0);
    // The server needs the bitmap only while it makes the cursor, so it can be freed right away,
    // whether or not the cursor was made.
    XFreePixmap(x_, blank);
    return cursor ? OwnCursor(cursor) : nullptr;
  }
  for (const StockCursorName& stock : kStockCursors) {
    if (stock.shape != shape) continue;
    for (const char* name : stock.names) {
      if (!name) break;
      if (::Cursor cursor = XcursorLibraryLoadCursor(x_, name)) return OwnCursor(cursor);
    }
    return OwnCursor(XCreateFontCursor(x_, stock.glyph));
  }
  return nullptr;
}

// Builds a cursor from straight-alpha frames and a list of steps that say which frame to show and
// for how long. A frame may appear in several steps, and each appearance gets its own picture.
std::unique_ptr<Cursor> X11Display::CreateCursor(const CursorImage& image) {
  if (image.frames.empty()) return nullptr;
  for (const CursorFrame& f : image.frames) {
    // The copy loop below writes f.pixels.size() entries into a picture of width * height, so a
    // longer list would run past its end. Positive sizes also keep the hot spot's clamp ranges
    // valid.
    if (f.width <= 0 || f.height <= 0 || f.pixels.size() != size_t(f.width) * f.height) return nullptr;
  }
  // Xcursor animates a list of pictures with their delays.
  constexpr size_t kMaxSteps = 256;
  std::vector<CursorStep> steps = image.steps;
  // Frames without steps make a still cursor of the first frame.
  if (steps.empty()) steps.push_back(CursorStep{0, 0});
  if (steps.size() > kMaxSteps) steps.resize(kMaxSteps);
  XcursorImages* images = XcursorImagesCreate(int(steps.size()));
  if (!images) return nullptr;
  for (const CursorStep& step : steps) {
    // A step that names a missing frame is left out, and the rest are kept. Because nimage grows
    // only when a picture is added, skipped steps leave no holes in the list.
    if (step.frame < 0 || size_t(step.frame) >= image.frames.size()) continue;
    const CursorFrame& f = image.frames[size_t(step.frame)];
    XcursorImage* picture = XcursorImageCreate(f.width, f.height);
    if (!picture) continue;
    // The hot spot must lie inside the picture: for a width of 32, a hot_x of 40 becomes 31.
    picture->xhot = XcursorDim(std::clamp(f.hot_x, 0, f.width - 1));
    picture->yhot = XcursorDim(std::clamp(f.hot_y, 0, f.height - 1));
    picture->delay = step.delay_ms;
    for (size_t i = 0; i < f.pixels.size(); ++i) {
      // Xcursor wants premultiplied ARGB.
      const uint32_t p = f.pixels[i];
      const uint32_t a = p >> 24;
      // Adding 127 rounds the division to nearest: c = 200 at a = 128 gives 25727 / 255 = 100.
      // Full colour gives exactly a, so no channel exceeds its alpha, as premultiplied pixels
      // require.
      auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
      picture->pixels[i] = a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
    }
    images->images[images->nimage++] = picture;
  }
  ::Cursor cursor = images->nimage > 0 ? XcursorImagesLoadCursor(x_, images) : 0;
  // This frees the pictures in the list too. The loaded cursor lives in the server and does not
  // depend on them.
  XcursorImagesDestroy(images);
  return cursor ? OwnCursor(cursor) : nullptr;
}

// Waits for an event that match accepts and hands it to the caller without dispatching it. Other
// events go through Handle meanwhile, so windows and queued events may change during the wait.
// False means a timeout or a failed poll.
bool X11Display::WaitForEvent(bool (*match)(const _XEvent&, void*), void* data, int timeout_ms, _XEvent* out) {
  const uint32_t start = TickMs();
  XFlush(x_);
  for (;;) {
    // The queue must be drained before poll: events that Xlib has already read no longer make the
    // socket readable, and waiting for them there would last until the timeout.
    while (XPending(x_) > 0) {
      XEvent event;
      XNextEvent(x_, &event);
      if (match(event, data)) {
        *out = event;
        return true;
      }
      Handle(event);
    }
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32
    // ms. A timeout of 0 still looks through the pending events once.
    const int elapsed = int(TickMs() - start);
    if (elapsed >= timeout_ms) return false;
    pollfd fd{ConnectionNumber(x_), POLLIN, 0};
    // A signal that interrupts poll is no failure; the loop goes round and waits for the time that
    // remains.
    if (poll(&fd, 1, timeout_ms - elapsed) < 0 && errno != EINTR) return false;
  }
}

void X11Display::ReadNative(bool readable) {
  // The connection is read only when it has news: most passes of the loop
  // find nothing there, and each look would cost a system call.
  if (readable) XEventsQueued(x_, QueuedAfterReading);
  // This runs even when the socket is quiet, because a call that waited for a server reply may
  // have put events into Xlib's queue. QueuedAlready looks at that queue without a system call.
  while (XEventsQueued(x_, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(x_, &event);
    Handle(event);
  }
  // Runs on each pass, with or without events, since a transfer whose other side has gone silent
  // produces no event to trigger it.
  clipboard_->ExpireTransfers();
}

// Fills in what pointer events share; w must not be null. The time is the engine's own tick, not
// the server's timestamp, and the flags show the state before the event, which HandleButton
// corrects.
Event X11Display::PointerEvent(EventKind kind, const X11Window* w, int x, int y, int x_root, int y_root,
                               unsigned int state) const {
  Event e;
  e.kind = kind;
  e.window = w->Id();
  e.time_ms = TickMs();
  e.position = IPoint{x, y};
  e.screen = IPoint{x_root, y_root};
  e.flags = FlagsOfState(state);
  return e;
}

// Mod1 is taken as Alt. Other modifiers, such as Caps Lock, are left out.
uint32_t X11Display::FlagsOfState(unsigned int state) const {
  uint32_t flags = HeldOfState(state);
  if (state & ShiftMask) flags |= kModShift;
  if (state & ControlMask) flags |= kModControl;
  if (state & Mod1Mask) flags |= kModAlt;
  return flags;
}

// Events are offered in turn to the shared image, the input method, the clipboard and the
// screen-change test, and the first taker ends the matter. What remains is dispatched by window,
// and events of unknown or destroyed windows are dropped.
void X11Display::Handle(XEvent& event) {
  if (shared_image_ && shared_image_->HandleCompletion(event)) return;
  // The input method must see events before the key handling does. True means it consumed this
  // one, for instance a dead key that will be part of a later composed character.
  if (XFilterEvent(&event, None)) return;
  if (clipboard_->HandleEvent(event)) return;
  if (randr_event_base_ >= 0 && event.type == randr_event_base_ + RRScreenChangeNotify) {
    // Updates Xlib's cached screen size. Without it ScreenWidth and ScreenHeight would still give
    // the old values when windows react to the change.
    XRRUpdateConfiguration(&event);
    // Every top-level window hears of it, as on a desktop.
    for (const auto& [id, window] : Windows()) {
      if (window->Kind() != WindowKind::kTopLevel) continue;
      Queue(EventKind::kDisplayChange, id);
    }
    return;
  }
  X11Window* w = FromXId(event.xany.window);
  if (!w || w->IsDestroyed()) return;
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease: HandleButton(event, w); break;
    case MotionNotify: HandleMotion(event, w); break;
    case EnterNotify:
    case LeaveNotify: HandleCrossing(event, w); break;
    case KeyPress:
    case KeyRelease: HandleKey(event, w); break;
    case FocusIn:
    case FocusOut: HandleFocus(event, w); break;
    case Expose:
      // X gives a position and a size, while IRect takes edges: x 10 and width 50 give right 60.
      AddDamage(w->Id(), IRect{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                               event.xexpose.y + event.xexpose.height});
      break;
    case GraphicsExpose:
      AddDamage(w->Id(), IRect{event.xgraphicsexpose.x, event.xgraphicsexpose.y,
                               event.xgraphicsexpose.x + event.xgraphicsexpose.width,
                               event.xgraphicsexpose.y + event.xgraphicsexpose.height});
      break;
    case ConfigureNotify:
      // xany.window is the window that the event was reported to. A parent can also hear of its
      // children, so this makes sure the change is w's own.
      if (event.xconfigure.window == w->Xid()) HandleConfigure(event, w);
      break;
    case MapNotify:
      w->Mapped();
      w->TakeInputGrab();
      // The server refuses focus to a window that is not viewable, so a request made earlier waits
      // in focus_on_map_ until now. It is cleared before use and thus applies once.
      if (focus_on_map_ == w->Id()) {
        focus_on_map_ = 0;
        w->Focus();
      }
      break;
    case UnmapNotify: w->Unmapped(); break;
    case ReparentNotify:
      // A parent other than the root means that a window manager put the window into a frame;
      // HandleConfigure depends on this to interpret positions.
      if (event.xreparent.window == w->Xid()) w->Reparented(event.xreparent.parent != root_);
      break;
    case PropertyNotify: HandleProperty(event, w); break;
    case ClientMessage: HandleClientMessage(event, w); break;
    default: break;
  }
}

// Turns X buttons into wheel, press and release events. Modifiers are updated first, so even a
// button that is then ignored refreshes them.
void X11Display::HandleButton(XEvent& event, X11Window* w) {
  const XButtonEvent& b = event.xbutton;
  SetModifiers(FlagsOfState(b.state));
  Event e = PointerEvent(EventKind::kNone, w, b.x, b.y, b.x_root, b.y_root, b.state);
  // Buttons 6 and 7 turn the horizontal wheel to the left and right.
  constexpr unsigned kWheelLeft = 6, kWheelRight = 7;
  if (b.button == Button4 || b.button == Button5 || b.button == kWheelLeft || b.button == kWheelRight) {
    // A wheel notch arrives as a press and a release; counting both would scroll twice.
    if (event.type != ButtonPress) return;
    e.kind = EventKind::kWheel;
    // Up (button 4) and left (6) give 120, down (5) and right (7) give -120; wheel_sideways tells
    // the axes apart.
    e.wheel_delta = b.button == Button4 || b.button == kWheelLeft ? 120 : -120;
    e.wheel_sideways = b.button == kWheelLeft || b.button == kWheelRight;
    loop_.Queue(e);
    return;
  }
  e.button = ButtonOfX(b.button);
  if (e.button == kButtonNone) return;
  // The state is from before the event; the flags tell what is held after it.
  if (event.type == ButtonPress) e.flags |= HeldFlag(e.button);
  else e.flags &= ~HeldFlag(e.button);
  if (event.type == ButtonPress) {
    // Without a window manager nobody else focuses and raises a clicked window.
    X11Window* top = w->TopLevel();
    if (!window_manager_ && top && !top->NoActivate()) {
      // Focus already inside this top-level window stays where it is, so a click does not take it
      // from a child. The event's own time lets the server discard the request if the focus has
      // changed more recently.
      if (!focus_ || !ById(focus_) || !ById(focus_)->IsWithin(top->Id()))
        XSetInputFocus(x_, top->Xid(), RevertToParent, b.time);
      XRaiseWindow(x_, top->Xid());
    }
    // The server's time is passed rather than the engine's tick, so delays in reading the queue do
    // not distort the interval between two presses.
    e.kind = PressKind(w->Id(), e.button, e.screen, b.time);
  } else {
    e.kind = EventKind::kButtonRelease;
  }
  loop_.Queue(e);
}

void X11Display::HandleMotion(XEvent& event, X11Window* w) {
  // Only the latest of a run of motions of one window counts.
  if (XPending(x_) > 0) {
    XEvent next;
    XPeekEvent(x_, &next);
    if (next.type == MotionNotify && next.xmotion.window == event.xmotion.window) return;
  }
  const XMotionEvent& m = event.xmotion;
  SetModifiers(FlagsOfState(m.state));
  loop_.Queue(PointerEvent(EventKind::kMotion, w, m.x, m.y, m.x_root, m.y_root, m.state));
}

void X11Display::HandleCrossing(XEvent& event, X11Window* w) {
  const XCrossingEvent& c = event.xcrossing;
  // Crossings caused by a grab starting or ending are not movements of the pointer and are
  // ignored.
  if (c.mode != NotifyNormal || !ConcernsWindowItself(c.detail)) return;
  if (event.type == EnterNotify) {
    pointer_window_ = w->Id();
    loop_.Queue(PointerEvent(EventKind::kEnter, w, c.x, c.y, c.x_root, c.y_root, c.state));
    return;
  }
  // Cleared only if it still names this window, so that a leave does not wipe out a newer enter
  // elsewhere.
  if (pointer_window_ == w->Id()) pointer_window_ = 0;
  if (TakeLeave(w->Id())) Queue(EventKind::kLeave, w->Id(), TickMs());
}

// Returns the text of a key press and stores its symbol in keysym. With an input context the text
// is UTF-8; without one XLookupString gives Latin-1. HandleKey calls this for presses only, as
// Xutf8LookupString is undefined for releases.
std::u32string X11Display::CharactersOf(XEvent& event, unsigned long* keysym) {
  char buffer[64];
  KeySym sym = NoSymbol;
  if (!ic_) {
    const int length = XLookupString(&event.xkey, buffer, sizeof buffer - 1, &sym, nullptr);
    *keysym = sym;
    return CharsFromLatin1(std::string_view(buffer, size_t(std::max(0, length))));
  }
  Status status = 0;
  XSetICValues(ic_, XNFocusWindow, event.xkey.window, nullptr);
  int length = Xutf8LookupString(ic_, &event.xkey, buffer, sizeof buffer - 1, &sym, &status);
  // The buffer holds characters only for the two statuses named here. On overflow the returned
  // length is the size that would be needed, not what was written, so using it would read past the
  // buffer.
  if (status == XBufferOverflow || (status != XLookupChars && status != XLookupBoth)) length = 0;
  // The lookup sets sym only for these two statuses; otherwise the key's unshifted symbol stands
  // in.
  if (status != XLookupKeySym && status != XLookupBoth) sym = XLookupKeysym(&event.xkey, 0);
  *keysym = sym;
  return DecodeUtf8(std::string_view(buffer, size_t(std::max(0, length))));
}

// Queues a key-down or key-up and, for a press that types text, character events after it.
void X11Display::HandleKey(XEvent& event, X11Window* w) {
  const XKeyEvent& k = event.xkey;
  const bool press = event.type == KeyPress;
  // The mask keeps the index into keys_down_ within 0 to 255.
  const unsigned int code = k.keycode & 0xFF;
  // The key's first symbol names it, whatever the layout's shift level or group.
  const KeySym base = XkbKeycodeToKeysym(x_, KeyCode(code), 0, 0);
  unsigned long typed = NoSymbol;
  const std::u32string text = press ? CharactersOf(event, &typed) : std::u32string();
  int key = VirtualKeyFromKeysym(uint32_t(base));
  // A key whose base symbol has no mapping may still be named by the symbol actually typed.
  if (!key && press) key = VirtualKeyFromKeysym(uint32_t(typed));

  uint32_t flags = FlagsOfState(k.state);
  const uint32_t modifier = ModifierFromKeysym(uint32_t(base));
  // The event's state predates the key itself: pressing Shift arrives without ShiftMask, and
  // releasing it arrives with the mask still set. The key's own modifier is therefore added or
  // removed by hand.
  if (press) flags |= modifier;
  else flags &= ~modifier;
  SetModifiers(flags);

  Event e;
  e.kind = press ? EventKind::kKeyDown : EventKind::kKeyUp;
  e.window = w->Id();
  e.time_ms = TickMs();
  e.key = key;
  // Reads the key's earlier state, so it must come before the update two lines down. A press of a
  // key already down is a repeat.
  e.repeat = press && keys_down_[code];
  e.flags = flags;
  keys_down_[code] = press;
  loop_.Queue(e);
  if (text.empty()) return;

  // Each typed character that the code page has becomes a character event.
  const std::string bytes = GetCodePage().Encode(text);
  const bool typed_question = text.find(U'?') != std::u32string::npos;
  for (char c : bytes) {
    // A '?' among the bytes when none was typed is taken as the encoder's mark for a character
    // that the code page lacks, and is dropped. Once the text holds a real '?', they all pass.
    if (c == '?' && !typed_question) continue;
    // Copying the key event gives the character the same key, flags, time and repeat mark.
    Event ch = e;
    ch.kind = EventKind::kChar;
    ch.character = static_cast<uint8_t>(c);
    loop_.Queue(ch);
  }
}

// Reports two things: activation, for a top-level window that contains the focus, and focus, for
// the window that holds it. One X event can queue both, activation first.
void X11Display::HandleFocus(XEvent& event, X11Window* w) {
  const XFocusChangeEvent& f = event.xfocus;
  // A keyboard grab moves the focus only for its duration, so its start and end are not reported.
  if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return;
  // A top-level window is active while the focus is anywhere in it: moves
  // between it and its children (detail Inferior) change nothing.
  if (w->Kind() == WindowKind::kTopLevel && f.detail != NotifyInferior && f.detail != NotifyPointer &&
      f.detail != NotifyPointerRoot && f.detail != NotifyDetailNone) {
    Queue(event.type == FocusIn ? EventKind::kActivate : EventKind::kDeactivate, w->Id(), TickMs());
  }
  if (!ConcernsWindowItself(f.detail)) return;
  if (event.type == FocusIn) focus_ = w->Id();
  else if (focus_ == w->Id()) focus_ = 0;
  Queue(event.type == FocusIn ? EventKind::kFocusIn : EventKind::kFocusOut, w->Id(), TickMs());
}

// Works out the window's place on the screen and passes it on as edges. An event sent by the
// window manager (send_event) already carries root coordinates, so it is taken as it stands.
void X11Display::HandleConfigure(XEvent& event, X11Window* w) {
  const XConfigureEvent& c = event.xconfigure;
  IRect r{c.x, c.y, c.x + c.width, c.y + c.height};
  // On the root the event's place is the screen position itself. Asking the
  // server instead would read where the window lies now, and a manager may
  // have put it into a frame since that it has not yet moved to the place.
  if (w->Kind() == WindowKind::kTopLevel && !c.send_event && w->Framed()) {
    // In a window manager's frame the event gives the place in the frame.
    ::Window child = 0;
    int sx = 0, sy = 0;
    // If the translation fails, r keeps the rectangle built from the event.
    if (XTranslateCoordinates(x_, w->Xid(), root_, 0, 0, &sx, &sy, &child)) r = IRect{sx, sy, sx + c.width, sy + c.height};
  }
  w->Configured(r);
}

// Both properties are read afresh on a change to either one, since the state is a combination of
// the two. Minimized takes precedence over maximized, and a deleted or unreadable property counts
// as normal.
void X11Display::HandleProperty(XEvent& event, X11Window* w) {
  const XPropertyEvent& p = event.xproperty;
  if (p.atom != Intern("_NET_WM_STATE") && p.atom != Intern("WM_STATE")) return;
  WindowState state = WindowState::kNormal;
  ::Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x_, w->Xid(), Intern("WM_STATE"), 0, 2, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) == Success && data) {
    if (format == 32 && items >= 1 && reinterpret_cast<long*>(data)[0] == IconicState) state = WindowState::kMinimized;
    XFree(data);
  }
  // The pointer still refers to the block freed above; clearing it keeps a failed second read from
  // being taken for data.
  data = nullptr;
  if (state == WindowState::kNormal &&
      XGetWindowProperty(x_, w->Xid(), Intern("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                         &data) == Success && data) {
    // Atoms are format-32 items, which Xlib stores as unsigned long, the same type as Atom.
    const auto* atoms = reinterpret_cast<const ::Atom*>(data);
    int maximized = 0;
    for (unsigned long i = 0; i < items; ++i) {
      if (atoms[i] == Intern("_NET_WM_STATE_HIDDEN")) state = WindowState::kMinimized;
      if (atoms[i] == Intern("_NET_WM_STATE_MAXIMIZED_VERT") || atoms[i] == Intern("_NET_WM_STATE_MAXIMIZED_HORZ"))
        ++maximized;
    }
    // Both directions must be maximized; a window stretched along one axis only stays normal.
    if (state == WindowState::kNormal && maximized == 2) state = WindowState::kMaximized;
    XFree(data);
  }
  w->StateChanged(state);
}

void X11Display::HandleClientMessage(XEvent& event, X11Window* w) {
  const XClientMessageEvent& m = event.xclient;
  // Format 32 is checked before data.l is read, because it tells which member of the message's
  // union is filled.
  if (m.message_type == Intern("WM_PROTOCOLS") && m.format == 32 &&
      static_cast<XId>(m.data.l[0]) == Intern("WM_DELETE_WINDOW")) {
    // Closing is a request: the event is queued and the window stays until the program acts on it.
    Queue(EventKind::kClose, w->Id());
    return;
  }
  HandleDnd(event, w);
}

}  // namespace os
