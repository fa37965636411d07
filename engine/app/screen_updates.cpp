// The screen updates of the application context: requests are joined into
// one redraw per pass of the main loop.
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// The first drawable from `node` up that is redrawn on its own: 3D objects
// are redrawn with their world.
NamedDrawingObject* UpdateRootFrom(TreeNode* node) {
  for (; node; node = node->parent)
    if (NamedDrawingObject* drawable = DrawableOf(node); drawable && !(drawable->ObjTag() & kTag3DObject))
      return drawable;
  return nullptr;
}

NamedDrawingObject* FirstDrawableFrom(TreeNode* node) {
  for (; node; node = node->parent)
    if (NamedDrawingObject* drawable = DrawableOf(node)) return drawable;
  return nullptr;
}

bool IsWorld(NamedDrawingObject* object) {
  return object->ObjTag2() == kKindWorldView || (object->ObjTag() & kTag3DObject);
}

// Whether the request waits for the flush: every request in the application
// object's window; in the loaded window object that stands for it, those
// of 3D worlds, which draw their whole frame for each request.
bool JoinsTheBatch(NamedObject* appModel, NamedDrawingObject* object, const NamedDrawingObject* holder) {
  if (!holder || holder == appModel) return true;
  const auto* model = dynamic_cast<const AppModel*>(appModel);
  return model && model->IsApplicationWindow(holder) && IsWorld(object);
}

bool ShowsInItsOwnWindow(NamedDrawingObject& object) {
  return !(object.draw_style & kDrawStyleHidden) && IsWorld(&object) && object.Window();
}

bool Meets(NamedDrawingObject& object, const XYWH& box) {
  const XY at = object.DrawPosition();
  const WH size = object.Size();
  return at.x < box.x + box.w && box.x < at.x + size.w && at.y < box.y + box.h && box.y < at.y + size.h;
}

}  // namespace

void AppContext::RequestUpdate(NamedDrawingObject* object, std::optional<os::Region> region) {
  if (!object) return;
  if (!region) {
    os::Region clip;
    if (!object->GetClipRegion(clip)) return;
    region = std::move(clip);
  }
  const bool ownArea = object->ObjTag2() == kKindWorldView && object->RedrawsOwnArea();
  TreeNode* start = ownArea ? object : object->parent;
  NamedDrawingObject* holder = object->GetViewHolder();
  if (!JoinsTheBatch(appModel, object, holder)) {
    if (NamedObject* startObject = NamedObjectOf(start)) RedrawArea(startObject, *region);
    return;
  }
  pendingUpdateRegion.Combine(pendingUpdateRegion, *region, os::RegionOp::Or);
  NamedDrawingObject* model = DrawableOf(appModel);
  NamedDrawingObject* found = UpdateRootFrom(start);
  if (!found) {
    pendingUpdateRoot = model;
    return;
  }
  if (!pendingUpdateRoot || found->IsAncestorOf(pendingUpdateRoot, nullptr)) {
    pendingUpdateRoot = found;
    return;
  }
  if (pendingUpdateRoot->IsAncestorOf(found, nullptr)) return;
  NamedDrawingObject* common = FirstDrawableFrom(found->LeastCommonAncestor(pendingUpdateRoot, appModel));
  pendingUpdateRoot = common ? common : model;
}

void AppContext::UpdateApplication() {
  // The batch is taken first: what the redraw requests goes to the next one.
  NamedDrawingObject* root = pendingUpdateRoot;
  const os::Region region = std::move(pendingUpdateRegion);
  pendingUpdateRoot = nullptr;
  pendingUpdateRegion = os::Region();
  if (root && !region.IsEmpty()) RedrawArea(root, region);
}

void AppContext::RedrawArea(NamedObject* object, const os::Region& region) {
  NamedDrawingObject* drawable = DrawableOf(object);
  if (!drawable) return;
  if (!(drawable->ObjTag() & kTagTopLevelWindow)) {
    drawable->Erase(nullptr, true, &region, nullptr);
    return;
  }
  // The box is erased through the topmost shown child: an erase leaves out
  // what the siblings drawn above the erased child cover, and nothing lies
  // above that one, so every child in the box is drawn again.
  NamedDrawingObject* topmost = nullptr;
  for (TreeNode* child : ChildrenOf(drawable))
    if (NamedDrawingObject* shown = DrawableOf(child); shown && !(shown->draw_style & kDrawStyleHidden))
      topmost = shown;
  if (!topmost) {
    drawable->UpdateSelf(0);
    return;
  }
  XYWH box{};
  RegionBoxInUnits(region, box);
  topmost->Erase(&box, true, nullptr, nullptr);
  // A world that shows in a window of its own is not drawn by an erase of
  // the objects around it: each one that meets the box draws its frame.
  for (TreeNode* child : ChildrenOf(drawable)) {
    NamedDrawingObject* world = DrawableOf(child);
    if (world && world != topmost && ShowsInItsOwnWindow(*world) && Meets(*world, box))
      world->Erase(nullptr, true, nullptr, nullptr);
  }
}
