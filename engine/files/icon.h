// Icon (script class "Icon"): one item of an icon view: an image (with a
// second image shown while the item is expanded), a text, and the
// behaviour of a list or tree entry: selection, hover highlight, renaming
// in place, a check box, focus sounds and animations, and the item events
// raised on the view. The string, object, class and file icons build on it.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/sizable.h"

class FontNode;
class Frame;

// Bits of `style` (the set IconStyle).
enum IconStyleBit : unsigned long {
  kIconSort = 1ul << 0,
  kIconDescend = 1ul << 1,
  kIconShowTypeInfo = 1ul << 2,
  kIconShowFunction = 1ul << 3,
  kIconListSuperclass = 1ul << 4,
  kIconReleaseSelect = 1ul << 5,
  kIconHideText = 1ul << 10,
  kIconEnterToAct = 1ul << 11,
  kIconNoTranslate = 1ul << 12,
  kIconOnFocus = 1ul << 16,
  kIconCheckBox = 1ul << 17,
};

// Bits of a view's show style that icons read, beyond those of frames.
enum IconViewShowBit : unsigned long {
  kShowFullName = 1ul << 17,
  kShowNodeAtRoot = 1ul << 19,
  kShowLargeIcon = 1ul << 22,
  kShowHideText = 1ul << 23,
  kShowHideIcon = 1ul << 24,
  kShowNoActiveBox = 1ul << 26,
  kShowLeaf = 1ul << 28,
  kShowDragWithChild = 1ul << 29,
  kShowTreeBranch = 1ul << 30,
  kShowEditable = 1ul << 31,
};

// Bits of `iconFlags`, the icon's own state.
enum IconStateBit : unsigned long {
  kIconExpanded = 0x1,
  kIconSelected = 0x2,
  kIconHighlighted = 0x4,
  kIconRenamePending = 0x8,
  kIconEditing = 0x10,
  kIconSelectOnRelease = 0x20,
  kIconModifierSelected = 0x40,
  kIconDropTarget = 0x200,
  kIconDropFeedback = 0x400,
  kIconTimerArmed = 0x800,
};

// Hit codes of an icon's parts (CheckHitState).
enum IconHitCode : unsigned long {
  kIconHit = 0x01,
  kIconHitImage = 0x04,
  kIconHitSubArea = 0x08,
  kIconHitText = 0x10,
  kIconHitOtherArea = 0x20,
  kIconHitCheckBox = 0x40,
  kIconHitChildren = 0x8000,
};

// The object tag of icons.
constexpr unsigned long kIconTag2 = 56;
// The object tag of sounds.
constexpr unsigned long kSoundTag2 = 33;
// The timer code that starts renaming in place.
constexpr unsigned kIconTimerRename = 6;

// Which children of a collapsed icon were expanded, by name, so that the
// next expansion opens them again: one node per expanded child, holding
// the nodes of its own expanded children.
struct IconExpansionRecord {
  std::string name;
  std::vector<IconExpansionRecord> expanded;
};

