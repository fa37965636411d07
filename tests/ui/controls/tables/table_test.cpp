// Tables: the occupancy grid with its spans and caps, column and row sizes
// shared out, cells placed beside spans from above, tables wider than a
// hundred columns, and what a cell hands to its content. Calendars: one
// cell per day, the weekly grid, following calendars, the month's name and
// the current month.
#include "engine/ui/controls/tables/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/tables/calendar.h"
#include "engine/ui/controls/tables/table_cell.h"
#include "engine/ui/controls/tables/table_grid.h"
#include "engine/ui/controls/tables/table_row.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kTableTestModules[] = {kDrawingModule, kUiModule};

float U() { return frame_scalars::Unit(); }

// Dates are day numbers, so differences such as lastDay - firstDay count days; a start date of 0
// stands for none given.
int32_t Day(int year, int month, int day) {
  int32_t date = 0;
  SetDate(date, short(year), short(month), short(day));
  return date;
}

class TableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTableTestModules); }
  // The tree is window, then root, then whatever a test makes; TearDown frees the window alone, so
  // the tests keep plain pointers and free no widgets themselves.
  void SetUp() override {
    window_ = context_.GetObjectClass("Composite")->NewObject("window", nullptr);
    root_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("root", window_));
    root_->width = PixelCode(800);
    root_->height = PixelCode(600);
  }
  void TearDown() override { TreeNode::Free(window_); }

  // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. A failed
  // cast is reported and null is returned, so a caller that goes on to use the result will crash.
  template <class T>
  T* Make(const char* cls, const std::string& name, NamedObject* parent) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(cls)->NewObject(name.c_str(), parent));
    EXPECT_NE(made, nullptr) << cls;
    return made;
  }
  Table* NewTable(float w, float h) {
    auto* table = Make<Table>("Table", "table", root_);
    table->width = PixelCode(w);
    table->height = PixelCode(h);
    return table;
  }
  TRow* NewRow(Table* table) { return Make<TRow>("TRow", "row", table); }
  // A cell of w x h pixels (0: no size of its own).
  TCell* NewCell(TRow* row, float w, float h = 0, int rowspan = 1, int colspan = 1) {
    auto* cell = Make<TCell>("TCell", "cell", row);
    // A size of 0 is stored as a plain 0 and not as PixelCode(0), because 0 in the field is what
    // marks a cell without a size of its own.
    cell->width = w > 0 ? PixelCode(w) : 0;
    cell->height = h > 0 ? PixelCode(h) : 0;
    cell->rowspan = rowspan;
    cell->colspan = colspan;
    return cell;
  }
  static float X(NamedDrawingObject* d) { return d->PositionBeforeTransform().x / U(); }
  static float W(NamedDrawingObject* d) { return d->SizeBeforeTransform().w / U(); }
  static float H(NamedDrawingObject* d) { return d->SizeBeforeTransform().h / U(); }

  AppContext context_;
  NamedObject* window_ = nullptr;
  Frame* root_ = nullptr;
};

// ---- The occupancy grid

using TableGridSpans = TableTest;

// Enter takes row, column, row span and column span and returns the column after the cell, which
// is where the next cell of the row may start. Remove is given the same place and spans the cell
// was entered with, and clears that area while b keeps its own.
TEST_F(TableGridSpans, AColumnSpanMovesPastARowSpanFromAbove) {
  Table* table = NewTable(100, 100);
  TCell* a = NewCell(NewRow(table), 0);
  TCell* b = NewCell(NewRow(table), 0);
  TableGrid grid(2);
  EXPECT_EQ(grid.Enter(a, 0, 0, 2, 1), 1);
  // Column 0 of row 1 is taken by a: b takes columns 1 and 2.
  EXPECT_EQ(grid.Enter(b, 1, 0, 1, 2), 3);
  EXPECT_EQ(grid.At(1, 0), a);
  EXPECT_EQ(grid.At(1, 1), b);
  EXPECT_EQ(grid.At(1, 2), b);
  EXPECT_EQ(grid.Columns(), 3);
  grid.Remove(0, 0, 2, 1);
  EXPECT_EQ(grid.At(1, 0), nullptr);
  EXPECT_EQ(grid.At(1, 1), b);
}

