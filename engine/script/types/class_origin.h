// Which part of the engine made each type. Registrations run inside a
// ClassOrigin that names their module or layer, and every type made
// meanwhile keeps that name: the class reference files each class under
// the part that registers it.
#pragma once

class ObjType;

class ClassOrigin {
 public:
  // Types made on this thread while the origin lives come from `origin`, a
  // text that outlives them (a literal). Origins nest: the innermost names.
  explicit ClassOrigin(const char* origin);
  ~ClassOrigin();
  ClassOrigin(const ClassOrigin&) = delete;
  ClassOrigin& operator=(const ClassOrigin&) = delete;

 private:
  const char* outer_;
};

// Records the origin in force for `type`, which is being made.
void NoteClassOrigin(const ObjType* type);

// The origin `type` was made in; null for a type made outside every origin
// (a class a script declares, a type made while a script runs).
const char* ClassOriginOf(const ObjType* type);
