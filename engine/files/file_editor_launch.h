// Opening a file with the editing program the user chose for its kind, and
// choosing that program. A choice is the registry value "<kind>_tool" of a
// group's map (group "Options" unless named). The value is the
// application's to write, so a program read from it starts only after the
// user agreed to it, unless the user chose it in this run in one of the
// engine's dialogues. Without a choice the desktop's default program for
// the file's type is offered; "Other" picks a program file.
#pragma once

#include <string>

class ModuleRegistrar;
class NamedDrawingObject;

// Opens `file` with the program chosen for its kind (`kind`, else the kind
// its name tells), asking the user over the window of `owner` when none is
// chosen or the chosen one did not start; true when a program started.
bool LaunchFileEditor(const char* file, const char* group, const char* kind, NamedDrawingObject* owner);
// Lets the user choose the editing program for `fileType` and keeps it in
// `group`; the program is not started. Nothing without a file type.
void SelectFileEditor(const char* fileType, const char* group, NamedDrawingObject* owner);

// Whether `path` is a program: a regular file that may be run.
bool IsProgramFile(const std::string& path);

// The built-ins "LaunchEditor" and "SelectEditor".
void RegisterFileEditorBuiltIns(ModuleRegistrar& registrar);
