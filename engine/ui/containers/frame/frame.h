// Frame: the general container of the 2D interface (script class "Frame").
// It settles its size from its attributes, its parent and its children,
// keeps margins, borders and spacing, turns by its angle and lays its
// children out fitted, freely, in rows or in columns.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/core/list.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/ui/border_style.h"

// Bits of `layout` (the set LayoutStyle).
enum FrameLayoutBit : unsigned long {
  kLayHorizontal = 1ul << 0,
  kLayVertical = 1ul << 1,
  kLayWrap = 1ul << 2,
  kLayAlignTop = 1ul << 5,
  kLayAlignLeft = 1ul << 6,
  kLayAlignRight = 1ul << 7,
  kLayAlignBottom = 1ul << 8,
  kLayAlignCenter = 1ul << 9,
  kLayFixedW = 1ul << 10,
  kLayFixedH = 1ul << 11,
  kLayFixedX = 1ul << 12,
  kLayFixedY = 1ul << 13,
  kLayFloatingW = 1ul << 16,
  kLayFloatingH = 1ul << 17,
  kLayFloatingX = 1ul << 18,
  kLayFloatingY = 1ul << 19,
  kLayUseMaxW = 1ul << 20,
  kLayUseMaxH = 1ul << 21,
  kLayWidthAsNeeded = 1ul << 22,
  kLayHeightAsNeeded = 1ul << 23,
  kLayAttachTop = 1ul << 24,
  kLayAttachLeft = 1ul << 25,
  kLayAttachRight = 1ul << 26,
  kLayAttachBottom = 1ul << 27,
  kLayAttachHCenter = 1ul << 28,
  kLayAttachVCenter = 1ul << 29,
  kLayTopLevel = 1ul << 30,
};

// Bits of `show_style` (the set ShowStyle) that frames read.
enum FrameShowBit : unsigned long {
  kShowElastic = 1ul << 0,
  kShowEnclose = 1ul << 2,
  kShowFitIn = 1ul << 3,
  kShowThinScroll = 1ul << 1,
  kShowHScrollSnap = 1ul << 4,
  kShowVScrollSnap = 1ul << 5,
  kShowHScroll = 1ul << 6,
  kShowVScroll = 1ul << 7,
  kShowScrollDefaultColor = 1ul << 8,
  kShowHScrollDisable = 1ul << 9,
  kShowVScrollDisable = 1ul << 10,
  kShowHScrollTop = 1ul << 11,
  kShowVScrollLeft = 1ul << 12,
  kShowHScrollButtonAtBegin = 1ul << 13,
  kShowHScrollButtonAtEnd = 1ul << 14,
  kShowVScrollButtonAtBegin = 1ul << 15,
  kShowVScrollButtonAtEnd = 1ul << 16,
  kShowMultiSel = 1ul << 20,
  kShowTreeView = 1ul << 25,
  kShowCruise = 1ul << 27,
};

// The kinds of Frame::Scroll.
enum FrameScrollKind : unsigned short {
  kScrollPageUp = 0,
  kScrollPageDown = 1,
  kScrollLinesUp = 2,
  kScrollLinesDown = 3,
  kScrollHome = 4,
  kScrollBottom = 5,
  kScrollPageLeft = 6,
  kScrollPageRight = 7,
  kScrollColumnsLeft = 8,
  kScrollColumnsRight = 9,
  kScrollHomeLeft = 10,
  kScrollRightEnd = 11,
};

// Bits of ResetScrolls' answer: the start must move, a bar came or went,
// the horizontal and the vertical bar were adjusted.
enum : unsigned long { kScrollsMove = 0x1, kScrollsShown = 0x2, kScrollsHAdjusted = 0x4, kScrollsVAdjusted = 0x8 };

