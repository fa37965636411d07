/*
 * Gives scripts the Schedule class, its event classes and its style set, and handles the short
 * clause form of a schedule's body in both directions. When a body starts with "at", the parser
 * turns each well-formed clause into an event parented to the schedule, where a later run finds it
 * among the children. The writer turns compiled clause records back into the same text, so the
 * grammar in the two has to stay in step. Fields are registered by measuring their places on
 * sample objects, and the base event class comes before the classes derived from it.
 */
#include "engine/animation/schedule_classes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/animation/event.h"
#include "engine/animation/schedule.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/block.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"

namespace {

// ---- The clause form of a schedule's body ----------------------------------------------------

bool IsWord(Lexica& lexer, const char* word) {
  // "every" and "times" reach the parser as ordinary identifiers, so they are told apart by their
  // text, and the case of the letters counts.
  return lexer.Sym() == kSymIdentifier && std::strcmp(lexer.Text(), word) == 0;
}

bool IsOperator(Lexica& lexer, const char* op) {
  return lexer.Sym() == kSymOperator && std::strcmp(lexer.Text(), op) == 0;
}

// A value of the Time type; false (the lexer where it was) without one.
bool ReadTimeValue(SYCompiler& compiler, NamedObject* owner, int32_t& out) {
  // On failure `out` keeps its old value. ReadClause relies on this: a missing time leaves 0, and
  // a missing upper interval leaves the lower one.
  ObjType* time = KernelType(kKernelTime);
  TaggedValue value;
  if (!time || time->ReadInstanceValue(&compiler, value, owner) <= 0) return false;
  out = value.value.i;
  return true;
}

// The count before "times": an integer literal, perhaps negative.
bool ReadCount(Lexica& lexer, int32_t& count) {
  // The minus is consumed only when an integer follows, so a false return leaves the lexer where
  // it was.
  const bool negative = IsOperator(lexer, "-") && lexer.PeerSym() == kSymInteger;
  if (negative) lexer.GetSym();
  if (lexer.Sym() != kSymInteger) return false;
  count = negative ? -lexer.GetInteger() : lexer.GetInteger();
  lexer.GetSym();
  return true;
}

// What one clause says before its block is compiled. "at 1000 for every 200 || 500 do 3 times"
// gives time 1000, every, intervals 200 and 500, counted and count 3; without a count it stays at
// -1, which means endless.
struct Clause {
  int32_t time = 0;
  bool every = false;
  int32_t lowInterval = 0;
  int32_t highInterval = 0;
  bool counted = false;
  int32_t count = -1;
};

// Makes the clause's event under the schedule and compiles its block with
// the event as owner and scope, then initialises it.
void MakeClauseEvent(SYCompiler& compiler, Schedule& schedule, const Clause& clause) {
  Event* event = nullptr;
  // A count of 0 makes a plain event, which fires once. Any negative count becomes -1 below, so
  // "-3 times" repeats without end, while "3 times" fires three times.
  if (clause.every && clause.count != 0) {
    auto* repeating = new RepeatEvent(nullptr, &schedule);
    // The bounds may be written in either order: "500 || 200" still gives a minimum of 200 and a
    // maximum of 500.
    repeating->minInterval = std::min(clause.lowInterval, clause.highInterval);
    repeating->maxInterval = std::max(clause.lowInterval, clause.highInterval);
    repeating->times = clause.counted && clause.count > 0 ? clause.count : -1;
    event = repeating;
  } else {
    event = new Event(nullptr, &schedule);
  }
  event->time = clause.time;
  event->flags |= kObjSingleton | (schedule.flags & kObjOtherFile);
  // The block is compiled between these pushes and the pops below, which undo them in reverse
  // order; a return in between would leave the compiler working for this event.
  compiler.PushOwner(event);
  compiler.PushScope(event);
  TaggedValue value;
  NamedObject* node = nullptr;
  // A block is read as a constant; what else was compiled stays in the
  // event and goes with it.
  if (compiler.ExpressionValue(KernelType(kKernelBlock), value, node, 12, false) >= 0 && !node)
    event->action = static_cast<ObjBlock*>(value.value.p);
  compiler.PopScope();
  compiler.PopOwner();
  // Comes last, so that time, interval, count and action are already set when the event is
  // initialised.
  event->Initialize();
}

// Reads one clause and makes at most one event. A missing time or keyword is reported and reading
// goes on, but a missing "at" or block gives the clause up and moves on towards its semicolon,
// which ReadClassBody then steps over.
void ReadClause(SYCompiler& compiler, Schedule& schedule) {
  Lexica& lexer = compiler.Lexer();
  if (lexer.Sym() != kSymAt) {
    lexer.ErrorRegister("at expected");
    lexer.GetToSym(kSymSemicolon);
    return;
  }
  lexer.GetSym();
  Clause clause;
  if (!ReadTimeValue(compiler, &schedule, clause.time)) lexer.ErrorRegister("time expression expected");
  if (lexer.Sym() == kSymFor) {
    clause.every = true;
    lexer.GetSym();
    if (IsWord(lexer, "every"))
      lexer.GetSym();
    else
      lexer.ErrorRegister("EveryExpected");
    if (!ReadTimeValue(compiler, &schedule, clause.lowInterval)) lexer.ErrorRegister("time interval expected");
    // Set before "||" is looked for, so "every 200" alone means from 200 to 200.
    clause.highInterval = clause.lowInterval;
    if (IsOperator(lexer, "||")) {
      lexer.GetSym();
      // Without a second value the single interval stands for both.
      ReadTimeValue(compiler, &schedule, clause.highInterval);
    }
  }
  if (lexer.Sym() != kSymDo) lexer.ErrorRegister("do expected");
  lexer.GetSym();
  // A count is read only after "for every"; in a plain clause a number after "do" ends in the
  // missing block error.
  if (clause.every && ReadCount(lexer, clause.count)) {
    clause.counted = true;
    if (IsWord(lexer, "times")) {
      lexer.GetSym();
    } else {
      lexer.ErrorRegister("times Expected");
      // A wrong word in place of "times" is skipped, but a brace is kept, so in both "3 time {"
      // and "3 {" the block is still found and compiled.
      if (lexer.Sym() != kSymLBrace) lexer.GetSym();
    }
  }
  if (lexer.Sym() != kSymLBrace) {
    lexer.ErrorRegister("BlockExpected");
    lexer.GetToSym(kSymSemicolon);
    return;
  }
  MakeClauseEvent(compiler, schedule, clause);
}

// ---- The classes ---------------------------------------------------------------------------------

template <typename T>
using EventFactoryClass = MakingClass<T, MakeForm::kByName>;

class ScheduleClass : public EventFactoryClass<Schedule> {
 public:
  using MakingClass::MakingClass;
  // The clause form: a body that begins with "at" holds clauses up to its
  // closing "}" (or "end", or the end of the text).
  bool ReadClassBody(SYCompiler* compiler, NamedObject* object, unsigned char) override {
    auto* schedule = dynamic_cast<Schedule*>(object);
    // Returns false before any symbol is consumed, so a body in another form can still be read
    // from its start.
    if (!compiler || !schedule || compiler->Lexer().Sym() != kSymAt) return false;
    Lexica& lexer = compiler->Lexer();
    while (lexer.Sym() != kSymRBrace && lexer.Sym() != kSymEnd) {
      ReadClause(*compiler, *schedule);
      // The semicolon between clauses is optional here, because a clause with a block ends where
      // the block does.
      if (lexer.Sym() == kSymSemicolon) lexer.GetSym();
    }
    lexer.GetSym();
    return true;
  }
};

// The place of a field inside objects of the class, measured on a sample.
template <typename T>
class Layout {
 public:
  // The sample has neither name nor parent, so it joins no tree and this object alone has to free
  // it. Copying is forbidden because two copies would free the same sample.
  Layout() : sample_(new T(nullptr, nullptr)) {}
  ~Layout() { TreeNode::Free(sample_); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  template <typename F>
  FieldPlace Place(F T::*field) const {
    return FieldAt(sample_, &(sample_->*field));
  }

 private:
  T* sample_;
};

// The class is returned because the three other event classes are registered with it as their
// parent.
ObjClass* RegisterEvent(ObjType* object) {
  auto* cls = new EventFactoryClass<Event>("Event", object);
  const Layout<Event> layout;
  cls->AddField("time", KernelType(kKernelTime), layout.Place(&Event::time), IntValue(0), 1);
  cls->AddField("action", KernelType(kKernelBlock), layout.Place(&Event::action), ZeroValue(), 1);
  return cls;
}

void RegisterRepeatEvent(ObjType* event) {
  auto* cls = new EventFactoryClass<RepeatEvent>("RepeatEvent", event);
  const Layout<RepeatEvent> layout;
  cls->AddField("min_interval", KernelType(kKernelTime), layout.Place(&RepeatEvent::minInterval), IntValue(50), 1);
  cls->AddField("max_interval", KernelType(kKernelTime), layout.Place(&RepeatEvent::maxInterval), IntValue(50), 1);
  // With -1 the schedule requeues the event after every firing; any other number is compared with
  // the firings done so far.
  cls->AddField("times", KernelType(kKernelInt), layout.Place(&RepeatEvent::times), IntValue(-1), 1);
}

void RegisterEventCreate(ObjType* event) {
  auto* cls = new EventFactoryClass<EventCreate>("EventCreate", event);
  const Layout<EventCreate> layout;
  cls->AddField("class_name", KernelType(kKernelString), layout.Place(&EventCreate::className), ZeroValue(), 1);
  cls->AddField("obj_name", KernelType(kKernelString), layout.Place(&EventCreate::objName), ZeroValue(), 1);
  cls->AddField("from_file", KernelType(kKernelBool), layout.Place(&EventCreate::fromFile), ZeroValue(), 1);
}

void RegisterEventDelete(ObjType* event) {
  auto* cls = new EventFactoryClass<EventDelete>("EventDelete", event);
  const Layout<EventDelete> layout;
  cls->AddField("obj_name", KernelType(kKernelString), layout.Place(&EventDelete::objName), ZeroValue(), 1);
}

unsigned long StartNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // Goes through RequestStart and not StartSchedule, so a start asked for while the timers are
  // held back is tried again later instead of being run at once.
  if (auto* schedule = dynamic_cast<Schedule*>(self)) schedule->RequestStart();
  return 0;
}

unsigned long StopNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* schedule = dynamic_cast<Schedule*>(self)) schedule->StopSchedule();
  return 0;
}

