// The X11 back end of the display, shared by its source files. X types
// appear here only as opaque declarations and XID numbers; the Xlib headers
// stay in the .cpp files, included after this header: their macros (Complex,
// None, Bool) would break the engine headers that follow them.
#pragma once

#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/os/backend_window.h"
#include "engine/os/display.h"

// Xlib's own structure names, declared here to keep its headers out.
// NOLINTBEGIN(bugprone-reserved-identifier)
struct _XDisplay;
union _XEvent;
struct _XIM;
struct _XIC;
struct _XGC;
// NOLINTEND(bugprone-reserved-identifier)

namespace os {

using XId = unsigned long;  // windows, atoms, cursors, colormaps

// The visual that EGL's window configuration asks X windows to have; false
// when EGL cannot draw on this X display (gl_context.cpp).
bool EglVisualForX11(_XDisplay* x_display, unsigned long* visual_id);

// Latin-1, the text of X's STRING type, of the old WM_NAME property and of
// key lookups without an input method: each byte is the character of its
// number; characters beyond U+00FF become '?'.
std::u32string CharsFromLatin1(std::string_view bytes);
std::string Latin1FromChars(std::u32string_view chars);

class X11Window;
class X11Clipboard;

// A shared-memory segment (MIT-SHM) that window pictures go through to a
// local X server; it grows to the largest picture put.
class X11SharedImage {
 public:
  explicit X11SharedImage(_XDisplay* x);
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // Whether the server offers shared memory and has not refused ours.
  bool Offered() const { return offered_; }
  // Puts the parts of a surface (pixels in the window's own format, 32 bits
  // each) on the window; false when it could not, and the caller puts them
  // the plain way.
  bool Put(XId window, _XGC* gc, void* visual, int depth, const Surface& surface, const std::vector<IRect>& parts);
  // Takes the server's word that it has read a picture out of the segment;
  // false when the event is no such word.
  bool HandleCompletion(const _XEvent& event);

 private:
  bool Attach(size_t bytes);
  void Detach();

  _XDisplay* x_;
  bool offered_ = false;
  int completion_type_ = -1;  // the event the server sends when it has read a put
  // The server may still read the segment: its last put, by request number,
  // has not been reported complete.
  bool busy_ = false;
  unsigned long last_put_ = 0;
  int id_ = -1;
  void* address_ = nullptr;
  size_t size_ = 0;
  XId segment_ = 0;
};

class X11Display final : public Display {
 public:
  static std::unique_ptr<X11Display> Connect(const char* name);
  ~X11Display() override;

  bool IsHeadless() const override { return false; }
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  int Depth() const override { return bits_per_pixel_; }
  IRect WorkArea() override;
  int CursorSize() const override;
  int RefreshRate() override;
  std::string IconThemeName() override;

  std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
  IPoint PointerPosition() override;
  void WarpPointer(IPoint screen) override;
  std::unique_ptr<Surface> CaptureScreen(const IRect& rect) override;
  std::optional<Color32> PixelUnderPointer() override;
  void PutOnScreen(IPoint at, const Surface& picture, const Mask1* mask) override;
  void XorScreenFrame(const IRect& rect, Color32 colour, int width) override;
  std::unique_ptr<Cursor> CreateCursor(StockCursor shape) override;
  std::unique_ptr<Cursor> CreateCursor(const CursorImage& image) override;
  Clipboard& GetClipboard() override;
  void Flush() override;

  // For the window, clipboard and OpenGL code of this back end.
  _XDisplay* X() const { return x_; }
  XId Root() const { return root_; }
  XId HelperWindow() const { return helper_; }
  XId Intern(const char* name);
  std::string AtomName(XId atom);
  bool HasWindowManager() const { return window_manager_; }
  XId DefaultCursor() const { return arrow_cursor_; }
  XId CursorHandle(const Cursor& cursor) const;
  X11Window* FromXId(XId xid) const;
  X11Window* ById(WindowId id) const;
  void MapXId(XId xid, WindowId id) { by_xid_[xid] = id; }
  void UnmapXId(XId xid) { by_xid_.erase(xid); }
  // The visual, depth and colormap for a new window (OpenGL ones use EGL's).
  struct VisualChoice {
    void* visual = nullptr;  // Visual*
    int depth = 0;
    XId colormap = 0;  // 0: the parent's
  };
  VisualChoice ChooseVisual(bool opengl);
  // Puts the parts of a surface on a window of the given visual: through
  // shared memory where the server offers it and the visual takes the
  // surface's pixels as they are, else converted by PutPixels.
  void PutSurface(XId window, _XGC* gc, void* visual, int depth, const Surface& surface,
                  const std::vector<IRect>& parts);
  bool UsesSharedMemory() const { return shared_image_ && shared_image_->Offered(); }
  // Converts the pixels of a surface rectangle for XPutImage onto a window of
  // the given visual and puts them there.
  void PutPixels(XId window, _XGC* gc, void* visual, int depth, const Surface& surface, const IRect& rect);
  // Handles events until one matches (or the time-out passes); every other
  // event is handled as usual. The match is copied to out.
  bool WaitForEvent(bool (*match)(const _XEvent&, void*), void* data, int timeout_ms, _XEvent* out);

