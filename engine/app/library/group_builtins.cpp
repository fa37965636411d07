/*
 * Script built-ins for named, ordered groups of objects and for global values. A group is a
 * dictionary found by its name, and its members are GroupItem children that each point to an
 * object; adding checks for the object first, so a group holds it once. Loops that may remove
 * items run over a copied list of them, not over the live children. The global-value natives go on
 * to the functions of global_values.cpp, and the typed getters share one conversion helper.
 */
#include "engine/app/library/group_builtins.h"

#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/library/global_values.h"
#include "engine/app/library/object_groups.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace group_builtins {

namespace {

using namespace object_natives::values;

ObjType* ObjectsType() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Objects") : nullptr;
  return type && type->IsStreamType() ? type : nullptr;
}

// The non-null objects of an "Objects" argument, in order.
std::vector<NamedObject*> ObjectsArg(NativeArguments* args, size_t position) {
  std::vector<NamedObject*> objects;
  TaggedValue* value = ValueArg(args, position);
  ObjType* type = value ? value->Type() : nullptr;
  if (!type || !type->IsStreamType() || !value->value.p) return objects;
  const StreamView view = ViewStream(type, value->value.p);
  // Elements are read as pointers below, so a stream of anything but objects gives an empty list.
  if (!view.element || !IsObjectCode(view.element->GetValueType())) return objects;
  const size_t size = ElementSize(view.element);
  for (uint32_t i = 0; i < view.count; ++i)
    if (auto* object = static_cast<NamedObject*>(LoadPointer(view.data + i * size))) objects.push_back(object);
  return objects;
}

// The object of a group's item; null for none.
NamedObject* ObjectOf(TreeNode* item) { return item ? static_cast<GroupItem*>(item)->object : nullptr; }

// A snapshot of the members, so that callers can free items while they loop. The pointers stay
// valid only as long as nobody frees the items.
std::vector<GroupItem*> ItemsOf(Dictionary* group) {
  std::vector<GroupItem*> items;
  if (group)
    for (TreeNode* child : ChildrenOf(group)) items.push_back(static_cast<GroupItem*>(child));
  return items;
}

// Whether `item` is still one of the group's items; the pointer is only
// compared, as the item may have been freed.
bool HoldsItem(Dictionary* group, const GroupItem* item) {
  for (TreeNode* child : ChildrenOf(group))
    if (child == item) return true;
  return false;
}

// `group` is the caller's cache: null at first, it is looked up or created with the first object
// and reused for the rest. An empty list of objects therefore creates no group. An object that is
// already a member keeps its place.
void Append(Dictionary*& group, const char* name, NamedObject* object) {
  if (!group) group = GetObjectGroup(name, true);
  if (group && !FindGroupItem(object, group)) new GroupItem(group, object);
}

void Insert(Dictionary*& group, const char* name, NamedObject* object) {
  if (!group) group = GetObjectGroup(name, true);
  if (!group || FindGroupItem(object, group)) return;
  auto* item = new GroupItem(group, object);
  // The constructor has already attached the item to the group, so it is taken out again before it
  // goes in at the front.
  item->Remove();
  group->InsertChildren(item);
}

// A group's neighbour of `object`: the item after it (or before it); null
// when the object is no member or has no such neighbour.
NamedObject* Neighbour(NativeArguments* args, bool after) {
  Dictionary* group = GetObjectGroup(TextArg(args, "group"), false);
  NamedObject* object = ObjectArg(args, "obj");
  GroupItem* item = object ? FindGroupItem(object, group) : nullptr;
  if (!item) return nullptr;
  TreeNode* next = after ? item->Next() : item->Prev();
  // Siblings form a ring, so the ends have to be recognised. In a group A, B, C the item after C
  // is A, the first child, which means no next; going back, A itself being the first child means
  // no previous. A single member is its own neighbour and gives null both ways.
  const bool wrapped = after ? next == group->firstChild : item == group->firstChild;
  return wrapped ? nullptr : ObjectOf(next);
}

