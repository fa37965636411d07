// The script classes "SlidingList", "Header" and "Ruler" (on "Frame") with
// the set "HeaderStyle".
#include <utility>

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/inputs/ruler.h"
#include "engine/ui/controls/inputs/sliding_list.h"

namespace {

// The field option of an attribute that refers to an object the owner
// follows and releases.
constexpr unsigned long kReferenceField = 0x400;

void RegisterHeader(ObjType* frame) {
  auto* style = new TypeSet("HeaderStyle");
  style->AddName("HeadMovable", 0);
  style->AddName("FirstHeadFixed", 1);
  SampleFields<Header> f(new MakingClass<Header>("Header", frame));
  RedeclareAsMade(RegisteredType("Header"), {"hspacing", "vspacing"});
  f.Add("style", style, &Header::style);
  MarkField(f.Add("divider", KernelType(kKernelDrawable), &Header::divider), kReferenceField);
}

void RegisterRuler(ObjType* frame) {
  SampleFields<Ruler> f(new MakingClass<Ruler>("Ruler", frame));
  ObjType* geo = KernelType(kKernelGeoScalar);
  const struct {
    const char* name;
    float Ruler::*member;
    float fallback;
  } lengths[] = {{"length", &Ruler::length, 10.0f}, {"origin", &Ruler::origin, 0}, {"span", &Ruler::span, 1.0f},
                 {"mark_offset", &Ruler::mark_offset, 0}};
  const struct {
    const char* name;
    int Ruler::*member;
    int fallback;
  } counts[] = {{"start", &Ruler::start, 0}, {"subdivision_num", &Ruler::subdivision_num, 0}, {"round", &Ruler::round, 1}};
  for (const auto& c : counts) f.Add(c.name, KernelType(kKernelInt), c.member, IntValue(c.fallback));
  for (const auto& l : lengths) f.Add(l.name, geo, l.member, FloatValue(l.fallback));
  f.Add("increase", KernelType(kKernelFloat), &Ruler::increase, FloatValue(1.0f));
  f.Add("mark_color", KernelType(kKernelColor), &Ruler::mark_color);
  for (auto [name, member] : {std::pair{"halfmark", &Ruler::halfmark}, std::pair{"mark", &Ruler::mark},
                              std::pair{"submark", &Ruler::submark}})
    MarkField(f.Add(name, KernelType(kKernelDrawable), member), kReferenceField);
}

}  // namespace

void InitializeHeaderClasses() {
  ObjType* frame = RegisteredType("Frame");
  if (!g_scriptContext || RegisteredType("Header") || !frame) return;
  new MakingClass<SlidingList>("SlidingList", frame);
  RegisterHeader(frame);
  RegisterRuler(frame);
}
