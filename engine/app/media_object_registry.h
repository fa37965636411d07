// The media objects that wait for notifications of their players: each is
// registered under a number that posted messages carry, so that a message
// finds its object, or nothing once the object has gone. Numbers grow: a
// new one is the last record's number plus one (0 for an empty registry).
#pragma once

#include <vector>

class NamedObject;

class MediaObjectRegistry {
 public:
  // Registers the object and answers its new number.
  long Register(NamedObject* object);
  // Removes the object's first record.
  void Remove(NamedObject* object);
  // The object registered under `id`; null when none.
  NamedObject* Find(long id) const;

 private:
  struct Record {
    NamedObject* object;
    long id;
  };
  std::vector<Record> records_;
};
