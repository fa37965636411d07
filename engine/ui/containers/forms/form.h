// Form (script class "Form"): a frame that shows a table. Its children are
// slots (rows in the row layout, columns in the column layout), each slot
// holds cells, each cell at most one item. Optional header frames give the
// rows and columns their places; without them fixed spacings do.
#pragma once

#include <vector>

#include "engine/ui/containers/forms/form_slot.h"
#include "engine/ui/containers/frame/frame.h"

// Bits of `style` (the set FormStyle).
enum FormStyleBit : unsigned long {
  kFormVGrid = 1ul << 0,
  kFormHGrid = 1ul << 1,
  kFormCellCenter = 1ul << 2,
  kFormCellFit = 1ul << 3,
  kFormCellAlignEnd = 1ul << 4,
};

// Action codes the form hears from its headers beside those of the header
// itself: the expanding and collapsing gestures of icon items.
enum : unsigned short {
  kFormItemExpanded = 18,
  kFormItemCollapsed = 19,
  kFormItemCollapsing = 80,
  kFormItemExpandedByKey = 81,
  kFormItemCollapsingByKey = 82,
  kFormItemCollapsedByKey = 83,
  kFormItemExpandedByLink = 84,
  kFormItemCollapsingByLink = 85,
  kFormItemCollapsedByLink = 86,
};

// The most slots a form makes from `row_num` or `col_num`, and the most
// entries of its cell table.
constexpr int kMaxFormSlots = 10000;
constexpr long kMaxFormTableCells = 1l << 22;
// The most cells a form makes: two headers of thousands of items each would
// otherwise ask for the product of their lengths. A slot past the cap gets
// no cells.
constexpr long kMaxFormCells = 1l << 16;

class Form : public Frame {
 public:
  Form(unsigned long classId, const char* name, NamedObject* parent);
  // The class of the script class "Form".
  Form(const char* name, NamedObject* parent);

  // ---- Object side (form.cpp)
  void Initialize() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenConnectionRemoved(NamedObject* from) override;

  // The items of a header of class `type` (0: any drawable): its client
  // children, or its client offspring in tree order for a TreeView header.
  NamedDrawingObject* FirstVItem(unsigned long type);
  NamedDrawingObject* LastVItem(unsigned long type);
  NamedDrawingObject* PrevVItem(NamedDrawingObject* item, unsigned long type);
  NamedDrawingObject* NextVItem(NamedDrawingObject* item, unsigned long type);
  NamedDrawingObject* FirstHItem(unsigned long type);
  NamedDrawingObject* NextHItem(NamedDrawingObject* item, unsigned long type);
  bool IsHCelled() const { return (style & kFormHGrid) && hhead; }
  bool IsVCelled() const { return (style & kFormVGrid) && vhead; }
  int RowNumber();
  // The slot at position n (n of 0 or less: the first); null past the end.
  FSlot* GetRow(int n);
  // The first slot whose head is the item.
  FSlot* GetRow(NamedDrawingObject* item);
  // The place of the slot's head among the items of the header that makes
  // the slots, the corner item counted; -2 when it is not there.
  int GetRowIndex(FSlot* slot);
  // The place of an item among a header's items, the corner item left out;
  // -2 when it is not there.
  int GetHHeadIndex(NamedDrawingObject* item);
  int GetVHeadIndex(NamedDrawingObject* item);
  // Whether a header lies as a NonClient child of the form itself.
  bool HHeadInside();
  bool VHeadInside();

  // ---- Layout and grid (form_layout.cpp)
  bool ConfigureChildren(void* arg) override;
  virtual void InitializeRows();
  virtual void InitializeRow(FSlot* slot, int index, float size);
  // The item the script's "OnCellCreate" made for a new cell, or null.
  virtual NamedDrawingObject* CreateCellItem(FSlot* slot, FCell* cell);
  NamedDrawingObject* ConfigureCellItem(FCell* cell, NamedDrawingObject* item);
  virtual void SetRowPosition();
  virtual void SetRowStartPosition(float) {}
  XY GetSlotPosition(FSlot* slot);
  virtual void RowRangeChanged(NamedDrawingObject* item);
  bool PlaceStrip(NamedDrawingObject* item, FSlot* slot, float start, float length);
  bool ResetStartXY(float x, float y, bool update, bool clamp) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  virtual void DrawHGrid(float x, float y);
  virtual void DrawVGrid(float x, float y);
  virtual float HGridSpace();
  virtual float VGridSpace();

