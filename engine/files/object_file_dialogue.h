// ObjectFileDialogue: the modal dialogue that picks object files (meshes,
// gradients, materials, images, templates) in a thumbnail browser chosen
// by the file category. It remembers per category where the user last
// looked and answers the operating-system paths of the selected files.
//
// Unattended runs never block: without a user to answer (the headless back
// end) the dialogue closes at once as cancelled. With the WYM_DIALOG_ANSWER
// test hook no window opens, the title goes to standard error and the hook
// answers (0 is OK); before an OK the hook WYM_DIALOG_PICK, when set, names
// the file of the starting folder that is picked.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/app_dialogue.h"

struct StringStream;
class ThumbViewer;

class ObjectFileDialogue : public AppDialogue {
 public:
  ObjectFileDialogue(const char* name, NamedObject* parent);

  // The browser's thumbnailing ends with the window, its cache written.
  void WhenDestroy(WinObject* win) override;

  ThumbViewer* browser = nullptr;  // a child
};

// The name the dialogue of `kind` keeps its window state under:
// "brws_gradient", "brws_<kind>x" for the other kinds, "browser" without.
std::string ObjectFileDialogueName(const char* kind);

// Makes the dialogue under `parent` (the application's composite when
// none) with the browser of `kind`: the registered class "<Kind>Browser"
// when it is a thumbnail browser, an ObjectBrowser when no such class is
// registered, an ImageBrowser without kind. None when no browser could be
// made or the kind is no plain name.
ObjectFileDialogue* OpenObjectFileDialogue(const char* kind, ThumbViewer*& browser, unsigned char automaticThumbs,
                                           DrawingComposite* parent, const char* headObject, uint32_t style);

// Runs the dialogue modally, starting in `path` (a folder, or a file whose
// folder is taken), else in the first existing folder of the category's
// "recent" memo, else in the category's default folder. The paths of the
// selected files when it was accepted, none otherwise; the dialogue is
// freed.
StringStream* DoObjectFileDialogue(ObjectFileDialogue* dialogue, ThumbViewer* browser, const char* title,
                                   const char* path, const char* kind, const char* subKind, DrawingComposite* parent);

// OpenObjectFileDialogue and DoObjectFileDialogue; `caller` is the object
// that asked.
StringStream* StartObjectFileDialogue(const char* title, const char* path, const char* kind, const char* subKind,
                                      unsigned char automaticThumbs, DrawingComposite* parent, const char* headObject,
                                      uint32_t style, NamedObject* caller);
