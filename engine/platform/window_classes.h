// The script side of window objects: the style set WinStyle and the classes
// "WinObject" and "WinOSObject".
#pragma once

// Registers WinStyle and the two window classes in the context's kernel
// type table; scripts that create either class get the matching object. A
// second call changes nothing.
void InitializeWindowClasses();
