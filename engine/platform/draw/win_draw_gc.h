// The engine's graphics context: it owns one drawing device and moves
// handles in and out of it. A connection (to a window, to another device or
// to an off-screen buffer) saves the previous one on a stack and its end
// restores it, so connections nest.
//
// A window's device context here is a bitmap of the window's size that is
// presented to the window when the connection ends.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/os/region.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

namespace os {
class Window;
}

// A small off-screen pixel device: one drawing device with its logical
// size. The graphics context also keeps its saved connections in these.
class DrawDeviceContext {
 public:
  DrawDeviceContext() = default;
  ~DrawDeviceContext() { Clearance(); }
  DrawDeviceContext(const DrawDeviceContext&) = delete;
  DrawDeviceContext& operator=(const DrawDeviceContext&) = delete;

  WinDrawDevice* GetDrawDevice() const { return device.get(); }
  // Releases and deletes the device and forgets the size.
  void Clearance();

  std::unique_ptr<WinDrawDevice> device;
  std::vector<RGBA> pixelCache;
  float width = 0;
  float height = 0;
  os::Window* attachedWindow = nullptr;
  // A connection that SwitchDevice made; RestoreDevice ends it.
  bool switched = false;
  // The connection drew on the screen itself.
  bool onScreen = false;
};

struct GLCapabilities;

class WinDrawGC : public DrawGC {
 public:
  WinDrawGC();
  ~WinDrawGC() override;
  WinDrawGC(const WinDrawGC&) = delete;
  WinDrawGC& operator=(const WinDrawGC&) = delete;

  // The device when it has a canvas, else the back buffer's device.
  DrawDeviceInterface* GetDrawDevice() override;
  // The same, after the back buffer made the rendering context it put off.
  DrawDeviceInterface* GetDrawDevice3D() override;
  // The device itself, with or without a canvas; null before the first
  // connection and after the last.
  WinDrawDevice* Device() const { return device_.get(); }
  os::Window* GetAttachedWindow() const { return attachedWindow_; }
  size_t ConnectionDepth() const { return stack_.size(); }

  // ---- Scale and buffer size ----------------------------------------------
  // False when the scale is already (sx, sy); else it becomes the display
  // scale and the one RestoreScale returns to.
  bool SetDisplayScale(float sx, float sy);
  XY GetGCScale() const { return XY{displayScaleX, displayScaleY}; }
  void SetScale(float sx, float sy);
  float ScaleX() const { return displayScaleX; }
  float ScaleY() const { return displayScaleY; }
  XY RestoreScale();
  void SetBufferSize(float w, float h);
  WH GetBufferSize() const { return WH{bufferWidth_, bufferHeight_}; }
  float DevicePichX() const { return devicePitchX_; }
  float DevicePichY() const { return devicePitchY_; }
  float LogicalPichX() const { return logicalPitchX; }
  float LogicalPichY() const { return logicalPitchY; }

  // ---- Connections ----------------------------------------------------------
  void ConnectDrawable(os::Window* window);
  // Ends a window connection: the window gets the picture and the previous
  // connection comes back.
  void DisconnectDrawable();
  // For the attached window only: its picture goes and so does the device.
  void ReleaseDrawable(os::Window* window);
  // Draws on another device's canvas, which it lends until the connection
  // ends.
  void ConnectDrawDevice(os::Window* window, WinDrawDevice* other);
  void DisconnectDrawDevice();
  // Draws with OpenGL on the window through its own rendering context,
  // which the caller keeps between connections together with what the
  // first probe found of its driver (`caps`, filled then). GL shows the
  // picture (SwapBuffers): the device's bitmap, there for 2D calls
  // meanwhile, is not presented. DisconnectGLWindow hands the context back.
  void ConnectGLWindow(os::Window* window, GLContextRecordPtr record, GLCapabilities& caps);
  GLContextRecordPtr DisconnectGLWindow();
  // Draws on the screen itself, over every window, until DisconnectDrawable;
  // the device has no canvas meanwhile (screen_connection.h draws there).
  void ConnectScreen();
  bool DrawsOnScreen() const { return onScreen_; }
  // Starts drawing on `other`; the returned device holds the state to give
  // back to RestoreDevice. Null for a null `other`.
  std::unique_ptr<WinDrawDevice> SwitchDevice(WinDrawDevice* other, const WH* size, os::Window** window, WH* oldSize);
  void RestoreDevice(std::unique_ptr<WinDrawDevice> saved, os::Window* window, const WH* size);