  // ---- Row operations, cell table, moves (form_rows.cpp)
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  virtual void RowAdded(NamedDrawingObject* item);
  virtual void RowRemoved(NamedDrawingObject* item);
  virtual void RowReparented(NamedDrawingObject* item);
  virtual void RowExpanded(NamedDrawingObject* item, unsigned short code);
  virtual void RowCollapsed(NamedDrawingObject* item, unsigned short code);
  // A press on a cell; does nothing in the form.
  virtual void OnCellSelected(int column, int row, NamedDrawingObject* columnItem, NamedDrawingObject* rowItem,
                              NamedDrawingObject* unused, WinEventStruct* event);
  void GetTableSize(int& rows, int& columns);
  void ResetTable();
  NamedDrawingObject* GetCell(int row, int column);
  int GetItemInTable(NamedDrawingObject* item);
  void ClearTable();
  void RowItemRemoved(FSlot* slot, NamedDrawingObject* item);
  bool PlaceCell(NamedDrawingObject* item, FSlot* slot, int slotIndex, int cellIndex);
  // Snaps a move inside a slot to the cell under `position`; false when
  // the move is refused.
  bool ItemRequestMove(NamedDrawingObject* item, const WH& slotSize, int slotIndex, XY& position, WH& size,
                       int& cellIndex);

  unsigned long style = 0;
  NamedObject* vhead = nullptr;  // referenced
  NamedObject* hhead = nullptr;  // referenced
  uint32_t vgrid_color = 0xA04040;
  uint32_t hgrid_color = 0x40A040;
  float vspace = 0;
  float hspace = 0;
  int row_num = 0;
  int col_num = 0;
  void* alignment = nullptr;               // owned stream block of Alignment sets
  NamedObject* item_sample = nullptr;      // owned, detached
  std::vector<NamedDrawingObject*> cell_table;  // rows by columns
  int table_rows = 0;
  int table_columns = 0;
  unsigned char rows_initialised = 0;
  long cell_count = 0;             // the cells the form made and still holds
  unsigned char cells_capped = 0;  // the cap was reported

 private:
  bool Columns() const { return layout & kLayVertical; }
  Frame* HHead() { return FrameOf(hhead); }
  Frame* VHead() { return FrameOf(vhead); }
  // Marks a header that is a child of the form NonClient and connects it.
  void AdoptHeader(NamedObject* header);
  FSlot* NewSlot(NamedDrawingObject* head);
  void DeleteSlot(FSlot* slot);
  // The alignment entry of a cell index; empty without one.
  unsigned long AlignmentAt(int index);
  int CountItems(bool vertical);
  void InitializeCells(FSlot* slot);
  // How many cells a slot would get, counted no further than past `limit`.
  long CountNewCells(long limit);
  void PlaceHeadersInside(const WH& client);
  void DrawGridLines(bool horizontal, float ox, float oy);
  // Where the cell at `cellIndex` starts and how long it is along a slot.
  bool CellSpan(int cellIndex, bool vertical, float& start, float& extent);
  int ActionFromHHead(Frame* header, unsigned short code, void* data);
  int ActionFromVHead(Frame* header, unsigned short code, void* data);
  void ScrollFromBar(bool horizontal);
  void ExpandInto(NamedDrawingObject* item, FSlot* parentRow);
  int TableIndex(int row, int column) const { return row * table_columns + column; }
};

// The form that holds a slot, or null.
Form* FormOf(TreeNode* node);

// Registers the set "FormStyle" and the classes "FCell", "FSlot" and
// "Form"; once, and only after "Frame".
void InitializeFormClasses();
