/*
 * Fills a frame with one cell per day, numbers and colours the cells, and places them in a single
 * run or in weeks of seven. Build settles the range from firstDay up to but not including lastDay
 * and makes the cells; PlaceDays reads that range and the first day's weekday to arrange them. A
 * new sample, date setting or predecessor goes through Rebuild, and all but a new sample are then
 * passed to the following calendar. That chain relies on Initialize having registered each
 * calendar with its predecessor.
 */
#include "engine/ui/controls/tables/calendar.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/list.h"
#include "engine/core/memory.h"
#include "engine/core/text_utils.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/label/label.h"

namespace {

constexpr int kNewDayFontSize = 24;
// The distance CheckHitState reports for a miss; a hit reports 0.
constexpr float kCalendarMiss = 100000.0f;

// The entry of `day_color` for a weekday: Sunday, Saturday, then Monday to
// Friday.
size_t DayColourIndex(int weekday) {
  if (weekday == 0) return 0;
  if (weekday == 6) return 1;
  // Monday (1) takes entry 2 and Friday (5) entry 6.
  return size_t(weekday) + 1;
}

int32_t FirstOfMonth(int year, int month) {
  int32_t date = 0;
  SetDate(date, short(year), short(month), 1);
  return date;
}

int32_t FirstOfFollowingMonth(int32_t date) {
  short year = 0, month = 0, day = 0, weekday = 0;
  GetDate(date, year, month, day, weekday);
  // December rolls over into January of the next year. Whichever day of the month is given, the
  // result is the same.
  return month >= 12 ? FirstOfMonth(year + 1, 1) : FirstOfMonth(year, month + 1);
}

std::string DecimalText(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return text;
}

// A child on its way to destruction and a sample kept among the children (marked non-client by
// KeepSample) do not count as days.
bool IsDayCell(NamedDrawingObject* d) {
  return d && !(d->flags & kObjMarkedDestroy) && !(d->draw_style & kDrawStyleNonClient);
}

// The drawable that shows a day cell's number: its "day_text", that of its
// "day_container", else the cell itself.
NamedDrawingObject* DayTextHolder(NamedDrawingObject* cell) {
  NamedDrawingObject* text = DrawableOf(cell->MyChild("day_text"));
  if (!text)
    if (NamedDrawingObject* container = DrawableOf(cell->MyChild("day_container")))
      text = DrawableOf(container->MyChild("day_text"));
  return text ? text : cell;
}

}  // namespace

Calendar::Calendar(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  draw_style |= kDrawStyleGroup;
}

// ---- References -------------------------------------------------------------------------------

NamedDrawingObject* Calendar::Sample() { return cell_sample ? DrawableOf(cell_sample) : nullptr; }

void Calendar::KeepSample() {
  NamedDrawingObject* sample = Sample();
  if (!sample) return;
  sample->draw_style |= kDrawStyleHidden;
  // A sample that lives below the calendar would otherwise be taken for a day cell; one that lives
  // elsewhere only needs hiding.
  if (IsAncestorOf(sample, nullptr)) sample->draw_style |= kDrawStyleNonClient;
}

void Calendar::Initialize() {
  // References read with the calendar are registered here, so that a
  // predecessor finds its follower among the objects referring to it.
  for (NamedObject* held : {prev_calendar, cell_sample, year_text, month_text})
    if (held && !held->referrers.Contains(this)) held->AddRefObject(this);
  KeepSample();
  Frame::Initialize();
}

void Calendar::Clearance() {
  MemFree(month_list);
  month_list = nullptr;
  MemFree(day_color);
  day_color = nullptr;
  Frame::Clearance();
}

