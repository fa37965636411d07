#include "engine/app/library/color_builtins.h"

// Until these built-ins are written each answers no value.
#define LIBRARY_NATIVE_WITHOUT_VALUE(name) \
  unsigned long name(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) { return 0; }

namespace color_builtins {

LIBRARY_NATIVE_WITHOUT_VALUE(ListNetworkProtocol)
LIBRARY_NATIVE_WITHOUT_VALUE(StrSeparate)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToValue)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToInteger)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToColor)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToType)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToSuper)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToFloat)
LIBRARY_NATIVE_WITHOUT_VALUE(StrToName)
LIBRARY_NATIVE_WITHOUT_VALUE(StrUrlEncode)
LIBRARY_NATIVE_WITHOUT_VALUE(StrUrlDecode)
LIBRARY_NATIVE_WITHOUT_VALUE(GetTextLines)
LIBRARY_NATIVE_WITHOUT_VALUE(ColorComponents)
LIBRARY_NATIVE_WITHOUT_VALUE(MakeColor)
LIBRARY_NATIVE_WITHOUT_VALUE(BlendColor)
LIBRARY_NATIVE_WITHOUT_VALUE(InvertColor)

}  // namespace color_builtins