// The global `name` converted into the kernel type in `slot`, which the
// result has (with value 0) whatever is found.
void GetConverted(NativeArguments* args, TaggedValue& result, int slot) {
  result.Clearance();
  result = TaggedValue(KernelTag(slot), ZeroValue());
  GlobalValueItem* item = FindGlobalValue(TextArg(args, "name"));
  if (item && KernelType(slot)) KernelType(slot)->InstanceConvertFrom(result, item->value, item);
}

}  // namespace

LIBRARY_NATIVE(AppendObjToGroup) {
  enum Parameter : size_t { kObj, kGroup };
  const char* name = TextArg(args, kGroup);
  NamedObject* object = ObjectArg(args, kObj);
  Dictionary* group = nullptr;
  // Both are checked before Append, as a missing object must not leave a new empty group behind.
  if (name && object) Append(group, name, object);
  return 0;
}

LIBRARY_NATIVE(AppendObjsToGroup) {
  enum Parameter : size_t { kObjs, kGroup };
  const char* name = TextArg(args, kGroup);
  if (!name) return 0;
  Dictionary* group = nullptr;
  for (NamedObject* object : ObjectsArg(args, kObjs)) Append(group, name, object);
  return 0;
}

LIBRARY_NATIVE(InsertObjToGroup) {
  enum Parameter : size_t { kObj, kGroup };
  const char* name = TextArg(args, kGroup);
  NamedObject* object = ObjectArg(args, kObj);
  Dictionary* group = nullptr;
  if (name && object) Insert(group, name, object);
  return 0;
}

LIBRARY_NATIVE(InsertObjsToGroup) {
  enum Parameter : size_t { kObjs, kGroup };
  const char* name = TextArg(args, kGroup);
  if (!name) return 0;
  const std::vector<NamedObject*> objects = ObjectsArg(args, kObjs);
  Dictionary* group = nullptr;
  // From the last to the first, each to the front: they lead in their order.
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) Insert(group, name, *object);
  return 0;
}

LIBRARY_NATIVE(AllObjsInGroup) {
  enum Parameter : size_t { kGroup };
  ObjType* objects = ObjectsType();
  result.Clearance();
  // The result has the Objects type from here on, so an unknown or empty group answers an empty
  // Objects value and not an untyped one.
  result = TaggedValue(objects, ZeroValue());
  if (!objects) return 0;
  const std::vector<GroupItem*> items = ItemsOf(GetObjectGroup(TextArg(args, kGroup), false));
  // Items without an object are left out before the block is made, because its element count is
  // fixed from this list.
  std::vector<NamedObject*> members;
  for (GroupItem* item : items)
    if (item->object) members.push_back(item->object);
  if (members.empty()) return 0;
  void* block = NewStreamBlock(objects->ElementType(), false, uint32_t(members.size()));
  if (!block) return 0;
  const StreamView view = ViewStream(objects, block);
  const size_t size = ElementSize(view.element);
  for (size_t i = 0; i < members.size(); ++i) StorePointer(view.data + i * size, members[i]);
  // Handed over only once every element is filled.
  result.value.p = block;
  return 0;
}

LIBRARY_NATIVE(IsObjInGroup) {
  enum Parameter : size_t { kObj, kGroup };
  NamedObject* object = ObjectArg(args, kObj);
  SetBool(result, object && FindGroupItem(object, GetObjectGroup(TextArg(args, kGroup), false)));
  return 0;
}

// Removes the group itself and not just its members; the next append under that name creates a new
// one at need.
LIBRARY_NATIVE(ClearGroup) {
  enum Parameter : size_t { kGroup };
  RemoveAndFree(GetObjectGroup(TextArg(args, kGroup), false));
  return 0;
}

LIBRARY_NATIVE(GroupCombine) {
  enum Parameter : size_t { kGroup1, kGroup2 };
  Dictionary* second = GetObjectGroup(TextArg(args, kGroup2), false);
  if (!second) return 0;
  Dictionary* first = GetObjectGroup(TextArg(args, kGroup1), false);
  // Combining a group with itself leaves it as it is.
  if (first == second) return 0;
  // Only objects the first group lacks are added, at its end: A, B combined with B, C becomes A,
  // B, C. The second group is used up by this.
  if (first)
    for (GroupItem* item : ItemsOf(second))
      if (item->object && !FindGroupItem(item->object, first)) new GroupItem(first, item->object);
  RemoveAndFree(second);
  return 0;
}

