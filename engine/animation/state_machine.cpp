/*
 * Builds a lookup table out of transition objects and moves a machine from state to state by it.
 * Initialize splits the declared names into states_, then files the child transitions under their
 * source states and destinations; Goto looks up the pair of current and wanted state, runs the
 * listed actions and then sets current_. Names are matched exactly, and states are held by index
 * into states_. Actions are script that can delete transitions or call Goto again, so the table
 * may be rebuilt in the middle of a run.
 */
#include "engine/animation/state_machine.h"

#include "engine/core/memory.h"
#include "engine/core/text_utils.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

namespace {

void FreeName(char*& text) {
  MemFree(text);
  // HasNames answers false from here on, so BuildTable passes over a transition whose source was
  // freed.
  text = nullptr;
}

bool HasNames(const char* text) { return text && *text; }

// The word "all" stands for every state: "a" or "A", then "ll" or "LL".
bool IsAll(const char* text) {
  return text && (text[0] == 'a' || text[0] == 'A') &&
         ((text[1] == 'l' && text[2] == 'l') || (text[1] == 'L' && text[2] == 'L')) && text[3] == 0;
}

// The names of a list split at commas, semicolons and line breaks.
std::vector<std::string> Words(const char* list) {
  List<char*> items;
  IsolateString(list, items);
  std::vector<std::string> words;
  for (char* item = items.First(); item; item = items.Next()) words.emplace_back(item);
  items.DeepClearance();
  return words;
}

std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

}  // namespace

// ---- TransitionItem --------------------------------------------------------------------------

