/*
 * Keeps one current device, device_, and nests connections by moving its handles onto a stack of
 * saved records and back again. A connection starts with SaveConnection and is undone by
 * RestoreConnection, which either releases the handles or merely forgets them, depending on who
 * owns them. Off-screen buffers use the same stack, but their handles are moved out to a finished
 * buffer or a new context before the restore. The shared back buffer lives beside the stack, and
 * it may be rebuilt only while no connection, current, saved or switched away, draws on its
 * canvas.
 */
#include "engine/platform/draw/win_draw_gc.h"

#include <algorithm>
#include <utility>

#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/os/raster_op.h"
#include "engine/os/window.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/platform_context.h"

namespace {

// The largest side in pixels of an off-screen buffer.
constexpr long kMaxBufferSide = 16384;

// Deleter for the records BeginBuffer makes. A record that comes in through ConnectGLWindow
// carries its own deleter in its pointer.
void DeleteRecord(GLContextRecord* record) { delete record; }

// Whether a kept buffer serves as a w x h pixel buffer as it is: a bitmap
// of that size and, for 3D, a working rendering context on it. A buffer of
// another size, or whose context is gone, is made anew.
bool Reusable(WinDrawDevice& kept, long w, long h, bool withGL) {
  const os::Surface* bitmap = kept.DeviceBitmap();
  // The match is exact: a larger bitmap does not serve, because the buffer's size is also the size
  // of its picture.
  if (!bitmap || bitmap->Width() != w || bitmap->Height() != h) return false;
  return !withGL || (kept.GLContext() && kept.GLContext()->HasRenderingContext());
}

}  // namespace

// Also runs from the destructor, so a record that still holds handles releases them when it goes.
// Code that wants to keep the handles must move them out with TakeHandles first.
void DrawDeviceContext::Clearance() {
  if (device) device->ReleaseDrawDevice(nullptr);
  device.reset();
  pixelCache.clear();
  width = 0;
  height = 0;
}

WinDrawGC::WinDrawGC()
    : devicePitchX_(logicalPitchX),
      devicePitchY_(logicalPitchY) {}

WinDrawGC::~WinDrawGC() {
  DeleteBackBuffer();
  // The current context is reached through a global, which would otherwise go on pointing at this
  // destroyed object.
  if (&CurrentDrawGC() == this) SetCurrentDrawGC(nullptr);
}

// A device can exist without a canvas, as during ConnectScreen, and then the back buffer answers.
// The result is null when there is no back buffer either.
DrawDeviceInterface* WinDrawGC::GetDrawDevice() {
  if (device_ && device_->GetDrawDevice()) return device_.get();
  return backBuffer_.get();
}

DrawDeviceInterface* WinDrawGC::GetDrawDevice3D() {
  if (backBuffer_ && backBuffer_->MakeDeferredGLContext() && device_ &&
      device_->GetDrawDevice() == backBuffer_->GetDrawDevice()) {
    // A connection that borrowed the back buffer's canvas before its
    // rendering context was made gets the capabilities it would have got.
    device_->capabilityBits = backBuffer_->capabilityBits;
    device_->quirkBits = backBuffer_->quirkBits;
    device_->textureUnits = backBuffer_->textureUnits;
  }
  return GetDrawDevice();
}

// ---- The back buffer --------------------------------------------------------------------

WinDrawDevice* WinDrawGC::CreateBackBuffer(os::Window* window, unsigned long /*style*/) {
  // Without a window the request adds nothing to the recorded size. The device is returned even
  // when BackBufferFor could not grow it or make a bitmap, so callers must check the bitmap
  // themselves.
  const os::IRect r = window ? window->Geometry() : os::IRect{};
  BackBufferFor(r.Width(), r.Height());
  return backBuffer_.get();
}

