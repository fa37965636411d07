/*
 * Registers the groups' value sets and classes with the script system, tying script field names to
 * C++ members. InitializeGroupClasses checks that registration can go ahead, makes the base class
 * and hands it to the helpers whose classes derive from it. Each helper makes a MakingClass, then
 * declares its fields through a SampleFields bound to it. Order counts: a base class comes before
 * the classes built on it, and a value set before the field that takes it as its type.
 */
#include "engine/ui/containers/groups/group_class.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/containers/groups/animate_group.h"
#include "engine/ui/containers/groups/flow_group.h"
#include "engine/ui/containers/groups/scrolling_window.h"
#include "engine/ui/containers/groups/trans_group.h"

namespace {

// The name flag of a field whose value names an object shown elsewhere.
constexpr unsigned long kFieldNamesObject = 0x400;

// The number paired with each name is a bit index, not a mask: "Loop" is given as 4 and matches
// kFlowLoop, which is 1 << 4 = 0x10.
ObjType* MakeSet(const char* name, std::initializer_list<std::pair<const char*, int>> members) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
  return set;
}

void RegisterAnimateGroup(ObjType* group) {
  // AutoStart is bit 1 here but bit 8 in the other two sets, so a style value can't be carried
  // from one class to another.
  ObjType* style = MakeSet("AniGroupStyle", {{"AutoStart", 1}});
  auto* cls = new MakingClass<AnimateGroup>("AnimateGroup", group);
  DeclareEvents(cls, {
      {"OnKPAnimationStart", {}},
      {"OnKPAnimationStop", {}},
  });
  SampleFields<AnimateGroup> fields(cls);
  fields.Add("style", style, &AnimateGroup::style);
  fields.Add("interval", KernelType(kKernelTime), &AnimateGroup::interval, IntValue(50));
  fields.Add("start_time", KernelType(kKernelTime), &AnimateGroup::start_time, IntValue(0));
}

void RegisterTransGroup(ObjType* group) {
  auto* cls = new MakingClass<TransGroup>("TransGroup", group);
  SampleFields<TransGroup> fields(cls);
  fields.AddAsMade("center", KernelType(kKernelXYScale), &TransGroup::center);
  fields.Add("angle", KernelType(kKernelAngle360), &TransGroup::angle);
  fields.AddAsMade("scale", KernelType(kKernelXYScale), &TransGroup::scale);
  fields.Add("shear", KernelType(kKernelXYScale), &TransGroup::shear);
}

void RegisterFlowGroup(ObjType* group, ObjType* style) {
  auto* cls = new MakingClass<FlowGroup>("FlowGroup", group);
  SampleFields<FlowGroup> fields(cls);
  // AddAt takes the address of a member rather than a member pointer, so the evolve and shift
  // fields below need a real FlowGroup to point into.
  FlowGroup* s = fields.Sample();
  ObjType* number = KernelType(kKernelFloat);
  ObjType* pair = KernelType(kKernelXYScale);
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  fields.Add("style", style, &FlowGroup::style);
  fields.Add("spacing", number, &FlowGroup::spacing);
  fields.Add("start", number, &FlowGroup::start);
  // A new FlowGroup has number at 8 and track_center unset, not at zero, so these two go through
  // AddAsMade instead of a plain Add.
  fields.AddAsMade("number", KernelType(kKernelInt), &FlowGroup::number);
  // The values passed here and in the next three lines repeat FlowGroup's member initializers
  // (100, 50, 0 and 0). Change both places together, or the declared value and a newly made object
  // will disagree.
  fields.Add("steps", KernelType(kKernelInt), &FlowGroup::steps, IntValue(100));
  fields.Add("interval", KernelType(kKernelTime), &FlowGroup::interval, IntValue(50));
  fields.Add("start_time", KernelType(kKernelTime), &FlowGroup::start_time, IntValue(0));
  fields.Add("frame_cycle", KernelType(kKernelInt), &FlowGroup::frame_cycle, IntValue(0));
  fields.Add("track", RegisteredTypeOrAny("Outline"), &FlowGroup::track);
  fields.Add("track_pos_shift", pair, &FlowGroup::track_pos_shift);
  fields.Add("track_scale_shift", pair, &FlowGroup::track_scale_shift);
  fields.Add("track_angle_shift", number, &FlowGroup::track_angle_shift);
  fields.Add("track_shear_shift", pair, &FlowGroup::track_shear_shift);
  fields.Add("track_center_shift", pair, &FlowGroup::track_center_shift);
  fields.AddAsMade("track_center", pair, &FlowGroup::track_center);
  // The records themselves: each field adds its type's head offset.
  auto evolving = [&](const std::string& stem, ObjType* type, const auto* record, const float* shift) {
    // The stem "size" gives the fields "size_evolve" and "size_shift". The joined string is a
    // temporary that dies at the end of the statement, so the pointer from c_str() is good only
    // during the call.
    fields.AddAt((stem + "_evolve").c_str(), type, record);
    fields.AddAt((stem + "_shift").c_str(), number, shift);
  };
  evolving("size", evolve, &s->size_evolve, &s->size_shift);
  evolving("flatness", evolve, &s->flatness_evolve, &s->flatness_shift);
  evolving("xcenter", evolve, &s->xcenter_evolve, &s->xcenter_shift);
  evolving("ycenter", evolve, &s->ycenter_evolve, &s->ycenter_shift);
  // The angle's record is an AngleEvolvement, not a FloatEvolvement, so it needs its own script
  // type; the lambda takes the record as auto to accept both. Its shift is still a plain float
  // like the others.
  evolving("angle", KernelType(kKernelAngleEvolve), &s->angle_evolve, &s->angle_shift);
  evolving("alpha", evolve, &s->alpha_evolve, &s->alpha_shift);
  evolving("red", evolve, &s->red_evolve, &s->red_shift);
  // FlowGroup holds blue before green, but the fields are bound by address, so the order of these
  // calls doesn't affect which member a name reaches.
  evolving("green", evolve, &s->green_evolve, &s->green_shift);
  evolving("blue", evolve, &s->blue_evolve, &s->blue_shift);
}

