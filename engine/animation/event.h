// Timed events: the children of a schedule. An Event runs its action block
// when the schedule reaches its time; a RepeatEvent falls due again at random
// intervals, an EventCreate first makes an object and an EventDelete first
// deletes one. The tree owns the events; a schedule only points at them.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

class ObjBlock;

class Event : public NamedObject {
 public:
  Event(const char* name, NamedObject* parent);

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  // Runs the action, when there is one, in an environment of its own.
  virtual void DoEvent();

  int32_t time = 0;            // script "time": milliseconds after the schedule's start
  ObjBlock* action = nullptr;  // script "action"; the block is a child of the tree, not owned here
  int32_t dueTime = 0;         // when the event fires next, after the schedule's start

 protected:
  Event(unsigned long classID, const char* name, NamedObject* parent);
};

class RepeatEvent : public Event {
 public:
  RepeatEvent(const char* name, NamedObject* parent);

  // The interval to the next firing: the bounds when equal, else a random
  // value between them (never 0 or below).
  int32_t DrawInterval() const;

  int32_t reserved = 0;      // kept from compiled files, used by nothing
  int32_t minInterval = 50;  // script "min_interval"
  int32_t maxInterval = 50;  // script "max_interval"
  int32_t times = -1;        // script "times"; -1: without end
  int32_t doneCount = 0;     // firings in the current run
};

class EventCreate : public Event {
 public:
  EventCreate(const char* name, NamedObject* parent);

  void Clearance() override;
  // Makes the object (or loads it from a file), then runs the action.
  void DoEvent() override;
  // With from_file the class name is a file's name and is written as one.
  void WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type, NamedObject* classFileObject,
                       const char* prefix, unsigned long options) override;

  char* className = nullptr;  // script "class_name", owned
  char* objName = nullptr;    // script "obj_name", owned
  uint16_t fromFile = 0;      // script "from_file"

 protected:
  EventCreate(unsigned long classID, const char* name, NamedObject* parent);
};

class EventDelete : public Event {
 public:
  EventDelete(const char* name, NamedObject* parent);

  void Clearance() override;
  // Deletes the object obj_name names, then runs the action.
  void DoEvent() override;

  char* objName = nullptr;  // script "obj_name", owned
};
