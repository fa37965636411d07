/*
 * Fills a zone or scenery of the walk-through world from a content file and keeps its links to
 * doorways, room and region list. Content arrives through LoadChildren, or through LoadContent
 * outside it; either way UnpackWorld moves the objects out of the loaded world and frees what is
 * left. For a scenery, SetUpScenery then collects the doorways, chooses the entry and turns and
 * places the whole to meet the visitor. Links made by Refer or held in the doorway lists carry a
 * registration with their target, which must be given back when the link ends. The free functions
 * at the end map positions to zone indices and names, and test content names.
 */
#include "engine/3d/objects/walkthrough/zone_3d.h"

#include <strings.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/region_3d.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/app/handler_input.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/script_context.h"

namespace {

constexpr float kZoneHalfTurn = 3.1415926f;

// Computed angles carry float error, so a half turn is recognised by a narrow band instead of by
// equality.
bool IsNearHalfTurn(float angle) { return angle > 3.141f && angle < 3.142f; }

void AppendIndexNumber(std::string& text, int number) {
  // The longest 32-bit number, -2147483648, takes 11 characters. std::to_chars writes no
  // terminator, so the text is bounded by the returned end.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

// The separators keep indices apart that would otherwise run together, such as 1, 12 and 11, 2.
std::string IndexText(int x, int y, int z) {
  std::string text;
  AppendIndexNumber(text, x);
  text += '_';
  AppendIndexNumber(text, y);
  text += '_';
  AppendIndexNumber(text, z);
  return text;
}

bool NameBeginsWith(const char* name, const char* prefix) {
  return strncasecmp(name, prefix, std::char_traits<char>::length(prefix)) == 0;
}

// Accepts null, because TakeRegionList passes on whatever FirstObject3DChild found.
Region3DList* FirstRegionListOf(NamedDrawingObject* holder) {
  if (!holder || !holder->controlNodes) return nullptr;
  for (TreeNode* node : ChildrenOf(holder->controlNodes))
    if (Region3DList* list = AsRegion3DList(node)) return list;
  return nullptr;
}

Object3D* FirstObject3DChild(NamedObject* holder) {
  for (TreeNode* node : ChildrenOf(holder))
    if (Object3D* child = AsObject3D(node)) return child;
  return nullptr;
}

template <class T>
T* FirstChildOfKind(NamedObject* holder, T* (*as)(TreeNode*)) {
  for (TreeNode* node : ChildrenOf(holder))
    if (T* child = as(node)) return child;
  return nullptr;
}

void FreeLoadedWorld(NamedObject* object) {
  object->RemoveForDelete();
  TreeNode::Free(object);
}

}  // namespace

Zone3D::Zone3D(const char* name, NamedObject* parent) : Group3D(name, parent) {}

// Points a field at another object and moves this zone's registration along with it. Setting the
// same object again changes nothing, so registrations do not pile up.
template <class T>
void Zone3D::Refer(T*& field, T* object) {
  if (field == object) return;
  if (field) field->SubRefObject(this);
  field = object;
  if (object) object->AddRefObject(this);
}

void Zone3D::MarkDestroy() {
  LeaveScene();
  Group3D::MarkDestroy();
}

// The owner is found through the parent, not through `scene`, which LoadZone does not set for grid
// zones. Both MarkDestroy and BeforeChildClearance come here; a second call finds nothing left to
// remove.
void Zone3D::LeaveScene() {
  if (auto* owner = dynamic_cast<Scene3D*>(ParentObject())) ForgetLoadedZone(*owner, this);
}

void Zone3D::BeforeChildClearance() {
  LeaveScene();
  // When the whole tree goes, freed objects tell nobody: the registrations
  // are not given back, the pointers only forgotten.
  const bool teardown = g_scriptContext && (g_scriptContext->StateFlags & kStateClassTeardown);
  if (teardown) {
    regions = nullptr;
    room = nullptr;
    loading_doorway = entry_doorway = nullptr;
  } else {
    Refer<Region3DList>(regions, nullptr);
    Refer<Room>(room, nullptr);
    Refer<Doorway>(loading_doorway, nullptr);
    Refer<Doorway>(entry_doorway, nullptr);
  }
  // A doorway may stand in both lists and then holds one registration for each, so each list gives
  // back its own.
  for (List<Doorway*>* list : {&doorways, &entered_by}) {
    if (!teardown)
      for (Doorway* doorway = list->First(); doorway; doorway = list->Next()) doorway->SubRefObject(this);
    list->Clearance();
  }
  Group3D::BeforeChildClearance();
}

void Zone3D::Clearance() {
  entry_name.reset();
  doorways.Clearance();
  entered_by.Clearance();
  Group3D::Clearance();
}

// The object is going away, so pointers and list entries are dropped without giving the
// registration back. The result is the address of the last field that matched, or the base class's
// answer when none did.
void* Zone3D::RefObjectDeleted(NamedObject* gone) {
  void* field = nullptr;
  if (gone && static_cast<NamedObject*>(regions) == gone) {
    regions = nullptr;
    field = &regions;
  }
  if (gone && static_cast<NamedObject*>(room) == gone) {
    room = nullptr;
    field = &room;
  }
  for (Doorway** door : {&loading_doorway, &entry_doorway}) {
    if (gone && static_cast<NamedObject*>(*door) == gone) {
      *door = nullptr;
      field = door;
    }
  }
  if (Doorway* doorway = dynamic_cast<Doorway*>(gone)) {
    for (List<Doorway*>* list : {&doorways, &entered_by}) {
      while (list->Contains(doorway)) {
        list->Remove(doorway);
        field = list;
      }
    }
  }
  return field ? field : Group3D::RefObjectDeleted(gone);
}

NamedObject* Zone3D::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                 ThreadPreload* worker) {
  NamedObject* content = Group3D::LoadContent(path, type, key, folder, worker);
  // With a worker the content is handed on untouched. While LoadChildren runs, `unpacking_` is set
  // and the unpacking is left to it, so that a world is not unpacked twice.
  if (worker || unpacking_ || !content) return content;
  content = UnpackWorld(content);
  received_ = true;
  // Without a scene this is a grid zone. If it is not loaded yet, LoadZone takes the region list
  // when it completes the zone.
  if (!scene) {
    if (loaded) TakeRegionList();
    return content;
  }
  SetUpScenery();
  // LoadRoom returns from a preload without raising this event, so it is raised here once the
  // content is in place.
  if (loading_doorway) ::CallHandler(loading_doorway, "OnRoomLoaded", nullptr);
  return content;
}