// Takes no group argument because the class derives from the sizable kernel type, so what is done
// to "Group" doesn't reach it.
void RegisterScrollingWindow() {
  // Bits 3 and 4 have no name, so the indices jump from 2 to 5 and XPingPong is 0x20. Closing the
  // gap would change the meaning of the later names.
  ObjType* style = MakeSet("ScrollWindowStyle", {{"XLoop", 0},
                                                 {"YLoop", 1},
                                                 {"FastScroll", 2},
                                                 {"XPingPong", 5},
                                                 {"YPingPong", 6},
                                                 {"NoUpdate", 7},
                                                 {"AutoStart", 8}});
  auto* cls = new MakingClass<ScrollingWindow>("ScrollingWindow", KernelType(kKernelSizable));
  // Looks the class up by name, so it has to follow the construction of the MakingClass above.
  RedeclareAsMade(RegisteredType("ScrollingWindow"), {"width", "height"});
  SampleFields<ScrollingWindow> fields(cls);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  fields.Add("xstep", scalar, &ScrollingWindow::xstep, FloatValue(600500));
  fields.Add("ystep", scalar, &ScrollingWindow::ystep, FloatValue(600500));
  fields.Add("style", style, &ScrollingWindow::style);
  fields.Add("clip", RegisteredTypeOrAny("Outline"), &ScrollingWindow::clip);
  MarkField(fields.Add("obj", KernelType(kKernelDrawable), &ScrollingWindow::obj), kFieldNamesObject);
  fields.Add("interval", KernelType(kKernelTime), &ScrollingWindow::interval, IntValue(50));
  fields.Add("start_time", KernelType(kKernelTime), &ScrollingWindow::start_time, IntValue(0));
  fields.Add("startx", scalar, &ScrollingWindow::startx);
  fields.Add("starty", scalar, &ScrollingWindow::starty);
}

}  // namespace

void InitializeGroupClasses() {
  ObjType* drawable = KernelType(kKernelDrawable);
  // Finding "Group" already registered makes a second call do nothing. The test comes before
  // anything is allocated, so an early return leaves no half-built set or class behind.
  if (!g_scriptContext || RegisteredType("Group") || !drawable) return;
  // These indices must stay in step with the kFlow constants in flow_group.h: Vertical at 7 is
  // 0x80, AutoStart at 8 is 0x100.
  ObjType* flowStyle = MakeSet("FlowStyle", {{"EvenDistribute", 0},
                                             {"RandomFrame", 1},
                                             {"SimpleTranslate", 2},
                                             {"Clone", 3},
                                             {"Loop", 4},
                                             {"RepaintLocal", 5},
                                             {"SameFrame", 6},
                                             {"Vertical", 7},
                                             {"AutoStart", 8}});
  auto* group = new MakingClass<ObjectGroup>("Group", drawable);
  // ObjectGroup's constructor sets x and y to 0 and its position comes from an ancestor, so the
  // two members are disabled for scripts. This is done before the derived classes are built on the
  // group.
  group->DisableMember("x");
  group->DisableMember("y");
  RegisterAnimateGroup(group);
  RegisterTransGroup(group);
  RegisterFlowGroup(group, flowStyle);
  RegisterScrollingWindow();
}
