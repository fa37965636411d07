// EventReplace (script class "EventReplace"): a scheduled event that makes
// a new object, as EventCreate does, and replaces an old dynamic object
// named replace_name by it, through a transition when one is given.
#pragma once

#include <cstdint>

#include "engine/animation/event.h"

class Transition;

class EventReplace : public EventCreate {
 public:
  EventReplace(const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void DoEvent() override;

  char* replaceName = nullptr;      // script "replace_name", owned
  NamedObject* transition = nullptr;  // script "transition", referenced
  uint16_t keepZorder = 0;          // Bool, script "keep_zorder"

 private:
  // The first dynamic object named replace_name in the scope of `where`.
  NamedObject* FindOld(NamedObject* where);
  NamedObject* MakeNew(NamedObject* where, NamedObject* old);
  void Settle(NamedObject* made, NamedObject* where, NamedObject* old);
};