// Column 0 alone is free before the taken column, one place for a span of two. The cell is not
// split: it goes to columns 2 and 3, 4 is returned, and column 0 stays empty.
TEST_F(TableGridSpans, ARunInterruptedByATakenColumnStartsAfterIt) {
  Table* table = NewTable(100, 100);
  TRow* row = NewRow(table);
  TCell* tall = NewCell(row, 0);
  TCell* wide = NewCell(NewRow(table), 0);
  TableGrid grid(2);
  // Row 1: column 1 taken from above; a span of 2 from column 0 cannot fit
  // before it and starts at column 2.
  ASSERT_EQ(grid.Enter(tall, 0, 1, 2, 1), 2);
  EXPECT_EQ(grid.Enter(wide, 1, 0, 1, 2), 4);
  EXPECT_EQ(grid.At(1, 0), nullptr);
  EXPECT_EQ(grid.At(1, 2), wide);
  EXPECT_EQ(grid.At(1, 3), wide);
}

// Feeding the returned column back in fills row 0 without gaps. Later, a span of the full cap is
// refused from column 1, where it would end one past the cap, but fits exactly from column 0, so
// the cap itself is a legal width. A refusal is -1 and changes nothing.
TEST_F(TableGridSpans, TheGridGrowsPastAHundredColumnsUpToItsCaps) {
  Table* table = NewTable(100, 100);
  TCell* cell = NewCell(NewRow(table), 0);
  TableGrid grid(3);
  int column = 0;
  for (int k = 0; k < 150; ++k) column = grid.Enter(cell, 0, column, 1, 1);
  EXPECT_EQ(column, 150);
  EXPECT_EQ(grid.Columns(), 150);
  // Beyond the column cap, and beyond the grid's places: refused, grid kept.
  EXPECT_EQ(grid.Enter(cell, 1, 1, 1, kMaxTableColumns), -1);
  EXPECT_EQ(grid.Enter(cell, 1, kMaxTableColumns, 1, 1), -1);
  EXPECT_EQ(grid.Enter(cell, 1, 0, 1, kMaxTableColumns + 1), -1);
  EXPECT_EQ(grid.Enter(cell, 1, 0, 2, kMaxTableColumns), kMaxTableColumns);
  TableGrid big(kMaxTableRows);
  // Each span is within its own cap, but together they ask for more places than a grid may hold.
  // After the refusal the grid still has no columns.
  EXPECT_EQ(big.Enter(cell, 0, 0, kMaxTableRows, kMaxTableColumns), -1);
  EXPECT_EQ(big.Columns(), 0);
  EXPECT_EQ(big.At(0, 0), nullptr);
  EXPECT_EQ(TableGrid(kMaxTableRows + 5).Rows(), kMaxTableRows);
}

// ---- Table layout

using TableLayout = TableTest;