WinDrawDevice* WinDrawGC::BackBufferFor(int width, int height) {
  if (!backBuffer_) backBuffer_ = std::make_unique<WinDrawDevice>();
  // The sizes served only grow, so that windows of different shapes do not
  // make the bitmap again in turn.
  backBufferWidth_ = std::clamp(std::max(backBufferWidth_, width), 1, int(kMaxBufferSide));
  // A window of 800 x 600 followed by one of 600 x 900 records 800 x 900, and afterwards both find
  // the bitmap large enough. The lower bound of 1 keeps an empty window from asking for an empty
  // bitmap.
  backBufferHeight_ = std::clamp(std::max(backBufferHeight_, height), 1, int(kMaxBufferSide));
  const os::Surface* bitmap = backBuffer_->DeviceBitmap();
  if (bitmap && bitmap->Width() >= backBufferWidth_ && bitmap->Height() >= backBufferHeight_)
    return backBuffer_.get();
  // Borrowers hold a pointer to the canvas, which a rebuild would leave dangling. The larger size
  // stays recorded, so a call after the borrower has ended makes the bigger bitmap.
  if (bitmap && BackBufferLent()) return nullptr;
  // A rendering context draws into the old bitmap: it goes with it.
  if (bitmap) backBuffer_->ReleaseDrawDevice(nullptr);
  backBuffer_->CreateDeviceBitmap(backBufferWidth_, backBufferHeight_);
  // The rendering context (and the OpenGL libraries behind it) waits for
  // the first use of 3D: an application that only draws in 2D never loads
  // them.
  if (backBuffer_->DeviceBitmap()) backBuffer_->DeferGLContext();
  // When the bitmap could not be made the device object stays, and the next call tries again.
  return backBuffer_->DeviceBitmap() ? backBuffer_.get() : nullptr;
}

// Devices are matched by canvas, not by identity, because a borrower is a different device object.
// The null test comes first so that two devices without a canvas do not count as a match.
bool WinDrawGC::DrawsOnBackBuffer(WinDrawDevice& device) const {
  return backBuffer_ && device.GetDrawDevice() && device.GetDrawDevice() == backBuffer_->GetDrawDevice();
}

bool WinDrawGC::BackBufferLent() const {
  const os::Canvas* canvas = backBuffer_ ? backBuffer_->GetDrawDevice() : nullptr;
  if (!canvas) return false;
  // A switch to another device keeps the connection's handles with its
  // caller until RestoreDevice.
  if (backBufferSwitchedAway_ > 0) return true;
  // The current connection is not on the stack, so it is checked apart from the saved ones.
  if (device_ && device_->GetDrawDevice() == canvas) return true;
  return std::any_of(stack_.begin(), stack_.end(), [canvas](const std::unique_ptr<DrawDeviceContext>& record) {
    return record->device && record->device->GetDrawDevice() == canvas;
  });
}

// Only records the size; the next BackBufferFor acts on it. A smaller size does not shrink an
// existing bitmap, since that call accepts any bitmap at least as large as the recorded size.
void WinDrawGC::SetBackBufferSize(int width, int height) {
  backBufferWidth_ = std::max(width, 1);
  backBufferHeight_ = std::max(height, 1);
}

// The recorded size survives, so a back buffer made later starts at least as large as this one was
// asked to be.
void WinDrawGC::DeleteBackBuffer() {
  if (!backBuffer_) return;
  backBuffer_->ReleaseDrawDevice(nullptr);
  backBuffer_.reset();
}

// ---- Scale and buffer size --------------------------------------------------------------

bool WinDrawGC::SetDisplayScale(float sx, float sy) {
  if (displayScaleX == sx && displayScaleY == sy) return false;
  displayScaleX = savedScaleX_ = sx;
  displayScaleY = savedScaleY_ = sy;
  NoteDrawingChange();
  return true;
}

// Changes the scale for a while and leaves the saved one alone: after SetDisplayScale(2, 2) and
// SetScale(1, 1), RestoreScale brings back 2 and returns it.
void WinDrawGC::SetScale(float sx, float sy) {
  displayScaleX = sx;
  displayScaleY = sy;
  NoteDrawingChange();
}

XY WinDrawGC::RestoreScale() {
  displayScaleX = savedScaleX_;
  displayScaleY = savedScaleY_;
  NoteDrawingChange();
  return XY{savedScaleX_, savedScaleY_};
}

void WinDrawGC::SetBufferSize(float w, float h) {
  bufferWidth_ = w;
  bufferHeight_ = h;
}

// ---- Connections ------------------------------------------------------------------------

