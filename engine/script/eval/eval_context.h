// What the evaluator asks of the running application: reporting a failed
// statement, whether the application is quitting, classes and global
// names by name, and the script step budget. All of the evaluator's use
// of the application context goes through here.
#pragma once

#include <cstdint>

#include "engine/script/eval/source_place.h"

class NamedObject;
class ObjType;
class SearchResult;

// Reports a failed script statement run for `owner`, standing at `place`.
void ReportScriptFailure(NamedObject* owner, const SourcePlace& place);
// Tells the next report of the failure that a value without a type was
// assigned to `target` (its name; null when it has none).
void NoteValueWithoutType(const char* target);
// The application is quitting: statements stop instead of going on.
bool ApplicationQuitting();
// The class of that name; null when no class bears it.
ObjType* ClassNamed(const char* name);
// Gives a class identifier back to the context.
void ReleaseClassCode(unsigned long id);
// A bare name the running code's scopes do not know.
NamedObject* SearchGlobalScriptName(const char* name, SearchResult& result);

// The step budget: every loop pass and every call takes one step. Off (no
// limit) unless set; once it is used up every further step fails, with one
// message to standard error, until the budget is set again.
void SetScriptStepBudget(uint64_t steps);
// Steps left; 0 with the budget off.
uint64_t ScriptStepsLeft();
bool ScriptStepBudgetExhausted();
// Takes one step: false when the budget is used up.
inline bool TakeScriptStep();

// The depth of nested script calls: a call beyond the limit fails instead
// of running out of stack.
constexpr int kMaxScriptCallDepth = 1000;
namespace eval_detail {
extern bool budgetOn;
bool TakeBudgetedStep();
// Main thread only, as all evaluation.
extern int callDepth;
// Tells once that a call went beyond the depth limit.
void NoteCallTooDeep();
}  // namespace eval_detail

// Inline: every script call enters one.
class CallDepth {
 public:
  CallDepth() : entered_(eval_detail::callDepth < kMaxScriptCallDepth) {
    if (entered_)
      ++eval_detail::callDepth;
    else
      eval_detail::NoteCallTooDeep();
  }
  ~CallDepth() {
    if (entered_) --eval_detail::callDepth;
  }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;
  // False when the call went beyond the limit.
  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

inline bool TakeScriptStep() { return !eval_detail::budgetOn || eval_detail::TakeBudgetedStep(); }