// Bits of `sash_pos` (the set EdgePosition).
enum FrameEdgeBit : unsigned long {
  kEdgeLeft = 1ul << 0,
  kEdgeRight = 1ul << 1,
  kEdgeTop = 1ul << 2,
  kEdgeBottom = 1ul << 3,
  kEdgeTopLeft = 1ul << 4,
  kEdgeTopRight = 1ul << 5,
  kEdgeBottomLeft = 1ul << 6,
  kEdgeBottomRight = 1ul << 7,
};
constexpr unsigned long kEdgeKnownBits = 0xFF;

// Bits of `title_pos` (the set BorderPosition).
enum FrameTitleBit : unsigned long {
  kTitleLeft = 1ul << 0,
  kTitleRight = 1ul << 1,
  kTitleTop = 1ul << 2,
  kTitleBottom = 1ul << 3,
  kTitleCenter = 1ul << 6,
};

// Bits of `bkg_style` (the set BackgroundStyle).
enum FrameBackgroundBit : unsigned long {
  kBkgPermeable = 1ul << 0,
  kBkgClientOnly = 1ul << 1,
  kBkgFix = 1ul << 2,
  kBkgTile = 1ul << 8,
  kBkgLeft = 1ul << 11,
  kBkgTop = 1ul << 12,
  kBkgRight = 1ul << 13,
  kBkgBottom = 1ul << 14,
  kBkgFit = 1ul << 15,
  kBkgSolid = 1ul << 16,
  kBkgNoClient = 1ul << 17,
  kBkgTileBorder = 1ul << 18,
};

// The hit-state word of a frame: on the frame, in a sizing zone, the zone
// on the left (top) side, near the middle of an edge, sizing in height, a
// corner, a see-through background, every point of the frame, a sizing
// zone of a frame with a border.
enum FrameHitBit : unsigned long {
  kFrameHitOn = 0x1,
  kFrameHitZone = 0x2,
  kFrameHitLeftSide = 0x4,
  kFrameHitTopSide = 0x8,
  kFrameHitEdgeMiddle = 0x10,
  kFrameHitHeight = 0x20,
  kFrameHitCorner = 0x40,
  kFrameHitSeeThrough = 0x4000,
  kFrameHitFrame = 0x8000,
  kFrameHitBorder = 0x10000,
};

class BorderImage;

// Bits of `drag_style` (the set DragStyle) that frames read.
enum FrameDragBit : unsigned long {
  kFrameDragAcceptDroppedIcon = 1ul << 4,
  kFrameDragAcceptDropped = 1ul << 6,
  kFrameDragDraggable = 1ul << 7,
  kFrameDragAcceptDroppedFile = 1ul << 9,
};

// The reason of a press on a frame: sizing by an edge or corner (the
// handle codes of Resize) or dragging the content by hand.
enum FrameDragReason : unsigned short {
  kFrameDragNone = 0,
  kFrameSizeTop = 4,
  kFrameSizeLeft = 5,
  kFrameSizeBottom = 6,
  kFrameSizeRight = 7,
  kFrameSizeTopLeft = 8,
  kFrameSizeTopRight = 9,
  kFrameSizeBottomLeft = 10,
  kFrameSizeBottomRight = 11,
  kFrameDragContent = 19,
};

// The modes of Frame::Select.
enum FrameSelectMode : unsigned char {
  kSelectAlone = 1,
  kSelectAdd = 2,
  kSelectRange = 3,
  kSelectRemove = 4,
  kSelectAloneKeepChild = 5,
  kSelectAloneQuiet = 6,
  kSelectAddQuiet = 7,
  kSelectRemoveQuiet = 8,
  kSelectActivate = 9,
};

// Action codes a frame sends and receives about its children.
enum : unsigned short {
  kActionChildRemoved = 5,
  kActionSelectChanged = 10,
  kActionChildClicked = 11,
  kActionEscape = 17,
  kActionEnterOnChild = 27,
  // A child's title changed (told to a tabbed parent).
  kActionTitleChanged = 57,
  kActionRelayout = 58,
  kActionChildActivated = 64,
  kActionNotPassedOn = 108,
  kActionMenuChosen = 280,
};

// The drawable state bit set while the user sizes the frame, and the
// second state word's mark of a changed selection.
enum : unsigned long { kDrawStateUserSizing = 0x40, kModeSelectionChanged = 0x8 };

