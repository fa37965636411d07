// Shared data: a DataShared holds one block of data of some type (image
// data, typically) for every object that shows it; those users are its
// referrers. A DataPool is the dictionary in which the blocks are
// registered, so that a second user of the same block finds the first
// DataShared; the pool frees a block when its last user leaves.
#pragma once

#include <cstdint>

#include "engine/script/objects/dictionary.h"

class VThread;

// Bits of DataShared::dataFlags: the data was requested by a name that
// depends on the environment ("#" the interface style, "@" the language).
inline constexpr uint32_t kSharedByStyleName = 0x1;
inline constexpr uint32_t kSharedByLanguageName = 0x2;
// An image entry registered under its file without its picture, which is
// read when first asked for.
inline constexpr uint32_t kSharedReadWhenAsked = 0x4;

class DataShared : public NamedObject {
 public:
  // Of the kernel type "DataShared"; without type, data or source.
  DataShared(const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 15; }
  // The kernel type "DataShared": its value code is shared by every type
  // that handles its own values, so the class table cannot tell it.
  ObjType* MyClass() override;
  // Frees the block by the value code of its type, then the source text.
  void Clearance() override;

  void Register(NamedObject* user) { AddRefObject(user); }
  void Unregister(NamedObject* user) { SubRefObject(user); }
  bool HasUsers() const { return !referrers.Empty(); }

  void* GetData(ObjType*& dataType) {
    dataType = type;
    return data;
  }
  void SetData(ObjType* dataType, void* block) {
    type = dataType;
    data = block;
  }
  // The block in the type `wanted`: the block itself when it is of that
  // type, else what the block's type converts it into (in place); null
  // without a type.
  void* GetDataInType(ObjType* wanted);

  ObjType* type = nullptr;
  void* data = nullptr;
  // Where the data came from (owned text), or null.
  char* source = nullptr;
  uint32_t dataFlags = 0;

 private:
  void FreeData();
};

class DataPool : public Dictionary {
 public:
  // Of the script class "DataPool"; its items are of the kernel type
  // "DataShared".
  DataPool(const char* name, NamedObject* parent);

  // The DataShared of `data` with `user` registered: the one already
  // holding that block (an anonymous one takes `name`), else a new one
  // named `name`. Preload workers register too: it runs under the global
  // lock. `worker` is not used.
  DataShared* RegisterData(const char* name, void* data, ObjType* type, NamedObject* user, VThread* worker = nullptr);
  // `user` leaves `shared`; a DataShared without users is freed with its
  // block. Under the global lock; a null `shared` does nothing.
  void UnregisterData(DataShared* shared, NamedObject* user, VThread* worker = nullptr);
};

// `user` leaves `shared` through the pool that holds it (freed with its
// block when it was the last user); a DataShared outside any pool only
// loses the user. Null does nothing.
void UnregisterSharedData(DataShared* shared, NamedObject* user);

// The script class "DataPool" (under the kernel class "Dictionary").
void RegisterDataPoolClass();