NamedObject* Zone3D::LoadChildren(const char* path, const char* key, unsigned char configure, const char* folder,
                                  ObjEnvironment* env) {
  unpacking_ = true;
  NamedObject* loaded = Group3D::LoadChildren(path, key, configure, folder, env);
  unpacking_ = false;
  return UnpackWorld(loaded);
}

// Moves the region list and the 3D objects of a loaded world into this zone, then frees the world
// with all that stayed in it. The caller must go on with the returned pointer, the first object
// moved or null, because the world itself is gone. Content that is not a Model3D is returned as it
// came.
NamedObject* Zone3D::UnpackWorld(NamedObject* loaded) {
  auto* world = dynamic_cast<Model3D*>(loaded);
  if (!world) return loaded;
  // Marked as content, what moves over goes when content replaces it.
  if (Region3DList* list = FirstRegionListOf(world)) {
    AddControlNode(list);
    list->flags |= kObjContent;
  }
  NamedObject* first = nullptr;
  for (TreeNode* node : ChildrenOf(world)) {
    Object3D* child = AsObject3D(node);
    if (!child) continue;
    child->Reparent(this);
    child->flags |= kObjContent;
    if (!first) first = child;
  }
  FreeLoadedWorld(world);
  return first;
}

NamedDrawingObject* Zone3D::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                                 XY& texcoord, bool flag) {
  if (draw_style & kDrawStyleHidden) return nullptr;
  // The lowest bit of `mode` is cleared before the base class sees it.
  return Group3D::Pick(point, matrix, mode & ~1ul, value, hit, normal, texcoord, flag);
}