LIBRARY_NATIVE(GroupDiff) {
  enum Parameter : size_t { kGroup1, kGroup2 };
  Dictionary* first = GetObjectGroup(TextArg(args, kGroup1), false);
  Dictionary* second = GetObjectGroup(TextArg(args, kGroup2), false);
  if (!first || !second) return 0;
  // A, B, C less B, D leaves A, C, and the second group is only read. If both names give the same
  // group, the snapshot lets each item be removed in turn until the group is empty.
  for (GroupItem* item : ItemsOf(second)) RemoveAndFree(FindGroupItem(item->object, first));
  return 0;
}

LIBRARY_NATIVE(ClearAllGroup) {
  if (g_appContext) g_appContext->ClearGroupList();
  return 0;
}

LIBRARY_NATIVE(GroupCommon) {
  enum Parameter : size_t { kGroup1, kGroup2 };
  const char* name = TextArg(args, kGroup1);
  Dictionary* first = GetObjectGroup(name, false);
  Dictionary* second = GetObjectGroup(TextArg(args, kGroup2), false);
  if (!first || !second) return 0;
  // The new group is made before the old one goes: it must not be found
  // by the name it shares with it, so it starts nameless.
  auto* common = new Dictionary(nullptr, first->ParentObject());
  // The order is that of the first group: A, B, C in common with C, A gives A, C. Without shared
  // objects the name ends up with an empty group.
  for (GroupItem* item : ItemsOf(first))
    if (item->object && FindGroupItem(item->object, second)) new GroupItem(common, item->object);
  // Must follow the loop, which still reads the first group's items, and precede the renaming,
  // which reuses the name.
  RemoveAndFree(first);
  common->Rename(name);
  return 0;
}

// Answers True when the object was a member (the removal answers nothing
// in its first form, which left the caller an empty result).
LIBRARY_NATIVE(RemoveObjFromGroup) {
  enum Parameter : size_t { kObj, kGroup };
  NamedObject* object = ObjectArg(args, kObj);
  GroupItem* item = object ? FindGroupItem(object, GetObjectGroup(TextArg(args, kGroup), false)) : nullptr;
  RemoveAndFree(item);
  // The item is freed by now; only its pointer is compared with null, never followed.
  SetBool(result, item != nullptr);
  return 0;
}

LIBRARY_NATIVE(RemoveObjsFromGroup) {
  enum Parameter : size_t { kObjs, kGroup };
  Dictionary* group = GetObjectGroup(TextArg(args, kGroup), false);
  if (!group) return 0;
  for (NamedObject* object : ObjectsArg(args, kObjs)) RemoveAndFree(FindGroupItem(object, group));
  return 0;
}

// Both answer the removed member's object; null when the group had none.
LIBRARY_NATIVE(RemoveFirstInGroup) {
  enum Parameter : size_t { kGroup };
  Dictionary* group = GetObjectGroup(TextArg(args, kGroup), false);
  auto* item = group ? static_cast<GroupItem*>(group->firstChild) : nullptr;
  // The object is read from the item before the item is freed; the other order would read freed
  // memory.
  SetObject(result, ObjectOf(item));
  RemoveAndFree(item);
  return 0;
}

LIBRARY_NATIVE(RemoveLastInGroup) {
  enum Parameter : size_t { kGroup };
  Dictionary* group = GetObjectGroup(TextArg(args, kGroup), false);
  // The last member is the one before the first in the sibling ring. An empty group has no first
  // child to start from, hence the check.
  auto* item = group && group->firstChild ? static_cast<GroupItem*>(group->firstChild->Prev()) : nullptr;
  SetObject(result, ObjectOf(item));
  RemoveAndFree(item);
  return 0;
}

LIBRARY_NATIVE(FirstObjInGroup) {
  enum Parameter : size_t { kGroup };
  Dictionary* group = GetObjectGroup(TextArg(args, kGroup), false);
  SetObject(result, group ? ObjectOf(group->firstChild) : nullptr);
  return 0;
}

