// StartFileDialogue: how native code asks the user for files. The other
// modules reach it through the module registry (StartRegisteredFileDialogue).
//
// The dialogue window itself is not built yet: for now the starter answers
// through the WYM_DIALOG_ANSWER test hook and never blocks. With the hook at
// 0 (OK) the answer is the proposed path: the file name in the dialogue's
// initial folder (the folder itself for the folder types without a name;
// an open or save without a name chooses nothing). Any other hook value,
// or no hook, is Cancel. A dialogue that chose a path closes in its
// initial folder, which goes first into the "recent" memo of the data kind.
#pragma once

struct StringStream;
class DrawingComposite;

// Runs the file dialogue of `type` (FileDialogueType) titled `title` over
// `owner`, starting where GetFileDialogueSetting says: in `path` (a
// folder, or "(folder).ext"), else in the last folder of the "recent" memo
// of `dataKind`, else in the data kind's folder. Takes and frees
// `filters`. The chosen paths (the caller frees them with
// DeleteStringStream), none after Cancel.
StringStream* StartFileDialogue(const char* title, const char* path, StringStream* filters, const char* dataKind,
                                const char* fileName, char* objectName, unsigned long type, DrawingComposite* owner);
