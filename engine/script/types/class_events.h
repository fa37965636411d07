// The script events a class sends: handlers that its objects' scripts may
// write and that the engine calls by name, each with the "$input" values
// it hands over, in order. A class's registration declares them beside its
// attributes and methods; the class reference lists them.
#pragma once

#include <initializer_list>
#include <vector>

class ObjType;

// A value of a handler's "$input": its name and the name of its type.
struct EventParameter {
  const char* name;
  const char* type;
};

struct ScriptEvent {
  const char* name;
  std::vector<EventParameter> parameters;
};

// Declares events `type` sends (their names and texts are literals); an
// event declared again is replaced.
void DeclareEvents(const ObjType* type, std::initializer_list<ScriptEvent> events);

// The events `type` itself declares, in order of declaration; none for a
// type made since.
std::vector<ScriptEvent> ClassEvents(const ObjType* type);

// Forgets the events declared for a type at this address: a new type is
// being made there.
void ForgetClassEvents(const ObjType* type);
