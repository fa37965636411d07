// The rooms behind doorways: loading them, preloading them when a doorway
// comes into view, and unloading them by name.
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/script/script_context.h"

namespace {

// Answers a copy, so that callers can drop sceneries from the scene while they walk through it.
// The list is a ring: the walk ends on coming back to the head, and an empty list has no head.
std::vector<Zone3D*> SceneriesOf(Scene3D& scene) {
  std::vector<Zone3D*> items;
  if (List<Zone3D*>::Link* head = scene.sceneries.Head()) {
    List<Zone3D*>::Link* link = head;
    do {
      items.push_back(link->item);
      link = link->Next();
    } while (link != head);
  }
  return items;
}

std::vector<Doorway*> DoorwaysOf(Zone3D& scenery) {
  std::vector<Doorway*> items;
  if (List<Doorway*>::Link* head = scenery.doorways.Head()) {
    List<Doorway*>::Link* link = head;
    do {
      items.push_back(link->item);
      link = link->Next();
    } while (link != head);
  }
  return items;
}

// A path with every separator as '/'.
std::string WithForwardSlashes(const char* path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// Takes the scenery out of the scene and deletes it once the running
// script is done with it: a doorway of that scenery may be the one asking.
void DropScenery(Scene3D& scene, Zone3D* scenery) {
  scene.sceneries.Remove(scenery);
  scenery->RemoveForDelete();
  if (g_scriptContext)
    g_scriptContext->DeleteObject(scenery);
  else
    TreeNode::Free(scenery);
}

}  // namespace

void Doorway::LeaveDoor() {
  // The door is closed first, so the handler reads a status without the open bit.
  SetOpen(false);
  RaiseDoorwayEvent("OnLeaveDoor", scene ? scene->current_scenery : nullptr, this);
}

void Doorway::PreloadRoomBehind(Model3D* world) {
  auto* viewer = dynamic_cast<Scene3D*>(world);
  if (!viewer || !scene || !entry || !*entry) return;
  // Either flag is enough: the world's role style covers all its doorways, the doorway's style
  // only itself.
  if (!(viewer->role_style & kRoleAutoLoadRoom) && !(doorway_style & kDoorwayAutoLoad)) return;
  Zone3D* scenery = scene->LoadScenery(entry, 1, this);
  if (!scenery) return;
  // The scenery may already be listed, and a second entry would make it turn up twice in
  // SceneriesOf.
  if (!scene->sceneries.Contains(scenery)) scene->sceneries.Append(scenery);
  scenery->draw_style &= ~kDrawStyleHidden;
}

void Doorway::LoadRoom(bool preload) {
  if (!scene) return;
  // When the room is already there, nothing is loaded and the event is raised at once, even for a
  // preload. A preload that does load returns without the event.
  if (!scene->GetOutsideScenery(this)) {
    scene->LoadScenery(entry, preload, this);
    if (preload) return;
  }
  TaggedValue result;
  CallScript("OnRoomLoaded", nullptr, result);
  result.Clearance();
}

void Doorway::UnloadRoom(const char* room) {
  if (!scene || !room) return;
  const std::string wanted = WithForwardSlashes(room);
  for (Zone3D* scenery : SceneriesOf(*scene)) {
    if (!scenery->Name() || strcasecmp(WithForwardSlashes(scenery->Name()).c_str(), wanted.c_str()) != 0) continue;
    scene->sceneries.Remove(scenery);
    // The rooms loaded through this scenery go first, while its doorways still exist to name them.
    UnloadAutoLoadedRooms(scene, scenery);
    DropScenery(*scene, scenery);
    return;
  }
}

void UnloadAutoLoadedRooms(Scene3D* scene, Zone3D* scenery) {
  if (!scene || !scenery || !scenery->room) return;
  for (Doorway* door : DoorwaysOf(*scenery)) {
    if (!door || !(door->doorway_style & kDoorwayAutoLoad) || !door->entry) continue;
    // The list is copied afresh for each doorway, because the one before may have deleted a
    // scenery that an older copy would still point to.
    for (Zone3D* loaded : SceneriesOf(*scene)) {
      if (loaded == scenery || loaded == scene->current_scenery || !loaded->Name()) continue;
      if (strcasecmp(loaded->Name(), door->entry) != 0) continue;
      DropScenery(*scene, loaded);
      // Each doorway drops at most one scenery.
      break;
    }
  }
}
