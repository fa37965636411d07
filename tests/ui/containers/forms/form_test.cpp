// Table forms: slots and cells made at the first configuration from the
// fixed spacings or from the header items (with the corner item of a
// header inside the form), cell items aligned in their cells, items moved
// inside a slot snapping to cells and kept in the cell table, header
// notifications that scroll the form and add, remove, expand and collapse
// rows, the grid lines drawn between rows and columns, and a press on a
// cell or a slot told to the form.
#include "engine/ui/containers/forms/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Registered before a test looks up Form, Frame, Header or Composite by class name through the
// context.
constexpr EngineModule kFormTestModules[] = {kDrawingModule, kUiModule};

// The size of one pixel in the units that laid out positions and sizes come back in. The tests
// divide by it to compare in pixels and multiply by it where a call takes a position that is
// already worked out.
float U() { return frame_scalars::Unit(); }
// A length of n pixels as a coded value, for the fields that a configuration later reads. A height
// of UnitCode(20) comes back from Size().h as 20 * U(), so the two forms must not be mixed.
float UnitCode(float n) { return kGeoPixelZero + n; }

// The common fixture builds a small tree: a Composite as the window, a root frame of 600 x 400
// pixels in it, and a form of 200 x 100 in the root. Tests set the form's style, spacings, counts
// and headers first and then call LayOut, because the first configuration is what turns those
// settings into slots and cells. The aliases further down reuse this fixture under other suite
// names, so that the tests are grouped by subject.
class FormTest : public testing::Test {
 protected:
  // gtest runs this once for each suite name, and the aliases of this fixture count as suites of
  // their own. In one process the same modules are therefore registered several times, which
  // RegisterModules has to put up with.
  static void SetUpTestSuite() { RegisterModules(kFormTestModules); }
  void SetUp() override {
    window_ = context_.GetObjectClass("Composite")->NewObject("window", nullptr);
    root_ = NewFrame("root", window_, 600, 400);
    form_ = dynamic_cast<Form*>(context_.GetObjectClass("Form")->NewObject("form", root_));
    // The cast gives null if the class made something other than a Form. A fatal failure in SetUp
    // keeps gtest from running the test body, so the tests use form_ without checking it.
    ASSERT_NE(form_, nullptr);
    form_->width = UnitCode(200);
    form_->height = UnitCode(100);
    form_->layout = kLayHorizontal;
  }
  // Frees the tree from its top. What a test makes must hang somewhere below the window, or be
  // freed by the test itself.
  void TearDown() override { TreeNode::Free(window_); }

  Frame* NewFrame(const char* name, NamedObject* parent, float w, float h) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->width = UnitCode(w);
    frame->height = UnitCode(h);
    return frame;
  }
  // A header of free layout whose items stand where they are told, one
  // after the other along x (`across`) or along y.
  Frame* NewHeader(const char* name, NamedObject* parent, bool across, const std::vector<float>& lengths) {
    // The header is 300 pixels long in the direction its items run. The lengths given should add
    // up to no more than that if all the items are to lie inside it.
    Frame* header = NewFrame(name, parent, across ? 300 : 40, across ? 20 : 300);
    // The running start of the next item: lengths {50, 60, 70} give starts at 0, 50 and 110.
    float at = 0;
    int n = 0;
    for (float length : lengths) {
      // Items are named after the header and their place in it, such as rows0 and rows1.
      const std::string item = std::string(name) + std::to_string(n++);
      Frame* head = NewFrame(item.c_str(), header, across ? length : 40, across ? 20 : length);
      (across ? head->x : head->y) = UnitCode(at);
      (across ? head->y : head->x) = UnitCode(0);
      at += length;
    }
    return header;
  }
  // Writes the header fields directly, without the attribute change calls, so the form's reference
  // to each header has to be added by hand. Call it before LayOut, as the first configuration
  // reads the headers. Either one may be null.
  void SetHeaders(Frame* vertical, Frame* horizontal) {
    form_->vhead = vertical;
    form_->hhead = horizontal;
    if (vertical) vertical->AddRefObject(form_);
    if (horizontal) horizontal->AddRefObject(form_);
  }
  // Does the first configuration in the order the form depends on. The headers are initialized and
  // their children placed before the form is configured, because the slots and cells take their
  // positions and sizes from the header items.
  void LayOut() {
    root_->Initialize();
    for (Frame* header : {FrameOf(form_->vhead), FrameOf(form_->hhead)})
      if (header) {
        header->Initialize();
        header->ConfigureChildren(nullptr);
      }
    form_->Initialize();
    form_->ConfigureChildren(nullptr);
  }
  // The form's slots in child order. A header placed inside the form is a child of it too, and is
  // left out because FormSlotOf gives null for it.
  std::vector<FSlot*> Slots() {
    std::vector<FSlot*> slots;
    for (TreeNode* node : ChildrenOf(form_))
      if (FSlot* slot = FormSlotOf(node)) slots.push_back(slot);
    return slots;
  }
  // The cells of a slot in child order, passing over children that are not cells.
  static std::vector<FCell*> Cells(FSlot* slot) {
    std::vector<FCell*> cells;
    for (TreeNode* node : ChildrenOf(slot))
      if (FCell* cell = FormCellOf(node)) cells.push_back(cell);
    return cells;
  }
  // An item of 30 x 10 pixels put into the cell.
  Frame* PutItem(FCell* cell, const char* name) {
    Frame* item = NewFrame(name, cell, 30, 10);
    // Initialized here because the item is put in after the form was laid out, or into a cell that
    // no layout has reached.
    item->Initialize();
    return item;
  }

  AppContext context_;
  NamedObject* window_ = nullptr;
  Frame* root_ = nullptr;
  Form* form_ = nullptr;
};