// Object flags of the layout: the children are being laid out, and have
// been at least once.
enum : unsigned long { kObjConfiguring = 0x400, kObjConfigured = 0x800 };

class Frame : public NamedDrawingObject {
 public:
  Frame(unsigned long classId, const char* name, NamedObject* parent);
  // The class of the script class "Frame".
  Frame(const char* name, NamedObject* parent);
  ~Frame() override;
  // A frame that scrolls prints all its content laid out again at the
  // width of the paper (frame_print.cpp); other frames print as drawables.
  bool Print(unsigned short option, bool dialogue) override;

  // ---- Object side (frame.cpp)
  // 0x21001, with 0x40000 for a "TopLevel" layout.
  unsigned long ObjTag() override;
  void Initialize() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  // Whether the sash positions name only edges and corners; others are
  // logged and refused.
  bool AcceptSashPositions(unsigned long positions);
  void MarkDestroy() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenConnectionRemoved(NamedObject* from) override;
  // Whether a dropped object may become a child: the frame accepts drops,
  // the object has the child type, and a created object is an icon the
  // frame accepts.
  bool AcceptAtNormal(NamedObject* object) override;
  // The title when there is one.
  const char* GetText() override;
  const char* GetInfoText() override;
  // A row or column frame lays out again the chain of enclosing row and
  // column frames that follow their children.
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool IsTopChild(NamedDrawingObject* child) override;
  RGBA GetRGBA() override;
  void SetFillColor(const RGBA& color, bool changeAlpha) override;
  unsigned long GetLayout() override { return layout; }
  unsigned long GetShowStyle() override { return show_style; }
  unsigned long GetRenderCap() override { return 13; }
  bool SupportTransform() override { return true; }
  // Takes a copy of the text; a null text changes nothing.
  void SetTitle(const char* text);
  // Shows the picture file (with its mask and transparency) as the
  // background, through an image object of the frame's own; without a
  // picture the frame's own background goes.
  void SetBackgroundImage(const char* image, const char* mask, float transparency);

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing (frame_border.cpp, frame_background.cpp)
  // Background or border image, then border, then title.
  void DrawSelf(XY& position, WH& size) override;
  // The colour and, with `withImage`, the background object.
  virtual void DrawBackground(const XY& position, const WH& size, bool withImage);
  // The `background` attribute; the tab border inside a tabbed frame.
  NamedDrawingObject* GetBackgroundImage();
  // The border image of the interface style for border styles 8 to 13,
  // for style 8 the one of an active or inactive window.
  BorderImage* StyleBorderImage();
  // Whether the frame's window is the active one: the frame's own state or
  // that of the window that holds it.
  bool WindowActive();
  unsigned long GetBackgroundColor(unsigned char inherit) override;
  unsigned long GetForegroundColor(unsigned char inherit) override;
  bool IsTransparent() override;
  // Where the frame shows what lies behind it, in device pixels: the
  // see-through part of its border image, its whole rectangle without a
  // background, or where the background object leaves it uncovered.
  bool GetTransparentRegion(os::Region& out) override;
  // The client area drawn at `pos` (null: the frame's own draw position),
  // cut to the shape of the border image's clip outline and to the
  // `client_clip` outline.
  bool GetChildrenClipRegion(const XY* pos, os::Region& out) override;
  // Adds the see-through bit to `flags` where the background lets hits
  // through; (x, y) relative to the frame.
  void CheckBackground(float x, float y, unsigned long& flags);