TransitionItem::TransitionItem(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void TransitionItem::Initialize() {
  const bool first = !(flags & kObjInitialized);
  if (first)
    if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  flags |= kObjSingleton;
  NamedObject::Initialize();
}

void TransitionItem::Clearance() {
  FreeName(source);
  FreeName(dest);
  NamedObject::Clearance();
}

// ---- StateMachine ----------------------------------------------------------------------------

StateMachine::StateMachine(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void StateMachine::Initialize() {
  const bool first = !(flags & kObjInitialized);
  flags |= kObjSingleton;
  NamedObject::Initialize();
  if (first)
    if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  // The order matters: the table is indexed by position in states_, and the initial state is
  // looked up there too. A repeated Initialize puts the machine back to init_state; without one it
  // has no current state.
  BuildStates();
  BuildTable(true);
  current_ = HasNames(initState) ? StateIndex(initState) : kNoState;
  if (HasNames(initState) && current_ == kNoState)
    ReportFault("init_state " + Quoted(initState) + " is no state of state machine " + Quoted(Name()));
}

void StateMachine::Clearance() {
  states_.clear();
  current_ = kNoState;
  FreeName(states);
  FreeName(initState);
  NamedObject::Clearance();
}

void StateMachine::ClearChildRecord(NamedObject* child) {
  // Rebuilt without reports, as unknown names were told by Initialize. BuildTable skips items that
  // carry a delete flag; current_ stays valid because states_ keeps its size.
  if (dynamic_cast<TransitionItem*>(child) && !Deleted()) BuildTable(false);
  NamedObject::ClearChildRecord(child);
}

void StateMachine::BuildStates() {
  states_.clear();
  std::vector<std::string> names = Words(states);
  if (names.size() > kMaxStates) {
    ReportFault("state machine " + Quoted(Name()) + " declares " + std::to_string(names.size()) +
                " states; it keeps the first " + std::to_string(kMaxStates));
    names.resize(kMaxStates);
  }
  // A name declared twice gets two entries, but StateIndex finds the first.
  for (std::string& name : names) states_.push_back({std::move(name), {}});
}

void StateMachine::BuildTable(bool report) {
  for (State& state : states_) state.destinations.clear();
  tableEntries_ = 0;
  tableCut_ = false;
  for (TreeNode* node : ChildrenOf(this)) {
    auto* item = dynamic_cast<TransitionItem*>(NamedObjectOf(node));
    if (!item || (item->flags & (kObjMarkedDestroy | kObjDeleteFlag)) || !HasNames(item->source)) continue;
    // "all" means every state when it is the whole text; as one word of a list it is looked up
    // like a name, and the missing match is not reported.
    if (IsAll(item->source))
      for (size_t i = 0; i < states_.size(); ++i) AddActionNode(item, i, report);
    for (const std::string& word : Words(item->source)) {
      const size_t source = StateIndex(word);
      if (source != kNoState)
        AddActionNode(item, source, report);
      else if (report && !IsAll(word.c_str()))
        ReportFault("transition " + Quoted(item->Name()) + " leaves " + Quoted(word.c_str()) +
                    ", no state of state machine " + Quoted(Name()));
    }
  }
}

void StateMachine::AddActionNode(TransitionItem* item, size_t source, bool report) {
  if (!HasNames(item->dest)) return;
  std::vector<std::string> targets;
  if (IsAll(item->dest))
    for (const State& state : states_) targets.push_back(state.name);
  else
    targets = Words(item->dest);
  for (const std::string& target : targets) {
    // Destinations and actions both count, so a first pair costs two entries. One transition from
    // "all" to "all" over 256 states reaches 65536 after 128 source states, and the rest is left
    // out.
    if (TableFull(report)) return;
    DestinationOf(source, target).items.push_back(item);
    ++tableEntries_;
  }
}

bool StateMachine::TableFull(bool report) {
  if (tableEntries_ < kMaxTableEntries) return false;
  if (report && !tableCut_)
    ReportFault("the transitions of state machine " + Quoted(Name()) + " go beyond " +
                std::to_string(kMaxTableEntries) + " entries; the rest are left out");
  tableCut_ = true;
  return true;
}

StateMachine::Destination& StateMachine::DestinationOf(size_t source, const std::string& state) {
  std::vector<Destination>& destinations = states_[source].destinations;
  for (Destination& destination : destinations)
    if (destination.state == state) return destination;
  ++tableEntries_;
  return destinations.emplace_back(Destination{state, {}});
}

const StateMachine::Destination* StateMachine::FindDestination(size_t source, const char* state) const {
  for (const Destination& destination : states_[source].destinations)
    if (destination.state == state) return &destination;
  return nullptr;
}

size_t StateMachine::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return i;
  return kNoState;
}

// Compares addresses without reading item, which may have been freed by an earlier action.
bool StateMachine::Listed(size_t source, const std::string& state, const TransitionItem* item) const {
  const Destination* destination = FindDestination(source, state.c_str());
  if (!destination) return false;
  for (const TransitionItem* listed : destination->items)
    if (listed == item) return true;
  return false;
}

GotoResult StateMachine::Goto(const char* state, ObjEnvironment* caller) {
  if (current_ == kNoState) return GotoResult::kNoCurrentState;
  // 64 calls may be open at once; the 65th is refused before any lookup.
  if (gotoDepth_ >= kMaxNestedGoto) return GotoResult::kNestedTooDeep;
  const Destination* destination = state ? FindDestination(current_, state) : nullptr;
  // No transition counts as done, with current_ unchanged; a null name ends here too.
  if (!destination) return GotoResult::kDone;
  const std::string target = state;
  const size_t source = current_;
  ++gotoDepth_;
  RunActions(source, *destination, caller);
  --gotoDepth_;
  // The machine is still in its old state while actions run, so a Goto inside one starts from
  // there. Its result is replaced when the outer call ends: with A to B open, an inner move to C
  // is followed by B. A target that is no declared state leaves the machine without a current one.
  current_ = StateIndex(target);
  return GotoResult::kDone;
}

void StateMachine::RunActions(size_t source, const Destination& destination, ObjEnvironment* caller) {
  // An action may delete transitions, which rebuilds the table: the run
  // goes through a copy, and a transition that left the table is passed.
  const std::string target = destination.state;
  const std::vector<TransitionItem*> items = destination.items;
  for (TransitionItem* item : items) {
    if (Deleted()) return;
    if (!Listed(source, target, item)) continue;
    ObjBlock* action = item->action;
    if (!action) return;
    NamedObject* owner = action->Encloser();
    ObjEnvironment* env = CreateNewEnv(nullptr, caller, action);
    env->owner = owner ? owner : item;
    TaggedValue result;
    const unsigned long outcome = action->Evaluate(env, result, 1);
    result.Clearance();
    DeleteEnv(env);
    // The failure is reported against the transition, after its environment is gone, and the next
    // action still runs.
    if ((outcome & EvalFailed) && g_scriptContext) g_scriptContext->ReportException(item);
  }
}

bool StateMachine::InState(const char* state) const {
  return current_ != kNoState && state && states_[current_].name == state;
}

const char* StateMachine::CurrentState() const {
  // Points into states_, so the text lasts until the states are rebuilt or cleared.
  return current_ == kNoState ? nullptr : states_[current_].name.c_str();
}

void StateMachine::ReportFault(const std::string& fault) {
  if (!g_scriptContext) return;
  g_scriptContext->NoteRunTimeFault(fault);
  g_scriptContext->ReportException(this);
}