// ---- Slots and cells ---------------------------------------------------------------------------

using FormSlots = FormTest;

TEST_F(FormSlots, RowsWithoutHeadersFollowTheRowHeight) {
  // Only the row bit is set, so the slots are made but stay without cells.
  form_->style = kFormVGrid;
  form_->row_num = 3;
  form_->vspace = UnitCode(20);
  LayOut();
  const std::vector<FSlot*> slots = Slots();
  ASSERT_EQ(slots.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // With a fixed row height of 20 the slots start at 0, 20 and 40.
    EXPECT_NEAR(slots[i]->Position().y / U(), 20 * i, 1e-3) << i;
    EXPECT_NEAR(slots[i]->Size().h / U(), 20, 1e-3);
    EXPECT_NEAR(slots[i]->Size().w, form_->ClientSize().w, 1e-3);
    EXPECT_TRUE(Cells(slots[i]).empty());
  }
  // Later configurations place the slots again but make none.
  form_->ConfigureChildren(nullptr);
  EXPECT_EQ(form_->RowNumber(), 3);
}

TEST_F(FormSlots, AScriptCountMakesNoMoreSlotsThanTheCap) {
  form_->style = kFormVGrid;
  // The count is cut to kMaxFormSlots before slots are made, and the cut value is written back to
  // row_num, so the field and the real number of slots agree.
  form_->row_num = 2000000000;
  form_->vspace = UnitCode(1);
  LayOut();
  EXPECT_EQ(form_->RowNumber(), kMaxFormSlots);
  EXPECT_EQ(form_->row_num, kMaxFormSlots);
}

TEST_F(FormSlots, HeadersOutsideTheFormMakeRowsAndCells) {
  Frame* rows = NewHeader("rows", root_, false, {20, 25, 30, 15});
  Frame* columns = NewHeader("cols", root_, true, {50, 60, 70});
  SetHeaders(rows, columns);
  form_->style = kFormVGrid | kFormHGrid;
  // With a column header present hspace does not set the cell width. It shifts the cells: header
  // starts of 0, 50 and 110 become 5, 55 and 115, while the widths stay those of the header items.
  form_->hspace = UnitCode(5);
  LayOut();
  const std::vector<FSlot*> slots = Slots();
  ASSERT_EQ(slots.size(), 4u);
  // Both counts were left unset and are filled in from the number of header items.
  EXPECT_EQ(form_->row_num, 4);
  EXPECT_EQ(form_->col_num, 3);
  // The third row starts after the first two: 20 + 25 = 45.
  EXPECT_NEAR(slots[2]->Position().y / U(), 45, 1e-3);
  EXPECT_NEAR(slots[2]->Size().h / U(), 30, 1e-3);
  const std::vector<FCell*> cells = Cells(slots[1]);
  ASSERT_EQ(cells.size(), 3u);
  const float xs[] = {5, 55, 115};
  const float ws[] = {50, 60, 70};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(cells[k]->index, k);
    EXPECT_NEAR(cells[k]->Position().x / U(), xs[k], 1e-3) << k;
    EXPECT_NEAR(cells[k]->Size().w / U(), ws[k], 1e-3) << k;
    EXPECT_NEAR(cells[k]->Size().h / U(), 25, 1e-3) << k;
  }
  // This header is a child of the root, so the form leaves its draw style alone. The next test
  // shows the bit being set on a header inside the form.
  EXPECT_FALSE(rows->draw_style & kDrawStyleNonClient);
  EXPECT_EQ(form_->GetRowIndex(slots[3]), 3);
  // A slot standing for something that is no item of the row header.
  auto* stray = new FSlot(nullptr, root_);
  // The head is the column header itself, which is not among the row header's items. The index is
  // then -2, not a row number.
  stray->SetHead(columns);
  EXPECT_EQ(form_->GetRowIndex(stray), -2);
  // A negative index gives the first row, but an index one past the last gives null.
  EXPECT_EQ(form_->GetRow(-4), slots[0]);
  EXPECT_EQ(form_->GetRow(4), nullptr);
}