  // ---- Borders and title (frame_border.cpp)
  virtual float EdgeCornerSensitivity();
  // The title to show, or null; the frame's name without a title.
  virtual const char* TitleString();
  virtual float TitleHeight();
  // The title's place relative to the frame.
  virtual XY TitlePosition();
  virtual void DrawTitle(const XY& position, const WH& size);
  virtual void DrawSimpleFrame(const XY& position, const WH& size);
  virtual void DrawPlainFrame(const XY& position, const WH& size);
  virtual void DrawConcaveFrame(const XY& position, const WH& size);
  virtual void DrawExtrudeFrame(const XY& position, const WH& size);
  virtual void DrawThickFrame(const XY& position, const WH& size);
  virtual void DrawSash(const XY& position, const WH& size);
  // Whether the border reports sizing zones (false for the docking
  // workspace).
  virtual bool HasBorderZones() { return true; }
  // The hit-state word of a point relative to the frame.
  void CheckFrameBorder(float x, float y, unsigned long& flags);
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The drawable children first, without redrawing, then the frame.
  void Enable(unsigned char update) override;
  void Disable(unsigned char update) override;
  bool TitleAtTop() const;
  bool TitleAtBottom() const;

  // ---- Geometry (frame_geometry.cpp)
  // The border line width of the border style.
  virtual float FrameWidth();
  // The edges taken by border, border image and title, with the side's
  // own margin attribute.
  virtual float LeftFrameMargin();
  virtual float RightFrameMargin();
  virtual float TopFrameMargin();
  virtual float BottomFrameMargin();
  // The whole inner edges: general margin, frame margin and an attached
  // scroll bar.
  float LeftMargin() override;
  float RightMargin() override;
  float TopMargin() override;
  float BottomMargin() override;
  // The frame's size less its margins, never below 0.
  WH ClientSize() override;
  // ClientSize as if the frame had no scroll bars.
  virtual WH ScrolllessClientSize();
  XY ChildStartXY() override;
  void MinimumXYWH(XYWH& rect) override;
  // Client and content length along the layout direction.
  virtual float GlideLength();
  virtual float ContentLength();
  float GetHSpacing() override;
  float GetVSpacing() override;
  // The stored size; a negative part takes the attribute.
  WH MySize() override;
  WH GetSize() override { return stored_size; }
  void SetSize(float w, float h) override;
  // The size asked for: the attributes when both are explicit, else the
  // children's default extent plus the margins (kept in the attributes
  // that were not given).
  WH RawSize() override;
  WH DefaSize() override { return RawSize(); }
  void DefaSizeSettings() override;
  // The cached extent of the children when both parts are above 0 and
  // recompute is not asked, else the extent computed afresh.
  WH ChildrenSize(bool recompute) override;
  unsigned long SizeHint() override;
  // Folds the angle once into the turn and drops the matrix.
  void SetAngle(double a) override;
  double GetAngle() override { return angle; }
  void GetCenterPosition(XYZ& centre) override;
  void SetCenterPosition(const XYZ& centre) override;
  Matrix3* GetSelfTransformMatrix() override;
  void SetTransformMatrix(const XY& position) override;
  void ClearTransformMatrix() override;

  // ---- Layouts (frame_layout.cpp, frame_rows.cpp)
  bool ConfigureChildren(void* arg) override;
  // Where and how wide (tall) the frame wants to be in its parent's row
  // (column): x 100000 and w 0 when it has no wish.
  virtual void QueryHLayout(float& x, float& w, float available);
  virtual void QueryVLayout(float& y, float& h, float available);
  virtual void LayFitIn(float w, float h);
  virtual void LayFreeStyle(float w, float h);
  virtual void LayHorizontal(float w, float h);
  virtual void LayVertical(float w, float h);
  // Unsets the places of the drawable children that a layout may move
  // (neither the background nor MoveDisable or NonClient ones): the next
  // layout places them afresh.
  void ResetChildPositions();

