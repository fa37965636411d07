// ViewSpec (script class "ViewSpec", a Frame): the frame a folder puts
// around its listing when the listing goes into a frame of its own, read
// from the file "_view.yspc" in the folder. Its "icon_view" names the frame
// inside it that receives the listed items; "sample_view" is a second frame
// for the scripts of the application.
#pragma once

#include "engine/ui/containers/frame/frame.h"

class ViewSpec : public Frame {
 public:
  // Of the script class "ViewSpec".
  ViewSpec(unsigned long classId, const char* name, NamedObject* parent);

  // The frames are let go before the children, which hold them.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  Frame* icon_view = nullptr;    // referenced
  Frame* sample_view = nullptr;  // referenced
};

// Where the items of `folder` go when it is listed into `target`: the
// folder's "_view.yspc" is loaded as a child of the target and its
// "icon_view" receives them; without that file, or one that does not load
// or names no "icon_view", the target itself does. Null without a target:
// nothing is loaded then. Outside the application's own content the file
// is read as data (see LoadFolderPresentationFile).
NamedObject* ListingReceiver(const char* folder, NamedObject* target);

// Registers "ViewSpec" under "Frame"; once.
void InitializeViewSpecClass();
