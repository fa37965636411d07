// DropList (script class "DropList"): a drop item with a head (a text
// input, a carrier of the chosen entry or a bare frame) and a drop button
// beside it, whose sheet holds a list frame of entries. Choosing an entry
// closes the sheet, shows the entry's text in the head and raises
// "OnSelect". Without parts of a script's own it makes them in a standard
// form.
#pragma once

#include <string>

#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_item.h"

class DropList;

// More bits of `style` (DropItemStyle).
constexpr unsigned long kDropSetValue = 1ul << 12;
constexpr unsigned long kDropMultiSel = 1ul << 13;
constexpr unsigned long kDropBrowser = 1ul << 14;
constexpr unsigned long kDropReadOnly = 1ul << 17;
constexpr unsigned long kDropCarrierHead = 1ul << 18;
constexpr unsigned long kDropFrameHead = 1ul << 19;

// The frame that holds a standard head and the drop button.
class ListHeadFrame : public Frame {
 public:
  ListHeadFrame(unsigned long classId, DropList* owner);
  using NamedDrawingObject::DrawSelf;
  // The interface style's drop-list bar behind the head, when it has one.
  void DrawSelf(XY& position, WH& size) override;

 private:
  DropList* owner_;
};

class DropList : public DropItem {
 public:
  DropList(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Operations of drop lists
  virtual void SetHeadText(const char* text, bool mark, bool redraw);
  virtual void ResetHeadText();
  virtual Frame* CreateStandardListHead();
  virtual void CreateStandardDropsheet();
  virtual void CreateStandardList();
  virtual void ConfigureListHead(float x, float y);
  // The standard drop button, made in `holder`.
  void MakeDropButton(NamedObject* holder);
  virtual NamedDrawingObject* FirstSelection();
  virtual NamedDrawingObject* NextSelection();
  int NumberOfSelections();
  NamedDrawingObject* GetCurrentSelection();
  Frame* ListFrame() { return FrameOf(list); }
  // The entries that count: drawables of the item type (any drawable
  // without one) that are not NonClient.
  bool IsEntry(NamedObject* child);
  // The text an entry shows in the head: a "StringIcon"'s text, else the
  // entry's own text.
  std::string EntryText(NamedDrawingObject* entry);

  // ---- Drop item
  void Collapse(unsigned short code) override;
  void Activate() override;
  NamedDrawingObject* GetInitialFocusItem() override;
  void OpenSheet(unsigned char setFocus) override;
  XY PopPosition(WH sheetSize, XY& anchor) override;

  // ---- Object and drawable side
  void Initialize() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool ConfigureChildren(void* arg) override;
  bool SizeConfigure(float w, float h, unsigned char force) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  bool SetText(const char* value, unsigned char flag) override;
  const char* GetText() override;
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;
  void AcceleratorKey(NamedObject* window) override;

  NamedObject* drop_button = nullptr;  // referenced
  NamedObject* list = nullptr;         // referenced
  NamedObject* list_head = nullptr;    // referenced
  float list_width = -1;
  float list_height = -1;

 private:
  // Connects the part to the list and keeps a reference to it.
  void Adopt(NamedObject* part);
  void Release(NamedObject*& part);
  NamedObject** PartSlot(void* member);
};

// The drop list a node is, or null.
DropList* DropListOf(NamedObject* object);

// The longest joined text of a MultiSel head, in bytes.
constexpr size_t kDropListJoinedText = 8192;

// Registers the class "DropList" (after the menu classes); once.
void InitializeDropListClass();
