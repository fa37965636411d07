// Test support of the drawable script class: a platform context with the
// real kernel types and the classes of InitializeDrawableClasses, whose
// application hooks record what they are asked; the host's root object
// compiled from script text; direct calls of a class's natives; and an
// animation maker that records the plans it is handed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/form_data.h"
#include "engine/platform/key_point_starters.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "tests/support/compile_body.h"
#include "tests/support/script_host.h"

namespace testing_support {

class DrawableScriptContext : public PlatformContext {
 public:
  // Object groups of any members, by name.
  void JoinObjectGroup(const char* group, NamedObject* member) override {
    std::vector<NamedObject*>& members = objectGroups[group];
    if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
  }
  void LeaveObjectGroup(const char* group, NamedObject* member) override { std::erase(objectGroups[group], member); }
  std::vector<NamedObject*> ObjectGroupObjects(const char* group) override { return objectGroups[group]; }
  std::map<std::string, std::vector<NamedObject*>> objectGroups;
  void StartHttpCommand(NamedDrawingObject*, const HttpRequest& request) override { sent.push_back(request); }
  NamedDrawingObject* LoadHyperTarget(const char* link, const char*, NamedDrawingObject*) override {
    links.push_back(link);
    return nullptr;
  }
  std::string SearchFile(const char* name, NamedObject*, const char* kind) override {
    calls.push_back(std::string("search ") + kind + " " + name);
    return {};
  }
  void ShowWaitingCursor(bool show, NamedDrawingObject*) override { calls.push_back(show ? "wait" : "no wait"); }
  // The places a test gives the application, else its working folder.
  GuestPlaces ApplicationPlaces() override { return places ? *places : PlatformContext::ApplicationPlaces(); }
  NamedObject* GetCursor(const char* name) override {
    calls.push_back(std::string("cursor ") + name);
    auto found = cursors.find(name);
    return found == cursors.end() ? nullptr : found->second;
  }
  // The timer events waiting, in the order they were added.
  struct Timer {
    NamedObject* target;
    uint32_t code;
    uint32_t interval;
  };
  void AddTimerEvent(uint16_t, NamedObject* target, uint32_t code, void*, uint32_t interval) override {
    timers.push_back(Timer{target, code, interval});
  }
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override {
    std::erase_if(timers, [&](const Timer& t) { return t.target == target && (int32_t(code) < 0 || t.code == code); });
  }
  std::vector<Timer> timers;
  // Redraw requests wait under the first object asked for until
  // UpdateApplication draws them; `updates` counts those draws.
  void RequestUpdate(NamedDrawingObject* object, std::optional<os::Region>) override {
    if (!pendingUpdateRoot) pendingUpdateRoot = object;
  }
  void UpdateApplication() override {
    if (pendingUpdateRoot) ++updates;
    pendingUpdateRoot = nullptr;
  }
  int updates = 0;
  std::optional<GuestPlaces> places;
  std::map<std::string, NamedObject*> cursors;
  std::vector<HttpRequest> sent;
  std::vector<std::string> links;
  std::vector<std::string> calls;
};

// Makes a plain child named like the plan's animation and keeps the plan.
class RecordingAnimationMaker : public KeyPointAnimationMaker {
 public:
  bool IsRunning(NamedObject* animation) override { return running.count(animation) > 0; }
  NamedObject* StartAnimation(NamedDrawingObject* actor, const KeyPointPlan& plan) override {
    plans.push_back(plan);
    return new NamedObject(animationClass->ClassID(), plan.name, static_cast<NamedNode*>(actor));
  }
  ObjType* animationClass = nullptr;
  std::map<NamedObject*, bool> running;
  std::vector<KeyPointPlan> plans;
};

class DrawableScriptHost {
 public:
  DrawableScriptHost()
      : host_((RegisterModules(std::span(&kDrawingModule, 1)), std::make_unique<DrawableScriptContext>())) {
    InitializeDrawableClasses();
    maker.animationClass = new ObjClass("KPAnimation", KernelType(kKernelObject));
    SetKeyPointAnimationMaker(&maker);
  }
  ~DrawableScriptHost() { SetKeyPointAnimationMaker(nullptr); }

