// WorkSheet (script class "WorkSheet"): a document window inside a docking
// workspace, or the sheet that fills an application window. A caption runs
// across its top and a content frame (`sheet`) fills the rest. A sheet is
// active or not, and normal, maximized, iconized (an icon with a thumbnail
// of its content) or, filling a window, full screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/image/image_create.h"
#include "engine/ui/containers/frame/frame.h"

class Caption;
class VWorkspace;

// Bits of `sheet_state`.
enum WorkSheetState : uint32_t {
  kSheetIconized = 0x1,
  kSheetMaximized = 0x2,
  kSheetActive = 0x4,
  kSheetWasMaximized = 0x8,
  kSheetFullScreen = 0x20,
  kSheetSlidePendingTop = 0x1000,
  kSheetSlidePendingLeft = 0x2000,
  kSheetSlidePendingRight = 0x4000,
  kSheetSlidePendingBottom = 0x8000,
  kSheetSlideShownTop = 0x10000,
  kSheetSlideShownLeft = 0x20000,
  kSheetSlideShownRight = 0x40000,
  kSheetSlideShownBottom = 0x80000,
  kSheetSlideShownAny = 0xF0000,
};

// Bits of `style` (the set WorkSheetStyle).
enum WorkSheetStyleBit : uint32_t { kSheetNoCaption = 0x1, kSheetStartFullScreen = 0x2 };

// Action codes between sheets and their workspace.
enum : unsigned short { kSheetMaximizedChanged = 103, kSheetPassedToContent = 108 };

// The timer that slides a dock of a full-screen sheet's workspace in, and
// the dock numbers of VWorkspace::ShowDockFrame (top, bottom, left, right;
// kSlideAllDocks stands for the four).
constexpr unsigned kSheetSlideTimer = 5;
constexpr uint32_t kSheetSlideDelayMs = 500;
constexpr int kSlideDockCount = 4;
constexpr int kSlideAllDocks = 5;

// The smallest a sheet may be sized to, and the thumbnail's longer side,
// in pixels.
constexpr float kSheetMinWidth = 150;
constexpr float kSheetMinHeight = 26;
constexpr float kSheetThumbnailSide = 56;

class WorkSheet : public Frame {
 public:
  WorkSheet(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side (work_sheet.cpp)
  void Initialize() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  bool ConfigureChildren(void* arg) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool IsTopChild(NamedDrawingObject* child) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool EnvironmentChanged(unsigned short code) override;
  NamedDrawingObject* GetHyperLinkTarget() override;
  // The folder of the document; null without one or for an internet path.
  const char* GetInfoFileSource() override;

  // ---- Geometry (work_sheet.cpp)
  WH MySize() override;
  XY PositionBeforeTransform() override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  void MinimumXYWH(XYWH& rect) override;
  float AdjustMoveX(float x, float limit) override;
  float AdjustMoveY(float y, float limit) override;
  float AdjustResizeW(float w, float limit) override;
  float AdjustResizeH(float h, float limit) override;
  float TopFrameMargin() override;
  float LeftFrameMargin() override;
  float BottomFrameMargin() override;
  float RightFrameMargin() override;
  void WhenMoved(bool reason) override;
  void WhenResized(bool reason) override;

  // ---- Events and drawing (work_sheet_events.cpp)
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  NamedDrawingObject* CatchChild(float x, float y, unsigned long& code, unsigned long flags, XY* clientPoint) override;
  NamedObject* GetCursor() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  bool IsTransparent() override;
  // With outline dragging the sheet shows only a rubber band while it is
  // moved or sized, and is redrawn once at the end.
  void WhenMoveStart() override;
  void WhenResizeStart() override;
  void WhenMoveEnd() override;
  void WhenResizeEnd() override;
  void Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) override;