 private:
  friend class X11Window;
  X11Display() = default;
  bool Init(const char* name);
  int Fd() const override;
  void ReadNative(bool readable) override;
  void Handle(_XEvent& event);
  void HandleButton(_XEvent& event, X11Window* w);
  void HandleMotion(_XEvent& event, X11Window* w);
  void HandleCrossing(_XEvent& event, X11Window* w);
  void HandleKey(_XEvent& event, X11Window* w);
  void HandleFocus(_XEvent& event, X11Window* w);
  void HandleConfigure(_XEvent& event, X11Window* w);
  void HandleProperty(_XEvent& event, X11Window* w);
  void HandleClientMessage(_XEvent& event, X11Window* w);
  void HandleDnd(_XEvent& event, X11Window* w);
  uint32_t FlagsOfState(unsigned int state) const;
  // A pointer event at window and screen points with the held buttons and
  // modifiers of an X state.
  Event PointerEvent(EventKind kind, const X11Window* w, int x, int y, int x_root, int y_root,
                     unsigned int state) const;
  std::u32string CharactersOf(_XEvent& event, unsigned long* keysym);
  void ReadDpi();
  // The desktop's double-click time from its XSETTINGS manager, if any.
  void ReadDoubleClickTime();
  // The cursor object of an X cursor made on this connection.
  std::unique_ptr<Cursor> OwnCursor(XId cursor);
  // The four thin windows that show one inverted frame on the screen.
  struct ScreenFrame {
    IRect rect;
    int width = 1;
    std::vector<XId> bars;
  };
  void ShowScreenFrame(const IRect& rect, Color32 colour, int width);
  void RemoveScreenFrames();

  _XDisplay* x_ = nullptr;
  int screen_ = 0;
  XId root_ = 0;
  XId helper_ = 0;
  XId arrow_cursor_ = 0;
  int bits_per_pixel_ = 32;
  bool window_manager_ = false;
  WindowId focus_on_map_ = 0;  // a window shown with activation, focused once mapped
  int randr_event_base_ = -1;
  _XIM* im_ = nullptr;
  _XIC* ic_ = nullptr;
  std::optional<unsigned long> gl_visual_id_;
  bool gl_visual_probed_ = false;
  std::map<std::string, XId> atoms_;
  std::unordered_map<XId, WindowId> by_xid_;
  std::bitset<256> keys_down_;
  std::unique_ptr<X11Clipboard> clipboard_;
  std::unique_ptr<X11SharedImage> shared_image_;
  std::vector<ScreenFrame> screen_frames_;
  // Lasts while the connection is open; the cursors hold it weakly.
  std::shared_ptr<const bool> connection_open_ = std::make_shared<const bool>(true);

  // The drag that the XDND protocol is offering us, if any.
  struct Drop {
    XId source = 0;
    WindowId target = 0;
    IPoint screen;
    bool accepted = false;
    unsigned long version = 0;
  } drop_;
};

class X11Window final : public BackendWindow {
 public:
  X11Window(X11Display& display, WindowId id, const WindowParams& params);
  ~X11Window() override;
  bool Realized() const { return xid_ != 0; }

  void Show(bool activate) override;
  void Hide() override;
  void Destroy() override;
  void SetGeometry(const IRect& rect) override;
  void Raise() override;
  void Lower() override;
  void Minimize() override;
  void Restore() override;
  void SetTitle(const std::string& utf8) override;
  void SetShape(const Region* shape) override;
  void SetMinimumSize(int width, int height) override;
  void SetCursor(const Cursor* cursor) override;
  void Focus() override;
  bool HasFocus() const override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override;
  void GrabInput() override;
  void ReleaseInput() override;
  void SetParent(Window* parent) override;
  void SetOwner(Window* owner) override;
  void Update() override;
  Region Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) override;
  void Present(const Surface& surface, const Region* region) override;
  void AcceptDrops(bool accept) override;
  Native NativeHandles() const override;

