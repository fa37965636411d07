#include "engine/files/object_thumb.h"

#include "engine/app/app_context.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_maker.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

void DropScripts(List<ObjScript*>& scripts) {
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
}

// Runs the start-up scripts of the loaded object once, apart from those
// already running.
void RunLoadedScripts(List<ObjScript*>& scripts) {
  if (scripts.Empty()) return;
  g_scriptContext->PushScripts();
  g_scriptContext->RunningScripts.Combine(scripts);
  g_scriptContext->DoScript(nullptr);
  g_scriptContext->PopScripts();
}

}  // namespace

ObjectThumb::ObjectThumb(const char* name, NamedObject* parent)
    : ImageThumb(ClassIdByName("ImageThumb"), name, parent) {}

unsigned char ObjectThumb::Selected(unsigned char update) {
  const unsigned char now = ImageThumb::Selected(update);
  if (now) ShowLiveObject(update);
  return now;
}

unsigned char ObjectThumb::Deselected(unsigned char update) {
  const unsigned char was = ImageThumb::Deselected(update);
  if (was) DeleteLiveObject();
  return was;
}

void* ObjectThumb::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == live_) {
    live_ = nullptr;
    liveShown_ = false;
    return &live_;
  }
  return ImageThumb::RefObjectDeleted(gone);
}

void ObjectThumb::BeforeChildClearance() {
  if (live_) live_->SubRefObject(this);
  live_ = nullptr;
  liveShown_ = false;
  ImageThumb::BeforeChildClearance();
}

void ObjectThumb::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                               const XY* offset, const Matrix3* matrix) {
  ImageThumb::PickChildren(list, region, stopAt, offset, matrix);
  if (!liveShown_ || !live_) return;
  const XY origin = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const Matrix3* childMatrix = GetTransformMatrix(m, matrix) ? &m : nullptr;
  live_->PickHit(list, region, stopAt, &origin, childMatrix);
}

void ObjectThumb::DrawWhenStartDrag(XY& position, unsigned long style) {
  if (liveShown_) ShowThumbnail(true);
  ImageThumb::DrawWhenStartDrag(position, style);
}

void ObjectThumb::DrawWhenEndDrag(XY& position, unsigned long style) {
  ImageThumb::DrawWhenEndDrag(position, style);
  if (live_ && IsSelectedItem()) ShowLiveObject(true);
}

bool ObjectThumb::HasThumbnailNow(ThumbFrame& frame) const {
  ThumbFrameLock lock(frame.Cache());
  return HasThumbnail();
}

void ObjectThumb::ShowThumbnail(bool update) {
  if (live_) live_->draw_style |= kDrawStyleHidden;
  liveShown_ = false;
  if (ThumbFrame* frame = Frame(); frame && !HasThumbnailNow(*frame)) frame->MakeCellThumbNow(this);
  if (update) UpdateSelf(0);
}

bool ObjectThumb::ShowLiveObject(bool update) {
  if (!live_) live_ = LoadLiveObject();
  if (!live_) return false;
  live_->draw_style &= ~kDrawStyleHidden;
  liveShown_ = true;
  if (update) UpdateSelf(0);
  return true;
}

NamedDrawingObject* ObjectThumb::LoadLiveObject() {
  if (!path || !*path || !g_scriptContext) return nullptr;
  // A folder from elsewhere is browsed as pictures: nothing of its files
  // runs, so their cells keep their thumbnails.
  ThumbFrame* frame = Frame();
  if ((frame && (frame->style & kThumbViewImageFileOnly)) || !IsApplicationContent(path)) return nullptr;
  ObjType* drawable = g_scriptContext->GetObjectClass("Drawable");
  if (!drawable || drawable == KernelType(kKernelVoid)) return nullptr;
  List<ObjScript*> scripts;
  NamedObject* loaded = LoadObjFromSpec(path, this, -1, drawable, kLoadInitialize, nullptr, &scripts);
  auto* object = dynamic_cast<NamedDrawingObject*>(loaded);
  if (!object) {
    DropScripts(scripts);
    if (loaded) {
      loaded->RemoveForDelete();
      TreeNode::Free(loaded);
    }
    return nullptr;
  }
  // A world draws into the cell rather than into a window of its own.
  PrepareWorldForSnapshot(object);
  const XY at = BorderOffset();
  const WH box = ImageBox();
  object->x = at.x;
  object->y = at.y;
  object->SizeConfigure(box.w, box.h, 1);
  object->ConfigureChildren(nullptr);
  // Its scripts may delete it: the reference tells.
  live_ = object;
  object->AddRefObject(this);
  RunLoadedScripts(scripts);
  return live_;
}

void ObjectThumb::DeleteLiveObject() {
  NamedDrawingObject* going = live_;
  live_ = nullptr;
  liveShown_ = false;
  if (!going) return;
  going->SubRefObject(this);
  DeleteChild(going, 0, 0);
}
