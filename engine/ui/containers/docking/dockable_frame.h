// DockableFrame (script class "DockableFrame"): the toolbar of the docking
// workspace. It lies in a slot of a top or bottom dock (H), of a left or
// right dock (V) or floats in its own window (F), and remembers a size for
// each place. Its caption carries the expand, close and lock buttons.
// DockableMenuBar is a toolbar that holds a menu bar.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/containers/frame/frame.h"

class ButtonIcon;
class DockFrame;
class DockSlot;
class VWorkspace;

// Bits of a toolbar's dock state.
enum DockStateBit : uint32_t {
  kDockCollapsed = 0x1,
  kDockExpanded = 0x2,
  kDockResizePending = 0x4,
  kDockFloating = 0x8,
  kDockDocked = 0x10,
  kDockWasAlone = 0x80000,
};

// The three places of a toolbar.
enum class DockPlace { kH, kV, kF };

// The look a toolbar gets from its row: a resize band at its far edge, or
// the plain look of the last one.
void GiveInnerFrameLook(Frame* frame, bool row);
void GiveLastFrameLook(Frame* frame);

class DockableFrame : public Frame {
 public:
  DockableFrame(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side (dockable_frame.cpp)
  void Initialize() override;
  void Clearance() override;
  void WhenConnectionRemoved(NamedObject* from) override;
  // A reference size of a script beyond the screen's reach is refused and
  // logged; 0 or less stays "work it out".
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  unsigned long SizeHint() override;
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  bool ConfigureChildren(void* arg) override;
  float TopFrameMargin() override;
  float LeftFrameMargin() override;
  // Lays the children out for the place the toolbar arrived in.
  virtual void ResetChildPosition(WH size);

  DockPlace Place();
  // 15u with "Expandable", else 10u.
  float CaptionWidth() const;
  bool IsFloating() const { return dock_state & kDockFloating; }
  DockSlot* Slot();
  // Places, shows and hides the caption buttons; the length they take along
  // the caption.
  float ConfigureButtons(const WH& size);
  // The remembered sizes of each place, decoded; a size not known yet is
  // worked out from the children first.
  float HRefWidth();
  float HRefHeight();
  float VRefWidth();
  float VRefHeight();
  float FRefWidth();
  float FRefHeight();
  void HDefaSizeSetting();
  void VDefaSizeSetting();
  void FDefaSizeSetting();
  void ExpandFloatingDock();
  void ExpandInSlot();
  void Expanded();
  void Restored();
  // Forgets the children's positions for the current place and takes them
  // from the place's position file.
  void ClearChildrenPosition();
  void ClearContents();

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing and dragging (dockable_frame_drag.cpp)
  void DrawSelf(XY& pos, WH& size) override;
  // A press on the title bar of a floating toolbar starts a window drag
  // that shows where the toolbar would land; its moves and its release
  // follow it.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  NamedObject* GetCursor() override;
  unsigned long DragStyle() override;
  bool XorDrawWhenDrag() override { return true; }
  void StartDragWindow(WinEventStruct* event) override;
  void DragWindow(WinEventStruct* event) override;
  void EndDragWindow(WinEventStruct* event) override;
  void DrawWhenStartDrag(XY& pos, unsigned long style) override;
  void DrawWhenDrag(XY& pos, unsigned long style) override;
  void DrawWhenEndDrag(XY& pos, unsigned long style) override;
  void DrawTitleSash(const XY& pos, const WH& size);
  void DrawLeftSash(const XY& pos, const WH& size);
  void DrawTopSash(const XY& pos, const WH& size);
  void DrawHResizeSash(const XY& pos, const WH& size);
  void DrawVResizeSash(const XY& pos, const WH& size);

  uint32_t dock_state = 0;
  unsigned long style = 0;
  VWorkspace* workspace = nullptr;  // referenced
  DockFrame* dock_frame = nullptr;  // referenced
  float h_ref_width = 0;
  float href_height = 0;
  float vref_width = 0;
  float v_ref_height = 0;
  float fref_width = 0;
  float fref_height = 0;
  std::string title_text;  // shown in the floating title bar instead of the name
  // The children's position file; its last seven characters give way to
  // "_v.yspc", "_h.yspc" or "_f.yspc" for the place (empty: none).
  std::string position_file;
  NamedObject* expand_button = nullptr;  // made by Initialize
  NamedObject* close_button = nullptr;   // made by Initialize
  NamedObject* lock_button = nullptr;    // made by Initialize
  uint16_t toolbar_index = 0xFFFF;

 protected:
  uint16_t SideCode();

 private:
  ButtonIcon* MakeButton(const char* name, float w, float h);
  // Remembers the stored size in the pair of the current place.
  void RememberSize(float w, float h);
  // Whether a length cannot be used as a size of the layout.
  static bool Unusable(float v);
  void SetButtonPicture(NamedObject* button, const char* picture);
  // Moves the outline during a drag, the pointer at `pos` + grab offset.
  void MoveOutline(XY& pos);

  bool window_drag_ = false;
};

class DockableMenuBar : public DockableFrame {
 public:
  using DockableFrame::DockableFrame;
  unsigned long ObjTag2() override { return 55; }
  bool WhenKey(unsigned key, const char* text) override;
  // Sub-menus of a bar in a left or right dock open to the side.
  void ResetChildPosition(WH size) override;
};

// The toolbar `node` is, or null.
DockableFrame* DockableOf(TreeNode* node);