  // ---- Scrolling (frame_scrolling.cpp)
  // Makes or refreshes the default bars that HScroll and VScroll ask for.
  void CreateDefaultScrollbar();
  // Removes a default bar that `show_style` no longer asks for.
  void RemoveUnwantedScrollbars();
  float DefaultScrollbarThickness();
  virtual void SetHScrollPosition();
  virtual void SetVScrollPosition();
  void HScrollAdjust(float pos, float view, float content);
  void VScrollAdjust(float pos, float view, float content);
  // Which bars the content needs, the start that keeps (x, y, w, h) in
  // view, and the bars set from it (kScrollsMove and the other bits).
  virtual unsigned long ResetScrolls(float x, float y, float w, float h, float cw, float ch, float& newX,
                                     float& newY);
  // Moves `start_xy` and the content: pixels move in the window where that
  // is possible, and the answer is the area left to repaint (none when the
  // frame repainted itself or nothing is left).
  virtual std::optional<os::Region> ScrollContents(float x, float y, bool update, bool clamp);
  // One step of a FrameScrollKind; `amount` counts lines or columns.
  virtual void Scroll(unsigned short kind, long amount);
  // Of a frame that lists its children in a row or column: the first
  // child reaching past the content start along the list; else null.
  NamedDrawingObject* FirstVisibleItem() override;
  // The wheel scrolls by lines, sideways with Shift or without a vertical
  // bar; false when the frame has no bar to scroll.
  bool WheelScroll(WinEventStruct* event);
  // A default scroll bar's report moves the content; false when the
  // sender is not one of the frame's bars.
  bool ScrollBarReport(NamedObject* sender, unsigned short code);
  // The frame's own scroll position and coverage along its layout.
  virtual float GetThumbCoverage();
  virtual float SetThumbCoverage(float cover, bool update);
  virtual float GetScrollPos();
  virtual float SetScrollPos(float position, bool update);
  // Scrolling while something is dragged over the frame.
  uint32_t* ScrollStateWord() override { return &scroll_state; }
  bool GetDragScrollView(DragScrollView& view) override;
  void ScrollingContinue() override;
  void ScrollingStop() override;

