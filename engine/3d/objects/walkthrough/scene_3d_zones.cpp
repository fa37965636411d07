// The zones and sceneries of the walk-through world: the grid zones loaded
// around the walker and freed behind it, the sceneries (rooms) entered
// through doorways, and the script methods that load and unload rooms.
#include <strings.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/app/handler_input.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

bool IsZonePathSeparator(char c) { return c == '/' || c == '\\'; }

template <class T>
std::vector<T> ZoneListItems(List<T>& list) {
  std::vector<T> items;
  for (T item = list.First(); item; item = list.Next()) items.push_back(item);
  return items;
}

void DeleteZone(Zone3D* zone) {
  zone->RemoveForDelete();
  TreeNode::Free(zone);
}

SceneEventInput ZoneInput(int x, int y, int z) {
  return [x, y, z](Dictionary* input) {
    AddIntInput(input, "x", x);
    AddIntInput(input, "y", y);
    AddIntInput(input, "z", z);
  };
}

// Whether `path` lies in `folder` (compared without regard to case or the
// kind of separator).
bool PathLiesIn(std::string_view path, const char* folder) {
  if (!folder || !*folder) return false;
  const size_t length = std::strlen(folder);
  if (path.size() <= length) return false;
  for (size_t i = 0; i < length; ++i) {
    const bool bothSeparators = IsZonePathSeparator(path[i]) && IsZonePathSeparator(folder[i]);
    if (!bothSeparators &&
        std::tolower(static_cast<unsigned char>(path[i])) != std::tolower(static_cast<unsigned char>(folder[i])))
      return false;
  }
  return IsZonePathSeparator(path[length]) || IsZonePathSeparator(folder[length - 1]);
}

// A content file a zone or scenery may be loaded from: a name inside the
// application's places, or a full path into its folder or the engine's
// system folder. Anything else is refused with a logged line.
bool MayLoadContentFile(const std::string& name) {
  bool inside = IsZoneContentNameInside(name);
  if (!inside && g_scriptContext && !name.empty() && IsZonePathSeparator(name.front()) &&
      IsZoneContentNameInside(name.substr(1)))
    inside = PathLiesIn(name, g_scriptContext->WorkingPath(nullptr)) || PathLiesIn(name, g_scriptContext->SystemPath());
  if (!inside && g_scriptContext)
    g_scriptContext->LogRefusal("the zone or room file \"" + name + "\", which lies outside the application's folders");
  return inside;
}

// The text a handler answered, when it answered one.
std::string HandlerText(const TaggedValue& result) {
  if (result.Kind() != kValueString || !result.value.s) return {};
  return result.value.s;
}

// The content file of the grid zone: the name an "OnLoadZone" handler
// answers, else the file of the zone folder; empty for none.
std::string ZoneContentFile(Scene3D& scene, int x, int y, int z) {
  TaggedValue result;
  std::string file;
  if (scene.RaiseSceneChainEvent("OnLoadZone", ZoneInput(x, y, z), result)) file = HandlerText(result);
  result.Clearance();
  if (file.empty() && scene.zone_path && *scene.zone_path) file = ZoneFileName(scene.zone_path, x, y, z);
  if (!file.empty() && !MayLoadContentFile(file)) file.clear();
  return file;
}

ObjType* ObjectScriptClass() { return RegisteredType("Object"); }

// The view triangle on the ground as (z, x) pairs: the eye, and the point as
// far beyond the centre as the eye is behind it turned about the centre by
// half the view angle either way.
GeoStream* ViewTriangle(const Scene3D& scene) {
  const XY eye{scene.eye.z, scene.eye.x};
  const XY centre{scene.centre.z, scene.centre.x};
  const XY beyond{2 * centre.x - eye.x, 2 * centre.y - eye.y};
  XY left = beyond;
  XY right = beyond;
  Matrix3 turn;
  rotation_2d(static_cast<float>(scene.viewAngle / 2), centre, turn);
  Transform(turn, left);
  rotation_2d(static_cast<float>(-scene.viewAngle / 2), centre, turn);
  Transform(turn, right);
  GeoStream* polygon = NewGeoStream(8);
  if (!polygon) return nullptr;
  const XY points[] = {eye, left, right, eye};
  for (int i = 0; i < 4; ++i) {
    (*polygon)[2 * i] = points[i].x;
    (*polygon)[2 * i + 1] = points[i].y;
  }
  return polygon;
}

}  // namespace

void ForgetLoadedZone(Scene3D& scene, Zone3D* zone) {
  while (scene.zones.Contains(zone)) scene.zones.Remove(zone);
  while (scene.sceneries.Contains(zone)) scene.sceneries.Remove(zone);
  if (scene.current_zone == zone) scene.current_zone = nullptr;
  if (scene.current_scenery == zone) scene.current_scenery = nullptr;
}

void FreeSceneLoadedLists(Scene3D* scene) {
  if (!scene) return;
  std::vector<Zone3D*> doomed = ZoneListItems(scene->zones);
  for (Zone3D* scenery : ZoneListItems(scene->sceneries)) doomed.push_back(scenery);
  scene->zones.Clearance();
  scene->sceneries.Clearance();
  for (Zone3D* zone : doomed) DeleteZone(zone);
}

