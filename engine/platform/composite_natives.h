// The native methods of the script class "Composite". Each reads its
// parameters by name from the argument dictionary (a parameter the caller
// left out is absent), applies its own defaults, writes its result and
// answers 0. The methods that need the window do nothing while it is closed,
// except the moves and resizes, which then change the stored attributes.
#pragma once

#include "engine/platform/drawable_natives.h"

class DrawingComposite;

namespace composite_natives {

using drawable_natives::NumberArg;
using namespace object_natives::values;

// The bits of "WinStatus" for the composite (none for null).
unsigned long WindowStatusBits(DrawingComposite* composite);

#define COMPOSITE_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env)

// The window: moves, sizes, state and stacking (composite_natives_window.cpp).
COMPOSITE_NATIVE(MoveWindow);
COMPOSITE_NATIVE(MoveWindowR);
COMPOSITE_NATIVE(ResizeWindow);
COMPOSITE_NATIVE(ResizeWindowR);
COMPOSITE_NATIVE(IconizeWindow);
COMPOSITE_NATIVE(RestoreWindow);
COMPOSITE_NATIVE(MaximizeWindow);
COMPOSITE_NATIVE(RaiseWindow);
COMPOSITE_NATIVE(LowerWindow);
COMPOSITE_NATIVE(OpenWindow);
COMPOSITE_NATIVE(GetWindowStatus);
COMPOSITE_NATIVE(CloseWindow);
COMPOSITE_NATIVE(GetWindowRect);
COMPOSITE_NATIVE(ShowWindowClip);

// Accelerators, the message pump and the drag style
// (composite_natives_input.cpp).
COMPOSITE_NATIVE(AddAccScript);
COMPOSITE_NATIVE(DeleteAcc);
COMPOSITE_NATIVE(DispatchMessage);
COMPOSITE_NATIVE(DispatchTimer);
COMPOSITE_NATIVE(SetDragStyle);

// Dialogues, messages and the recording of user actions
// (composite_natives_dialogs.cpp).
COMPOSITE_NATIVE(CreateDialog);
COMPOSITE_NATIVE(LoadDialog);
COMPOSITE_NATIVE(OpenBrowser);
COMPOSITE_NATIVE(FirstTimeMessage);
COMPOSITE_NATIVE(MessageBox);
COMPOSITE_NATIVE(StartRecord);
COMPOSITE_NATIVE(StopRecord);
COMPOSITE_NATIVE(StartPlayRecord);
COMPOSITE_NATIVE(StopPlayRecord);

#undef COMPOSITE_NATIVE

}  // namespace composite_natives
