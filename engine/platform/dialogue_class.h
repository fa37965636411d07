// The script side of dialogues: the set "DialogStyle", the enumeration
// "CloseReason", the class "Dialogue" (under "Composite") with its natives,
// and the recording types.
#pragma once

// "DialogStyle" and "CloseReason". The class "Composite" looks both up by
// name for its dialogue methods, so its registration calls this first; a
// second call changes nothing.
void RegisterDialogueTypes();

// The class "Dialogue" under "Composite" (found by name; nothing before
// "Composite" is registered), then "WinEvent", "WinEventStream" and
// "UserActions". Registers the dialogue types too when they are missing.
void InitializeDialogueClasses();