bool WinDrawGC::SaveConnection() {
  // The first connection has nothing to save, so it adds no record. This is why RestoreConnection
  // takes an empty stack to mean that the last connection is ending.
  if (!device_) {
    device_ = std::make_unique<WinDrawDevice>();
    return false;
  }
  auto record = std::make_unique<DrawDeviceContext>();
  record->device = std::make_unique<WinDrawDevice>();
  // The handles move into the record and device_ is left empty for the new connection. The device
  // object itself stays the same through nested connections.
  record->device->TakeHandles(*device_);
  record->width = bufferWidth_;
  record->height = bufferHeight_;
  record->attachedWindow = attachedWindow_;
  record->onScreen = onScreen_;
  // Cleared for the new connection; ConnectScreen must therefore set it after this call. The
  // attached window is not cleared here, so a buffer begun while a window draws keeps that window
  // attached.
  onScreen_ = false;
  stack_.push_back(std::move(record));
  device_->ClearTransformMatrix();
  return true;
}

void WinDrawGC::RestoreConnection(bool release) {
  if (!device_) return;
  if (release) {
    // The picture must reach the window before the release, which gives up the bitmap it is in.
    PresentToWindow();
    device_->ReleaseDrawDevice(attachedWindow_);
  } else {
    // These handles belong to a lender or have already been moved out, so they are forgotten and
    // not released.
    device_->ClearDrawDevice();
  }
  onScreen_ = false;
  if (stack_.empty()) {
    device_.reset();
    attachedWindow_ = nullptr;
    return;
  }
  std::unique_ptr<DrawDeviceContext> record = std::move(stack_.back());
  stack_.pop_back();
  // The handles must leave the record before it goes out of scope, because its destructor releases
  // whatever it still holds.
  device_->TakeHandles(*record->device);
  bufferWidth_ = record->width;
  bufferHeight_ = record->height;
  attachedWindow_ = record->attachedWindow;
  onScreen_ = record->onScreen;
  // OpenGL draws through whichever context is current, so the restored connection has to claim
  // that again from the one that ended.
  if (device_->GLContext()) device_->MakeCurrent(device_->GLContext());
}

// Does nothing for connections without an attached window, such as the screen or an OpenGL window.
// RestoreConnection has already checked device_.
void WinDrawGC::PresentToWindow() {
  if (!attachedWindow_ || attachedWindow_->IsDestroyed()) return;
  if (os::Surface* picture = device_->DeviceBitmap()) attachedWindow_->Present(*picture, nullptr);
}

void WinDrawGC::ConnectDrawable(os::Window* window) {
  if (!window) return;
  SaveConnection();
  // Set after SaveConnection, which records the previous window from the same member.
  attachedWindow_ = window;
  const os::IRect r = window->Geometry();
  // A window with no area still gets a 1 x 1 bitmap.
  device_->CreateDeviceBitmap(std::clamp(r.Width(), 1, int(kMaxBufferSide)),
                              std::clamp(r.Height(), 1, int(kMaxBufferSide)));
  device_->SetPaintMode(kPaintCopy);
}

void WinDrawGC::DisconnectDrawable() { RestoreConnection(true); }

void WinDrawGC::ConnectScreen() {
  SaveConnection();
  // With no window attached, ending the connection presents nothing.
  attachedWindow_ = nullptr;
  onScreen_ = true;
}

void WinDrawGC::ReleaseDrawable(os::Window* window) {
  if (!device_ || !window || window != attachedWindow_) return;
  device_->ReleaseDrawDevice(window);
  device_.reset();
}

void WinDrawGC::ConnectDrawDevice(os::Window* window, WinDrawDevice* other) {
  if (!other) return;
  SaveConnection();
  attachedWindow_ = window;
  // The other device lends its canvas; it keeps its bitmap, rendering
  // context and transforms.
  device_->BorrowCanvas(other->GetDrawDevice(), other);
  // Borrowing is followed by a copy of what the lender knows of its driver, so that drawing code
  // asking this device gets the lender's answers. GetDrawDevice3D repeats the copy when the back
  // buffer makes its context later.
  device_->capabilityBits = other->capabilityBits;
  device_->quirkBits = other->quirkBits;
  device_->textureUnits = other->textureUnits;
  device_->SetPaintMode(kPaintCopy);
}

// Ends without a release, because the canvas still belongs to the lender.
void WinDrawGC::DisconnectDrawDevice() { RestoreConnection(false); }

