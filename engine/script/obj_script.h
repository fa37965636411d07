// One pending or running script: the statement block of an owner object
// (its "enter" block after a load), held by the context's script list until
// it has run to the end.
#pragma once

#include <cstdint>

class NamedObject;
class ObjExpr;

constexpr uint16_t kScriptFinished = 8;

class ObjScript {
 public:
  ObjScript(NamedObject* scriptOwner, ObjExpr* statements) : owner(scriptOwner), block(statements) {}
  bool Finished() const { return state == kScriptFinished; }

  NamedObject* owner;
  ObjExpr* block;
  uint16_t state = 0;
};
