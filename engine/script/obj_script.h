// One pending or running script: the statement block of an owner object
// (its "enter" block after a load), held by the context's script list until
// it has run to the end. Each statement of the block runs at most once,
// however often the script is stepped.
#pragma once

#include <cstdint>

class NamedObject;
class ObjEnvironment;
class ObjExpr;

constexpr uint16_t kScriptFinished = 8;

class ObjScript {
 public:
  ObjScript(NamedObject* scriptOwner, ObjExpr* statements) : owner(scriptOwner), block(statements) {}
  // Frees the environment the script made for itself.
  ~ObjScript();
  ObjScript(const ObjScript&) = delete;
  ObjScript& operator=(const ObjScript&) = delete;

  bool Finished() const { return state == kScriptFinished; }
  // Runs the statements that have not run yet, for the owner, in `env`
  // (its first environment with an owner lends it for the step) or in an
  // environment of the script's own.
  void Step(ObjEnvironment* env);

  NamedObject* owner;
  ObjExpr* block;
  ObjEnvironment* environment = nullptr;
  uint16_t state = 0;
  // The script is being stepped; a removal while it runs only marks it
  // dropped, and the stepping walk frees it afterwards.
  bool stepping = false;
  bool dropped = false;

 private:
  void RunStatements();
};
