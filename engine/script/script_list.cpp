// The context's list of running scripts and its saved lists.
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {
thread_local List<ObjScript*>* t_scriptCollector = nullptr;
}

ScriptCollector::ScriptCollector(List<ObjScript*>& list) : previous_(t_scriptCollector) { t_scriptCollector = &list; }

ScriptCollector::~ScriptCollector() { t_scriptCollector = previous_; }

void ScriptContext::RegisterScript(NamedObject* owner, ObjExpr* block) {
  List<ObjScript*>& list = t_scriptCollector ? *t_scriptCollector : RunningScripts;
  list.Append(new ObjScript(owner, block));
}

void ScriptContext::RemoveOwnerScripts(List<ObjScript*>& list, LinkNode<ObjScript*>*& cursor, NamedObject* owner) {
  ObjScript* script = list.First();
  while (script) {
    if (script->owner != owner) {
      script = list.Next();
      continue;
    }
    // A script that is running is only marked: its walk frees it.
    if (script->stepping) {
      script->dropped = true;
      script = list.Next();
      continue;
    }
    // A cursor on a removed entry would dangle: the walk resumes from the start.
    if (cursor == list.SaveCurrent()) cursor = nullptr;
    list.RemoveCurrent();
    delete script;
    script = list.Current();
  }
}

void ScriptContext::UnregisterScript(NamedObject* owner) {
  LinkNode<ObjScript*>* cursor = RunningScripts.SaveCurrent();
  RemoveOwnerScripts(RunningScripts, cursor, owner);
  for (auto& saved : savedScripts_) RemoveOwnerScripts(saved->scripts, saved->cursor, owner);
  RunningScripts.RestoreCurrent(cursor);
}

void ScriptContext::DoScript(ObjEnvironment* env) {
  ObjScript* first = RunningScripts.First();
  ObjScript* script = first;
  while (script) {
    // Already being stepped further up the stack (a nested loop came back
    // here): the outer step owns it.
    if (script->stepping) {
      script = RunningScripts.Next();
      continue;
    }
    script->stepping = true;
    script->Step(env);
    script->stepping = false;
    if (script->dropped) {
      // Its owner or its list went while it ran: freed without telling the
      // owner. A list cleared meanwhile ends the walk.
      const bool listed = RunningScripts.Remove(script) == script;
      delete script;
      if (!listed || (StateFlags & kStateQuit)) return;
      script = RunningScripts.Current();
      if (script == first) break;
      continue;
    }
    if (StateFlags & kStateQuit) return;
    ObjScript* at = RunningScripts.Current();
    if (!at || !at->Finished()) {
      script = RunningScripts.Next();
      continue;
    }
    RunningScripts.RemoveCurrent();
    NamedObject* finishedOwner = at->owner;
    delete at;
    if (finishedOwner) finishedOwner->ScriptFinished();
    script = RunningScripts.Current();
    if (script == first) break;
  }
}

void ScriptContext::PushScripts() {
  std::unique_ptr<SavedScripts> saved = spareScripts_ ? std::move(spareScripts_) : std::make_unique<SavedScripts>();
  saved->cursor = RunningScripts.SaveCurrent();
  saved->scripts.Combine(RunningScripts);
  savedScripts_.push_back(std::move(saved));
}

void ScriptContext::PopScripts() {
  ClearScripts();
  if (savedScripts_.empty()) return;
  std::unique_ptr<SavedScripts> saved = std::move(savedScripts_.back());
  savedScripts_.pop_back();
  RunningScripts.Combine(saved->scripts);
  RunningScripts.RestoreCurrent(saved->cursor);
  saved->cursor = nullptr;
  spareScripts_ = std::move(saved);
}

// Every script dropped from a list is freed: once out of the lists no owner
// could find it again. One that is being stepped is only marked: its walk
// frees it when the step returns.
void ScriptContext::FreeScripts(List<ObjScript*>& list) {
  for (ObjScript* script = list.First(); script; script = list.Next()) {
    if (script->stepping)
      script->dropped = true;
    else
      delete script;
  }
  list.Clearance();
}

void ScriptContext::ClearScripts() { FreeScripts(RunningScripts); }

void ScriptContext::ClearAllScripts() {
  FreeScripts(RunningScripts);
  for (auto& saved : savedScripts_) FreeScripts(saved->scripts);
  savedScripts_.clear();
}