  DrawableScriptContext& Context() { return static_cast<DrawableScriptContext&>(host_.Context()); }
  NamedObject* Root() { return host_.Root(); }
  // Compiles the body into the root; answers the number of errors.
  int Compile(const std::string& body) { return CompileBodyInto(host_.Root(), body, text_); }
  NamedDrawingObject* Drawable(const char* name) {
    return dynamic_cast<NamedDrawingObject*>(NamedObjectOf(host_.Root()->MyChild(name)));
  }
  // Runs the root's method `name` without arguments and answers its Int;
  // -999999 when the call failed or gave none.
  int RunInt(const char* name = "run") {
    ObjType* cls = Root()->MyClass();
    ObjName* found = cls ? cls->SearchMember(name) : nullptr;
    ObjMeltedClass* method = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
    if (!method || !method->FirstIO()) return -999999;
    TaggedValue result;
    auto* io = static_cast<TypeIO*>(method->FirstIO());
    const bool ran = (method->Call(nullptr, Root(), nullptr, io, result, Root(), Root()) & 1) == 0;
    const int value = ran && result.Kind() == kValueInt ? result.value.i : -999999;
    result.Clearance();
    return value;
  }

  RecordingAnimationMaker maker;

 private:
  ScriptHost host_;
  std::string text_;
};

// Arguments for a direct native call, in the order they are added, freed
// with the object.
class Arguments {
 public:
  Arguments() = default;
  ~Arguments() {
    for (TaggedValue& value : values_) value.Clearance();
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  Arguments& Number(const char* name, float value) {
    Value v = ZeroValue();
    v.f = value;
    return Add(name, KernelTag(kKernelFloat), v);
  }
  Arguments& Int(const char* name, int value) {
    Value v = ZeroValue();
    v.i = value;
    return Add(name, KernelTag(kKernelInt), v);
  }
  Arguments& Text(const char* name, const char* text) {
    Value v = ZeroValue();
    v.s = NewString(text);
    return Add(name, KernelTag(kKernelString), v);
  }
  Arguments& Floats(const char* name, int slot, std::initializer_list<float> values) {
    auto* block = static_cast<float*>(MemAlloc(values.size() * sizeof(float)));
    int i = 0;
    for (float f : values) block[i++] = f;
    Value v = ZeroValue();
    v.p = block;
    return Add(name, KernelTag(slot), v);
  }
  // The record the native reads; the values go into it.
  NativeArguments* Get() {
    if (!record_) {
      record_ = std::make_unique<NativeArguments>(std::make_shared<std::vector<std::string>>(names_));
      for (size_t position = 0; position < values_.size(); ++position) record_->Bind(position, values_[position]);
    }
    return record_.get();
  }

 private:
  Arguments& Add(const char* name, TypeTag* tag, Value v) {
    names_.emplace_back(name);
    values_.emplace_back(tag, v);
    return *this;
  }
  std::vector<std::string> names_;
  std::vector<TaggedValue> values_;
  std::unique_ptr<NativeArguments> record_;
};

// Calls the native method of the object's class by name; false when the
// class has no such native. As a call binds them, the arguments go to the
// places of their parameters in the method's first interface; one the
// interface lacks is not given.
inline bool CallNative(NamedObject* object, const char* method, NativeArguments* args, TaggedValue& result) {
  ObjName* found = object->MyClass()->SearchMember(method);
  auto* native = found && found->IsType() ? dynamic_cast<ObjFrozenClass*>(static_cast<ObjType*>(found)) : nullptr;
  if (!native || !native->native) return false;
  auto names = std::make_shared<std::vector<std::string>>();
  auto* first = native->interfaces.Head();
  if (ObjType* io = first ? first->item : nullptr; io && io->IsIOType())
    for (const TypeIO::Parameter& parameter : static_cast<TypeIO*>(io)->Parameters())
      names->emplace_back(parameter.element->Name());
  NativeArguments placed(names);
  for (size_t given = 0; args && given < args->Count(); ++given) {
    const auto place = std::find(names->begin(), names->end(), args->NameAt(given));
    if (const TaggedValue* value = args->At(given); value && place != names->end())
      placed.Lend(size_t(place - names->begin()), *value);
  }
  native->native(object, &placed, result, nullptr);
  return true;
}

}  // namespace testing_support