  // ---- Pointer, keys and child reports (frame_events.cpp)
  // Sizing by the border, dragging the content, the hover's hit flags;
  // the wheel scrolls.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  NamedObject* GetCursor() override;
  // Moves the selection among the children, reports Enter and Esc.
  bool WhenKey(unsigned key, const char* text) override;
  // Relayout, clicked children, menu choices and the scroll bars' reports;
  // the rest goes to a script's "OnChildAction" and then on up.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  unsigned short ChildRequestDragReason(NamedDrawingObject*) override { return drag_reason; }
  unsigned long ChildRequestDragStyle(NamedDrawingObject*) override { return drag_style; }
  NamedDrawingObject* GetHyperLinkTarget() override;
  // A frame that lists its children in a row or column picks only the
  // children along the list that reach into the region.
  void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                    const Matrix3* matrix) override;

  // ---- Selection (frame_selection.cpp)
  // The selection modes of FrameSelectMode; other modes do nothing.
  void Select(NamedDrawingObject* child, unsigned char mode, unsigned char notify, unsigned char update) override;
  // Empties the selection; false when it was empty.
  virtual bool DeselectAll(bool update);
  // Takes the child out of the list without any other effect; the child,
  // or null when it was not listed.
  virtual NamedDrawingObject* Deselect(NamedDrawingObject* child);
  // Adds the child and, in a tree view, its whole subtree.
  virtual void SelectThisAndChildren(NamedDrawingObject* child);
  // The nodes from `first` to `last` in tree order; `common` is their
  // nearest common ancestor.
  virtual void SelectRange(NamedDrawingObject* first, NamedDrawingObject* last, TreeNode* common);
  virtual void SelectFirstNode(NamedDrawingObject* node, NamedDrawingObject* last);
  virtual void SelectLastNode(NamedDrawingObject* node, NamedDrawingObject* last);
  virtual bool SelectMidNode(NamedDrawingObject* node, NamedDrawingObject* last);
  // Scrolls the child into view and selects it alone.
  void FocusOnChild(NamedDrawingObject* child, unsigned char notify, unsigned char update) override;
  List<NamedDrawingObject*>* GetSelectedList() override { return &selection_list; }
  void ClearChildRecord(NamedObject* child) override;
  bool DeleteChildren(NamedDrawingObject** children, unsigned char update, unsigned char now) override;
  bool DeleteAllChildren(unsigned char update, unsigned char now, unsigned char keepNonClient) override;
  // The natives' walk over the selection: the first selected child, then
  // the next ones; null at the end.
  NamedDrawingObject* FirstSelected();
  NamedDrawingObject* NextSelected();
  // The child the walk stands on; null before it or after its end.
  NamedDrawingObject* CurrentSelected() { return selection_list.Current(); }
  // Leaves the walk where it stands.
  bool IsSelected(NamedDrawingObject* child) {
    auto* walk = selection_list.SaveCurrent();
    const bool selected = selection_list.Contains(child);
    selection_list.RestoreCurrent(walk);
    return selected;
  }
  int NumberOfSelections() { return int(selection_list.Size()); }
  // A child of a list was chosen with the pointer: it is selected alone (or,
  // with `toggle` in a MultiSel frame, added or taken away) and the frame
  // tells its connections, else its parent, `code` with the child.
  void ChooseChild(NamedDrawingObject* child, unsigned short code, bool toggle);

  // ---- Child placement (frame_placement.cpp)
  // Stores a size given by the parent or the user in the encoding of the
  // stored one, lays the children out and calls "OnSizeChanged" when the
  // stored size changed.
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  float AskParentMaxWidth(float offered) override;
  float AskParentMaxHeight(float offered) override;
  float ChildQueryMaxX(float wanted) override;
  float ChildQueryMaxY(float wanted) override;
  float AdjustResizeW(float w, float limit) override;
  float AdjustResizeH(float h, float limit) override;
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;
  // In a row (column) frame a move scrolls the row (column).
  virtual bool ChildRequestHoriMove(NamedDrawingObject* child, float x, float y);
  virtual bool ChildRequestVertMove(NamedDrawingObject* child, float x, float y);
  bool ChildRequestResize(NamedDrawingObject* child, float w, float h) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  // A child's geometry changed: a frame that follows its content lays out
  // again and passes the change up; `child` is redrawn.
  bool Reconfigure(NamedDrawingObject* child, NamedDrawingObject* changed, XYWH* old) override;
  // Where a dropped child lands in a row or column: before the sibling at
  // the drop point, or at the end.
  bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* previous) override;
  // Stores the content start and does nothing else.
  virtual void SetStartXY(float sx, float sy);
  // Moves the content start through ScrollContents and repaints what the
  // move uncovered; before the first layout only stores it.
  virtual bool ResetStartXY(float x, float y, bool update, bool clamp);
  virtual float RowHeight();
  virtual float ColumnWidth();

  unsigned short border_style = 0;
  unsigned long title_pos = 0;
  unsigned long bkg_style = 0;
  unsigned long layout = 0;
  unsigned long show_style = 0;
  WH content_size{-1, -1};
  WH stored_size{-1, -1};
  float width = -1.0f;
  float height = -1.0f;
  XY start_xy{0, 0};
  uint32_t scroll_state = 0;
  float vmargin = 0;
  float top_margin = 0;
  float bottom_margin = 0;
  float hmargin = 0;
  float left_margin = 0;
  float right_margin = 0;
  float hspacing = 0;
  float vspacing = 0;
  float border_width = 0;
  char* title = nullptr;              // owned
  NamedObject* background = nullptr;  // referenced
  uint32_t bkg_color = 0;
  uint32_t color = 0;
  unsigned long drag_style = 0;
  unsigned long sash_pos = 0;
  unsigned short drag_reason = 0;
  ObjType* child_type = nullptr;
  NamedObject* hscroll = nullptr;      // referenced
  NamedObject* vscroll = nullptr;      // referenced
  NamedObject* client_clip = nullptr;  // referenced
  double angle = 0;
  XY center{0, 0};
  XY turned_offset{0, 0};
  // The selected children in the order they were selected; the list's
  // cursor is the walk of the natives, of Enter and of Up and Down.
  List<NamedDrawingObject*> selection_list;
  NamedDrawingObject* selection_anchor = nullptr;

 protected:
  // Whether the scroll bar is shown: its style bit, set and not hidden.
  bool HScrollShown();
  bool VScrollShown();
  // The widths (heights) of the drawable children ahead of `child` and of
  // the child with those after it, for a row (column) that scrolls.
  void RowExtents(NamedDrawingObject* child, bool horizontal, float& before, float& from);
  // Lays the chain of enclosing row and column frames out again after a
  // child came or went; answers the highest frame laid out.
  Frame* RelayoutEnclosingChain();
  // Offers a chosen menu item to the receiver's "OnMenuActivate"; true
  // when it answered a true value with a non-zero low 16 bits (handled).
  static bool OfferMenuCommand(NamedDrawingObject* receiver, NamedObject* item);

 private:
  struct OwnMatrix {
    Matrix3 m;
  };
  // Sets the missing stored width (height) from the margins and the
  // content size.
  void FillMissingStoredSize(bool missingOnly);
  // The sibling a child dropped at the point goes before in a row
  // (column); null: the end. `stay` is set when the child stays put.
  TreeNode* DropSibling(NamedDrawingObject* child, const XY& drop, bool horizontal, bool& stay);
  // The border's own share of each margin (margins less the attributes).
  float LeftBorderShare();
  float RightBorderShare();
  float TopBorderShare();
  float BottomBorderShare();
  // The bevel of Extrude and Emboss: the button face and the lines.
  void DrawBevelFrame(const XY& position, const WH& size, bool raised);
  // `bkg_color` with 1 read as the interface style's colour.
  uint32_t FaceColour();
  bool IsDisabled() const { return state & kDrawStateDisabled; }
  // The `client_clip` outline laid over the client area of the frame drawn
  // at `origin`; false without an outline or without points.
  bool ClientOutlineRegion(const XY& origin, os::Region& out);
  // Takes a background that lives elsewhere as a copy of its own and marks
  // the background as drawn by the frame rather than as a child.
  void AdoptBackground();
  std::unique_ptr<OwnMatrix> transform_matrix;
  // The places a row (column) layout writes are its own: laid out in the
  // other direction, the children start afresh rather than keep them.
  void FollowDirection(unsigned long direction);
  // kLayHorizontal or kLayVertical: how the children were last laid out.
  unsigned long placedDirection_ = 0;

  // Pointer steps of WhenEvent.
  void PressSizingOrDrag(WinEventStruct* event);
  void ReleaseSizing(WinEventStruct* event);
  void DragSizingOrContent(WinEventStruct* event);
  bool SizingOffered(unsigned long hit);
  // Keys: the class of the children keys move among, and the moves.
  unsigned long KeyChildClass();
  void FocusFound(NamedDrawingObject* found);
  void EnterOnSelection();
  void StepSelection(bool forward, bool grid);
  NamedDrawingObject* GridNeighbour(NamedDrawingObject* from, bool forward);
  void FocusByLetter(unsigned key, const char* text);
  // Reports a code first to the connected objects, then to the parent
  // (for `drawnParentOnly` only a drawable parent).
  void Report(unsigned short code, void* data, bool drawnParentOnly);
  // Selection steps.
  void MarkSelectionChanged() { modeFlags |= kModeSelectionChanged; }
  void RaiseSelectChanged();
  void AddToSelection(NamedDrawingObject* child);
  void SelectAlone(NamedDrawingObject* child, unsigned char mode, bool notify, bool update);
  void SelectAdded(NamedDrawingObject* child, unsigned char mode, bool notify, bool update);
  void SelectAll(unsigned char mode, bool notify, bool update);
  void SelectRangeTo(NamedDrawingObject* child, bool notify, bool update);
  void SelectRemoved(NamedDrawingObject* child, bool notify, bool update);
  void SelectRemovedQuietly(NamedDrawingObject* child);
  // Forgets a child that leaves, and whatever of its subtree is listed, in
  // this frame's selection and in those of the enclosing frames.
  void ForgetLeaving(TreeNode* leaving);
};

// The frame a node is, or null.
Frame* FrameOf(TreeNode* node);