void WinDrawGC::ConnectGLWindow(os::Window* window, GLContextRecordPtr record, GLCapabilities& caps) {
  if (!window || !record) return;
  SaveConnection();
  // Leaving no window attached is what keeps RestoreConnection from presenting the bitmap over the
  // picture OpenGL has shown.
  attachedWindow_ = nullptr;
  const os::IRect r = window->Geometry();
  device_->CreateDeviceBitmap(std::clamp(r.Width(), 1, int(kMaxBufferSide)),
                              std::clamp(r.Height(), 1, int(kMaxBufferSide)));
  device_->SetPaintMode(kPaintCopy);
  // The probe has to come before the record is moved into the device, after which this pointer is
  // empty.
  record->ProbeCapabilities(caps);
  device_->capabilityBits = caps.capabilityBits;
  device_->quirkBits = caps.quirkBits;
  device_->textureUnits = caps.textureUnits;
  device_->SetGLContext(std::move(record));
  device_->MakeCurrent(device_->GLContext());
}

GLContextRecordPtr WinDrawGC::DisconnectGLWindow() {
  if (!device_) return GLContextRecordPtr(nullptr, nullptr);
  // Taken out before the restore, which would otherwise release the context together with the
  // device's other handles.
  GLContextRecordPtr record = device_->TakeGLContext();
  RestoreConnection(true);
  return record;
}

std::unique_ptr<WinDrawDevice> WinDrawGC::SwitchDevice(WinDrawDevice* other, const WH* size, os::Window** window,
                                                       WH* oldSize) {
  if (!other) return nullptr;
  auto saved = std::make_unique<WinDrawDevice>();
  // The state goes to the caller before ConnectDrawDevice runs, so the record which that call
  // pushes holds no handles.
  if (device_) saved->TakeHandles(*device_);
  // Once the handles are with the caller, neither device_ nor the stack shows that the back buffer
  // is in use. The count keeps BackBufferLent true until RestoreDevice.
  if (DrawsOnBackBuffer(*saved)) ++backBufferSwitchedAway_;
  if (oldSize) *oldSize = WH{bufferWidth_, bufferHeight_};
  // Read before ConnectDrawDevice replaces the attached window.
  if (window) *window = attachedWindow_;
  const size_t depth = stack_.size();
  ConnectDrawDevice(nullptr, other);
  // Without a device beforehand no record was pushed, and the top of the stack would belong to
  // someone else or not exist.
  if (stack_.size() > depth) stack_.back()->switched = true;
  if (other->GLContext()) other->BeginDraw3D();
  if (size) SetBufferSize(size->w, size->h);
  return saved;
}

void WinDrawGC::RestoreDevice(std::unique_ptr<WinDrawDevice> saved, os::Window* window, const WH* size) {
  if (!saved) {
    DisconnectDrawDevice();
    return;
  }
  if (!device_) device_ = std::make_unique<WinDrawDevice>();
  device_->ClearDrawDevice();
  attachedWindow_ = window;
  // Must be asked before TakeHandles empties the saved device, or the count would never come down.
  if (DrawsOnBackBuffer(*saved) && backBufferSwitchedAway_ > 0) --backBufferSwitchedAway_;
  device_->TakeHandles(*saved);
  if (size) SetBufferSize(size->w, size->h);
  // The connection SwitchDevice saved holds nothing any more: it goes, so
  // that the stack does not grow with every switch.
  if (!stack_.empty() && stack_.back()->switched) stack_.pop_back();
  if (device_->GLContext()) device_->BeginDraw3D();
}