  // ---- Sliding docks of a full-screen sheet (work_sheet_slides.cpp)
  // The slide timer brings the first requested dock in.
  void WhenTimerEvent(unsigned int code, void* data) override;
  // Asks for dock `index` after the slide delay; the delay starts again
  // while the pointer moves.
  void RequestDockSlide(int index, float px, float py);
  // Cancels the request for dock `index` (or all) and takes a slid-in dock
  // away, unless a menu of the sliding window is open.
  void WithdrawDockSlide(int index);

  // ---- States (work_sheet_states.cpp)
  virtual unsigned char Activate(unsigned char redraw, int kind);
  void Deactivate(unsigned char redraw, int kind);
  virtual unsigned char Close();
  virtual unsigned char FilePathHook(const char* path);
  virtual unsigned char IsFileSheet() { return false; }
  virtual unsigned char SetFilePath(const char* path, unsigned char apply);
  void Maximize(unsigned char redraw);
  void Restore(unsigned char redraw);
  void Iconize(unsigned char redraw);
  void FullScreenToggle();
  // The workspace marks the sheet maximized, or normal, in place.
  void SetMaximizedState();
  void ClearMaximizedState();
  // The rectangle of the sheet when neither maximized nor iconized.
  void NormalRect(XYWH& out);

  bool IsIconized() const { return sheet_state & kSheetIconized; }
  bool IsMaximized() const { return sheet_state & kSheetMaximized; }
  bool IsActive() const { return sheet_state & kSheetActive; }
  bool IsWindowFilling() const { return layout & kLayTopLevel; }
  // The workspace the sheet lies in, or null.
  VWorkspace* Workspace();
  // Notes the inner sheet shown maximized in this one (null: none).
  void SetMaximizedChild(WorkSheet* child);
  // The nearest enclosing work sheet, or null.
  WorkSheet* EnclosingSheet();
  Caption* SheetCaption();
  // The thumbnail's size for content of that size: its longer side 56
  // pixels, proportions kept.
  static WH ThumbnailSize(WH content);

  NamedObject* caption = nullptr;  // child
  NamedObject* sheet = nullptr;    // child
  uint32_t sheet_state = 0;
  uint32_t style = 0;
  XY icon_position{100000, 100000};
  WH restore_size{0, 0};
  XY restore_position{0, 0};
  XY restore_scale{1, 1};
  WorkSheet* maximized_child = nullptr;  // referenced
  std::string file_path;
  XY slide_point{0, 0};
  ImagePtr icon_thumbnail;

 private:
  void MakeCaption();
  void MakeContent();
  // The caption title at creation: the title, else the file's name.
  std::string InitialTitle();
  // Places the caption and the content for a normal sheet.
  void LayoutNormal();
  void RedrawBorderStrips();
  // Makes the icon's thumbnail from the first drawable of the content.
  void MakeThumbnail();
  void DrawThumbnail(const XY& position, const WH& size);
  void TellWorkspace(unsigned short code);
  // Pointer motion on a full-screen sheet: a pointer at a screen edge asks
  // for that edge's dock, elsewhere the docks go. False on other sheets.
  bool SlideAtEdges(const XY& at);
  // A dock slot whose relayout waited for a sheet to be maximized re-lays
  // its dock now.
  static void RelayoutDeferredDockSlot();
  bool OutlineDragging();
  // Draws (or, drawn again, removes) the rubber band on the parent's window.
  void XorOutline(const XYWH& band);
  XYWH DrawRect();
  // Removes the rubber band's traces and draws the sheet where it ended.
  void FinishOutline();
  // The rectangle when the drag started and the rubber band shown (x unset
  // when none).
  XYWH outline_start_{kGeoUnset, kGeoUnset, 0, 0};
  XYWH outline_shown_{kGeoUnset, kGeoUnset, 0, 0};
  std::string info_source_;
  Frame* Content();
};

// The work sheet a node is, or null.
WorkSheet* WorkSheetOf(NamedObject* node);

// Registers "Caption", "CaptionTopLevel", the set "WorkSheetStyle" and
// "WorkSheet"; once, after "Sash" and "Frame".
void InitializeCaptionClasses();
