// TabList: the inner frame of a TabbedFrame that holds a tab button a page.
// It lays the tabs out in one shrinking row, one scrolled row behind arrow
// buttons or stacked rows (columns for tabs at the left or right), makes
// the current tab larger so that it joins its page, and draws the torn edge
// of a scrolled row that does not fit.
#pragma once

#include <vector>

#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_text.h"

class TabbedFrame;

// The tab buttons: each answers the index name of its page.
class TabIconButton : public ButtonIcon {
 public:
  TabIconButton(const char* name, NamedObject* parent, NamedDrawingObject* page);
  const char* IndexName() override;
  NamedDrawingObject* page;  // null once the page left
};

class TabTextButton : public ButtonText {
 public:
  TabTextButton(const char* name, NamedObject* parent, NamedDrawingObject* page);
  const char* IndexName() override;
  NamedDrawingObject* page;  // null once the page left
};

struct TabPair {
  NamedDrawingObject* button = nullptr;
  NamedDrawingObject* page = nullptr;
};

class TabList : public Frame {
 public:
  TabList(const char* name, NamedObject* parent);

  // ---- Tabs (tab_list.cpp)
  void Initialize() override;
  void Clearance() override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool ChildRequestMove(NamedDrawingObject*, float, float) override { return true; }
  bool ChildRequestResize(NamedDrawingObject*, float, float) override { return true; }
  float LeftFrameMargin() override { return left_frame_margin; }
  float RightFrameMargin() override { return right_frame_margin; }
  float TopFrameMargin() override { return top_frame_margin; }
  float BottomFrameMargin() override { return bottom_frame_margin; }
  // A button a page of the owner, the first one current.
  void BuildTabs();
  NamedDrawingObject* MakeTabButton(NamedDrawingObject* page, int number);
  // The button of a page, or null.
  NamedDrawingObject* ButtonOfPage(NamedDrawingObject* page);
  NamedDrawingObject* PageOfButton(NamedDrawingObject* button);
  // Makes the button the current tab; with `notify` the owner switches to
  // its page. False when there is no button or it is current already.
  bool ActivateTab(NamedDrawingObject* button, bool notify, bool update);
  // Deletes every button and the pairs.
  void ClearTabs();
  // A page or a button that leaves is no longer paired.
  void ForgetPage(NamedDrawingObject* page);
  void ClearChildRecord(NamedObject* child) override;

  // ---- Layout and drawing (tab_list_layout.cpp)
  bool ConfigureChildren(void* arg) override;
  // The layouts settle the length across the tabs themselves: a list that
  // follows its content keeps it.
  WH DefaChildrenSize() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  void ScrollBack();
  void ScrollForward();

  NamedDrawingObject* current_tab = nullptr;  // one of the buttons
  TabbedFrame* owner = nullptr;
  std::vector<TabPair> tab_pairs;
  float right_frame_margin = 0;
  float left_frame_margin = 0;
  float top_frame_margin = 0;
  float bottom_frame_margin = 0;

 private:
  // The lengths every layout reads off the owner.
  struct Spaces {
    float e = 0;  // expand
    float g = 0;  // grow
    float s = 0;  // sink
    float spacing = 0;
  };
  Spaces ReadSpaces(bool column);
  WH NaturalSize(NamedDrawingObject* button);
  // The arrows hidden, the clip gone, the right and bottom margins 0.
  void ResetPlainLayout();
  // One row (column) that shrinks its widest tabs to fit, one that
  // scrolls behind the arrows, or rows (columns) stretched to the length.
  void LayPlain(bool column);
  void LayScrolled(bool column);
  void LayStacked(bool column);
  // The arrows shown at the end of a scrolled row (column) that does not
  // fit; the margin on that side keeps the tabs clear of them.
  void PlaceArrows(bool column, const WH& size, float s);
  // The clip outline made by the layout, and its torn polygon.
  void MakeTornClip();
  void WriteTornClip(bool column);
  // Deletes `client_clip` (with `ownOnly`, only one the layout made).
  void DeleteClip(bool ownOnly);
  void DrawTornEdge(const XY& at);
  // Places a button with the redraw flag, in client coordinates.
  static void Put(NamedDrawingObject* button, float x, float y, float w, float h);
};

// The tab list a node is, or null.
TabList* TabListOf(NamedObject* node);