// Looks among the zone's own control nodes first, then among those of its first 3D child, from
// which the list is moved up to the zone. When neither has one, `regions` keeps its value.
void Zone3D::TakeRegionList() {
  Region3DList* list = FirstRegionListOf(this);
  if (!list) {
    list = FirstRegionListOf(FirstObject3DChild(this));
    if (list) AddControlNode(list);
  }
  if (list) Refer(regions, list);
}

// Null clears only `loading_doorway`; the doorways in `entered_by` stay, and GetOutsideScenery
// still finds the scenery by them. The Contains test keeps it to one entry and one registration
// per doorway.
void Zone3D::SetLoadingDoorway(Doorway* doorway) {
  Refer(loading_doorway, doorway);
  if (doorway && !entered_by.Contains(doorway)) {
    entered_by.Append(doorway);
    doorway->AddRefObject(this);
  }
}

// Runs after the content has been unpacked, from LoadScenery or LoadContent. Placement comes last,
// since it needs the entry, and the entry is chosen from the doorways collected here.
void Zone3D::SetUpScenery() {
  TakeRegionList();
  loaded = true;
  if (Room* first = FirstChildOfKind<Room>(this, AsRoom)) Refer(room, first);
  // Doorways are sought on two levels only: directly under the zone, and directly under its room
  // or, without a room, its first group.
  NamedObject* holder = room ? static_cast<NamedObject*>(room) : FirstChildOfKind<Group3D>(this, AsGroup3D);
  std::vector<Doorway*> walk;
  for (TreeNode* node : ChildrenOf(this))
    if (Doorway* doorway = AsDoorway(node)) walk.push_back(doorway);
  if (holder)
    for (TreeNode* node : ChildrenOf(holder))
      if (Doorway* doorway = AsDoorway(node)) walk.push_back(doorway);
  for (Doorway* doorway : walk) {
    // Set even for doorways already listed; only the list entry and its registration must not be
    // doubled.
    doorway->scene = scene;
    if (doorways.Contains(doorway)) continue;
    doorways.Append(doorway);
    doorway->AddRefObject(this);
  }
  Doorway* entry = ChooseEntry(walk.empty() ? nullptr : walk.front());
  if (loading_doorway) Refer(entry_doorway, entry);
  if (entry && entry->GetOutline()) PlaceAtEntry(*entry);
  PlacementChanged();
}

// The doorway named by `entry_name` wins at once, whatever its position. Otherwise the first whose
// name begins with "main" or "front" is taken, then `first`, which may be null. Among "side",
// "Main hall" and "back", an entry name of "back" gives "back", and no entry name gives "Main
// hall".
Doorway* Zone3D::ChooseEntry(Doorway* first) {
  Doorway* main = nullptr;
  for (Doorway* doorway = doorways.First(); doorway; doorway = doorways.Next()) {
    const char* name = doorway->Name();
    if (!name || !*name) continue;
    if (entry_name && strcasecmp(entry_name->c_str(), name) == 0) return doorway;
    if (!main && (NameBeginsWith(name, "main") || NameBeginsWith(name, "front"))) main = doorway;
  }
  return main ? main : first;
}

void Zone3D::PlaceAtEntry(Doorway& entry) {
  XYZ facing{0, 0, 1};
  Matrix4 m;
  if (entry.GetRotateMatrix(m)) TransformVector(m, facing);
  XYZ from{0, 0, 0};
  XYZ to{0, 0, 1};
  // The view runs along the z axis of the doorway the visitor came through, or from eye to centre
  // when there is none.
  if (loading_doorway) {
    if (loading_doorway->GetGeometryMatrix(m)) {
      Transform(m, from);
      Transform(m, to);
    }
  } else if (scene) {
    from = scene->eye;
    to = scene->centre;
  }
  XYZ view{to.x - from.x, to.y - from.y, to.z - from.z};
  Normalization(view);
  XYZ scratch;
  // Half a turn is taken off so that the entry faces against the view: when both directions are
  // (0, 0, 1) the rotation is 0 and the angle becomes -3.1415926.
  angle = RotationBetween(facing, view, scratch) - kZoneHalfTurn;
  if (loading_doorway)
    center = XYZ{from.x - entry.center.x, from.y - entry.center.y, from.z - entry.center.z};
  else
    center = XYZ{to.x, 0, to.z};
}

