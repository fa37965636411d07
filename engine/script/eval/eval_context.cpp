/*
 * Joins the evaluator to the application context and holds the state of the step budget and of the
 * call depth. Each use of g_scriptContext tests it first: without a context, reports are dropped,
 * lookups answer null and nothing counts as quitting. The budget needs no context:
 * SetScriptStepBudget arms it, TakeScriptStep comes to TakeBudgetedStep only while budgetOn is
 * set, and a refused step silences ReportScriptFailure until the budget is set again.
 */
#include "engine/script/eval/eval_context.h"

#include <cstdio>
#include <string>

#include "engine/core/named_node.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

// Main thread only, as all evaluation.
uint64_t stepsLeft = 0;
bool exhausted = false;

}  // namespace

namespace eval_detail {

bool budgetOn = false;
int callDepth = 0;

// The refused step sets the flag, not the last one granted: with a budget of 2, two calls answer
// true and only the third marks the budget as exhausted.
bool TakeBudgetedStep() {
  if (stepsLeft > 0) {
    --stepsLeft;
    return true;
  }
  if (!exhausted) std::fputs("Script step budget exhausted: the running script is stopped\n", stderr);
  exhausted = true;
  return false;
}

}  // namespace eval_detail

void SetScriptStepBudget(uint64_t steps) {
  eval_detail::budgetOn = steps > 0;
  stepsLeft = steps;
  exhausted = false;
}

uint64_t ScriptStepsLeft() { return eval_detail::budgetOn ? stepsLeft : 0; }
bool ScriptStepBudgetExhausted() { return eval_detail::budgetOn && exhausted; }

void ReportScriptFailure(NamedObject* owner, const SourcePlace& place) {
  // A stopped script fails everywhere at once: its one message is enough.
  if (!g_scriptContext || ScriptStepBudgetExhausted()) return;
  g_scriptContext->NoteFailedStatement(place.Text());
  g_scriptContext->ReportException(owner);
  g_scriptContext->NoteFailedStatement({});
}

void NoteValueWithoutType(const char* target) {
  if (!g_scriptContext) return;
  std::string fault = "a value without a type is assigned";
  if (target && *target) fault += std::string(" to \"") + target + "\"";
  g_scriptContext->NoteRunTimeFault(std::move(fault));
}

bool ApplicationQuitting() { return g_scriptContext && (g_scriptContext->StateFlags & kStateQuit); }

ObjType* ClassNamed(const char* name) {
  if (!g_scriptContext || !name) return nullptr;
  ObjType* type = g_scriptContext->GetObjectClass(name);
  // The kernel void type counts as no class, so callers need to test for null only.
  return type == KernelType(kKernelVoid) ? nullptr : type;
}

NamedObject* SearchGlobalScriptName(const char* name, SearchResult& result) {
  return g_scriptContext ? g_scriptContext->SearchGlobalName(name, result) : nullptr;
}

void ReleaseClassCode(unsigned long id) {
  if (g_scriptContext) g_scriptContext->DeleteType(id);
}

// Standard error gets the message once per process, but the context is told at every call that
// goes too deep.
void eval_detail::NoteCallTooDeep() {
  static bool told = false;
  if (!told) std::fputs("Script calls nested too deeply: the innermost call fails\n", stderr);
  told = true;
  if (g_scriptContext)
    g_scriptContext->NoteRunTimeFault("calls nested more than " + std::to_string(kMaxScriptCallDepth) + " deep");
}