void RegisterSchedule(ObjType* object) {
  auto* cls = new ScheduleClass("Schedule", object);
  DeclareEvents(cls, {
      {"OnLastEvent", {}},
  });
  const Layout<Schedule> layout;
  // The set is named by its text, so InitializeScheduleClasses creates "ScheduleStyle" before it
  // calls this function.
  cls->AddField("style", "ScheduleStyle", layout.Place(&Schedule::style), ZeroValue(), 1);
  cls->AddField("start_time", KernelType(kKernelTime), layout.Place(&Schedule::startTime), IntValue(0), 1);
  const std::pair<const char*, NativeFunction> methods[] = {{"Start", StartNative}, {"Stop", StopNative}};
  for (const auto& [name, native] : methods)
    cls->AddClass(name, static_cast<ObjType*>(nullptr), native, 0)->AddInterface(nullptr)->Initialize();
}

}  // namespace

// Writes one line per clause in the form ReadClause accepts. Time 1000, intervals 200 and 500,
// count 3 and no action give "at 1000 for every 200 || 500 do 3 times {};".
std::string WriteScheduleClauses(const std::vector<CompiledScheduleClause>& clauses) {
  std::string text;
  for (const CompiledScheduleClause& clause : clauses) {
    text += "at " + std::to_string(clause.time);
    if (clause.repeating) {
      text += " for every " + std::to_string(clause.minInterval) + " || " + std::to_string(clause.maxInterval) + " do ";
      // A count that is used up at once fires the event once, as does a
      // single event.
      if (clause.times != -1) text += std::to_string(std::max(clause.times, 0)) + " times ";
    } else {
      text += " do ";
    }
    // An absent action is written as an empty block, since the parser makes no event without an
    // opening brace.
    text += clause.action.value_or("{}") + ";\n";
  }
  return text;
}

void InitializeScheduleClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass("Schedule");
  // A lookup that yields the void type counts as "not registered"; any other class found ends the
  // call, so nothing is registered twice.
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* object = KernelType(kKernelObject);
  auto* style = new TypeSet("ScheduleStyle");
  // Bit positions again: 0 and 1 match the masks kScheduleAutoStart (0x1) and kScheduleLoop (0x2)
  // that Schedule tests.
  style->AddName("AutoStart", 0);
  style->AddName("Loop", 1);
  ObjClass* event = RegisterEvent(object);
  RegisterRepeatEvent(event);
  RegisterEventCreate(event);
  RegisterEventDelete(event);
  RegisterSchedule(object);
}