  // For the display's event handling.
  XId Xid() const { return xid_; }
  X11Window* TopLevel() { return static_cast<X11Window*>(TopLevelWindow()); }
  // The server reported the window's rectangle (parent or screen pixels).
  void Configured(const IRect& rect);
  void StateChanged(WindowState state);
  // A window manager put the window into its frame (or back on the root).
  void Reparented(bool framed) { framed_ = framed; }
  bool Framed() const { return framed_; }
  void Unmapped() { mapped_ = false; }
  void Mapped() { mapped_ = true; }
  // Takes the input grab that GrabInput asked for, once the window shows.
  void TakeInputGrab();
  bool IsMapped() const { return mapped_; }
  // The display closes while this window object is alive: what the window
  // holds of the connection goes now, and the object leaves the display
  // alone afterwards (the server drops the window with the connection).
  void OrphanBeforeClose();

 private:
  void MarkDestroyed() override;
  void SetSizeHints();

  X11Display& display_;
  XId xid_ = 0;
  _XGC* gc_ = nullptr;
  void* visual_ = nullptr;
  int depth_ = 0;
  XId colormap_ = 0;
  IRect reported_;
  bool reported_once_ = false;
  int min_width_ = 0;
  int min_height_ = 0;
  bool mapped_ = false;
  bool framed_ = false;
  bool input_grab_taken_ = false;
};

// The CLIPBOARD selection: our own data is served from memory to whoever
// asks; other owners' data is fetched with a time-out.
class X11Clipboard final : public Clipboard {
 public:
  explicit X11Clipboard(X11Display& display);
  bool Set(const std::vector<ClipboardItem>& items, bool empty_first) override;
  std::vector<ClipboardFormat> Formats(int timeout_ms) override;
  std::optional<std::vector<uint8_t>> Get(ClipboardFormat format, int timeout_ms) override;
  bool HeldByThisProcess() override { return Owned(); }
  // Selection events of the display's helper window; true when taken.
  bool HandleEvent(const _XEvent& event);
  // Reads a selection in one target into bytes (INCR transfers included);
  // nothing when the owner refuses or does not answer in time (then
  // `silent`, when given, is set). Also serves the drop of the XDND
  // protocol.
  std::optional<std::vector<uint8_t>> Convert(XId selection, XId target, int timeout_ms, XId* type,
                                              bool* silent = nullptr);
  // Gives up the transfers in pieces whose requestor has read nothing for
  // the time-out; called from every pass of the event loop.
  void ExpireTransfers();

  // For tests: the transfers in pieces under way, and a shorter time-out.
  size_t TransfersUnderWay() const { return transfers_.size(); }
  void SetTransferTimeout(int timeout_ms) { transfer_timeout_ms_ = timeout_ms; }

 private:
  // Our data going to one requestor in pieces (INCR): each piece is put
  // when the requestor has deleted the one before, an empty one ends it.
  struct Transfer {
    XId requestor = 0;
    XId property = 0;
    XId type = 0;
    XId target = 0;
    unsigned generation = 0;  // of items_ when the data was made
    std::shared_ptr<const std::vector<uint8_t>> data;
    size_t sent = 0;
    uint32_t last_ms = 0;
    long previous_mask = 0;  // our event mask on the requestor before
  };

  bool Owned() const;
  std::vector<XId> TargetsOf(ClipboardFormat format);
  std::optional<std::vector<uint8_t>> DataFor(XId target, XId* type);
  void Serve(const _XEvent& request);
  // The most data one plain request carries: more goes in pieces of at
  // most PieceLimit.
  size_t RequestLimit() const;
  size_t PieceLimit() const;
  bool StartTransfer(const _XEvent& request, XId property, XId type, std::vector<uint8_t> data);
  // The requestor's property event moves its transfer on; false when the
  // event is no transfer's.
  bool ContinueTransfer(const _XEvent& event);
  bool EndTransfersOf(XId window, bool destroyed);
  void EndTransfer(size_t index, bool destroyed);

  X11Display& display_;
  std::vector<ClipboardItem> items_;
  unsigned generation_ = 0;  // counts the changes of items_
  bool owned_ = false;
  std::vector<Transfer> transfers_;
  int transfer_timeout_ms_;
};

}  // namespace os