// Column 2 asks for 60 of the 300 pixels; the 240 left are halved between the two columns without
// a width, so the left edges are 0, 120 and 240.
TEST_F(TableLayout, TheWidthLeftIsSharedByTheColumnsWithoutOne) {
  Table* table = NewTable(300, 100);
  std::vector<std::vector<TCell*>> cells(2);
  for (auto& line : cells) {
    TRow* row = NewRow(table);
    for (int j = 0; j < 3; ++j) line.push_back(NewCell(row, j == 2 ? 60 : 0, 20));
  }
  table->ConfigureChildren(nullptr);
  EXPECT_EQ(table->rowCount, 2);
  EXPECT_EQ(table->columnCount, 3);
  const float xs[] = {0, 120, 240};
  const float ws[] = {120, 120, 60};
  for (auto& line : cells) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(X(line[j]), xs[j], 1e-3) << j;
      EXPECT_NEAR(W(line[j]), ws[j], 1e-3) << j;
      EXPECT_NEAR(H(line[j]), 20, 1e-3) << j;
    }
  }
  // Cells without a width of their own no longer claim one.
  EXPECT_TRUE(cells[0][0]->sizeFlags & kCellNoOwnWidth);
  EXPECT_FALSE(cells[0][2]->sizeFlags & kCellNoOwnWidth);
  auto* row = dynamic_cast<TRow*>(cells[1][0]->parent);
  EXPECT_NEAR(W(row), 300, 1e-3);
  // Laid out again, the table keeps its columns.
  table->ConfigureChildren(nullptr);
  // By now the cells have the sizes the first pass gave them. These must not be taken as widths of
  // their own, which kCellNoOwnWidth keeps apart: columns 0 and 1 come out at 120 again.
  EXPECT_NEAR(W(cells[0][0]), 120, 1e-3);
  EXPECT_NEAR(X(cells[1][2]), 240, 1e-3);
}

// Row 0 gets its height of 30 from b and c and row 1 its 50 from d, so a is 30 + 50 = 80 tall
// though it names no height. The cell d, which names no width, gets 40 + 30 = 70.
TEST_F(TableLayout, SpannedCellsTakeTheSumOfTheirColumnsAndRows) {
  // Row 0: a (two rows tall, 50 wide), b (40), c (30)
  // Row 1: d spans the two columns beside a.
  Table* table = NewTable(120, 100);
  table->hmargin = PixelCode(3);
  table->vmargin = PixelCode(2);
  TRow* top = NewRow(table);
  TCell* a = NewCell(top, 50, 0, 2, 1);
  TCell* b = NewCell(top, 40, 30);
  TCell* c = NewCell(top, 30, 30);
  TRow* bottom = NewRow(table);
  TCell* d = NewCell(bottom, 0, 50, 1, 2);
  table->ConfigureChildren(nullptr);
  EXPECT_EQ(table->columnCount, 3);
  EXPECT_NEAR(X(a), 0, 1e-3);
  EXPECT_NEAR(W(a), 50, 1e-3);
  EXPECT_NEAR(H(a), 80, 1e-3);
  EXPECT_NEAR(X(b), 50, 1e-3);
  EXPECT_NEAR(X(c), 90, 1e-3);
  // d stands beside a's lower half, over b's and c's columns.
  EXPECT_NEAR(X(d), 50, 1e-3);
  EXPECT_NEAR(W(d), 70, 1e-3);
  EXPECT_NEAR(H(d), 50, 1e-3);
  EXPECT_NEAR(d->padX / U(), 3, 1e-3);
  EXPECT_NEAR(d->padY / U(), 2, 1e-3);
  EXPECT_GE(bottom->PositionBeforeTransform().y / U(), 30 - 1e-3);
}

TEST_F(TableLayout, ATableHoldsMoreThanAHundredColumns) {
  Table* table = NewTable(450, 40);
  TRow* row = NewRow(table);
  std::vector<TCell*> cells;
  for (int j = 0; j < 150; ++j) cells.push_back(NewCell(row, 3, 10));
  TCell* wide = NewCell(NewRow(table), 0, 10, 1, 120);
  table->ConfigureChildren(nullptr);
  EXPECT_EQ(table->columnCount, 150);
  EXPECT_NEAR(X(cells[149]), 447, 1e-2);
  EXPECT_NEAR(W(wide), 360, 1e-2);
}