TEST_F(FormSlots, AVerticalHeaderInsideMakesTheFirstColumnItemTheCorner) {
  // The parent is the form, not the root. That alone makes the first of the three column items the
  // corner, which leaves two columns.
  Frame* rows = NewHeader("rows", form_, false, {20, 20});
  Frame* columns = NewHeader("cols", root_, true, {40, 50, 60});
  SetHeaders(rows, columns);
  form_->style = kFormVGrid | kFormHGrid;
  LayOut();
  EXPECT_TRUE(rows->draw_style & kDrawStyleNonClient);
  const std::vector<FSlot*> slots = Slots();
  ASSERT_EQ(slots.size(), 2u);
  const std::vector<FCell*> cells = Cells(slots[0]);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0]->index, 0);
  EXPECT_EQ(cells[1]->index, 1);
  // Cell numbering skips the corner: cell 0 stands under the second header item. GetHHeadIndex
  // agrees, giving 0 for that item and -1 for the corner.
  EXPECT_EQ(cells[0]->head, columns->FirstClientChildInType(0)->Next());
  EXPECT_EQ(form_->GetHHeadIndex(DrawableOf(cells[0]->head)), 0);
  EXPECT_EQ(form_->GetHHeadIndex(columns->FirstClientChildInType(0)), -1);
  int tableRows = 0;
  int tableColumns = 0;
  form_->GetTableSize(tableRows, tableColumns);
  EXPECT_EQ(tableRows, 2);
  EXPECT_EQ(tableColumns, 2);
}

TEST_F(FormSlots, AHeaderAssignedLaterIsConnectedAndTheOldOneLetGo) {
  Frame* first = NewHeader("first", root_, false, {20});
  Frame* second = NewHeader("second", form_, false, {20});
  SetHeaders(first, nullptr);
  LayOut();
  EXPECT_TRUE(first->IsDirectConnectedTo(form_));
  TaggedValue next(KernelType(kKernelDrawable), ZeroValue());
  next.value.p = second;
  // Has to come while vhead still holds the old header, since this is the step that disconnects
  // it. The new header is connected afterwards, in WhenAttributeChanged, which reads the field
  // again.
  ASSERT_TRUE(form_->AllowAttrChange(&form_->vhead, next));
  EXPECT_FALSE(first->IsDirectConnectedTo(form_));
  // The test writes the field itself, so it also moves the reference from the old header to the
  // new one between the two calls.
  first->SubRefObject(form_);
  form_->vhead = second;
  second->AddRefObject(form_);
  form_->WhenAttributeChanged(&form_->vhead);
  EXPECT_TRUE(second->IsDirectConnectedTo(form_));
  EXPECT_TRUE(second->draw_style & kDrawStyleNonClient);
}

// ---- Cell items --------------------------------------------------------------------------------

using FormCells = FormTest;

TEST_F(FormCells, AnAlignmentEntryPlacesTheCellItem) {
  constexpr unsigned long kLeft = 1, kRight = 2, kBottom = 8;
  ObjType* alignment = RegisteredType("Alignment");
  ASSERT_NE(alignment, nullptr);
  // A block of two alignment entries. The cell's index picks the entry, so cell 0 uses the first,
  // cell 1 the second, and cell 2 has none.
  form_->alignment = NewStreamBlock(alignment, false, 2);
  // The entries begin after the stream header and lie ElementSize(alignment) bytes apart. The
  // flags are the first four bytes of an entry.
  char* entries = static_cast<char*>(form_->alignment) + kStreamHeaderSize;
  StoreU32(entries, kLeft | kRight);
  StoreU32(entries + ElementSize(alignment), kRight | kBottom);
  auto* slot = new FSlot(nullptr, form_);
  auto* cell = new FCell(nullptr, slot);
  // No layout runs over this cell, so it gets finished sizes in units, not coded pixel lengths.
  cell->width = 80 * U();
  cell->height = 20 * U();
  Frame* stretched = PutItem(cell, "stretched");
  form_->ConfigureCellItem(cell, stretched);
  // Left and right together stretch the item from its own 30 pixels to the cell's 80.
  EXPECT_NEAR(stretched->Size().w / U(), 80, 1e-3);
  EXPECT_NEAR(stretched->PositionBeforeTransform().x, 0, 1e-6);
  EXPECT_NEAR(stretched->y, U(), 1e-6);
  cell->index = 1;
  Frame* right = PutItem(cell, "right");
  form_->ConfigureCellItem(cell, right);
  // Right alignment is kept as the code kGeoRight in x, not as a computed offset.
  EXPECT_EQ(right->x, kGeoRight);
  EXPECT_NEAR(right->y, U(), 1e-6);
  // Past the entries the item only sits a pixel down.
  cell->index = 2;
  Frame* plain = PutItem(cell, "plain");
  form_->ConfigureCellItem(cell, plain);
  EXPECT_NEAR(plain->Size().w / U(), 30, 1e-3);
  EXPECT_NEAR(plain->y, U(), 1e-6);
}

