// Zone3D: the holder of one loaded piece of a walk-through world. A grid
// zone holds the content file of one cell of the scene's zone grid; a
// scenery (a room) holds a content file named by a doorway's entry or by the
// scene's first scenery, turned and placed so that its entry doorway lines
// up with the doorway it was entered through. Only the scene makes zones;
// they are built-in children of the scene.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/3d/scene/group_3d.h"
#include "engine/core/list.h"

class Doorway;
class Region3DList;
class Room;
class Scene3D;
class TaggedValue;

// The longest content file name a zone or scenery is loaded from.
constexpr size_t kMaxZoneFileName = 4096;

class Zone3D : public Group3D {
 public:
  Zone3D(const char* name, NamedObject* parent);

  // ---- Object model
  // Lets go of the doorways, room and region list it refers to.
  void BeforeChildClearance() override;
  // Tells the scene that the zone goes, so that it keeps no pointer to it.
  void MarkDestroy() override;
  void Clearance() override;
  // A referred doorway, room or region list that goes is forgotten
  // wherever the zone holds it.
  void* RefObjectDeleted(NamedObject* gone) override;

  // ---- Content
  // The content loading of the object. Content that arrives this way (not
  // on a preload worker: a finished preload, or the script's LoadContent)
  // is unpacked as LoadChildren unpacks it; a scenery is then set up and
  // tells its loading doorway "OnRoomLoaded".
  NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                           ThreadPreload* worker) override;
  // Reads a world file into the zone: the world's 3D children and its first
  // region list move under the zone and the world is freed. Answers the
  // first moved child (or the loaded object when it is no world), or null.
  NamedObject* LoadChildren(const char* path, const char* key, unsigned char configure, const char* folder,
                            ObjEnvironment* env) override;
  // A hidden zone is never picked; otherwise the group pick without the
  // "only groups marked for picking" option.
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;

  // Takes the region list, the room and the doorways of the loaded content,
  // chooses the entry doorway and places the scenery.
  void SetUpScenery();
  // Takes the first region list among the zone's control nodes, else among
  // those of its first 3D child (moved under the zone), as `regions`.
  void TakeRegionList();
  // The doorway of the latest request (null for none); a doorway given is
  // added to `entered_by` once.
  void SetLoadingDoorway(Doorway* doorway);
  // Whether content reached the zone through its content loading (a
  // finished preload), so that it need not be read again.
  bool ReceivedContent() const { return received_; }

  int zone_x = 0;
  int zone_y = 0;
  int zone_z = 0;
  bool loaded = false;
  bool in_view = false;
  Region3DList* regions = nullptr;  // referenced
  List<Doorway*> doorways;          // each referenced
  List<Doorway*> entered_by;        // each referenced
  Room* room = nullptr;             // referenced
  std::optional<std::string> entry_name;
  Doorway* loading_doorway = nullptr;  // referenced
  Doorway* entry_doorway = nullptr;    // referenced
  Scene3D* scene = nullptr;

 private:
  // Takes the zone out of its scene's lists and current places.
  void LeaveScene();
  // Replaces a referenced member, moving the registration.
  template <class T>
  void Refer(T*& field, T* object);
  // The doorway the entry name, a "main" or "front" name or the first
  // place chooses among `doorways`.
  Doorway* ChooseEntry(Doorway* first);
  // Moves the 3D children and the first region list of a loaded world
  // under the zone (marked as content) and frees the world; answers the
  // first moved child, or `loaded` itself when it is no world.
  NamedObject* UnpackWorld(NamedObject* loaded);
  // Turns and moves the scenery so that `entry` faces against the loading
  // doorway (or the view) at its place.
  void PlaceAtEntry(Doorway& entry);

  // Set while the zone's own world loading runs, so that the content
  // loading underneath does not set the scenery up too early.
  bool unpacking_ = false;
  bool received_ = false;
};

// The grid index of a coordinate on an axis of cell size s: cell n covers
// (n - 1/2) s to (n + 1/2) s; 0 when s is not above 0.
int ZoneIndex(float v, float s);
// "<folder>/z<x>_<y>_<z>.yobj", the numbers in the C locale; empty (with a
// logged refusal) when it would exceed kMaxZoneFileName.
std::string ZoneFileName(std::string_view folder, int x, int y, int z);
// The object name of a grid zone: "$z<x>_<y>_<z>".
std::string ZoneObjectName(int x, int y, int z);
// Whether a content name stays inside the application's places: not
// absolute, without a drive, scheme or host (':'), and without a ".."
// component.
bool IsZoneContentNameInside(std::string_view name);
// The turn that carries `from` onto `to`, with its axis in `axis` (zero
// for none).
float RotationBetween(XYZ from, XYZ to, XYZ& axis);
// Of a zone that goes: the scene forgets it in its zone and scenery lists
// and as its current zone or scenery.
void ForgetLoadedZone(Scene3D& scene, Zone3D* zone);
// Every grid zone, then every scenery of the scene is taken out of its list
// and deleted; both lists end empty.
void FreeSceneLoadedLists(Scene3D* scene);
