// WinObject: the engine's window, a drawable that a top-level window uses
// as its surface and that receives the engine events. This class is the
// window without an operating-system window of its own (drawn inside the
// application's main window): what needs the window system it forwards to
// the main window object, adding its own position where coordinates are
// involved. The class that owns a window of the window system overrides it.
#pragma once

#include "engine/platform/named_drawing_object.h"

namespace os {
class Region;
class Window;
}  // namespace os

// Bit 31 of `style`: double buffering is off.
constexpr unsigned long kWinStyleSingleBuffer = 0x80000000ul;

class WinObject : public NamedDrawingObject {
 public:
  WinObject(unsigned long classId, const char* name, NamedDrawingObject* parent);
  WinObject(unsigned long classId, const char* name);
  // Of the script class "WinObject".
  WinObject(const char* name, NamedDrawingObject* parent);

  unsigned long ObjTag() override { return 0x9001; }
  bool IsVisible() override { return true; }
  void Clearance() override;

  // ---- Size
  WH MySize() override { return WH{width, height}; }
  WH ClientSize() override { return WH{width, height}; }
  WH GetSize() override { return WH{width, height}; }
  void SetSize(float w, float h) override {
    width = w;
    height = h;
  }
  // Takes w and h where the current size is unusable or force is set;
  // false when the size stays as it was.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  // Gives unusable sizes the default of the children.
  void DefaSizeSettings() override;
  WH DefaChildrenSize() override;
  XY ClientStartXY() override { return XY{0, 0}; }
  using NamedDrawingObject::Resize;
  // Sizes of 0 or less keep the current width or height.
  virtual void Resize(float w, float h);
  using NamedDrawingObject::Move;
  virtual void Move(float px, float py) { PositionConfigure(px, py, 1); }
  virtual void MoveRelative(float dx, float dy);
  virtual void ResetBoundary(float px, float py, float w, float h, unsigned char redraw);
  virtual void Rect(XYWH* rect);
  // Where the window's drawing starts inside it.
  virtual XY StartXY() { return XY{0, 0}; }
  // A child's rectangle changed (x, y, w, h) and the content's extent is
  // (contentW, contentH): the window may grow or scroll; true when it took
  // the change over. Nothing here.
  virtual bool Reconfigure(float /*x*/, float /*y*/, float /*w*/, float /*h*/, float /*contentW*/, float /*contentH*/) {
    return false;
  }
  using NamedDrawingObject::Reconfigure;

  // ---- Window
  virtual void ClearOwner() { owner = nullptr; }
  virtual void SetOwner(NamedDrawingObject* newOwner) { owner = newOwner; }
  virtual void RealizeWindow() {}
  virtual void UnrealizeWindow() {}
  virtual WinObject* ClientWindow() { return this; }
  // The window of the window system that shows this window: the main
  // window's.
  virtual os::Window* WindowID();
  virtual void Minimize() {}
  virtual void Restore() {}
  virtual void Maximize(unsigned char /*useWholeScreen*/) {}
  virtual bool IsMinimized() { return false; }
  virtual bool IsMaximized() { return false; }
  virtual bool IsNormal() { return true; }
  virtual void Close() {}
  virtual void Raise() { BackToFront(0); }
  // Comes to the front.
  void SetToForeground(unsigned char) override { Raise(); }
  virtual void Lower() { FrontToBack(0); }
  virtual void SetTitle(const char* text);
  virtual void DisableDoubleBuffer() { style |= kWinStyleSingleBuffer; }
  virtual void EnableDoubleBuffer() { style &= ~kWinStyleSingleBuffer; }
  virtual void SetBackgroundColor(unsigned long colour) { background = colour; }
  virtual unsigned long Background() { return background; }
  // The files dropped on the window, one by one; null at the end and in a
  // window that takes no drops.
  virtual const char* GetFirstDragDropFile() { return nullptr; }
  virtual const char* GetNextDragDropFile() { return nullptr; }
  // The pointer relative to this window's top left.
  virtual void GetPointerPosition(float* px, float* py);

  // ---- Drawing brackets and the visible area: a window without a window
  // of the window system hands them to the main window object.
  virtual void StartDraw();
  virtual void EndDraw();
  // Copies what was drawn to the screen, within the region when given.
  virtual void FlushWindow(const os::Region* region);
  // Whether the rectangle (window coordinates) can be seen in the window.
  virtual bool InView(XY position, WH size);
  // Makes a position in the window one in the main window's drawing.
  virtual void ActualPosition(XY* xy);
  // Paints the window's background over a rectangle, or the whole window.
  virtual void DrawBackground(float /*x*/, float /*y*/, float /*w*/, float /*h*/) {}
  virtual void DrawBackground(XYWH* /*area*/) {}

  // Raises the window on a press, tells the application model which window
  // the pointer is in, and hands the event to the owner.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  float width = 0;
  float height = 0;
  NamedDrawingObject* owner = nullptr;
  unsigned long style = 0;
  char* title = nullptr;  // owned
  unsigned long background = 0;

 private:
  void initWindow();
  WinObject* MainWindow();
};

// A size that a window cannot take as it is: unset, 0 or less, a relative
// value, or a value of the application's scale-unit band.
bool IsUnusableWindowSize(float size);
