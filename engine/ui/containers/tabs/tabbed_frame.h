// TabbedFrame (script class "TabbedFrame"): a frame that shows one of its
// drawable children, its pages, at a time, with a tab button a page in an
// inner tab list along one side. A page is a drawable child that is not
// NonClient and none of the tab list, `tab_sample`, `back` and `forward`.
#pragma once

#include "engine/ui/containers/frame/frame.h"

class TabList;

// Bits of `style` (the set TabListStyle).
enum TabListStyleBit : unsigned long {
  kTabsStacked = 1ul << 0,
  kTabsScrolled = 1ul << 1,
  kTabsShowIcon = 1ul << 2,
  kTabsHideText = 1ul << 3,
  kTabsAtLeft = 1ul << 4,
  kTabsAtRight = 1ul << 5,
  kTabsAtBottom = 1ul << 6,
  kTabsAtTop = 1ul << 7,
  kTabsBoldText = 1ul << 8,
  kTabsPopHint = 1ul << 9,
};

// The action code of the tab list: a tab became current (data: its button).
constexpr unsigned short kActionTabChosen = 3;

class TabbedFrame : public Frame {
 public:
  TabbedFrame(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  bool ConfigureChildren(void* arg) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool IsTopChild(NamedDrawingObject* child) override;
  // A page that leaves is forgotten at once, however it goes.
  void ClearChildRecord(NamedObject* child) override;
  bool ChildRequestMove(NamedDrawingObject*, float, float) override { return true; }
  bool ChildRequestResize(NamedDrawingObject*, float, float) override { return true; }
  // The page shown: only it is visited when the frame is hidden or shown.
  NamedDrawingObject* CurSelection() override { return active_page; }

  // ---- Pages
  // Makes the named child a page again (asPage) or takes it out of the
  // pages, hidden and NonClient.
  virtual void SetChildAsPage(const char* name, bool asPage);
  // Hides the old page, shows `page` and raises the page events; with
  // `placePage` the page is placed beside the tabs. False when `page` is
  // none or already shown.
  bool SwitchToPage(NamedDrawingObject* page, bool placePage);
  // Remakes every tab and shows `page` (none: the first client child).
  void RebuildTabs(NamedDrawingObject* page, bool update);
  // The tab list's `back` and `forward` arrows, made when missing, hidden.
  void CreateArrowButtons();
  // How far the current tab reaches into `page` (none: the shown page,
  // else the first page).
  float SinkSpace(NamedDrawingObject* page);
  // Whether the child is the tab list, the sample or an arrow.
  bool IsOwnPart(NamedObject* child) const;
  // The first drawable child that is none of the own parts (with
  // `skipNonClient`, nor NonClient).
  NamedDrawingObject* FirstPage(bool skipNonClient);
  bool TabsAtSide() const { return style & (kTabsAtLeft | kTabsAtRight); }

  unsigned long style = 0;
  NamedDrawingObject* active_page = nullptr;  // one of the children
  unsigned char initialized = 0;
  NamedObject* back = nullptr;        // referenced
  NamedObject* forward = nullptr;     // referenced
  NamedObject* tab_sample = nullptr;  // referenced
  float expand_space;
  float grow_space;
  float sink_space;
  TabList* tab_list = nullptr;  // a child of the frame

 private:
  // Raises "OnTabDeactive" and "OnTabActive".
  void RaiseTabEvents(NamedDrawingObject* old, NamedDrawingObject* page);
  // The page's place beside the tab list, in client coordinates.
  XYWH PageArea(float s);
  // Lays the tab list along its side; the page area gives room to it.
  void PlaceTabList(XYWH& area, float s);
  NamedObject* MakeArrow(const char* icon);
};

// The tabbed frame a node is, or null.
TabbedFrame* TabbedFrameOf(NamedObject* node);