// Zones are centred on multiples of `s`, matching the centre LoadZone gives them. With s = 10, 14
// gives 1, 15 gives 2, -4 gives 0 and -15 gives -2. A size of 0 or less puts everything in zone 0.
int ZoneIndex(float v, float s) {
  if (s <= 0) return 0;
  const int n = static_cast<int>((std::fabs(v) + s / 2) / s);
  return v < 0 ? -n : n;
}

// For the folder "places" and indices 1, 0, -2 this gives "places/z1_0_-2.yobj". A name over the
// limit is logged and comes back empty, which ZoneContentFile treats as no file; cutting it short
// could name another file.
std::string ZoneFileName(std::string_view folder, int x, int y, int z) {
  std::string name(folder);
  name += "/z";
  name += IndexText(x, y, z);
  name += ".yobj";
  if (name.size() <= kMaxZoneFileName) return name;
  if (g_scriptContext)
    g_scriptContext->LogRefusal("a zone file name of " + std::to_string(name.size()) +
                                " characters (the zone folder is too long)");
  return {};
}

// LoadZone skips the leading "$" to get the content key, so the prefix must stay one character
// long.
std::string ZoneObjectName(int x, int y, int z) { return "$z" + IndexText(x, y, z); }

// Refuses an empty or overlong name, a leading separator, a colon anywhere and any path part that
// is exactly "..". So "rooms/../hall" is refused while "a..b" passes. MayLoadContentFile strips
// the first separator of a full path before asking.
bool IsZoneContentNameInside(std::string_view name) {
  if (name.empty() || name.size() > kMaxZoneFileName) return false;
  if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// `from` and `to` are taken by value because the transforms below overwrite them. For parallel or
// opposite vectors the cross product gives no usable axis, so the axis is set to zero and only the
// angle counts.
float RotationBetween(XYZ from, XYZ to, XYZ& axis) {
  const float theta = VectorAngle(from, to);
  if (IsNearHalfTurn(theta) || std::fabs(theta) < 0.0001f) {
    axis = XYZ{0, 0, 0};
    return IsNearHalfTurn(theta) ? kZoneHalfTurn : 0;
  }
  CrossProduct(from, to, axis);
  Normalization(axis);
  // The axis is vertical, so the turn is the difference of two headings on the ground, and it can
  // be negative. From (0, 0, 1) to (1, 0, 0) it is a quarter turn, about 1.5708.
  if (std::fabs(axis.x) < 0.0001f && std::fabs(axis.z) < 0.0001f)
    return AngleWithX(XY{to.z, to.x}) - AngleWithX(XY{from.z, from.x});
  const float phi = VectorAngle(axis, XYZ{0, 0, 1});
  if (std::fabs(phi) < 0.0001f) return theta;
  // Turns the axis onto z so that the sense of rotation can be tested in the x-y plane. An axis
  // already opposite to z is left out, as its cross product with z would vanish.
  if (!IsNearHalfTurn(phi)) {
    XYZ turnAxis;
    CrossProduct(axis, XYZ{0, 0, 1}, turnAxis);
    Matrix4 turn;
    rotation_arbitrary(phi, turnAxis, turn);
    Transform(turn, from);
    Transform(turn, to);
    if (DirectionTest(XY{from.x, from.y}, XY{to.x, to.y})) return theta;
  }
  axis = XYZ{-axis.x, -axis.y, -axis.z};
  return theta + kZoneHalfTurn;
}
