// The script classes "TCell", "TRow" (on "Drawable"), "Table" and
// "Calendar" (on "Frame") with the set "TCellStyle".
#include <utility>

#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/controls/tables/calendar.h"
#include "engine/ui/controls/tables/table.h"
#include "engine/ui/controls/tables/table_cell.h"
#include "engine/ui/controls/tables/table_row.h"

namespace {

// The field option of an attribute that refers to an object the owner
// follows and releases.
constexpr unsigned long kFollowedReference = 0x400;

// padX, padY and sizeFlags stay out of the script class because the table's layout writes them.
void RegisterCell(ObjType* drawable, ObjType* style) {
  auto* cell = new MakingClass<TCell>("TCell", drawable);
  // TCell::SizeConfigure raises this event, and only when the content accepts the new size.
  DeclareEvents(cell, {
      {"OnSizeChanged", {}},
  });
  SampleFields<TCell> f(cell);
  ObjType* dimension = KernelType(kKernelGeoDimension);
  f.Add("width", dimension, &TCell::width);
  f.Add("height", dimension, &TCell::height);
  f.Add("rowspan", KernelType(kKernelInt), &TCell::rowspan, IntValue(1));
  f.Add("colspan", KernelType(kKernelInt), &TCell::colspan, IntValue(1));
  f.Add("bkg_color", KernelType(kKernelColor), &TCell::bkg_color);
  // The constructor starts `align` at left and top rather than 0, so the default is taken from a
  // made cell.
  f.AddAsMade("align", AlignmentSet(), &TCell::align);
  f.Add("style", style, &TCell::style);
}

void RegisterRow(ObjType* drawable) {
  SampleFields<TRow> f(new MakingClass<TRow>("TRow", drawable));
  f.Add("width", KernelType(kKernelGeoDimension), &TRow::width);
  f.Add("height", KernelType(kKernelGeoDimension), &TRow::height);
}

void RegisterCalendar(ObjType* frame) {
  auto* calendar = new MakingClass<Calendar>("Calendar", frame);
  // The constructor adds the group bit to the inherited draw_style, so the attribute is declared
  // again for this class.
  RedeclareAsMade(RegisteredType("Calendar"), {"draw_style"});
  SampleFields<Calendar> f(calendar);
  f.Add("start_date", KernelType(kKernelDate), &Calendar::start_date);
  f.Add("days", KernelType(kKernelInt), &Calendar::days);
  // The field's type is the calendar class itself, which therefore has to exist before its fields
  // are added.
  MarkField(f.Add("prev_calendar", calendar, &Calendar::prev_calendar), kFollowedReference);
  f.Add("month_list", KernelType(kKernelString), &Calendar::month_list);
  // These three and prev_calendar are the same four references that Calendar registers, releases
  // and updates; a further one belongs in those loops too.
  for (auto [name, member] :
       {std::pair{"year_text", &Calendar::year_text}, std::pair{"month_text", &Calendar::month_text},
        std::pair{"cell_sample", &Calendar::cell_sample}})
    MarkField(f.Add(name, KernelType(kKernelDrawable), member), kFollowedReference);
  f.Add("day_color", KernelType(kKernelColorStream), &Calendar::day_color);
}

}  // namespace

void InitializeTableClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* drawable = KernelType(kKernelDrawable);
  // A registered "Table" marks the work as done, so a second call changes nothing. Without "Frame"
  // or the drawable type nothing is registered, and a later call can still succeed.
  if (!g_scriptContext || RegisteredType("Table") || !frame || !drawable) return;
  auto* style = new TypeSet("TCellStyle");
  // The numbers are bit positions: 0 stands for the mask 0x1 and 1 for 0x2, matching
  // TCellStyleBit.
  style->AddName("DrawBorderAsNeeded", 0);
  style->AddName("HideBorder", 1);
  RegisterCell(drawable, style);
  RegisterRow(drawable);
  new MakingClass<Table>("Table", frame);
  RegisterCalendar(frame);
}