TEST_F(FormCells, TheCellHandlerIsAskedForEveryNewCell) {
  // Records the index of the cell at each call and returns null, so the cells stay empty. The cell
  // already hangs in its slot when the handler is asked.
  class CountingForm : public Form {
   public:
    using Form::Form;
    NamedDrawingObject* CreateCellItem(FSlot* slot, FCell* cell) override {
      asked.push_back(cell->index);
      EXPECT_EQ(cell->parent, slot);
      return nullptr;
    }
    std::vector<int> asked;
  };
  // Built through the constructor because the Form class's NewObject would make a plain Form
  // without the override. It is separate from form_, so LayOut does not reach it and the set-up is
  // repeated by hand.
  auto* form = new CountingForm(context_.GetObjectClass("Form")->ClassID(), "counting", root_);
  form->layout = kLayHorizontal;
  form->style = kFormVGrid | kFormHGrid;
  Frame* rows = NewHeader("rows", root_, false, {20, 20});
  Frame* columns = NewHeader("cols", root_, true, {40, 40});
  form->vhead = rows;
  form->hhead = columns;
  rows->AddRefObject(form);
  columns->AddRefObject(form);
  form->Initialize();
  form->ConfigureChildren(nullptr);
  // Cells are made row by row: indices 0 and 1 for the first row, then again for the second.
  EXPECT_EQ(form->asked, (std::vector<int>{0, 1, 0, 1}));
}

// ---- Moves and the cell table ------------------------------------------------------------------

using FormMoves = FormTest;

TEST_F(FormMoves, AMoveWithoutAColumnHeaderSnapsToTheColumnsOfFixedWidth) {
  SetHeaders(NewHeader("rows", root_, false, {20, 20, 20}), nullptr);
  form_->style = kFormVGrid | kFormHGrid;
  form_->hspace = UnitCode(50);
  form_->col_num = 4;
  LayOut();
  FSlot* slot = form_->GetRow(0);
  ASSERT_NE(slot, nullptr);
  Frame* item = NewFrame("item", slot, 30, 10);
  item->Initialize();
  // Puts the item at the slot's start, so the moves below begin from a known place.
  item->PositionConfigure(0, 0, 1);
  // With columns 50 wide, x = 120 falls in column 2, which starts at 100. The y of 7 is dropped,
  // as the item goes to the top of the slot.
  EXPECT_TRUE(slot->ChildRequestMove(item, 120 * U(), 7 * U()));
  EXPECT_NEAR(item->Position().x / U(), 100, 1e-3);
  EXPECT_NEAR(item->Position().y, 0, 1e-6);
  // Cell 5 is past the four columns; a move onto the cell's own start is
  // no move.
  EXPECT_FALSE(slot->ChildRequestMove(item, 260 * U(), 0));
  EXPECT_FALSE(slot->ChildRequestMove(item, 100 * U(), 0));
  EXPECT_NEAR(item->Position().x / U(), 100, 1e-3);
  // No column header: the table has no columns, and no cell is found.
  EXPECT_EQ(form_->GetCell(0, 0), nullptr);
  EXPECT_EQ(form_->table_columns, 0);
}

TEST_F(FormMoves, StyleBitsAlignTheSnappedItemInItsCell) {
  SetHeaders(NewHeader("rows", root_, false, {20}), nullptr);
  form_->hspace = UnitCode(50);
  form_->col_num = 4;
  const struct {
    unsigned long style;
    float x;
    float w;
  } cases[] = {{kFormCellCenter, 60, 30}, {kFormCellAlignEnd, 70, 30}, {kFormCellFit, 50, 50}, {0, 50, 30}};
  form_->style = kFormVGrid | kFormHGrid;
  LayOut();
  FSlot* slot = form_->GetRow(0);
  for (const auto& c : cases) {
    // The style is changed after the layout and still takes effect, because the alignment bits are
    // read when the item moves.
    form_->style = kFormVGrid | kFormHGrid | c.style;
    Frame* item = NewFrame("item", slot, 30, 10);
    item->Initialize();
    item->PositionConfigure(0, 0, 1);
    EXPECT_TRUE(slot->ChildRequestMove(item, 65 * U(), 0)) << c.style;
    EXPECT_NEAR(item->Position().x / U(), c.x, 1e-3) << c.style;
    EXPECT_NEAR(item->Size().w / U(), c.w, 1e-3) << c.style;
    // Taken out of the slot and then freed, so that the next case begins with an empty slot.
    item->Remove();
    TreeNode::Free(item);
  }
}

