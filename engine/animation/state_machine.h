// StateMachine: named states, a current state and the transitions between
// them. Its "StateTransition" children (TransitionItem) name source and
// destination states, or "all", and an action block. "Goto" runs the
// actions of every transition from the current state to the named one, in
// child order, and makes that state current; without such a transition
// nothing happens. The machine keeps no time of its own: it runs inside
// the script call that moves it, on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"

class ObjBlock;
class ObjEnvironment;

class TransitionItem : public NamedObject {
 public:
  TransitionItem(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;

  char* source = nullptr;      // script "source": state names or "all", owned
  char* dest = nullptr;        // script "dest": state names or "all", owned
  ObjBlock* action = nullptr;  // script "action"; the block is a child of the tree
};

enum class GotoResult : uint8_t { kDone, kNoCurrentState, kNestedTooDeep };

class StateMachine : public NamedObject {
 public:
  StateMachine(unsigned long classID, const char* name, NamedObject* parent);

  // Builds the states, the transition table and the current state.
  void Initialize() override;
  void Clearance() override;
  // A transition deleted or freed leaves the table: its action never runs.
  void ClearChildRecord(NamedObject* child) override;

  // Runs the transitions from the current state to `state` and makes it
  // current; nothing without such a transition. `caller` is the
  // environment of the calling script, when there is one.
  GotoResult Goto(const char* state, ObjEnvironment* caller);
  // Whether the current state is called exactly `state`.
  bool InState(const char* state) const;
  // The name of the current state; null without one.
  const char* CurrentState() const;

  char* states = nullptr;     // script "states", owned
  char* initState = nullptr;  // script "init_state", owned

  // States a machine declares at most, and the depth of "Goto" calls that
  // actions may nest inside one another (a loop of transitions that go on
  // at once ends there).
  static constexpr size_t kMaxStates = 1024;
  static constexpr int kMaxNestedGoto = 64;
  // Destinations and actions the table of one machine holds at most.
  static constexpr size_t kMaxTableEntries = 65536;

 private:
  struct Destination {
    std::string state;
    std::vector<TransitionItem*> items;  // children of the machine, in child order
  };
  struct State {
    std::string name;
    std::vector<Destination> destinations;
  };
  static constexpr size_t kNoState = size_t(-1);

  void BuildStates();
  // With `report`, names of no declared state are reported.
  void BuildTable(bool report);
  void AddActionNode(TransitionItem* item, size_t source, bool report);
  bool TableFull(bool report);
  Destination& DestinationOf(size_t source, const std::string& state);
  const Destination* FindDestination(size_t source, const char* state) const;
  size_t StateIndex(const std::string& name) const;
  bool Listed(size_t source, const std::string& state, const TransitionItem* item) const;
  void RunActions(size_t source, const Destination& destination, ObjEnvironment* caller);
  void ReportFault(const std::string& fault);
  bool Deleted() const { return flags & (kObjMarkedDestroy | kObjDeleteFlag); }

  std::vector<State> states_;
  size_t current_ = kNoState;
  size_t tableEntries_ = 0;
  bool tableCut_ = false;
  int gotoDepth_ = 0;
};