TEST_F(TableLayout, HugeSpansFromAScriptAreCappedAndExtraCellsLeftOut) {
  Table* table = NewTable(200, 40);
  TRow* row = NewRow(table);
  // The column span is cut to the column cap and the row span to the table's two rows. That fills
  // the grid, so neither the cell after it nor the one below finds a column, and these are the two
  // cells the message counts.
  TCell* huge = NewCell(row, 0, 0, 2'000'000'000, 2'000'000'000);
  TCell* after = NewCell(row, 0, 10);
  TCell* below = NewCell(NewRow(table), 0, 10, -5, 0);
  testing::internal::CaptureStderr();
  table->ConfigureChildren(nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(table->columnCount, kMaxTableColumns);
  EXPECT_NE(log.find("Table \"table\": 2 cells need more than 10000 columns"), std::string::npos) << log;
  // The capped span covers both rows; the cell of the second row has no
  // column left and is left where it was.
  EXPECT_NEAR(H(huge), 40, 1e-2);
  // The 200 pixels are spread over 10000 columns of 0.02 each, so the sum carries more rounding
  // and gets a wider tolerance.
  EXPECT_NEAR(W(huge), 200, 0.1);
  EXPECT_EQ(W(after), 0);
  EXPECT_EQ(W(below), 0);
}

// Having nothing to lay out counts as success, and the table still sets its vertical layout. A row
// without cells is counted as a row but adds no column.
TEST_F(TableLayout, ATableWithoutRowsOrCellsLaysNothingOut) {
  Table* empty = NewTable(100, 100);
  EXPECT_TRUE(empty->ConfigureChildren(nullptr));
  EXPECT_EQ(empty->rowCount, 0);
  EXPECT_EQ(empty->layout & kLayVertical, kLayVertical);
  Table* bare = NewTable(100, 100);
  NewRow(bare);
  bare->ConfigureChildren(nullptr);
  EXPECT_EQ(bare->rowCount, 1);
  EXPECT_EQ(bare->columnCount, 0);
}

// The row is laid out directly, with no pass of the table, and adds up the widths: 0, 25, then 25
// + 35 = 60. It must end with the configured flag set and the configuring flag cleared.
TEST_F(TableLayout, ARowAloneSetsItsCellsSideBySide) {
  Table* table = NewTable(100, 100);
  TRow* row = NewRow(table);
  TCell* a = NewCell(row, 25, 10);
  TCell* b = NewCell(row, 35, 10);
  TCell* c = NewCell(row, 5, 10);
  EXPECT_TRUE(row->ConfigureChildren(nullptr));
  EXPECT_NEAR(X(a), 0, 1e-3);
  EXPECT_NEAR(X(b), 25, 1e-3);
  EXPECT_NEAR(X(c), 60, 1e-3);
  EXPECT_TRUE(row->flags & kObjConfigured);
  EXPECT_FALSE(row->flags & kObjConfiguring);
}

// ---- Cells

// A table that keeps the notices its cells pass on.
class ListeningTable : public Table {
 public:
  using Table::Table;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    heard.push_back(code);
    return Table::ActionNotify(sender, code, data);
  }
  std::vector<unsigned short> heard;
};

using TableCells = TableTest;

TEST_F(TableCells, ACellHandsNoticesAndQuestionsToItsContent) {
  auto* table = new ListeningTable(context_.GetObjectClass("Table")->ClassID(), "listening", root_);
  TRow* row = NewRow(table);
  TCell* cell = NewCell(row, 40, 20);
  // Without content the cell still answers: no size is taken, nothing is hit, and a notice returns
  // 0 yet climbs past the row to the table.
  EXPECT_EQ(cell->Content(), nullptr);
  EXPECT_FALSE(cell->SizeConfigure(10, 10, 1));
  unsigned long code = 0;
  EXPECT_EQ(cell->HitTest(1, 1, code, 0), nullptr);
  EXPECT_EQ(cell->ActionNotify(cell, 42, nullptr), 0);
  EXPECT_EQ(table->heard, std::vector<unsigned short>{42});
  EXPECT_TRUE(cell->IsTransparent());
  cell->bkg_color = 0x00FF00;
  EXPECT_FALSE(cell->IsTransparent());
  EXPECT_EQ(cell->align, kAlignLeft | kAlignTop);
  auto* content = Make<Frame>("Frame", "content", cell);
  content->width = PixelCode(10);
  content->height = PixelCode(8);
  EXPECT_EQ(cell->Content(), content);
  EXPECT_TRUE(cell->SizeConfigure(30 * U(), 12 * U(), 1));
  EXPECT_NEAR(W(content), 30, 1e-3);
}