TEST_F(FormMoves, TheTableKeepsOneItemPerCell) {
  SetHeaders(NewHeader("rows", root_, false, {20, 20}), NewHeader("cols", root_, true, {50, 50, 50}));
  form_->style = kFormVGrid | kFormHGrid;
  LayOut();
  FSlot* first = form_->GetRow(0);
  // Items are put in after the layout but before the first GetCell, and the table built at that
  // look finds them in columns 0 and 2.
  Frame* a = PutItem(Cells(first)[0], "a");
  Frame* b = PutItem(Cells(first)[2], "b");
  EXPECT_EQ(form_->GetCell(0, 0), a);
  EXPECT_EQ(form_->GetCell(0, 2), b);
  EXPECT_EQ(form_->GetCell(1, 1), nullptr);
  EXPECT_EQ(form_->GetCell(0, form_->table_columns), nullptr);
  EXPECT_EQ(form_->GetCell(form_->table_rows, 0), nullptr);
  EXPECT_EQ(form_->GetCell(-1, 0), nullptr);
  EXPECT_EQ(form_->table_rows, 2);
  EXPECT_EQ(form_->table_columns, 3);
  // An item dragged inside its slot: within its own cell, onto another
  // item, and onto the free cell in the middle.
  XY position{10 * U(), 0};
  WH size = a->Size();
  int cell = -1;
  EXPECT_FALSE(form_->ItemRequestMove(a, first->Size(), 0, position, size, cell));
  // x = 120 falls in column 2, which b holds, so the move is refused.
  position = XY{120 * U(), 0};
  EXPECT_FALSE(form_->ItemRequestMove(a, first->Size(), 0, position, size, cell));
  // x = 70 falls in the free column 1, and the position is snapped to its start at 50. The table
  // entry moves along with it, which empties column 0.
  position = XY{70 * U(), 0};
  EXPECT_TRUE(form_->ItemRequestMove(a, first->Size(), 0, position, size, cell));
  EXPECT_EQ(cell, 1);
  EXPECT_NEAR(position.x / U(), 50, 1e-3);
  EXPECT_EQ(form_->GetCell(0, 1), a);
  EXPECT_EQ(form_->GetCell(0, 0), nullptr);
  // An item that leaves its slot leaves the table.
  form_->RowItemRemoved(first, b);
  EXPECT_EQ(form_->GetCell(0, 2), nullptr);
  // A new slot drops the table; the next look builds it afresh.
  form_->RowAdded(NewFrame("late", FrameOf(form_->vhead), 40, 20));
  EXPECT_TRUE(form_->cell_table.empty());
  EXPECT_EQ(form_->GetCell(0, 0), a);
  EXPECT_EQ(form_->table_rows, 3);
}

TEST_F(FormMoves, PlaceCellPutsAnItemAtItsColumn) {
  SetHeaders(NewHeader("rows", root_, false, {20}), nullptr);
  form_->style = kFormVGrid | kFormHGrid | kFormCellFit;
  form_->hspace = UnitCode(40);
  form_->col_num = 3;
  LayOut();
  FSlot* slot = form_->GetRow(0);
  Frame* item = NewFrame("item", slot, 10, 10);
  item->Initialize();
  // Column 2 starts at 2 * 40 = 80, and the fit bit widens the item from 10 to 40.
  EXPECT_TRUE(form_->PlaceCell(item, slot, 0, 2));
  EXPECT_NEAR(item->Position().x / U(), 80, 1e-3);
  EXPECT_NEAR(item->Size().w / U(), 40, 1e-3);
  // With three columns the last index is 2, so 3 is refused, as is a missing slot.
  EXPECT_FALSE(form_->PlaceCell(item, slot, 0, 3));
  EXPECT_FALSE(form_->PlaceCell(item, nullptr, 0, 1));
}

// ---- Header notifications and tree rows --------------------------------------------------------

using FormRows = FormTest;

TEST_F(FormRows, HeaderItemsAddedAndRemovedAddAndRemoveRows) {
  Frame* rows = NewHeader("rows", root_, false, {20, 20});
  SetHeaders(rows, nullptr);
  form_->style = kFormVGrid;
  LayOut();
  ASSERT_EQ(form_->RowNumber(), 2);
  Frame* added = NewFrame("added", rows, 40, 30);
  // The header has free layout, so the new item must be given its place after the two rows of 20.
  added->y = UnitCode(40);
  // The test plays the header's part and sends the notice itself. The new slot takes its position
  // and height from the item named in it.
  form_->ActionNotify(rows, kActionChildAdded, added);
  ASSERT_EQ(form_->RowNumber(), 3);
  FSlot* slot = form_->GetRow(added);
  ASSERT_NE(slot, nullptr);
  EXPECT_NEAR(slot->Position().y / U(), 40, 1e-3);
  EXPECT_NEAR(slot->Size().h / U(), 30, 1e-3);
  // The item still exists in the header at this point. The form finds the slot by its head and
  // removes it on the strength of the notice.
  form_->ActionNotify(rows, kActionChildRemoved, added);
  EXPECT_EQ(form_->RowNumber(), 2);
  EXPECT_EQ(form_->GetRow(added), nullptr);
  // A header item the form has no slot for changes nothing.
  form_->ActionNotify(rows, kActionChildRemoved, added);
  EXPECT_EQ(form_->RowNumber(), 2);
}

