// The script side of the page control: the set "PageControlStyle", the class
// "PageControl" with its fields and the methods "Next", "Back" and "First".
#include <utility>

#include "engine/platform/page_control.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// Each number is a bit position, not a mask, and has to agree with PageControlStyleBit: PingPong
// at 2 gives 1 << 2 = 0x4, which is kPagePingPong, and StartFirst at 4 gives 0x10.
constexpr std::pair<const char*, unsigned short> kStyleMembers[] = {
    {"AutoStart", 0}, {"Loop", 1}, {"PingPong", 2}, {"UseThread", 3}, {"StartFirst", 4},
};

// Null when the script object is not a page control; the three methods below then do nothing and
// still return 0.
PageControl* AsPageControl(NamedObject* self) { return dynamic_cast<PageControl*>(self); }

unsigned long Next(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (PageControl* control = AsPageControl(self)) control->NextPage();
  return 0;
}

unsigned long Back(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (PageControl* control = AsPageControl(self)) control->PreviousPage();
  return 0;
}

unsigned long First(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // ShowPage clamps its argument to 1..pages, so 0 ends up as page 1.
  if (PageControl* control = AsPageControl(self)) control->ShowPage(0);
  return 0;
}

}  // namespace

void InitializePageControlClass() {
  if (!g_scriptContext) return;
  // A class that is already registered ends the call here, so a repeated call does not build the
  // set and the class twice. The void kernel type counts as not registered.
  if (ObjType* known = g_scriptContext->GetObjectClass("PageControl"); known && known != KernelType(kKernelVoid))
    return;
  auto* styleSet = new TypeSet("PageControlStyle");
  for (const auto& [name, bit] : kStyleMembers) styleSet->AddName(name, bit);

  auto* cls = new MakingClass<PageControl>("PageControl", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnKey", {{"key", "KeySym"}}},
  });
  // Serves only to measure where each field lies within an object. Without a parent it joins no
  // control nodes.
  auto* sample = new PageControl(cls->ClassID(), nullptr, nullptr);
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  ObjType* drawable = KernelType(kKernelDrawable);
  cls->AddField("style", styleSet, offset(&sample->style), ZeroValue(), 1);
  cls->AddField("container", drawable, offset(&sample->container), ZeroValue(), 1);
  cls->AddField("page_folder", KernelType(kKernelFolderName), offset(&sample->page_folder), ZeroValue(), 1);
  // The defaults for pages, interval and start_time repeat the member initialisers in the header,
  // so a change to one belongs in both places.
  cls->AddField("pages", KernelType(kKernelInt), offset(&sample->pages), IntValue(10), 1);
  cls->AddField("interval", KernelType(kKernelTime), offset(&sample->interval), IntValue(5000), 1);
  cls->AddField("start_time", KernelType(kKernelTime), offset(&sample->start_time), IntValue(0), 1);
  cls->AddField("next_button", drawable, offset(&sample->next_button), ZeroValue(), 1);
  cls->AddField("back_button", drawable, offset(&sample->back_button), ZeroValue(), 1);
  cls->AddField("home_button", drawable, offset(&sample->home_button), ZeroValue(), 1);
  cls->AddField("page_number", drawable, offset(&sample->page_number), ZeroValue(), 1);
  cls->AddField("page_slider", drawable, offset(&sample->page_slider), ZeroValue(), 1);
  // The sample has to live until the last offset is taken, since the lambda works on its address.
  TreeNode::Free(sample);

  AddNativeMethods(cls,
                   {
                       {"Next", nullptr, Next, {}},
                       {"Back", nullptr, Back, {}},
                       {"First", nullptr, First, {}},
                   },
                   1, RegisteredTypeOrAny);
}