// Centred, the content starts at 7 + (86 - 20) / 2 = 40 and 7 + (36 - 10) / 2 = 20; right and
// bottom give 93 - 20 = 73 and 43 - 10 = 33. Opposite sides together stretch it to the box, 86 x
// 36. With the border hidden just the padding counts, so the right edge is 95 and the content
// starts at 75.
TEST_F(TableCells, TheContentIsPlacedByTheAlignment) {
  // A cell of 100 x 50 pixels with a padding of 5 and the border's 2
  // pixels: the box is (7, 7) to (93, 43).
  const struct {
    unsigned long align;
    unsigned long style;
    float x, y, w, h;
  } cases[] = {
      {kAlignLeft | kAlignTop, 0, 7, 7, 20, 10},
      {kAlignCenter | kAlignVCenter, 0, 40, 20, 20, 10},
      {kAlignRight | kAlignBottom, 0, 73, 33, 20, 10},
      {kAlignLeft | kAlignRight | kAlignTop | kAlignBottom, 0, 7, 7, 86, 36},
      {kAlignRight | kAlignBottom, kCellHideBorder, 75, 35, 20, 10},
  };
  for (const auto& c : cases) {
    Table* table = NewTable(100, 50);
    TCell* cell = NewCell(NewRow(table), 100, 50);
    cell->padX = 5 * U();
    cell->padY = 5 * U();
    cell->align = c.align;
    cell->style = c.style;
    auto* content = Make<Frame>("Frame", "content", cell);
    content->width = PixelCode(20);
    content->height = PixelCode(10);
    XY origin{0, 0};
    WH size{100 * U(), 50 * U()};
    cell->DrawChildren(origin, size, nullptr);
    EXPECT_NEAR(X(content), c.x, 1e-2) << c.align;
    EXPECT_NEAR(content->PositionBeforeTransform().y / U(), c.y, 1e-2) << c.align;
    EXPECT_NEAR(W(content), c.w, 1e-2) << c.align;
    EXPECT_NEAR(H(content), c.h, 1e-2) << c.align;
  }
}

// ---- Calendars

class CalendarTest : public TableTest {
 protected:
  Calendar* NewCalendar(const std::string& name, int32_t start, unsigned long layout) {
    auto* calendar = Make<Calendar>("Calendar", name, root_);
    calendar->width = PixelCode(700);
    calendar->height = PixelCode(300);
    calendar->start_date = start;
    calendar->layout = layout;
    return calendar;
  }
  // Skips children marked for destruction or flagged as non-client, so after a rebuild the list
  // holds the current day cells in child order, which the tests take as date order.
  static std::vector<NamedDrawingObject*> Days(Calendar* calendar) {
    std::vector<NamedDrawingObject*> days;
    for (TreeNode* n : ChildrenOf(calendar))
      if (NamedDrawingObject* d = DrawableOf(n);
          d && !(d->flags & kObjMarkedDestroy) && !(d->draw_style & kDrawStyleNonClient))
        days.push_back(d);
    return days;
  }
  static std::string TextOf(NamedObject* object) { return object->GetText() ? object->GetText() : ""; }
};

using CalendarDays = CalendarTest;