TEST_F(FormRows, OtherHeaderCodesTakeTheHeadersStart) {
  Frame* rows = NewHeader("rows", root_, false, {200, 200});
  rows->layout = kLayVertical;
  SetHeaders(rows, nullptr);
  form_->style = kFormVGrid;
  LayOut();
  // The two starts are made to differ, so that the form's value changing from 7 to 0 can only come
  // from taking over the header's.
  rows->start_xy.y = 0;
  form_->start_xy.y = 7;
  constexpr unsigned short kSelectChanged = 10;
  form_->ActionNotify(rows, kSelectChanged, nullptr);
  EXPECT_NEAR(form_->start_xy.y, 0, 1e-6);
}

TEST_F(FormRows, AScrolledColumnHeaderScrollsTheForm) {
  auto* columns = dynamic_cast<Header*>(context_.GetObjectClass("Header")->NewObject("cols", root_));
  ASSERT_NE(columns, nullptr);
  columns->layout = kLayHorizontal;
  columns->width = UnitCode(150);
  columns->height = UnitCode(20);
  // Three items of 100 in a header 150 wide overflow it, which gives the header room to scroll by
  // 60.
  for (const char* name : {"c0", "c1", "c2"}) NewFrame(name, columns, 100, 20)->Initialize();
  SetHeaders(nullptr, columns);
  form_->style = kFormHGrid;
  // The slots are columns here, one for each header item, and RowNumber counts them just the same.
  form_->layout = kLayVertical;
  LayOut();
  ASSERT_EQ(form_->RowNumber(), 3);
  EXPECT_NEAR(form_->content_size.w / U(), columns->ContentLength() / U(), 1e-3);
  // The header's start is set before the notice goes out, because the form reads it from the
  // header: the notice carries no amount.
  columns->start_xy.x = 60 * U();
  form_->ActionNotify(columns, kActionStartReset, nullptr);
  EXPECT_NEAR(form_->start_xy.x / U(), 60, 1e-2);
  // Items moved in the header place the column slots again.
  columns->FirstClientChildInType(0)->SizeConfigure(40 * U(), 20 * U(), 1);
  columns->ConfigureChildren(nullptr);
  form_->ActionNotify(columns, kActionLaidOut, nullptr);
  EXPECT_NEAR(form_->GetRow(0)->Size().w / U(), 40, 1e-3);
  const float second = DrawableOf(form_->GetRow(1)->head)->PositionBeforeTransform().x;
  EXPECT_LT(second / U(), 50);
  EXPECT_NEAR(form_->GetRow(1)->Position().x, second, 1e-6);
}

// Adds trees of header items to the common fixture. How far a row expands depends on the class of
// its head, so the tests need items of the icon classes as well as plain frames.
class FormTreeRows : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ObjType* frame = RegisteredType("Frame");
    // Icon comes first because StringIcon takes it as its base. Where a name is not registered
    // yet, a class that makes plain frames stands in for it. Later tests in the same process find
    // the name and skip this.
    for (const char* name : {"Icon", "StringIcon"}) {
      if (RegisteredType(name)) continue;
      ObjType* base = std::string(name) == "Icon" ? frame : RegisteredType("Icon");
      new MakingClass<Frame>(name, base);
    }
  }
  Frame* Item(const char* className, const char* name, NamedObject* parent) {
    auto* item = dynamic_cast<Frame*>(context_.GetObjectClass(className)->NewObject(name, parent));
    item->width = UnitCode(40);
    item->height = UnitCode(20);
    return item;
  }
  // The slots in order, by the name of the header item each stands for, or "-" for a slot without
  // one.
  std::vector<std::string> HeadNames() {
    std::vector<std::string> names;
    for (FSlot* slot : Slots()) names.emplace_back(slot->head ? slot->head->Name() : "-");
    return names;
  }
};

