#include "engine/app/media_object_registry.h"

#include <algorithm>

long MediaObjectRegistry::Register(NamedObject* object) {
  const long id = records_.empty() ? 0 : records_.back().id + 1;
  records_.push_back({object, id});
  return id;
}

void MediaObjectRegistry::Remove(NamedObject* object) {
  auto at = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.object == object; });
  if (at != records_.end()) records_.erase(at);
}

NamedObject* MediaObjectRegistry::Find(long id) const {
  auto at = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.id == id; });
  return at != records_.end() ? at->object : nullptr;
}