Zone3D* Scene3D::LoadZone(int x, int y, int z, unsigned char preload) {
  const std::string file = ZoneContentFile(*this, x, y, z);
  if (file.empty() && !spread) return nullptr;
  const std::string name = ZoneObjectName(x, y, z);
  NamedObject* existing = NamedObjectOf(MyChild(name.c_str()));
  auto* zone = dynamic_cast<Zone3D*>(existing);
  if (existing && !zone) return nullptr;
  if (!zone) {
    zone = new Zone3D(name.c_str(), this);
    zone->zone_x = x;
    zone->zone_y = y;
    zone->zone_z = z;
    zone->flags |= kObjInternal;
    zones.Append(zone);
  } else if (zone->loaded || preload) {
    return zone;
  }
  const char* key = name.c_str() + 1;
  if (!file.empty() && preload) {
    zone->Preload(file.c_str(), ObjectScriptClass(), key, nullptr, 0);
    return zone;
  }
  if (!file.empty() && !zone->ReceivedContent()) zone->LoadChildren(file.c_str(), key, false, nullptr, nullptr);
  zone->TakeRegionList();
  zone->loaded = true;
  zone->center = XYZ{x * zone_size.x, y * zone_size.y, z * zone_size.z};
  zone->PlacementChanged();
  if (spread) {
    Object* made = spread->Copy(zone, nullptr, 0, 1);
    if (auto* copy = DrawableOf(made ? made->AsNamedObject() : nullptr)) {
      copy->draw_style &= ~kDrawStyleHidden;
      copy->ExecuteAnimation(kAnimatePlay);
    }
  }
  return zone;
}

Zone3D* Scene3D::CheckZone() {
  const int ix = ZoneIndex(centre.x, zone_size.x);
  const int iy = ZoneIndex(centre.y, zone_size.y);
  const int iz = ZoneIndex(centre.z, zone_size.z);
  GeoStream* view = ViewTriangle(*this);
  for (Zone3D* zone : ZoneListItems(zones)) zone->in_view = false;
  current_zone = LoadZone(ix, iy, iz, false);
  if (current_zone) current_zone->in_view = true;
  for (int i = ix - 2; i <= ix + 2; ++i) {
    for (int j = iz - 2; j <= iz + 2; ++j) {
      if (i == ix && j == iz) continue;
      uint32_t hit = 0;
      int index = 0;
      CommonHitTest(view, j * zone_size.z, i * zone_size.x, hit, 1, 0.25f * zone_size.x, index);
      if (!hit) continue;
      if (Zone3D* zone = LoadZone(i, iy, j, false)) zone->in_view = true;
    }
  }
  MemFree(view);
  for (Zone3D* zone : ZoneListItems(zones))
    if (!zone->in_view) DeleteZone(zone);
  if (zone_index != std::array<int, 3>{ix, iy, iz}) {
    zone_index = {ix, iy, iz};
    TaggedValue result;
    RaiseSceneChainEvent("OnEnterZone", ZoneInput(ix, iy, iz), result);
    result.Clearance();
  }
  return current_zone;
}

Zone3D* Scene3D::LoadScenery(const char* file, unsigned char preload, Doorway* doorway) {
  if (!file || !*file) file = init_scenery;
  if (!file || !*file) return nullptr;
  // The entry is read through a view: the caller's text stays as it is.
  const std::string_view entry(file);
  const size_t mark = entry.find('#');
  const std::string fileName(entry.substr(0, mark));
  if (!MayLoadContentFile(fileName)) return nullptr;
  NamedObject* existing = NamedObjectOf(MyChild(fileName.c_str()));
  auto* scenery = dynamic_cast<Zone3D*>(existing);
  if (existing && !scenery) return nullptr;
  if (!scenery) {
    scenery = new Zone3D(fileName.c_str(), this);
    scenery->flags |= kObjInternal;
    scenery->scene = this;
    scenery->Initialize();
    sceneries.Append(scenery);
  }
  if (mark == std::string_view::npos)
    scenery->entry_name.reset();
  else
    scenery->entry_name = std::string(entry.substr(mark + 1));
  scenery->SetLoadingDoorway(doorway);
  if (scenery->loaded) return scenery;
  if (preload) {
    scenery->Preload(fileName.c_str(), ObjectScriptClass(), nullptr, nullptr, 0);
    return scenery;
  }
  scenery->LoadChildren(fileName.c_str(), nullptr, false, nullptr, nullptr);
  scenery->SetUpScenery();
  return scenery;
}

Zone3D* Scene3D::GetOutsideScenery(Doorway* doorway) {
  for (Zone3D* scenery : ZoneListItems(sceneries)) {
    if (scenery == current_scenery) continue;
    if (scenery->loading_doorway == doorway || scenery->entered_by.Contains(doorway)) return scenery;
  }
  return nullptr;
}

Room* Scene3D::CurrentRoom() { return current_scenery ? current_scenery->room : nullptr; }

Doorway* Scene3D::EnterDoor() { return current_scenery ? current_scenery->entry_doorway : nullptr; }

void Scene3D::LoadRoom(Doorway* door, bool preload) {
  if (!door) return;
  if (!GetOutsideScenery(door)) {
    // A room that was refused or named by nothing is not reported loaded.
    if (!LoadScenery(door->entry, preload, door) || preload) return;
  }
  ::CallHandler(door, "OnRoomLoaded", nullptr);
}

void Scene3D::UnloadRoom(const char* room) {
  if (!room) return;
  for (Zone3D* scenery : ZoneListItems(sceneries)) {
    if (!scenery->Name() || strcasecmp(scenery->Name(), room) != 0) continue;
    UnloadAutoLoadedRooms(this, scenery);
    DeleteZone(scenery);
    return;
  }
}

void Scene3D::BeforeWorldTaken(Model3D& /*loaded*/) {
  FreeSceneLoadedLists(this);
  state |= kSceneFirstSceneryPending;
}
