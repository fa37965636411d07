// Test support of the platform layer: a context that records what the
// application model is asked, drawables that record their handler calls,
// effects and window requests, and a sound stand-in.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_stream.h"
#include "tests/support/kernel_types.h"

namespace testing_support {

// Logical units of n pixels at 96 pixels per inch.
constexpr float kPixelsPerInch = 96.0f;
// For example, Px(48) is 0.5.
constexpr float Px(float pixels) { return pixels / kPixelsPerInch; }

// Null and anonymous objects both become "?", so records can be made without checking the object
// first.
inline std::string Label(NamedObject* o) { return o && !o->IsAnonymous() ? o->Name() : "?"; }

// Stands in for the application model: it notes requests as text lines or pointers and answers
// questions from fields that a test sets beforehand. Hint, load, group and display requests share
// the calls list, so their order relative to each other can be checked.
class RecordingContext : public PlatformContext {
 public:
  void DeleteTimerEvents(NamedObject* o) override { timersDeleted.push_back(o); }
  void JoinObjectGroup(const char* group, NamedObject* o) override {
    calls.push_back(std::string("join ") + group + " " + Label(o));
  }
  std::vector<NamedObject*> timersDeleted;
  // Timer events added (target, code, interval) and the slots checked; the
  // same calls also as text lines in `timers`.
  struct AddedTimer {
    NamedObject* target;
    uint32_t code;
    uint32_t interval;
  };
  void AddTimerEvent(uint16_t repeat, NamedObject* o, uint32_t code, void* data, uint32_t interval) override {
    timersAdded.push_back({o, code, interval});
    // Fields are label, repeat count, code, data as a number and interval: repeat 2, code 7, data
    // 0 and interval 500 for "button" give "add button 2 7 0 500".
    timers.push_back("add " + Label(o) + " " + std::to_string(repeat) + " " + std::to_string(code) + " " +
                     std::to_string(reinterpret_cast<uintptr_t>(data)) + " " + std::to_string(interval));
  }
  void DeleteTimerEvent(NamedObject* o, uint32_t code) override {
    // The code is printed signed here, so 0xFFFFFFFF reads as -1, while "add" lines print it
    // unsigned.
    timers.push_back("delete " + Label(o) + " " + std::to_string(int32_t(code)));
  }
  void CheckTimer(int slot) override { timersChecked.push_back(slot); }
  NamedObject* StockCursor(int entry) override {
    // An entry the test has not set gives null and is not inserted into the map.
    auto found = stockCursors.find(entry);
    return found == stockCursors.end() ? nullptr : found->second;
  }
  std::vector<AddedTimer> timersAdded;
  std::vector<int> timersChecked;
  std::vector<std::string> timers;
  std::map<int, NamedObject*> stockCursors;

  void HideHintInfo(NamedDrawingObject* o) override { calls.push_back("hide hint " + Label(o)); }
  void HintInfoPending(NamedDrawingObject* o) override { calls.push_back("hint " + Label(o)); }
  NamedDrawingObject* LoadHyperTarget(const char* link, const char* target, NamedDrawingObject* source) override {
    // A missing target is written as "-"; the link itself must not be null.
    calls.push_back(std::string("load ") + link + " into " + (target ? target : "-") + " for " + Label(source));
    return nullptr;
  }
  void ReloadDisplayMetrics() override { calls.push_back("reload display"); }
  const char* NationTranslation(NamedObject* object, const char* text, FontNode*& font) override {
    // Null or unknown text goes on to the base class. A found translation leaves font unchanged,
    // and its pointer holds as long as the map entry does.
    auto found = text ? translations.find(text) : translations.end();
    return found != translations.end() ? found->second.c_str() : PlatformContext::NationTranslation(object, text, font);
  }
  std::vector<std::string> calls;
  std::map<std::string, std::string> translations;

