// The string built-ins of the standard library: texts in the character set
// of the application's language or the one a script names.
// Each is a native of the standard library class, registered by the
// built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0, or 1 for a failed call.
#pragma once

#include "engine/app/library/library_native.h"

namespace string_builtins {

LIBRARY_NATIVE(GetPathAndFilter);
LIBRARY_NATIVE(RequestStringHistory);
LIBRARY_NATIVE(ReleaseStringHistory);
LIBRARY_NATIVE(StrValueOf);
LIBRARY_NATIVE(StrEqual);
LIBRARY_NATIVE(StrContain);
LIBRARY_NATIVE(StrLength);
LIBRARY_NATIVE(StrCharAt);
LIBRARY_NATIVE(StrCharNth);
LIBRARY_NATIVE(StrReplace);
LIBRARY_NATIVE(StrStartWith);
LIBRARY_NATIVE(StrEndWith);
LIBRARY_NATIVE(StrIndex);
LIBRARY_NATIVE(StrFirstIndex);
LIBRARY_NATIVE(StrNextIndex);
LIBRARY_NATIVE(StrPrevIndex);
LIBRARY_NATIVE(StrLastIndex);
LIBRARY_NATIVE(StrSubString);
LIBRARY_NATIVE(StrAppend);
LIBRARY_NATIVE(StrInsert);
LIBRARY_NATIVE(StrSplit);
LIBRARY_NATIVE(StrLowerCase);
LIBRARY_NATIVE(StrUpperCase);
LIBRARY_NATIVE(Translation);
LIBRARY_NATIVE(StrCombine);

}  // namespace string_builtins
