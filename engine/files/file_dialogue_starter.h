// The starters through which native code asks the user for files:
// StartFileDialogue runs the file dialogue modally and answers the chosen
// paths; StartDataFileDialogue first chooses the filters and the title from
// a data kind. The other modules reach StartFileDialogue through the module
// registry (StartRegisteredFileDialogue).
//
// Nobody answers a dialogue in an unattended run (the WYM_DIALOG_ANSWER
// test hook, the headless back end, no display): no window opens, the title
// and the proposed path go to standard error, and the hook's 0 presses OK
// on what the dialogue proposes (the file name in its initial folder, the
// folder itself for the folder types), which then passes the dialogue's
// own checks; any other answer, or none, is Cancel and leaves no trace.
#pragma once

#include <string>
#include <vector>

struct StringStream;
class DrawingComposite;

// Runs the file dialogue of `type` (FileDialogueType) titled `title` over
// `owner` (the main window when none), starting where
// GetFileDialogueSetting says: in `path` (a folder, or "(folder).ext" whose
// extension chooses the filter), else in the last folder of the "recent"
// memo of `dataKind`, else in the data kind's folder. Takes and frees
// `filters`. `objectName`, when given, is a buffer of 513 bytes: the object
// name shown, and afterwards the edited one. The chosen paths (the caller
// frees them with DeleteStringStream), none after Cancel.
StringStream* StartFileDialogue(const char* title, const char* path, StringStream* filters, const char* dataKind,
                                const char* fileName, char* objectName, unsigned long type, DrawingComposite* owner);

// The file dialogue with the filters and the title of `dataKind`; a title
// given wins.
StringStream* StartDataFileDialogue(const char* path, const char* dataKind, const char* fileName,
                                    unsigned long type, DrawingComposite* owner, const char* title);

// The filter texts and the title a data kind gives a dialogue of `type`,
// and the type it really opens as ("exe" never saves).
struct DataFileChoice {
  std::vector<std::string> filters;
  std::string title;
  unsigned long type = 0;
};
DataFileChoice DataFileFilters(const char* dataKind, unsigned long type);

// The key of the dialogue's information page.
std::string FileDialogueInfoKey(unsigned long type, const char* dataKind);