  bool OutlineWindowDrag() override { return outlineWindowDrag; }
  bool IsFullScreenApplication() override { return fullScreenApplication; }
  bool outlineWindowDrag = false;
  bool fullScreenApplication = false;
};

// The arguments a handler was called with: key_status, key and pos.
struct HandlerCall {
  // Arguments are sorted by kind: tuples into points, streams into texts, the rest into numbers.
  // The first two are kept under the argument's name, except that stream texts lose it.
  std::string handler;
  std::map<std::string, uint32_t> numbers;
  std::map<std::string, XY> points;
  std::vector<std::string> texts;
};

// Replaces the hooks through which a drawable reaches scripts, sounds, animations, its parent and
// the registry. Requests made by a child are noted in the parent's lists, not in the child's.
class RecordingDrawable : public NamedDrawingObject {
 public:
  RecordingDrawable(unsigned long classId, const char* name, NamedObject* parentObject, unsigned long tag = 0)
      : NamedDrawingObject(classId, name, parentObject), extraTag(tag) {}

  // The drawable bit is present whatever extra tag is given. While the base constructor runs, this
  // override is not yet in effect, so the extra tag cannot be seen there.
  unsigned long ObjTag() override { return kTagDrawable | extraTag; }
  // Looks in pairAnswers first, then in handlers. A name in neither returns false and leaves
  // result alone, which is how a test expresses that the object has no such handler.
  bool CallScriptHandler(const char* handler, DictionaryPtr args, TaggedValue& result) override {
    // Pair answers return early and are not added to calls.
    if (auto pair = pairAnswers.find(handler); pair != pairAnswers.end()) return AnswerPair(pair->second, result);
    auto found = handlers.find(handler);
    if (found == handlers.end()) return false;
    HandlerCall call;
    call.handler = handler;
    if (args) {
      for (NamedObject* item = args->FirstItem(); item; item = args->NextItem()) {
        auto* value = static_cast<ObjectValue*>(item);
        // The tag is tested before Kind is asked; a value without a tag falls through to numbers.
        if (value->value.tag && value->value.Kind() == kValueStream) {
          auto* stream = static_cast<StringStream*>(value->value.value.p);
          for (uint32_t i = 0; i < stream->count; ++i) call.texts.push_back(stream->Texts()[i]);
        } else if (value->value.tag && value->value.Kind() == kValueTuple) {
          // Reads the tuple as two consecutive floats, so a tuple argument needs at least two
          // float elements.
          auto* block = static_cast<float*>(value->value.value.p);
          call.points[item->Name()] = XY{block[0], block[1]};
        } else {
          // Stored as an unsigned 32-bit number: an Int of -1 is found as 4294967295.
          call.numbers[item->Name()] = value->value.value.u;
        }
      }
    }
    calls.push_back(call);
    result = TaggedValue(KernelTag(kKernelInt), Value{});
    // The full value is returned, high bits included, so a test can tell 0x10000 from 1.
    result.value.u = found->second;
    return true;
  }
  // A sound that has not been seen before counts as not playing.
  bool EffectSoundPlaying(NamedObject* sound) override { return playing[sound]; }
  void PlayEffectSound(NamedObject* sound, bool play) override {
    // Remembering the state lets a later event find the sound playing and stop it.
    playing[sound] = play;
    effects.push_back(std::string(play ? "play " : "stop ") + Label(sound));
  }
  void RunEffectAnimation(NamedObject* animation, int command) override {
    // Any command other than kAnimationStart is written as "stop".
    effects.push_back(std::string(command == kAnimationStart ? "start " : "stop ") + Label(animation));
  }
  void ChildRequestFocus(NamedDrawingObject* child, unsigned char, unsigned char) override {
    requests.push_back("focus " + Label(child));
  }
  void ChildReleaseFocus() override { requests.push_back("release focus"); }
  void ChildRequestGrab(NamedDrawingObject* child, unsigned char) override {
    requests.push_back("grab " + Label(child));
  }
  void ClearFocusRecord(NamedObject* child) override { requests.push_back("clear " + Label(child)); }
  void AddActiveSensor(NamedDrawingObject* o) override { requests.push_back("sensor + " + Label(o)); }
  void RemoveActiveSensor(NamedDrawingObject* o) override { requests.push_back("sensor - " + Label(o)); }
  NamedDrawingObject* KeyTarget() override { return keyTarget; }
  NamedObject* LoadContent(const char* path, ObjType*, const char*, const char* folder, ThreadPreload*) override {
    // Nothing is loaded: the request is noted and null returned. A null folder appears as
    // "nowhere".
    hooks.push_back(std::string("load ") + path + " from " + (folder ? folder : "nowhere"));
    return nullptr;
  }
  bool ReadRegistryBoundValue() override {
    hooks.push_back("read value");
    // The answer comes from registryHasValue, which a test sets before the call.
    return registryHasValue;
  }
  void WriteRegistryBoundValue() override { hooks.push_back("write value " + Label(this)); }
  void StartBlink() override { hooks.push_back("blink"); }
  void ReleaseTexture() override { hooks.push_back("release texture " + Label(this)); }

