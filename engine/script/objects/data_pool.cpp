#include "engine/script/objects/data_pool.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr unsigned long kDataSharedTag2 = 15;

// Value codes of data that are nodes rather than memory blocks.
constexpr ValueType kRingNodeData = 36;
constexpr ValueType kTreeNodeData = 37;

// The script type "DataShared": an entry reads as the value that its data's
// type makes of it, and the type takes values of every other type.
class DataSharedType : public ObjType {
 public:
  DataSharedType() : ObjType(kValueTypeDefined, "DataShared", KernelType(kKernelAny)) {}
  bool AcceptType(ObjType* from) override { return from != this; }
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* instance, NamedObject* owner) override {
    auto* entry = static_cast<DataShared*>(instance);
    if (entry && entry->type) entry->type->ValueName(out, &entry, owner);
  }
};

DataShared* AsDataShared(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->ObjTag2() == kDataSharedTag2 ? static_cast<DataShared*>(object) : nullptr;
}

}  // namespace

// ---- DataShared ---------------------------------------------------------------------------

DataShared::DataShared(const char* name, NamedObject* parent)
    : NamedObject(KernelType(kKernelDataShared) ? KernelType(kKernelDataShared)->ClassID() : 0, name,
                  static_cast<NamedNode*>(parent)) {}

ObjType* DataShared::MyClass() {
  ObjType* own = KernelType(kKernelDataShared);
  return own ? own : NamedObject::MyClass();
}

void* DataShared::GetDataInType(ObjType* wanted) {
  if (type == wanted) return data;
  return type ? type->ConvertData(wanted, type, data) : nullptr;
}

void DataShared::FreeData() {
  if (!data) return;
  const ValueType code = type ? type->GetValueType() : kValueVoid;
  if (code == kRingNodeData) {
    auto* node = static_cast<RingNode*>(data);
    node->Remove();
    RingNode::Free(node);
  } else if (code == kTreeNodeData) {
    auto* node = static_cast<TreeNode*>(data);
    node->Remove();
    TreeNode::Free(node);
  } else if (IsObjectCode(code)) {
    // Every object class holds an object, which goes with its subtree.
    NamedObject* object = static_cast<NamedObject*>(data);
    object->Remove();
    TreeNode::Free(object);
  } else if (code == kValueTypeDefined) {
    type->FreeInstance(data);
  } else {
    MemFree(data);
  }
}

void DataShared::Clearance() {
  FreeData();
  data = nullptr;
  type = nullptr;
  MemFree(source);
  source = nullptr;
  NamedObject::Clearance();
}

// ---- DataPool -------------------------------------------------------------------------------

DataPool::DataPool(const char* name, NamedObject* parent) : Dictionary(ClassIdByName("DataPool"), name, parent) {
  item_type = KernelType(kKernelDataShared);
}

DataShared* DataPool::RegisterData(const char* name, void* data, ObjType* type, NamedObject* user, VThread*) {
  GlobalLock lock;
  if (data && firstChild) {
    TreeNode* n = firstChild;
    do {
      DataShared* shared = AsDataShared(n);
      if (shared && shared->data == data) {
        if (shared->IsAnonymous() && name && name[0]) shared->Rename(name);
        shared->Register(user);
        return shared;
      }
      n = n->Next();
    } while (n != firstChild);
  }
  auto* shared = new DataShared(name, this);
  shared->SetData(type, data);
  shared->Register(user);
  return shared;
}

void DataPool::UnregisterData(DataShared* shared, NamedObject* user, VThread*) {
  if (!shared) return;
  GlobalLock lock;
  shared->Unregister(user);
  if (shared->HasUsers()) return;
  shared->Remove();
  TreeNode::Free(shared);
}

void UnregisterSharedData(DataShared* shared, NamedObject* user) {
  if (!shared) return;
  NamedObject* holder = shared->ParentObject();
  if (auto* pool = dynamic_cast<DataPool*>(holder)) {
    pool->UnregisterData(shared, user);
    return;
  }
  GlobalLock lock;
  shared->Unregister(user);
}

void RegisterDataPoolClass() {
  new MakingClass<DataPool, MakeForm::kByName>("DataPool", KernelType(kKernelDictionary));
  new DataSharedType;
}