void WinDrawGC::SaveScreenArea(const os::IRect* previous, int x, int y, int w, int h,
                               std::unique_ptr<WinDrawDevice>& saved) {
  // A refused size leaves `saved` as it was, possibly null.
  if (w <= 0 || h <= 0 || w > kMaxBufferSide || h > kMaxBufferSide) return;
  // The back buffer holds the previous picture meanwhile.
  WinDrawDevice* scratch = previous ? BackBufferFor(previous->Width(), previous->Height()) : nullptr;
  os::Canvas* backCanvas = scratch ? scratch->GetDrawDevice() : nullptr;
  if (!saved) saved = std::make_unique<WinDrawDevice>();
  // The old picture is put aside before the steps below overwrite `saved` or replace its bitmap.
  if (previous && saved->DeviceBitmap() && backCanvas) {
    backCanvas->BitBlt(0, 0, previous->Width(), previous->Height(), saved->DeviceBitmap(), 0, 0, os::rop3::kSrcCopy);
  }
  // An area that keeps its size while it is dragged reuses the same bitmap at every step.
  if (!saved->DeviceBitmap() || saved->DeviceBitmap()->Width() != w || saved->DeviceBitmap()->Height() != h) {
    saved->CreateDeviceBitmap(w, h);
  }
  os::Canvas* canvas = saved->GetDrawDevice();
  if (!canvas) return;
  const os::IRect area{x, y, x + w, y + h};
  if (os::Display* display = g_platformContext ? g_platformContext->display : nullptr) {
    if (std::unique_ptr<os::Surface> shot = display->CaptureScreen(area)) {
      // The capture is clipped to the screen: it starts where the area
      // meets the screen.
      const os::IRect onScreen = os::Intersect(area, os::IRect{0, 0, display->ScreenWidth(), display->ScreenHeight()});
      // For an area starting at x = -10 the capture starts at screen column 0, so it is placed at
      // column 10 of the saved picture.
      canvas->BitBlt(onScreen.left - x, onScreen.top - y, shot->Width(), shot->Height(), shot.get(), 0, 0,
                     os::rop3::kSrcCopy);
    }
  }
  if (!previous || !backCanvas) return;
  const os::IRect overlap = os::Intersect(area, *previous);
  if (overlap.IsEmpty()) return;
  // With the previous area at 100 to 200 across and the new one at 110 to 210, the 90 columns from
  // 110 to 200 are read from column 10 of the back buffer and written at column 0.
  canvas->BitBlt(overlap.left - x, overlap.top - y, overlap.Width(), overlap.Height(), backBuffer_->DeviceBitmap(),
                 overlap.left - previous->left, overlap.top - previous->top, os::rop3::kSrcCopy);
}

// ---- Off-screen buffers -----------------------------------------------------------------

bool WinDrawGC::BeginBuffer(float w, float h, bool withGL, DrawDeviceContext* reuse) {
  if (!device_) return false;
  // The size of one device pixel in logical units: a pitch of 2 at scale 1.5 gives 1/3. Smaller
  // buffers, empty ones included, are raised to this.
  const float onePixelX = 1.0f / (logicalPitchX * displayScaleX);
  const float onePixelY = 1.0f / (logicalPitchY * displayScaleY);
  w = std::max(w, onePixelX);
  h = std::max(h, onePixelY);
  SaveConnection();
  // In these modes a fitting buffer is not taken over as it is; its picture is copied into a new
  // bitmap further down.
  const bool copyReused =
      g_platformContext && (g_platformContext->drawingMode == 2 || g_platformContext->drawingMode == 3);
  const long pw = PixelX(w);
  const long ph = PixelY(h);
  if (reuse && reuse->device && !copyReused && Reusable(*reuse->device, pw, ph, withGL)) {
    // The reused context keeps its device object but holds no handles from here on. They come back
    // to a context through EndBuffer or EndBufferToContext.
    device_->TakeHandles(*reuse->device);
    // The clip of the buffer's last use goes; the picture and the
    // rendering context stay.
    device_->SelectClipRegion(nullptr);
    SetBufferSize(w, h);
    if (withGL) device_->MakeCurrent(device_->GLContext());
    return true;
  }
  if (pw < 1 || ph < 1 || pw > kMaxBufferSide || ph > kMaxBufferSide) {
    device_.reset();
    return false;
  }
  device_->CreateDeviceBitmap(int(pw), int(ph));
  SetBufferSize(w, h);
  // A reused context is tried first, and a new one is made only when there is none or it cannot be
  // moved. This must come before the Clearance below, which would release it.
  if (withGL && !(reuse && reuse->device && TakeRenderingContext(*reuse->device))) {
    auto* record = new GLContextRecord(os::GLContext::CreateOffscreen(*device_->DeviceBitmap()));
    // The device owns the record from here; the raw pointer stays valid for the next call because
    // the record itself does not move.
    device_->SetGLContext(GLContextRecordPtr(record, &DeleteRecord));
    device_->MakeCurrent(record);
    device_->ProbeGLCapabilities();
  }
  if (reuse && reuse->device) {
    // The reused buffer's picture goes into the new one; the reused buffer
    // is done with.
    if (const os::Surface* old = reuse->device->DeviceBitmap())
      device_->GetDrawDevice()->BitBlt(0, 0, int(pw), int(ph), old, 0, 0, os::rop3::kSrcCopy);
    reuse->Clearance();
  }
  return true;
}

