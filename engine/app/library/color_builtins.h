// The colour, conversion and network built-ins of the standard library.
// Each is a native of the standard library class, registered by the
// built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0, or 1 for a failed call.
#pragma once

#include "engine/app/library/library_native.h"

namespace color_builtins {

LIBRARY_NATIVE(ListNetworkProtocol);
LIBRARY_NATIVE(StrSeparate);
LIBRARY_NATIVE(StrToValue);
LIBRARY_NATIVE(StrToInteger);
LIBRARY_NATIVE(StrToColor);
LIBRARY_NATIVE(StrToType);
LIBRARY_NATIVE(StrToSuper);
LIBRARY_NATIVE(StrToFloat);
LIBRARY_NATIVE(StrToName);
LIBRARY_NATIVE(StrUrlEncode);
LIBRARY_NATIVE(StrUrlDecode);
LIBRARY_NATIVE(GetTextLines);
LIBRARY_NATIVE(ColorComponents);
LIBRARY_NATIVE(MakeColor);
LIBRARY_NATIVE(BlendColor);
LIBRARY_NATIVE(InvertColor);

}  // namespace color_builtins
