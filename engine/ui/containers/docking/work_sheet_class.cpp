// The script classes "Caption" (on "Sash"), "CaptionTopLevel" (on
// "Caption") and "WorkSheet" (on "Frame") with the set "WorkSheetStyle" and
// the work sheet's natives.
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/work_sheet.h"

namespace {

template <void (*Step)(WorkSheet&)>
unsigned long SheetNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (WorkSheet* sheet = WorkSheetOf(self)) Step(*sheet);
  return 0;
}

void FullScreen(WorkSheet& sheet) { sheet.FullScreenToggle(); }
void Iconize(WorkSheet& sheet) { sheet.Iconize(true); }
void Maximize(WorkSheet& sheet) { sheet.Maximize(true); }
void Restore(WorkSheet& sheet) { sheet.Restore(true); }
void Close(WorkSheet& sheet) { sheet.Close(); }
void Activate(WorkSheet& sheet) { sheet.Activate(true, 0); }
void Deactivate(WorkSheet& sheet) { sheet.Deactivate(true, 0); }

ObjType* RegisterWorkSheetStyle() {
  auto* style = new TypeSet("WorkSheetStyle");
  style->AddName("NoCaption", 0);
  style->AddName("FullScreen", 1);
  return style;
}

}  // namespace

void InitializeCaptionClasses() {
  ObjType* sash = RegisteredType("Sash");
  ObjType* frame = RegisteredType("Frame");
  if (!g_scriptContext || !sash || !frame || RegisteredType("Caption")) return;
  ObjType* drawable = KernelType(kKernelDrawable);
  auto* caption = new MakingClass<Caption>("Caption", sash);
  RedeclareAsMade(RegisteredType("Caption"), {"style", "width", "height", "draw_style"});
  {
    SampleFields<Caption> f(caption);
    f.Add("logo", drawable, &Caption::logo);
    f.Add("title_image", drawable, &Caption::title_image);
  }
  new MakingClass<CaptionTopLevel>("CaptionTopLevel", caption);
  ObjType* style = RegisterWorkSheetStyle();
  auto* sheet = new MakingClass<WorkSheet>("WorkSheet", frame);
  {
    SampleFields<WorkSheet> f(sheet);
    f.Add("style", style, &WorkSheet::style);
    f.Add("caption", caption, &WorkSheet::caption);
    f.Add("sheet", frame, &WorkSheet::sheet);
  }
  AddNativeMethods(sheet,
                   {
                       {"FullScreenToggle", nullptr, SheetNative<FullScreen>, {}},
                       {"Iconize", nullptr, SheetNative<Iconize>, {}},
                       {"Maximize", nullptr, SheetNative<Maximize>, {}},
                       {"Restore", nullptr, SheetNative<Restore>, {}},
                       {"Close", nullptr, SheetNative<Close>, {}},
                       {"Activate", nullptr, SheetNative<Activate>, {}},
                       {"Deactivate", nullptr, SheetNative<Deactivate>, {}},
                   },
                   1, RegisteredTypeOrAny);
}
