// NamedObject: connections, a directed graph along which objects notify
// each other. Each side keeps a list: the objects it is connected to and
// the objects connected to it.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/script/objects/named_object.h"

struct ConnectionRecord {
  List<NamedObject*> connectedTo;
  List<NamedObject*> connectedFrom;
};

namespace {

ConnectionRecord* RecordOf(NamedObject* object) {
  if (!object->connections) object->connections = new ConnectionRecord;
  return object->connections;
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
  if (!from->connections) return 0;
  for (NamedObject* next : ItemsOf(from->connections->connectedTo)) {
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

bool NamedObject::IsConnected() { return connections && !connections->connectedTo.Empty(); }

bool NamedObject::IsDirectConnectedTo(NamedObject* other) {
  return connections && other && Holds(connections->connectedTo, other);
}

int NamedObject::IsConnectedTo(NamedObject* other) {
  if (!other) return 0;
  std::vector<NamedObject*> visited{this};
  return PathLength(this, other, visited, 1);
}

NamedObject* NamedObject::GetFirstConnection() { return connections ? connections->connectedTo.First() : nullptr; }

NamedObject* NamedObject::GetNextConnection() { return connections ? connections->connectedTo.Next() : nullptr; }

void NamedObject::Disconnect(NamedObject* other) {
  if (!connections || !other || !Holds(connections->connectedTo, other)) return;
  connections->connectedTo.Remove(other);
  if (other->connections) other->WhenConnectionRemoved(this);
}

void NamedObject::WhenConnectionRemoved(NamedObject* from) {
  if (connections) connections->connectedFrom.Remove(from);
}

void NamedObject::WhenConnectedRemoved(NamedObject* to) {
  if (connections) connections->connectedTo.Remove(to);
}

void NamedObject::DisconnectAll() {
  if (!connections) return;
  std::vector<NamedObject*> told = ItemsOf(connections->connectedTo);
  connections->connectedTo.Clearance();
  for (NamedObject* other : told) other->WhenConnectionRemoved(this);
}

void NamedObject::ClearAllConnection() {
  if (!connections) return;
  DisconnectAll();
  std::unique_ptr<ConnectionRecord> record(connections);
  connections = nullptr;
  for (NamedObject* other : ItemsOf(record->connectedFrom)) other->WhenConnectedRemoved(this);
}

unsigned char NamedObject::NotifyConnection(NamedObject* from, unsigned short code, void* data) {
  if (!IsConnected()) return false;
  // The receivers are walked on a copy: a receiver may connect, disconnect
  // or free objects. One that is no longer connected when its turn comes
  // (disconnected or freed meanwhile) is left out.
  for (NamedObject* receiver : ItemsOf(connections->connectedTo)) {
    if (flags & kObjMarkedDestroy) break;
    if (!IsDirectConnectedTo(receiver)) continue;
    if (receiver == from || receiver->IsExpr()) continue;
    receiver->ActionNotify(from, code, data);
  }
  return true;
}
