// NamedObject: connections, a directed graph along which objects notify
// each other. Each side keeps a list: the objects it is connected to and
// the objects connected to it.
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/script/objects/named_object.h"

struct ConnectionRecord {
  List<NamedObject*> connectedTo;
  List<NamedObject*> connectedFrom;
};

namespace {

// The records lie beside the objects, found by the object's address: few
// objects ever connect, and every node of a tree would carry the pointer.
// An object that has a record carries kObjConnectionRecord.
class ConnectionRecords {
 public:
  ConnectionRecord* Find(const NamedObject* object) {
    std::lock_guard lock(mutex_);
    const auto found = records_.find(object);
    return found == records_.end() ? nullptr : found->second.get();
  }
  ConnectionRecord* Make(const NamedObject* object) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<ConnectionRecord>& record = records_[object];
    record = std::make_unique<ConnectionRecord>();
    return record.get();
  }
  std::unique_ptr<ConnectionRecord> Take(const NamedObject* object) {
    std::lock_guard lock(mutex_);
    const auto found = records_.find(object);
    if (found == records_.end()) return nullptr;
    std::unique_ptr<ConnectionRecord> record = std::move(found->second);
    records_.erase(found);
    return record;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<const NamedObject*, std::unique_ptr<ConnectionRecord>> records_;
};

// Never destroyed: objects may let their records go while the program ends.
ConnectionRecords& Records() {
  static ConnectionRecords* records = new ConnectionRecords;
  return *records;
}

ConnectionRecord* RecordIfAny(const NamedObject* object) {
  return object->HasConnectionRecord() ? Records().Find(object) : nullptr;
}

ConnectionRecord* RecordOf(NamedObject* object) {
  if (ConnectionRecord* record = RecordIfAny(object)) return record;
  object->flags |= kObjConnectionRecord;
  return Records().Make(object);
}

std::vector<NamedObject*> ItemsOf(List<NamedObject*>& list) {
  std::vector<NamedObject*> items;
  auto* head = list.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next()) items.push_back(link->item);
  return items;
}

// Membership without moving the list's cursor (GetNextConnection walks it).
bool Holds(List<NamedObject*>& list, NamedObject* item) {
  auto* head = list.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next())
    if (link->item == item) return true;
  return false;
}

// Depth of the first path from `from` to `target` along outgoing
// connections, 0 when there is none. Objects already on the way or already
// searched are not entered again, so cycles end.
int PathLength(NamedObject* from, NamedObject* target, std::vector<NamedObject*>& visited, int depth) {
  ConnectionRecord* record = RecordIfAny(from);
  if (!record) return 0;
  for (NamedObject* next : ItemsOf(record->connectedTo)) {
    if (next == target) return depth;
    if (std::find(visited.begin(), visited.end(), next) != visited.end()) continue;
    visited.push_back(next);
    if (const int found = PathLength(next, target, visited, depth + 1)) return found;
  }
  return 0;
}

}  // namespace

void NamedObject::AddConnect(NamedObject* other, unsigned char unique) {
  if (!other || (unique && IsConnectedTo(other))) return;
  RecordOf(this)->connectedTo.Append(other);
  RecordOf(other)->connectedFrom.Append(this);
}

bool NamedObject::IsConnected() {
  ConnectionRecord* record = RecordIfAny(this);
  return record && !record->connectedTo.Empty();
}

bool NamedObject::IsDirectConnectedTo(NamedObject* other) {
  ConnectionRecord* record = other ? RecordIfAny(this) : nullptr;
  return record && Holds(record->connectedTo, other);
}

int NamedObject::IsConnectedTo(NamedObject* other) {
  if (!other) return 0;
  std::vector<NamedObject*> visited{this};
  return PathLength(this, other, visited, 1);
}

NamedObject* NamedObject::GetFirstConnection() {
  ConnectionRecord* record = RecordIfAny(this);
  return record ? record->connectedTo.First() : nullptr;
}

NamedObject* NamedObject::GetNextConnection() {
  ConnectionRecord* record = RecordIfAny(this);
  return record ? record->connectedTo.Next() : nullptr;
}

void NamedObject::Disconnect(NamedObject* other) {
  ConnectionRecord* record = other ? RecordIfAny(this) : nullptr;
  if (!record || !Holds(record->connectedTo, other)) return;
  record->connectedTo.Remove(other);
  if (other->HasConnectionRecord()) other->WhenConnectionRemoved(this);
}

void NamedObject::WhenConnectionRemoved(NamedObject* from) {
  if (ConnectionRecord* record = RecordIfAny(this)) record->connectedFrom.Remove(from);
}

void NamedObject::WhenConnectedRemoved(NamedObject* to) {
  if (ConnectionRecord* record = RecordIfAny(this)) record->connectedTo.Remove(to);
}

void NamedObject::DisconnectAll() {
  ConnectionRecord* record = RecordIfAny(this);
  if (!record) return;
  std::vector<NamedObject*> told = ItemsOf(record->connectedTo);
  record->connectedTo.Clearance();
  for (NamedObject* other : told) other->WhenConnectionRemoved(this);
}

void NamedObject::ClearAllConnection() {
  if (!HasConnectionRecord()) return;
  DisconnectAll();
  std::unique_ptr<ConnectionRecord> record = Records().Take(this);
  flags &= ~kObjConnectionRecord;
  if (!record) return;
  for (NamedObject* other : ItemsOf(record->connectedFrom)) other->WhenConnectedRemoved(this);
}

unsigned char NamedObject::NotifyConnection(NamedObject* from, unsigned short code, void* data) {
  if (!IsConnected()) return false;
  // The receivers are walked on a copy: a receiver may connect, disconnect
  // or free objects. One that is no longer connected when its turn comes
  // (disconnected or freed meanwhile) is left out.
  for (NamedObject* receiver : ItemsOf(RecordIfAny(this)->connectedTo)) {
    if (flags & kObjMarkedDestroy) break;
    if (!IsDirectConnectedTo(receiver)) continue;
    if (receiver == from || receiver->IsExpr()) continue;
    receiver->ActionNotify(from, code, data);
  }
  return true;
}