  // ---- The back buffer ------------------------------------------------------
  // The application's back buffer: one device with a bitmap as large as the
  // largest window it has served (at least the back buffer size), shared by
  // every double-buffered window, with a rendering context on its bitmap
  // when OpenGL is at hand, made at the first use of 3D (GetDrawDevice3D,
  // Is3DAvailable) or of a pen that OpenGL draws (PictureGLDevice of a
  // connection to it). Made for the first window that asks; a larger window
  // makes it grow. Without a bitmap the device stays, without one.
  WinDrawDevice* CreateBackBuffer(os::Window* window, unsigned long style);
  // The back buffer, grown to at least width x height pixels; null when it
  // is smaller and cannot grow now because a connection draws on it.
  WinDrawDevice* BackBufferFor(int width, int height);
  WinDrawDevice* BackBuffer() const { return backBuffer_.get(); }
  // The least bitmap size of the back buffer, in pixels.
  void SetBackBufferSize(int width, int height);
  int BackBufferWidth() const { return backBufferWidth_; }
  int BackBufferHeight() const { return backBufferHeight_; }
  // Releases the back buffer's handles and deletes it.
  void DeleteBackBuffer();

  // Saves the screen's area (x, y, w, h) into `saved` (made when null). With
  // a previous rectangle (the area saved before), the saved picture first
  // goes back into the back buffer at (0, 0), and where the two areas
  // overlap the new picture comes from there, so that what is being dragged
  // over the screen is not saved as background.
  void SaveScreenArea(const os::IRect* previous, int x, int y, int w, int h, std::unique_ptr<WinDrawDevice>& saved);

  // ---- Off-screen buffers ---------------------------------------------------
  // Draws into a new w x h buffer until EndBuffer; false without a device
  // or a bitmap. A `reuse` whose bitmap has the buffer's pixel size (and,
  // with GL, a rendering context) lends its handles, so that a buffer drawn
  // every frame keeps its bitmap and rendering context; any other `reuse`
  // gives its picture to the new buffer and is cleared.
  bool BeginBuffer(float w, float h, bool withGL, DrawDeviceContext* reuse);
  // Keeps the buffer as the finished buffer and restores the connection.
  void EndBuffer();
  // The same into a new context the caller owns; null without a buffer.
  std::unique_ptr<DrawDeviceContext> EndBufferToContext();
  // Copies the rectangle (logical units) of the connection below the buffer
  // (the window's device while the window draws) into the buffer at (0, 0).
  void CopyFromOuter(const XYWH& rect);
  DrawDeviceContext& FinishedBuffer() { return finished_; }
  void ClearBuffer() { finished_.Clearance(); }

  // ---- The device's settings (nothing without a device) -------------------
  void SetPaintMode(int mode);
  void SetPen(int style, int width, uint32_t colour);
  void SetBrush(int kind, const uint8_t* pattern, uint32_t colour);
  void SetTextPen(int mode, FontNode* font, uint32_t colour);
  void SetPixmapBrush(uint32_t foreground, uint32_t background);
  int SetClip(const os::Region* region);
  std::optional<os::Region> GetClip();
  WH TextInfo(const char* text, int length, FontNode* font);
  // Feature 1: whether the device has a canvas; every other feature 0.
  bool Support(int feature) const;

 private:
  // Saves the connection on the stack, or makes the device when there is
  // none; false when it made the device.
  bool SaveConnection();
  // Gives back the device's handles (releasing them or only forgetting
  // them) and restores the saved connection.
  void RestoreConnection(bool release);
  void PresentToWindow();
  // Moves the reused device's rendering context to the new buffer's
  // picture; false when it has none or it cannot draw there.
  bool TakeRenderingContext(WinDrawDevice& reused);
  // Whether the current connection or a saved one draws on the back
  // buffer's canvas.
  bool BackBufferLent() const;
  bool DrawsOnBackBuffer(WinDrawDevice& device) const;

  std::unique_ptr<WinDrawDevice> device_;
  os::Window* attachedWindow_ = nullptr;
  bool onScreen_ = false;
  float devicePitchX_;
  float devicePitchY_;
  float bufferWidth_ = 0;
  float bufferHeight_ = 0;
  float savedScaleX_ = 1.0f;
  float savedScaleY_ = 1.0f;
  std::vector<std::unique_ptr<DrawDeviceContext>> stack_;  // most recent last
  DrawDeviceContext finished_;
  std::unique_ptr<WinDrawDevice> backBuffer_;
  int backBufferWidth_ = 1;
  int backBufferHeight_ = 1;
  // Connections to the back buffer that SwitchDevice handed to its callers.
  int backBufferSwitchedAway_ = 0;
};