class Icon : public Sizable {
 public:
  Icon(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side (icon.cpp)
  unsigned long ObjTag2() override { return kIconTag2; }
  void Initialize() override;
  void MarkDestroy() override;
  void Clearance() override;
  // The pictures, animations and sounds are let go before the children,
  // which may hold them.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;
  void RemoveForDelete() override;
  bool SetText(const char* value, unsigned char update) override;
  const char* GetText() override;
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  const char* GetInfoText() override;
  const char* IndexName() override { return nullptr; }
  unsigned long GetForegroundColor(unsigned char any) override;
  unsigned char Selected(unsigned char update) override;
  unsigned char Deselected(unsigned char update) override;
  void GetFocus() override;
  void LoseFocus() override;
  bool WhenKey(unsigned key, const char* text) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // The grab animation stands first for an animated icon that has one.
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;

  // The nearest "Frame" above the icon, or null.
  Frame* GetView();
  // The view's show style, else the parent drawable's, else 0.
  unsigned long GetViewStyle();
  // Whether the icon keeps the plain behaviour of a list entry: a string
  // entry (a "StringIcon", or an icon given a "text") of a list that is no
  // tree. Such entries size, draw and answer presses as the entries of
  // drop lists, value lists and pop-ups always have.
  bool IsListEntry();
  // The image shown: "image" unless hidden, else "image_open" unless
  // hidden, else null.
  NamedDrawingObject* VisibleImage();
  // Whether the view or the icon hides the text.
  bool TextHidden();
  // Whether the item shows a check box: "MultiSel" in the view or
  // "CheckBox" on the icon.
  bool HasCheckBox();
  // Whether the icon's parent is no icon.
  bool IsTopLevel();
  bool IsSelectedItem() const { return iconFlags & kIconSelected; }
  // Takes an edited text: renames the object; false.
  virtual bool RenameItem(const char* text);
  // The item's information text; none for a plain icon.
  virtual const char* GetInfo() { return nullptr; }
  // Starts editing the text in place with an input line made in `host`.
  virtual void Editable(NamedDrawingObject* host);
  // Ends an edit in place: `keep` hands a non-empty text to RenameItem.
  void EndEditing(bool keep);
  // The font of the entry text (plain list entries).
  virtual FontNode* TextFont();
  // Replaces the text (a copy; null clears it).
  void SetIconText(const char* value);

  // ---- Expansion (icon_expansion.cpp)
  // Whether the children are given in script text rather than listed.
  virtual bool KeepsChildren() { return false; }
  // Whether the item cannot be expanded.
  virtual bool IsLeaf();
  // Makes or shows the children, under `target` (null: the icon itself);
  // false when there are none to show. Icons that list their children
  // make them here and, with "Sort" or "Descend", leave it to ExpandSorted.
  virtual bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target);
  // Makes or shows the children in name order (descending with
  // "Descend"); an icon that cannot sort answers false.
  virtual bool ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target);
  // Whether the icon is expanded in one of the expansion kinds (1 the
  // ordinary one; 2 and 3 asked for by the sub-area hit codes).
  virtual bool IsExpanded(int kind = 1);
  // Expands, then opens the children named in `record` the same way;
  // false when nothing was expanded.
  virtual bool ExpandWithRecord(unsigned long viewStyle, const IconExpansionRecord& record);
  // Expands with the record of the last collapse and lays the children out.
  virtual bool Expand();
  // Adds a node per expanded child icon, with that child's own nodes.
  virtual void RecordExpanded(IconExpansionRecord& record);
  // Hides the kept children, or records the expanded ones and deletes the
  // listed ones.
  virtual bool Collapse();
  // -1 collapsed, 1 expanded, 0 when nothing changed.
  virtual int Toggle(bool update);
  // Collapse when expanded, else Expand.
  virtual bool ToggleExpansion(int kind);
  // Sorts the children by name, ascending unless `ascending` is false or
  // the icon already sorts descending, and expands again.
  void Sort(bool ascending);

  // ---- Pointer events, renaming (icon_events.cpp)
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  NamedObject* GetCursor() override;
  // The menu the view's "OnIconMenu" names, else the view's own.
  NamedDrawingObject* GetInstanceMenu(DrawingComposite* requester) override;
  NamedDrawingObject* GetInstanceMenuOwner() override;

  // ---- Layout, drawing, hit codes (icon_layout.cpp)
  virtual WH ImageSize(unsigned long flags);
  virtual WH ImageAreaSize();
  virtual void DrawImage(float x, float y, unsigned long state);
  virtual void DrawItem(float x, float y, Frame* view);
  // A tree row; with "NodeAtRoot" in the view DrawTreeItemWithRootNode
  // draws it.
  virtual void DrawTreeItem(float x, float y, bool lines, Frame* view);
  virtual void DrawTreeItemWithRootNode(float x, float y, bool lines, Frame* view);
  virtual void DrawItemText(const char* text, float x, float y, FontNode* font, uint32_t colour);
  unsigned long SizeHint() override;
  void DefaSizeSettings() override;
  WH ThisItemSize() override;
  WH MySize() override;
  WH GetSize() override;
  void SetSize(float w, float h) override;
  bool ConfigureChildren(void* arg) override;
  bool ChildRequestResize(NamedDrawingObject* child, float w, float h) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The nested items of an expanded tree item under a point in the icon's
  // own coordinates.
  NamedDrawingObject* LHitTest(float x, float y, unsigned long& code, unsigned long flags) override;
  // The visible image, then the child rows the region's rows meet.
  void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                    const Matrix3* matrix) override;
  bool GetDragOffset(XY& offset) override;
  WH SizeWhenDrag(unsigned long reason) override;
  void DrawWhenDrag(XY& position, unsigned long style) override;
  // The picture, then the text beside it, on the selection colour when the
  // list has the entry selected (plain list entries).
  void DrawIconAndFocusRect(const XY& position, const WH& size);
  // Whether the enclosing list has the entry selected.
  bool IsChosen();

  unsigned long style = 0;
  NamedObject* image = nullptr;           // referenced
  NamedObject* image_open = nullptr;      // referenced
  NamedObject* text_image = nullptr;      // referenced
  uint32_t color = 0;
  NamedObject* grab_animation = nullptr;  // referenced
  NamedObject* lose_animation = nullptr;  // referenced
  NamedObject* grab_sound = nullptr;      // referenced
  NamedObject* lose_sound = nullptr;      // referenced
  char* text = nullptr;                   // owned
  char* font_name = nullptr;              // owned
  int font_size = 0;

  unsigned long iconFlags = 0;
  // The item's size without children, and the image's size in the large
  // presentation (0: its own).
  WH itemSize{0, 0};
  WH largeImageSize{0, 0};
  NamedDrawingObject* editor = nullptr;  // referenced; a child of its host
  IconExpansionRecord expansionRecord;

 private:
  // Plain list entries.
  void DefaEntrySize();
  int EntryEvent(WinObject* window, int code, WinEventStruct* event);
  // Icon list behaviour.
  void Press(WinObject* window, WinEventStruct* event);
  void Release(WinEventStruct* event);
  void DoubleClick(WinEventStruct* event);
  void PointerMoved(int code, WinEventStruct* event);
  // A press or double click that toggles a tree item; false when the
  // toggle failed.
  bool ToggleFromPointer(Frame* view, unsigned long hit, bool doubleClick);
  bool CollapseFromPointer(Frame* view, unsigned long hit, int kind, bool doubleClick);
  bool ExpandFromPointer(Frame* view, unsigned long hit, int kind, bool doubleClick);
  // An unselected item toggled by a press becomes the view's current one,
  // unless the press was on the node column, or on the image of a view
  // that shows neither branches nor hidden texts.
  void CurrentAfterToggle(Frame* view, unsigned long hit, bool redraw);
  // Scrolls the view so that the expanded item shows below; false when it
  // already fits.
  bool ScrollIntoView(Frame* view);
  // The image presses and releases show on: the open one while expanded.
  NamedDrawingObject* PressedImage();
  void CursorEntered(WinObject* window, WinEventStruct* event);
  // Shows "image_open" instead of "image" while expanded.
  void SwapImages(bool expanded);
  bool PressOnCheckBox(Frame* view);
  // False when the press armed renaming, which leaves the press to the
  // drawable's handling (a drag may start from it).
  bool PressSelects(Frame* view, unsigned long hit);
  unsigned long HitAt(WinEventStruct* event);
  void SelectAlone(Frame* view);
  void SelectCode(Frame* view, unsigned char code);
  void RaiseOnView(const char* event);
  void Notify(unsigned short code);
  void EditingFinished();
  void FindFocusSounds(NamedObject*& lose, NamedObject*& grab);
  void TakeReference(NamedObject*& slot, NamedObject* now);
  void ReleaseReferences();
  void SizeLaidOut();
  // Puts the editor at a drawing position.
  void PlaceEditor(const XY& drawAt);
  void DrawTreeRow(float x, float y, bool lines, Frame* view, bool rootNodes);
  void TreeRowExtent(float& indent, WH& image, WH& textSize, FontNode*& font, char* buffer, int size);
  char textBuffer_[256] = {};
  // Where the last left press was, in drawing coordinates.
  XY pressPoint_{0, 0};
};

// The icon a node is, or null.
Icon* IconOf(TreeNode* node);

// Registers "IconStyle" and "Icon"; once.
void InitializeIconClasses();
