/*
 * Loads a folder's own frame as a child of the listing target and picks the frame inside it that
 * receives the items. The view refers to two inner frames without owning them, so the reference
 * callbacks keep both pointers valid when a frame is deleted or replaced, and teardown releases
 * them before the children go.
 */
#include "engine/files/view_spec.h"

#include "engine/files/dir_spec.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr char kViewSpecFile[] = "_view.yspc";

}  // namespace

ViewSpec::ViewSpec(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

void ViewSpec::BeforeChildClearance() {
  for (Frame** frame : {&icon_view, &sample_view}) {
    if (*frame) (*frame)->SubRefObject(this);
    *frame = nullptr;
  }
  Frame::BeforeChildClearance();
}

// Clears the first field that held the deleted object and returns that field's address; objects
// held by neither field go to Frame.
void* ViewSpec::RefObjectDeleted(NamedObject* gone) {
  for (Frame** frame : {&icon_view, &sample_view}) {
    if (!gone || *frame != gone) continue;
    *frame = nullptr;
    return frame;
  }
  return Frame::RefObjectDeleted(gone);
}

void ViewSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (Frame** frame : {&icon_view, &sample_view})
    if (old && *frame == old) *frame = dynamic_cast<Frame*>(now);
  // A replacement that is not a Frame has left the field null by now.
  Frame::RefObjectChanged(old, now);
}

NamedObject* ListingReceiver(const char* folder, NamedObject* target) {
  if (!target) return nullptr;
  ObjType* type = RegisteredType("ViewSpec");
  auto* view = dynamic_cast<ViewSpec*>(type ? LoadFolderPresentationFile(folder, kViewSpecFile, type, target) : nullptr);
  return view && view->icon_view ? view->icon_view : target;
}

void InitializeViewSpecClass() {
  ObjType* frame = RegisteredType("Frame");
  if (!g_scriptContext || !frame || RegisteredType("ViewSpec")) return;
  auto* cls = new MakingClass<ViewSpec>("ViewSpec", frame);
  SampleFields<ViewSpec> f(cls);
  f.Add("icon_view", frame, &ViewSpec::icon_view);
  f.Add("sample_view", frame, &ViewSpec::sample_view);
}