TEST_F(FormTreeRows, AnIconTreeExpandsInPreOrderAndCollapsesWhole) {
  Frame* tree = NewFrame("tree", root_, 60, 300);
  Frame* top = Item("Icon", "top", tree);
  Frame* a = Item("Icon", "a", top);
  Item("Icon", "a1", a);
  Item("StringIcon", "a2", a);
  Item("Icon", "b", top);
  SetHeaders(tree, nullptr);
  form_->style = kFormVGrid;
  LayOut();
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top"}));
  // For an icon the whole subtree opens at once, each item directly followed by its own children:
  // top, a, a1, a2, b.
  form_->ActionNotify(tree, kFormItemExpanded, top);
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top", "a", "a1", "a2", "b"}));
  FSlot* topSlot = form_->GetRow(top);
  FSlot* aSlot = form_->GetRow(a);
  EXPECT_EQ(aSlot->parent_row, topSlot);
  EXPECT_EQ(form_->GetRow(a->FirstClientChildInType(0))->parent_row, aSlot);
  // IsParentRow looks further than one level: the direct parent row of a1 is that of a, yet the
  // row of top counts as a parent too.
  EXPECT_TRUE(topSlot->IsParentRow(form_->GetRow(a->FirstClientChildInType(0))));
  form_->ActionNotify(tree, kFormItemCollapsing, top);
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top"}));
}

TEST_F(FormTreeRows, APlainItemExpandsOneLevelAndCollapsesItsOffspring) {
  Frame* tree = NewFrame("tree", root_, 60, 300);
  Frame* top = Item("Frame", "top", tree);
  Frame* a = Item("Frame", "a", top);
  Item("Frame", "a1", a);
  Item("Frame", "b", top);
  SetHeaders(tree, nullptr);
  form_->style = kFormVGrid;
  LayOut();
  form_->ActionNotify(tree, kFormItemExpandedByKey, top);
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top", "a", "b"}));
  // The row of a1 goes in after b, at the end, not directly below a. Slot order therefore does not
  // show which row belongs to which.
  form_->ActionNotify(tree, kFormItemExpanded, a);
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top", "a", "b", "a1"}));
  // Collapsing removes a1 as well, although it stands apart from a, so offspring must be told by
  // their parent rows and not by being next to each other.
  form_->ActionNotify(tree, kFormItemCollapsingByLink, top);
  EXPECT_EQ(HeadNames(), (std::vector<std::string>{"top"}));
}

// ---- Cell selection ----------------------------------------------------------------------------

// A form that keeps the cells it was told of.
class SelectingForm : public Form {
 public:
  using Form::Form;
  void OnCellSelected(int column, int row, NamedDrawingObject* columnItem, NamedDrawingObject* rowItem,
                      NamedDrawingObject*, WinEventStruct*) override {
    chosen.push_back({column, row, columnItem, rowItem});
  }
  struct Choice {
    int column;
    int row;
    NamedDrawingObject* columnItem;
    NamedDrawingObject* rowItem;
  };
  std::vector<Choice> chosen;
};

using FormSelection = FormTest;

TEST_F(FormSelection, APressReportsTheCellUnderThePointer) {
  auto* form = new SelectingForm(context_.GetObjectClass("Form")->ClassID(), "choosing", root_);
  form->width = UnitCode(200);
  form->height = UnitCode(100);
  form->layout = kLayHorizontal;
  form->style = kFormVGrid | kFormHGrid;
  Frame* rows = NewHeader("rows", root_, false, {20, 20});
  Frame* columns = NewHeader("cols", root_, true, {50, 50, 50});
  form->vhead = rows;
  form->hhead = columns;
  rows->AddRefObject(form);
  columns->AddRefObject(form);
  root_->Initialize();
  form->Initialize();
  form->ConfigureChildren(nullptr);
  FSlot* second = form->GetRow(1);
  FCell* cell = Cells(second)[2];
  // The press is at the cell's own drawing origin. The cell passes it up to the form with its
  // column and row and the header items of both.
  testing_support::StubEvent press(kEventButtonPress, cell->DrawPosition());
  cell->WhenEvent(nullptr, kEventButtonPress, &press);
  ASSERT_EQ(form->chosen.size(), 1u);
  EXPECT_EQ(form->chosen[0].column, 2);
  EXPECT_EQ(form->chosen[0].row, 1);
  EXPECT_EQ(form->chosen[0].columnItem, cell->head);
  EXPECT_EQ(form->chosen[0].rowItem, second->head);
  // On the slot itself the column comes from the header item under the
  // pointer; past the last item nothing is told.
  FSlot* first = form->GetRow(0);
  const XY at = first->DrawPosition();
  // 75 pixels along the slot lies between 50 and 100, which is the second column item, so column 1
  // is told.
  testing_support::StubEvent onSlot(kEventButtonPress, XY{at.x + 75 * U(), at.y + 5 * U()});
  first->WhenEvent(nullptr, kEventButtonPress, &onSlot);
  ASSERT_EQ(form->chosen.size(), 2u);
  EXPECT_EQ(form->chosen[1].column, 1);
  EXPECT_EQ(form->chosen[1].row, 0);
  EXPECT_EQ(form->chosen[1].columnItem, columns->FirstClientChildInType(0)->Next());
  // The three column items end at 150, so a press at 180 meets none of them.
  testing_support::StubEvent past(kEventButtonPress, XY{at.x + 180 * U(), at.y + 5 * U()});
  first->WhenEvent(nullptr, kEventButtonPress, &past);
  EXPECT_EQ(form->chosen.size(), 2u);
}

