#include "engine/script/script_context.h"

#include "engine/core/named_node.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/content/content_store.h"
#include "engine/script/error_log.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

ScriptContext* g_scriptContext = nullptr;

ScriptContext::ScriptContext(long nameTableSize)
    : CoreContext(nameTableSize), defaultParser(std::make_unique<Parser>()) {
  g_scriptContext = this;
  // Class identifiers name this context's classes from now on.
  MoveClassEpoch();
  // A context made where a freed one lay starts with a log of its own.
  NoteErrorLogChanged();
}

NamedNode* ScriptContext::GetClassLibrary() {
  if (!ClassLibrary) ClassLibrary = new NamedNode("$ClassLibrary", NameTable);
  return ClassLibrary;
}

ScriptContext::~ScriptContext() {
  // The teardown reads its own state through the global context (a context
  // made later may have been destroyed before this one and left none).
  ScriptContext* const previous = g_scriptContext;
  g_scriptContext = this;
  StateFlags |= kStateDestroying;
  // Objects still in use are freed too: nothing will use them any more.
  DeletionQueue.FreeAll();
  // Workers stop, and parked trees go while their classes still exist.
  content_.reset();
  fileFilterState.reset();
  StateFlags |= kStateClassTeardown | kStateTreeFreed;
  // A type a script declares in an object of one of the engine's own
  // classes lives under that class, which the library may free after a
  // type made later (a picture type).
  FreeObjectTree(ClassLibrary);
  ClassLibrary = nullptr;
  ClearAllScripts();
  errorNameTable.reset();
  defaultParser.reset();
  // The trees still entered in the name table are objects of this layer:
  // they go while the context they reach through is still whole.
  FreeNameTable();
  CloseUnattendedReports();
  g_scriptContext = previous == this ? nullptr : previous;
  MoveClassEpoch();
}