// 1 February 2004 is a Sunday, weekday 0, so the first cell stands in column 0. lastDay is
// exclusive: it is the day after the 29th. 29 days need five rows, 300 / 5 = 60 pixels each.
TEST_F(CalendarDays, February2004HasTwentyNineCellsFromColumnSunday) {
  Calendar* calendar = NewCalendar("feb", Day(2004, 2, 1), kLayHorizontal | kLayWrap);
  calendar->ConfigureChildren(nullptr);
  const std::vector<NamedDrawingObject*> days = Days(calendar);
  ASSERT_EQ(days.size(), 29u);
  EXPECT_EQ(calendar->year, 2004);
  EXPECT_EQ(calendar->month, 2);
  EXPECT_EQ(calendar->weekday, 0);
  EXPECT_EQ(calendar->lastDay - calendar->firstDay, 29);
  EXPECT_EQ(TextOf(days[0]), "1");
  EXPECT_EQ(TextOf(days[28]), "29");
  // Five weeks of seven columns, 100 x 60 pixels each.
  EXPECT_NEAR(X(days[0]), 0, 1e-2);
  EXPECT_NEAR(X(days[6]), 600, 1e-2);
  EXPECT_NEAR(days[7]->PositionBeforeTransform().y / U(), 60, 1e-2);
  EXPECT_NEAR(X(days[7]), 0, 1e-2);
  EXPECT_NEAR(days[28]->PositionBeforeTransform().y / U(), 240, 1e-2);
  // The day cells are laid out and shown, not saved and not picked.
  EXPECT_TRUE(days[0]->flags & kObjInternal);
  EXPECT_FALSE(days[0]->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(days[0]->draw_style & kDrawStylePickDisable);
}

TEST_F(CalendarDays, TheFirstDayStandsInTheColumnOrRowOfItsWeekday) {
  // 1 March 2004 is a Monday; 1 July 2004 a Thursday.
  Calendar* across = NewCalendar("march", Day(2004, 3, 1), kLayHorizontal | kLayWrap);
  across->ConfigureChildren(nullptr);
  EXPECT_NEAR(X(Days(across)[0]), 100, 1e-2);
  EXPECT_NEAR(X(Days(across)[6]), 0, 1e-2);
  // Down columns: six weeks from the right, Thursday's row first.
  Calendar* down = NewCalendar("july", Day(2004, 7, 1), kLayVertical | kLayWrap);
  down->height = PixelCode(210);
  down->ConfigureChildren(nullptr);
  const std::vector<NamedDrawingObject*> days = Days(down);
  ASSERT_EQ(days.size(), 31u);
  // Thursday is weekday 4, and 4 + 31 = 35 places fill exactly five weeks, so a column is 140 wide
  // and a row 210 / 7 = 30 high. Index 3 is Sunday the 4th, which opens the next column at row 0.
  const float columnWidth = 700.0f / 5;
  EXPECT_NEAR(X(days[0]), 700 - columnWidth, 1e-2);
  EXPECT_NEAR(days[0]->PositionBeforeTransform().y / U(), 4 * 30, 1e-2);
  EXPECT_NEAR(X(days[3]), 700 - 2 * columnWidth, 1e-2);
  EXPECT_NEAR(days[3]->PositionBeforeTransform().y / U(), 0, 1e-2);
  down->layout |= kLayHorizontal;
  down->ConfigureChildren(nullptr);
  EXPECT_NEAR(X(days[0]), 0, 1e-2);
  EXPECT_NEAR(X(days[3]), columnWidth, 1e-2);
}

// 2004 is a leap year, so five days from the 26th run 26, 27, 28, 29 and 1. Without kLayWrap they
// share the width, 700 / 5 = 140 each, and the weekday of the first one gives no offset.
TEST_F(CalendarDays, AGivenNumberOfDaysStartsOnTheGivenDayInOneRow) {
  Calendar* calendar = NewCalendar("week", Day(2004, 2, 26), kLayHorizontal);
  calendar->days = 5;
  calendar->ConfigureChildren(nullptr);
  const std::vector<NamedDrawingObject*> days = Days(calendar);
  ASSERT_EQ(days.size(), 5u);
  EXPECT_EQ(TextOf(days[0]), "26");
  EXPECT_EQ(TextOf(days[4]), "1");
  EXPECT_NEAR(X(days[1]), 140, 1e-2);
}

TEST_F(CalendarDays, AHugeDayCountFromAScriptIsCapped) {
  Calendar* calendar = NewCalendar("years", Day(2004, 1, 1), kLayHorizontal | kLayWrap);
  calendar->days = 2'000'000'000;
  calendar->Build();
  EXPECT_EQ(calendar->lastDay - calendar->firstDay, kMaxCalendarDays);
  EXPECT_EQ(Days(calendar).size(), size_t(kMaxCalendarDays));
}

TEST_F(CalendarDays, AFollowingCalendarShowsTheNextMonthAcrossTheYear) {
  Calendar* december = NewCalendar("december", Day(2003, 12, 1), kLayHorizontal | kLayWrap);
  Calendar* next = NewCalendar("next", 0, kLayHorizontal | kLayWrap);
  // The second calendar has no start date and takes its month from prev_calendar. Configuring it
  // builds december first, and the month after December 2003 is January 2004.
  next->prev_calendar = december;
  december->AddRefObject(next);
  next->ConfigureChildren(nullptr);
  EXPECT_TRUE(december->built);
  EXPECT_EQ(next->year, 2004);
  EXPECT_EQ(next->month, 1);
  EXPECT_EQ(next->day, 1);
  EXPECT_EQ(Days(next).size(), 31u);
  // A change of the first one passes on to the one that follows it.
  december->Initialize();
  next->Initialize();
  december->start_date = Day(2004, 5, 17);
  // The attribute is named by the address of its field, and the new value is stored before the
  // call. 17 to 31 May are 15 days; the change then passes on and the next calendar shows June
  // with its 30.
  december->WhenAttributeChanged(&december->start_date);
  EXPECT_EQ(Days(december).size(), 15u);
  EXPECT_EQ(next->month, 6);
  EXPECT_EQ(Days(next).size(), 30u);
}

// Building a first builds its predecessor b, whose own predecessor a is already being built. The
// ring is cut there: b falls back on its start date in August, and a takes the month after it,
// September, not its own January.
TEST_F(CalendarDays, CalendarsFollowingEachOtherInARingStillBuild) {
  Calendar* a = NewCalendar("a", Day(2004, 1, 1), kLayHorizontal);
  Calendar* b = NewCalendar("b", Day(2004, 8, 1), kLayHorizontal);
  a->prev_calendar = b;
  b->AddRefObject(a);
  b->prev_calendar = a;
  a->AddRefObject(b);
  a->Initialize();
  b->Initialize();
  a->ConfigureChildren(nullptr);
  EXPECT_EQ(b->month, 8);
  EXPECT_EQ(a->month, 9);
  a->WhenAttributeChanged(&a->start_date);
  EXPECT_TRUE(a->built);
  EXPECT_TRUE(b->built);
}

// Commas, semicolons and line breaks part the list, so month 3 is the third entry. A list too
// short for the month, two entries for month 5, falls back on the built-in name, as a null list
// does.
TEST_F(CalendarDays, YearAndMonthNamesGoToTheirCompanions) {
  auto* yearText = Make<Label>("Label", "year", root_);
  auto* monthText = Make<Label>("Label", "month", root_);
  const struct {
    const char* list;
    int month;
    const char* shown;
  } cases[] = {
      {nullptr, 1, "Janurary"},       {nullptr, 12, "December"}, {"Jan,Feb;Mar\nApr", 3, "Mar"},
      {"Jan,Feb;Mar\nApr", 4, "Apr"}, {"Jan,Feb", 5, "May"},
  };
  for (const auto& c : cases) {
    Calendar* calendar = NewCalendar("named", Day(1999, c.month, 1), kLayHorizontal);
    calendar->month_list = c.list ? NewString(c.list) : nullptr;
    calendar->year_text = yearText;
    calendar->month_text = monthText;
    calendar->Build();
    EXPECT_EQ(TextOf(yearText), "1999");
    EXPECT_EQ(TextOf(monthText), c.shown) << c.month;
    // The labels are shared by the cases and were not registered with AddRefObject, so each
    // calendar lets go of them before they are reused or freed.
    calendar->year_text = nullptr;
    calendar->month_text = nullptr;
  }
}

TEST_F(CalendarDays, NoStartDayShowsTheCurrentMonthFromItsFirstDay) {
  Calendar* calendar = NewCalendar("now", 0, kLayHorizontal | kLayWrap);
  calendar->ConfigureChildren(nullptr);
  int32_t today = 0;
  int32_t now = 0;
  GetCurrentDateTime(today, now);
  short y = 0, m = 0, d = 0, w = 0;
  GetDate(today, y, m, d, w);
  EXPECT_EQ(calendar->year, y);
  EXPECT_EQ(calendar->month, m);
  EXPECT_EQ(calendar->day, 1);
  // DaysInMonth counts months from 0, while the calendar and GetDate count from 1.
  EXPECT_EQ(int(Days(calendar).size()), DaysInMonth(m - 1, IsLeapYear(y)));
}

TEST_F(CalendarDays, DayCellsAreCopiesOfTheHiddenSample) {
  Calendar* calendar = NewCalendar("sampled", Day(2004, 2, 1), kLayHorizontal | kLayWrap);
  auto* sample = Make<Frame>("Frame", "sample", calendar);
  auto* container = Make<Frame>("Frame", "day_container", sample);
  Make<Label>("Label", "day_text", container);
  calendar->cell_sample = sample;
  sample->AddRefObject(calendar);
  calendar->Initialize();
  EXPECT_TRUE(sample->draw_style & kDrawStyleHidden);
  calendar->ConfigureChildren(nullptr);
  const std::vector<NamedDrawingObject*> days = Days(calendar);
  ASSERT_EQ(days.size(), 29u);
  EXPECT_NE(days[0], sample);
  EXPECT_EQ(sample->parent, calendar);
  // The copy is deep: the nested names are found again inside the day cell, and the day's number
  // is written to its day_text label. Index 9 is the 10th.
  auto* copied = DrawableOf(DrawableOf(days[9]->MyChild("day_container"))->MyChild("day_text"));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(TextOf(copied), "10");
  // A rebuild keeps the sample and makes the days afresh.
  calendar->days = 3;
  calendar->WhenAttributeChanged(&calendar->days);
  EXPECT_EQ(Days(calendar).size(), 3u);
  EXPECT_EQ(sample->parent, calendar);
}

TEST_F(CalendarDays, TheCalendarIsHitAsAWhole) {
  Calendar* calendar = NewCalendar("hit", Day(2004, 2, 1), kLayHorizontal | kLayWrap);
  calendar->ConfigureChildren(nullptr);
  EXPECT_TRUE(calendar->draw_style & kDrawStyleGroup);
  unsigned long code = 99;
  NamedDrawingObject* child = nullptr;
  const XY at = calendar->ActualDrawPosition();
  // The point lies over a day cell of the second row, but day cells are not picked and the
  // calendar answers for them: distance 0 and code 1. At x = 750, beyond the 700 wide calendar,
  // the answer is 100000 and code 0. The code starts at 99 so that an unwritten result would show.
  EXPECT_EQ(calendar->CheckHitState(at.x + 150 * U(), at.y + 70 * U(), code, child, nullptr, 1), 0);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(calendar->CheckHitState(at.x + 750 * U(), at.y + 70 * U(), code, child, nullptr, 1), 100000.0f);
  EXPECT_EQ(code, 0u);
}

}  // namespace