// A buffer whose picture is copied still gives its rendering context to the
// new one when the context can draw into the new picture: making a context
// costs far more than drawing a frame.
bool WinDrawGC::TakeRenderingContext(WinDrawDevice& reused) {
  GLContextRecord* record = reused.GLContext();
  os::Surface* picture = device_->DeviceBitmap();
  // Nothing has been taken from the reused device when this fails, so BeginBuffer can still copy
  // its picture and clear it.
  if (!picture || !record || !record->Context() || !record->Context()->DrawInto(*picture)) return false;
  // The driver's properties travel with the context, and the device that loses it goes back to
  // having none, with one texture unit.
  device_->capabilityBits = std::exchange(reused.capabilityBits, 0);
  device_->quirkBits = std::exchange(reused.quirkBits, 0);
  device_->textureUnits = std::exchange(reused.textureUnits, 1);
  device_->SetGLContext(reused.TakeGLContext());
  device_->MakeCurrent(device_->GLContext());
  return true;
}

void WinDrawGC::EndBuffer() {
  if (stack_.empty() || !device_) return;
  if (!finished_.device) finished_.device = std::make_unique<WinDrawDevice>();
  // The handles leave device_ before RestoreConnection, which then has nothing to forget. Whatever
  // finished buffer was kept before gives way to this one.
  finished_.device->TakeHandles(*device_);
  finished_.width = bufferWidth_;
  finished_.height = bufferHeight_;
  RestoreConnection(false);
}

std::unique_ptr<DrawDeviceContext> WinDrawGC::EndBufferToContext() {
  if (stack_.empty() || !device_) return nullptr;
  auto buffer = std::make_unique<DrawDeviceContext>();
  buffer->device = std::make_unique<WinDrawDevice>();
  buffer->device->TakeHandles(*device_);
  buffer->width = bufferWidth_;
  buffer->height = bufferHeight_;
  RestoreConnection(false);
  return buffer;
}

void WinDrawGC::CopyFromOuter(const XYWH& rect) {
  // Needs a connection below the buffer, because that is where the picture is read from.
  if (stack_.empty() || !device_ || !device_->GetDrawDevice()) return;
  // A connection to another device draws on that device's canvas.
  WinDrawDevice* below = stack_.back()->device.get();
  const os::Surface* outer = below ? below->DeviceBitmap() : nullptr;
  if (!outer && below && below->GetDrawDevice()) outer = &below->GetDrawDevice()->Target();
  if (!outer) return;
  // The copy does not stretch: size and source position are converted to pixels separately, and
  // the result starts at the buffer's corner.
  device_->GetDrawDevice()->BitBlt(0, 0, int(PixelX(rect.w)), int(PixelY(rect.h)), outer, int(PixelX(rect.x)),
                                   int(PixelY(rect.y)), os::rop3::kSrcCopy);
}

// ---- The device's settings --------------------------------------------------------------

void WinDrawGC::SetPaintMode(int mode) {
  if (device_) device_->SetPaintMode(mode);
}

void WinDrawGC::SetPen(int style, int width, uint32_t colour) {
  if (device_) device_->SetPen(style, width, colour);
}

void WinDrawGC::SetBrush(int kind, const uint8_t* pattern, uint32_t colour) {
  if (device_) device_->SetBrush(kind, pattern, colour);
}

void WinDrawGC::SetTextPen(int mode, FontNode* font, uint32_t colour) {
  if (device_) device_->SetTextPen(mode, font, colour);
}

void WinDrawGC::SetPixmapBrush(uint32_t foreground, uint32_t background) {
  if (device_) device_->SetPixmapBrush(foreground, background);
}

int WinDrawGC::SetClip(const os::Region* region) { return device_ ? device_->SelectClipRegion(region) : 0; }

std::optional<os::Region> WinDrawGC::GetClip() {
  return device_ ? device_->GetClipRegion() : std::optional<os::Region>();
}

WH WinDrawGC::TextInfo(const char* text, int length, FontNode* font) {
  if (device_) return device_->TextInfo(text, length, font);
  // Text can be measured before any connection exists; a temporary device without a canvas does
  // it.
  WinDrawDevice measuring;
  return measuring.TextInfo(text, length, font);
}

bool WinDrawGC::Support(int feature) const { return feature == 1 && device_ && device_->GetDrawDevice(); }
