// The group and global-value built-ins of the standard library: named, ordered
// groups of objects and application-wide named values.
// Each is a native of the standard library class, registered by the
// built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0, or 1 for a failed call.
#pragma once

#include "engine/app/library/library_native.h"

namespace group_builtins {

LIBRARY_NATIVE(AppendObjToGroup);
LIBRARY_NATIVE(AppendObjsToGroup);
LIBRARY_NATIVE(InsertObjToGroup);
LIBRARY_NATIVE(InsertObjsToGroup);
LIBRARY_NATIVE(AllObjsInGroup);
LIBRARY_NATIVE(IsObjInGroup);
LIBRARY_NATIVE(ClearGroup);
LIBRARY_NATIVE(GroupCombine);
LIBRARY_NATIVE(GroupDiff);
LIBRARY_NATIVE(ClearAllGroup);
LIBRARY_NATIVE(GroupCommon);
LIBRARY_NATIVE(RemoveObjFromGroup);
LIBRARY_NATIVE(RemoveObjsFromGroup);
LIBRARY_NATIVE(RemoveFirstInGroup);
LIBRARY_NATIVE(RemoveLastInGroup);
LIBRARY_NATIVE(FirstObjInGroup);
LIBRARY_NATIVE(NextObjInGroup);
LIBRARY_NATIVE(PrevObjInGroup);
LIBRARY_NATIVE(LastObjInGroup);
LIBRARY_NATIVE(GroupPerform);
LIBRARY_NATIVE(SetGlobalValue);
LIBRARY_NATIVE(DeleteGlobalValue);
LIBRARY_NATIVE(GetGlobalValue);
LIBRARY_NATIVE(GetGlobalString);
LIBRARY_NATIVE(GetGlobalInteger);
LIBRARY_NATIVE(GetGlobalFloat);
LIBRARY_NATIVE(GetGlobalChar);
LIBRARY_NATIVE(GetGlobalEnum);
LIBRARY_NATIVE(GetGlobalSet);
LIBRARY_NATIVE(GetGlobalObject);

}  // namespace group_builtins