  // Names appear in call order, with repeats kept.
  std::vector<std::string> CalledHandlers() const {
    std::vector<std::string> names;
    for (const HandlerCall& c : calls) names.push_back(c.handler);
    return names;
  }

  // Answers a tuple of the named type ("XY", "WH") holding the point.
  bool AnswerPair(const std::pair<std::string, XY>& answer, TaggedValue& result) {
    // The block is handed out through result and not freed here.
    auto* block = static_cast<float*>(MemAlloc(2 * sizeof(float)));
    block[0] = answer.second.x;
    block[1] = answer.second.y;
    Value v = ZeroValue();
    v.p = block;
    // The type is looked up by name in the current script context, so a tuple type of that name
    // must exist; the DrawableTest constructor creates "XY" and "WH".
    result = TaggedValue(g_scriptContext->GetObjectClass(answer.first.c_str()), v);
    return true;
  }

  unsigned long extraTag;
  // Handlers that answer a pair: the tuple type's name and the pair.
  std::map<std::string, std::pair<std::string, XY>> pairAnswers;
  // Handlers the object has, with the value each returns.
  std::map<std::string, uint32_t> handlers;
  std::vector<HandlerCall> calls;
  std::vector<std::string> effects;
  std::vector<std::string> requests;
  // Set by PlayEffectSound, or by a test that wants a sound to be playing already.
  std::map<NamedObject*, bool> playing;
  NamedDrawingObject* keyTarget = nullptr;
  // The hooks reached, in order.
  std::vector<std::string> hooks;
  bool registryHasValue = false;
};

class SoundStub : public NamedObject {
 public:
  SoundStub(const char* name, NamedObject* parentObject)
      : NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(parentObject)) {}
  // The kind is what makes an object count as a sound; the name alone is not enough.
  unsigned long ObjTag2() override { return kKindSound; }
};

// A context with the kernel types, the classes "Drawable" and "Composite",
// and an "XY" tuple for the "pos" arguments.
class DrawableTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the kernel types are available. The element order
  // matches the two floats that the recorder reads and writes.
  DrawableTest() {
    auto* xy = new TupleType("XY");
    xy->AddElement("x", KernelType(kKernelFloat));
    xy->AddElement("y", KernelType(kKernelFloat));
    auto* wh = new TupleType("WH");
    wh->AddElement("w", KernelType(kKernelFloat));
    wh->AddElement("h", KernelType(kKernelFloat));
  }
  RecordingDrawable* Make(const char* name, NamedObject* parentObject, unsigned long tag = 0) {
    return new RecordingDrawable(drawableClass->ClassID(), name, parentObject, tag);
  }
  RecordingDrawable* MakeComposite(const char* name, NamedObject* parentObject) {
    // The top-level tag, added to the drawable bit by ObjTag, is what sets a composite apart from
    // the objects of Make besides its class.
    return new RecordingDrawable(compositeClass->ClassID(), name, parentObject, kTagTopLevelWindow);
  }

  // The order of these members matters: the context comes first, then the kernel types, then the
  // classes whose initializers use them.
  RecordingContext context;
  KernelTypes kernel;
  ObjClass* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
  // Derives from Drawable, so drawableClass must be initialized before it.
  ObjClass* compositeClass = new ObjClass("Composite", drawableClass);
  ObjClass* winObjectClass = new ObjClass("WinObject", KernelType(kKernelObject));
};

}  // namespace testing_support