// Looks the object up anew on each call, so a script that walks a group must fetch the next object
// before it removes the current one; a removed object has no neighbour and would end the walk.
LIBRARY_NATIVE(NextObjInGroup) {
  SetObject(result, Neighbour(args, true));
  return 0;
}

LIBRARY_NATIVE(PrevObjInGroup) {
  SetObject(result, Neighbour(args, false));
  return 0;
}

LIBRARY_NATIVE(LastObjInGroup) {
  enum Parameter : size_t { kGroup };
  Dictionary* group = GetObjectGroup(TextArg(args, kGroup), false);
  SetObject(result, group && group->firstChild ? ObjectOf(group->firstChild->Prev()) : nullptr);
  return 0;
}

// Calls the named method on each member with the same input and drops the answers. The snapshot
// settles who is called: members added by a called method are not reached in this run.
LIBRARY_NATIVE(GroupPerform) {
  enum Parameter : size_t { kGroup, kMethod, kInput };
  const char* name = TextArg(args, kGroup);
  const char* method = TextArg(args, kMethod);
  if (!name || !method) return 0;
  ObjExprTuple* input = TupleArg(args, kInput);
  // The called methods may change the group or free it: each member is
  // looked for in the group as it is when its turn comes.
  for (GroupItem* item : ItemsOf(GetObjectGroup(name, false))) {
    Dictionary* group = GetObjectGroup(name, false);
    if (!group) break;
    // HoldsItem has to come first: a freed item may not be read, not even for its object.
    if (!HoldsItem(group, item) || !item->object) continue;
    NamedObject* member = item->object;
    TypeIO* io = nullptr;
    ObjClass* chosen = SearchAdaptFuncIO(env, member, method, input, io, nullptr, nullptr);
    // A member whose class offers no method fitting the input is skipped, and the others still get
    // their call.
    if (!chosen) continue;
    TaggedValue answer;
    chosen->Call(env, member, input, io, answer, nullptr, nullptr);
    answer.Clearance();
  }
  return 0;
}

// The argument's value is moved into the global and not copied, so the argument has no type
// afterwards.
LIBRARY_NATIVE(SetGlobalValue) {
  enum Parameter : size_t { kName, kVal };
  const char* name = TextArg(args, kName);
  TaggedValue* value = ValueArg(args, kVal);
  if (name && value) {
    ::SetGlobalValue(name, *value);
  } else {
    result.Clearance();
    result = TaggedValue();
  }
  return 0;
}

LIBRARY_NATIVE(DeleteGlobalValue) {
  enum Parameter : size_t { kName };
  ::DeleteGlobalValue(TextArg(args, kName));
  return 0;
}

LIBRARY_NATIVE(GetGlobalValue) {
  enum Parameter : size_t { kName };
  const char* name = TextArg(args, kName);
  if (!g_appContext || !g_appContext->globalValues) {
    result.Clearance();
    result = TaggedValue();
  } else if (name) {
    // Emptied first, as the lookup overwrites the result without freeing it. An unknown name
    // leaves it empty.
    result.Clearance();
    ::GetGlobalValue(name, result);
  }
  return 0;
}

// Converts a global of another type to text, unlike the C++ function of the same name, which
// answers only for a String global.
LIBRARY_NATIVE(GetGlobalString) {
  GetConverted(args, result, kKernelString);
  return 0;
}

// A missing global reads as an Int 0, so a script cannot tell it from a stored 0 here.
LIBRARY_NATIVE(GetGlobalInteger) {
  GetConverted(args, result, kKernelInt);
  return 0;
}

LIBRARY_NATIVE(GetGlobalFloat) {
  GetConverted(args, result, kKernelFloat);
  return 0;
}

LIBRARY_NATIVE(GetGlobalChar) {
  GetConverted(args, result, kKernelChar);
  return 0;
}

LIBRARY_NATIVE(GetGlobalEnum) {
  GetConverted(args, result, kKernelEnum);
  return 0;
}

LIBRARY_NATIVE(GetGlobalSet) {
  GetConverted(args, result, kKernelSet);
  return 0;
}

// For a missing global the answer is a null object.
LIBRARY_NATIVE(GetGlobalObject) {
  GetConverted(args, result, kKernelObject);
  return 0;
}

}  // namespace group_builtins
