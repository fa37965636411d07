/*
 * Keeps a queue of objects that wait to be told of an event and calls the script handler
 * OnSignalWake on them. waiting_ holds one entry per wait in order of arrival, and entries_ counts
 * the entries per object; the two must change together, since the signal registers itself with an
 * object at the first entry alone. Script runs inside a wake, so the queue, the cursor and the
 * signal itself can change before a call returns.
 */
#include "engine/animation/signal.h"

#include "engine/app/handler_input.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value.h"

namespace {

// While the whole tree is torn down, waiters may be freed already and are
// not told.
bool TreeFreed() { return g_scriptContext && (g_scriptContext->StateFlags & kStateTreeFreed); }

}  // namespace

Signal::Signal(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void Signal::Initialize() {
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  flags |= kObjSingleton;
  if (!first) return;
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
}

void Signal::Clearance() {
  // Freeing the signal wakes no one; the waiters forget it.
  while (!waiting_.empty()) {
    NamedObject* waiter = waiting_.front().object;
    waiting_.pop_front();
    if (Uncount(waiter) && !TreeFreed()) waiter->SubRefObject(this);
  }
  cursor_ = kNoCursor;
  NamedObject::Clearance();
}

void* Signal::RefObjectDeleted(NamedObject* deleted) {
  // A deleted object gets no SubRefObject call here. Entries go from back to front, as an erase
  // shifts the indexes behind it.
  if (entries_.erase(deleted))
    for (size_t i = waiting_.size(); i-- > 0;)
      if (waiting_[i].object == deleted) RemoveAt(i);
  return NamedObject::RefObjectDeleted(deleted);
}

bool Signal::AddWaiting(NamedObject* waiter) {
  if (!waiter || waiting_.size() >= kMaxWaiting) return false;
  if (entries_[waiter]++ == 0) waiter->AddRefObject(this);
  waiting_.push_back({waiter, nextOrder_++});
  return true;
}

void Signal::Wake(NamedObject* object) {
  if (object) {
    CallWake(object);
    return;
  }
  if (NamedObject* first = TakeFirst()) CallWake(first);
}

void Signal::WakeAll() {
  // Orders grow and are not reused, so the bound parts old waits from new: with 5 and 6 queued and
  // nextOrder_ at 7, a handler that waits again gets 7 and stays. A handler may also delete the
  // signal, hence the check before each step.
  const uint64_t end = nextOrder_;
  while (!Deleted() && !waiting_.empty() && waiting_.front().order < end) CallWake(TakeFirst());
}

NamedObject* Signal::FirstWaiting() {
  if (waiting_.empty()) return nullptr;
  cursor_ = 0;
  return waiting_.front().object;
}

NamedObject* Signal::NextWaiting() {
  if (cursor_ == kNoCursor || cursor_ + 1 >= waiting_.size()) return nullptr;
  return waiting_[++cursor_].object;
}

NamedObject* Signal::TakeFirst() {
  if (waiting_.empty()) return nullptr;
  NamedObject* first = waiting_.front().object;
  RemoveAt(0);
  if (Uncount(first)) first->SubRefObject(this);
  return first;
}

// Keeps the cursor on its object when an earlier entry goes: cursor_ 2 becomes 1 after index 0 is
// erased. When the cursor's own entry goes, the index stays and names the follower.
void Signal::RemoveAt(size_t index) {
  waiting_.erase(waiting_.begin() + std::ptrdiff_t(index));
  if (cursor_ == kNoCursor || index > cursor_) return;
  if (waiting_.empty())
    cursor_ = kNoCursor;
  else if (index < cursor_)
    --cursor_;
  else if (cursor_ >= waiting_.size())
    cursor_ = 0;  // the removed entry was the last: the ring goes on at the head
}

bool Signal::Uncount(NamedObject* object) {
  auto counted = entries_.find(object);
  if (counted == entries_.end() || --counted->second > 0) return false;
  entries_.erase(counted);
  return true;
}

void Signal::CallWake(NamedObject* object) {
  if (!object || (object->flags & (kObjMarkedDestroy | kObjDeleteFlag))) return;
  Dictionary* args = NewHandlerInput(this);
  Value self = ZeroValue();
  self.p = this;
  TaggedValue value(MyClass(), self);
  new ObjectValue("signal", args, value);
  CallHandler(object, "OnSignalWake", args);
}

bool WaitOnSignal(NamedObject* signal, NamedObject* waiter) {
  auto* waitedOn = dynamic_cast<Signal*>(signal);
  // A null or non-signal object gives a null cast, hence false.
  return waitedOn && waitedOn->AddWaiting(waiter);
}