// The sample may itself be a child, so the references are given up while the children still exist.
void Calendar::BeforeChildClearance() {
  for (NamedObject** held : {&prev_calendar, &cell_sample, &year_text, &month_text}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Frame::BeforeChildClearance();
}

void* Calendar::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&prev_calendar, &cell_sample, &year_text, &month_text}) {
    if (gone && *held == gone) {
      *held = nullptr;
      // The answer is the address of the field just cleared; an object held in none of the four is
      // left to the frame.
      return held;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

void Calendar::RefObjectChanged(NamedObject* old, NamedObject* now) {
  bool matched = false;
  for (NamedObject** held : {&prev_calendar, &cell_sample, &year_text, &month_text}) {
    if (old && *held == old) {
      *held = now;
      // One object may fill several fields, so the search goes on after a match.
      matched = true;
    }
  }
  if (!matched) Frame::RefObjectChanged(old, now);
}

// The link is stored in the follower alone, so it is looked up among the referrers. These may also
// hold other kinds of objects, or calendars that use this one in another field, hence both tests.
Calendar* Calendar::Follower() {
  for (NamedObject* r = referrers.First(); r; r = referrers.Next())
    if (auto* next = dynamic_cast<Calendar*>(r); next && next->prev_calendar == this) return next;
  return nullptr;
}

// ---- Attributes -------------------------------------------------------------------------------

void Calendar::WhenAttributeChanged(void* member) {
  // Values set before initialization build nothing here; ConfigureChildren makes the days later,
  // or a follower does when it needs this calendar's range.
  if ((flags & kObjInitialized) && !passingOn_) {
    if (member == &cell_sample && cell_sample) {
      KeepSample();
      Rebuild();
    } else if (member == &start_date || member == &days || member == &prev_calendar) {
      Rebuild();
      // With A, B and C in a ring, a change in A rebuilds A, then B, then C; C finds A still
      // marked and stops.
      passingOn_ = true;
      // Naming the follower's prev_calendar as the changed member sends it through this same
      // branch, so the change travels down the whole chain.
      if (Calendar* next = Follower(); next && !next->passingOn_) next->WhenAttributeChanged(&next->prev_calendar);
      passingOn_ = false;
    }
  }
  Frame::WhenAttributeChanged(member);
}

// The order matters: placing needs the new cells and range, and the update comes once both are in
// place.
void Calendar::Rebuild() {
  Build();
  ConfigureChildren(nullptr);
  UpdateSelf(0);
}

// ---- Building ---------------------------------------------------------------------------------

int32_t Calendar::FirstShownDay() {
  int32_t first = start_date;
  auto* previous = dynamic_cast<Calendar*>(prev_calendar);
  // A predecessor in the middle of its own Build has no settled range yet, so within a ring the
  // start falls back to start_date or today.
  if (previous && previous != this && !previous->building_) {
    // Building the predecessor on demand makes the result independent of which calendar is laid
    // out first.
    if (!previous->built) previous->Build();
    first = FirstOfFollowingMonth(previous->firstDay);
  }
  // A start_date of 0 counts as unset and gives the first of the current month; any other value is
  // used as it is, even in mid-month.
  if (first != 0) return first;
  int32_t today = 0;
  int32_t now = 0;
  GetCurrentDateTime(today, now);
  short y = 0, m = 0, d = 0, w = 0;
  GetDate(today, y, m, d, w);
  return FirstOfMonth(y, m);
}

void Calendar::Build() {
  building_ = true;
  DeleteAllChildren(0, 0, 1);
  firstDay = FirstShownDay();
  GetDate(firstDay, year, month, day, weekday);
  // The sum is taken in 64 bits so that a late start cannot overflow before it is capped. With
  // firstDay 100 and days 7 the cells run from 100 to 106 and lastDay is 107.
  const int64_t end = days > 0 ? int64_t(firstDay) + std::min(days, kMaxCalendarDays) : FirstOfFollowingMonth(firstDay);
  lastDay = int32_t(std::min<int64_t>(end, std::numeric_limits<int32_t>::max()));
  for (int32_t date = firstDay; date < lastDay; ++date) {
    NamedDrawingObject* cell = MakeDayCell();
    if (!cell) break;
    FillDayCell(cell, date);
  }
  ShowYearAndMonth();
  built = 1;
  building_ = false;
}

// A missing sample and a failed copy both lead to the plain label. Only that label gets
// kNewDayFontSize; a copy keeps the look of its sample.
NamedDrawingObject* Calendar::MakeDayCell() {
  if (NamedDrawingObject* sample = Sample())
    if (NamedDrawingObject* copy = DrawableOf(dynamic_cast<NamedObject*>(CopyObject(sample, this)))) return copy;
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Label") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  Label* label = LabelOf(type->NewObject(nullptr, this));
  if (label) label->text.font_size = kNewDayFontSize;
  return label;
}

void Calendar::FillDayCell(NamedDrawingObject* cell, int32_t date) {
  cell->flags |= kObjInternal;
  // A copy carries the sample's hidden and non-client bits. Left set, they would keep it out of
  // sight and make IsDayCell pass over it.
  cell->draw_style &= ~(kDrawStyleHidden | kDrawStyleNonClient);
  cell->draw_style |= kDrawStylePickDisable;
  NamedDrawingObject* holder = DayTextHolder(cell);
  short y = 0, m = 0, d = 0, w = 0;
  GetDate(date, y, m, d, w);
  holder->SetText(DecimalText(d).c_str(), 0);
  const std::span<const RGBA> colours = ColourBlockElements(day_color);
  // A weekday beyond the end of day_color leaves the label's own colour alone.
  if (Label* label = LabelOf(holder); label && DayColourIndex(w) < colours.size())
    label->SetTextColor(colours[DayColourIndex(w)]);
  cell->Initialize();
}

std::string Calendar::MonthName() const {
  std::string name;
  if (month_list) {
    List<char*> names;
    IsolateString(month_list, names);
    // Entries count from 1 as `month` does, so March takes the third. A short list or an empty
    // entry leaves the name empty and brings in the English one.
    int index = 1;
    for (char* entry = names.First(); entry && name.empty(); entry = names.Next(), ++index)
      if (index == month) name = entry;
    // The name is a copy by now, so the split entries can be released.
    names.DeepClearance();
  }
  if (name.empty())
    if (const char* english = GetMonthName(month)) name = english;
  return name;
}

void Calendar::ShowYearAndMonth() {
  if (year_text) year_text->SetText(DecimalText(year).c_str(), 1);
  if (month_text) month_text->SetText(MonthName().c_str(), 1);
}

// ---- Layout -----------------------------------------------------------------------------------

bool Calendar::ConfigureChildren(void* /*arg*/) {
  flags |= kObjConfiguring;
  bool anyDay = false;
  for (TreeNode* n : ChildrenOf(this)) anyDay = anyDay || IsDayCell(DrawableOf(n));
  if (!anyDay) Build();
  PlaceDays();
  flags &= ~static_cast<unsigned long>(kObjConfiguring);
  flags |= kObjConfigured;
  return true;
}

void Calendar::PlaceDays() {
  std::vector<NamedDrawingObject*> cells;
  const int64_t n = int64_t(lastDay) - firstDay;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* d = DrawableOf(node); IsDayCell(d) && int64_t(cells.size()) < n) cells.push_back(d);
  // Past this point n is at least 1, because no cell is collected otherwise; the divisions by n
  // depend on it.
  if (cells.empty()) return;
  const WH client = ClientSize();
  const float W = client.w;
  const float H = client.h;
  const float pixel = frame_scalars::Unit();
  const bool wrap = (layout & kLayWrap) && n > 7;
  // The first week is short by `weekday` places. A month of 31 days that starts on Wednesday (3)
  // needs (3 + 30) / 7 + 1 = 5 lines; one that starts on Saturday (6) needs 6.
  const int64_t lines = (weekday + n - 1) / 7 + 1;
  float x = 0, y = 0, cw = 0, ch = 0;
  if (layout & kLayVertical) {
    float step = 1;
    if (wrap) {
      cw = W / float(lines);
      ch = H / 7;
      y = float(weekday) * ch;
      // In a vertical grid each week is a column, and the horizontal bit merely picks the
      // direction: weeks run from the left with it, from the right edge without it.
      const bool rightward = layout & kLayHorizontal;
      x = rightward ? 0 : W - cw;
      step = rightward ? 1.0f : -1.0f;
    } else {
      cw = W;
      ch = H / float(n);
    }
    for (NamedDrawingObject* cell : cells) {
      cell->PositionConfigure(x, y, 1);
      cell->SetGeometric(cw, ch);
      y += ch;
      // Seven additions of H / 7 may end slightly below H, so the column turns over one pixel
      // early; an exact test could place an eighth cell below the box.
      if (y >= H - pixel) {
        y = 0;
        x += step * cw;
      }
    }
    return;
  }
  if (wrap) {
    cw = W / 7;
    ch = H / float(lines);
    // Only the first line starts indented; later ones begin at 0, so each weekday keeps its
    // column.
    x = float(weekday) * cw;
  } else {
    ch = H;
    cw = n > 0 ? W / float(n) : W / 7;
  }
  for (NamedDrawingObject* cell : cells) {
    cell->PositionConfigure(x, y, 1);
    cell->SetGeometric(cw, ch);
    x += cw;
    if (x >= W - pixel) {
      x = 0;
      y += ch;
    }
  }
}

// ---- Hits -------------------------------------------------------------------------------------

float Calendar::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& /*child*/, XY* local,
                              unsigned char boxOnly) {
  if (HitBox(x, y, local, boxOnly)) {
    code = kHitCodeHit;
    return 0;
  }
  code = 0;
  return kCalendarMiss;
}