// ---- Grid lines --------------------------------------------------------------------------------

class FormGrid : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    form_->style = kFormVGrid;
    form_->vspace = UnitCode(20);
    form_->hspace = UnitCode(30);
    // GreyWord(0) is a black that gets drawn, whereas a plain 0 means that no line is drawn at
    // all.
    form_->hgrid_color = GreyWord(0);
    form_->vgrid_color = 0;
    form_->bkg_color = 0;
  }
  std::unique_ptr<PaintSurface> Drawn() {
    LayOut();
    // The surface is not handed to DrawSelf, so it must exist before the call for the drawing to
    // land on it. It is 20 pixels larger than the form each way, so lines that run too far would
    // show.
    auto surface = std::make_unique<PaintSurface>(220, 120);
    XY at{0, 0};
    WH size = form_->Size();
    form_->DrawSelf(at, size);
    return surface;
  }
  std::vector<int> InkedRows(PaintSurface& surface, int x) {
    std::vector<int> rows;
    for (int y = 0; y < 120; ++y)
      if (surface.At(x, y) == kPaintBlack) rows.push_back(y);
    return rows;
  }
};

TEST_F(FormGrid, RowLinesStopBelowTheLastRow) {
  form_->row_num = 2;
  auto surface = Drawn();
  // The lines stand at the lower edge of each of the two rows. The client would have room for
  // more, but the row count ends them at 40.
  EXPECT_EQ(InkedRows(*surface, 50), (std::vector<int>{20, 40}));
}

TEST_F(FormGrid, ScrolledRowLinesMoveUp) {
  form_->row_num = 2;
  LayOut();
  PaintSurface surface(220, 120);
  // Set after LayOut, since a configuration may pull the start back. That is why Drawn, which lays
  // out first, is not used here. The lines move from 20 and 40 to 10 and 30.
  form_->start_xy.y = 10 * U();
  form_->DrawHGrid(0, 0);
  EXPECT_EQ(InkedRows(surface, 50), (std::vector<int>{10, 30}));
}

TEST_F(FormGrid, WithoutARowCountTheLinesRunToTheBottom) {
  auto surface = Drawn();
  // The last one stands on the client's bottom edge, within the two
  // pixels past it.
  EXPECT_EQ(InkedRows(*surface, 50), (std::vector<int>{20, 40, 60, 80, 100}));
}

TEST_F(FormGrid, ZeroColoursDrawNoLines) {
  form_->row_num = 2;
  form_->hgrid_color = 0;
  auto surface = Drawn();
  EXPECT_EQ(CountNotWhite(surface->Bitmap()), 0);
}

TEST_F(FormGrid, ColumnLinesFollowTheColumnHeader) {
  Frame* columns = NewHeader("cols", root_, true, {50, 70});
  SetHeaders(nullptr, columns);
  form_->hgrid_color = 0;
  form_->vgrid_color = GreyWord(0);
  auto surface = Drawn();
  std::vector<int> inked;
  for (int x = 0; x < 220; ++x)
    if (surface->At(x, 50) == kPaintBlack) inked.push_back(x);
  // The lines stand at the ends of the header items, 50 and 50 + 70 = 120. The hspace of 30 from
  // SetUp plays no part once there is a column header.
  EXPECT_EQ(inked, (std::vector<int>{50, 120}));
}

TEST_F(FormGrid, ASpacingFarBelowAPixelDrawsABoundedNumberOfLines) {
  // A raw value far below one pixel, not a coded length. Coming back from Drawn in reasonable time
  // is as much the check as the ink is, because one step per line over the whole client would take
  // a vast number of steps.
  form_->vspace = 1e-9f;
  form_->start_xy.y = 0;
  auto surface = Drawn();
  EXPECT_GT(CountNotWhite(surface->Bitmap()), 0);
}

TEST_F(FormGrid, AScrollStartPastTheContentIsPulledBack) {
  LayOut();
  // The form has no content wider than its client, so the furthest start allowed is 0. The 500 is
  // cut down to it and the negative y is raised to it by the next configuration.
  form_->start_xy = XY{500 * U(), -4 * U()};
  form_->ConfigureChildren(nullptr);
  EXPECT_NEAR(form_->start_xy.x, 0, 1e-6);
  EXPECT_NEAR(form_->start_xy.y, 0, 1e-6);
}

}  // namespace
