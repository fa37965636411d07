/*
 * Judges a step through the frame by bringing both its ends into the doorway's own space, where
 * the frame is read as lying at z = 0, and records range and crossing events in the status word.
 * Opening and closing swap the paired sounds and animations and set or clear the open bit; a step
 * that stays far off or misses the frame closes an open door. A change of visibility raises an
 * event and may preload the room behind. Script handlers receive the room's name and the status
 * word in a dictionary.
 */
#include "engine/3d/objects/walkthrough/doorway.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/core/paths.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The frame's points count as hit this close to its border.
constexpr float kFrameTolerance = 0.001f;

void PlaySound(NamedObject* sound) {
  // The cast lets a null field, or an object that is no SoundObject, pass without effect.
  if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Play(nullptr, false);
}

void StopSound(NamedObject* sound) {
  if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Stop();
}

void RunAnimation(NamedObject* animation, EffectAnimationCommand code) {
  if (animation) animation->ExecuteAnimation(static_cast<unsigned short>(code));
}

// The (x, y) of the frame's points; none unless they are 3D.
OwnedGeoStream FramePoints(Outline* frame) {
  if (!frame || frame->Dimension() != 3) return nullptr;
  const GeoStream* points = frame->GetDrawPoints();
  const int n = PointCount(points, 3);
  std::vector<XYZ> flat;
  flat.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    const XYZ p = PathPoint(points, 3, k);
    flat.push_back(XYZ{p.x, p.y, 0});
  }
  return GeoStreamOfPoints(flat, 2);
}

XYZ Between(const XYZ& a, const XYZ& b, float s) {
  // TestPassage may pass an s outside 0 to 1, which extends the line beyond the step.
  return XYZ{(1 - s) * a.x + s * b.x, (1 - s) * a.y + s * b.y, (1 - s) * a.z + s * b.z};
}

}  // namespace

Doorway::Doorway(unsigned long classId, const char* name, NamedObject* parent) : Outline3D(classId, name, parent) {}

Doorway* AsDoorway(TreeNode* node) { return dynamic_cast<Doorway*>(node); }

// ---- Object model

void Doorway::Clearance() {
  MemFree(entry);
  // Clearing the pointer keeps a second Clearance from freeing the same text again.
  entry = nullptr;
  Outline3D::Clearance();
}

void Doorway::BeforeChildClearance() {
  // Everything is stopped while the references are still held; once the loop below has run, the
  // doorway can no longer reach these objects.
  for (NamedObject* animation : {open_animation, close_animation}) RunAnimation(animation, kAnimationStop);
  for (NamedObject* sound : {open_sound, close_sound}) StopSound(sound);
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Outline3D::BeforeChildClearance();
}

void* Doorway::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound})
    if (gone && *held == gone) {
      *held = nullptr;
      return held;
    }
  return Outline3D::RefObjectDeleted(gone);
}

void Doorway::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound})
    if (old && *held == old) *held = now;
  Outline3D::RefObjectChanged(old, now);
}

// ---- Drawing

bool Doorway::VisibilityCheck(Model3D* world) {
  if (!world) return true;
  const bool visible = IsBoundBoxInView(world, this);
  // The answer is compared with the remembered visibility. The change bit therefore stands until
  // the first check that finds no change, and the event and the preloading happen on a change, not
  // on every check.
  if (visible == bool(state & kDrawStateLastVisible)) {
    status &= ~uint32_t(kDoorVisibilityChanged);
    return visible;
  }
  status |= kDoorVisibilityChanged;
  TellVisibilityChanged(this, visible);
  if (visible) PreloadRoomBehind(world);
  return visible;
}

// The drawing already ran the visibility check; the frame shows nothing.
void Doorway::DrawSelf(Model3D*, DrawStyle, ModifierStack3D*) {}

// ---- The passage

bool Doorway::TestPassage(XYZ from, XYZ to, float /*reach*/, float& distance) {
  Outline* frame = GetOutline();
  if (!frame || ElementCount(frame->GetDrawPoints()) < 1) return false;
  Matrix4 placement;
  Matrix4 back;
  // The inverse is made in place, hence the copy. Without a placement, or with one that cannot be
  // inverted, the points stay as given and are tested as if already local.
  const bool placed =
      GetGeometryMatrix(placement) && (std::memcpy(back, placement, sizeof back), GetInverseMatrix(back) != 0);
  XYZ p0 = from, p1 = to;
  if (placed) {
    Transform(back, p0);
    Transform(back, p1);
  }
  // Two thresholds keep the range from flickering: with the defaults the walker comes within range
  // at |z| < 8 and leaves it at |z| >= 10.
  const float outer = trigger_max, inner = trigger_min, half = door_width / 2;
  // Both ends must lie beyond the same side: z from 12 to 11 is far, while 12 to -12 is not, since
  // it may cross the frame. A door_width of 0 or less switches the sideways test off.
  const bool far = (p0.z >= outer && p1.z >= outer) || (p0.z <= -outer && p1.z <= -outer) ||
                   (door_width > 0 && ((p0.x >= half && p1.x >= half) || (p0.x <= -half && p1.x <= -half)));
  if (far) {
    // LeaveDoor runs before the bits are cleared, so its handler can still read the range bits of
    // the last test.
    if (status & (kDoorWithinDoorRange | kDoorOpen)) LeaveDoor();
    status &= ~kDoorRangeBits;
    return false;
  }
  // Events last for one test; the within-range bit is kept, because the tests below compare
  // against it.
  status &= ~kDoorEventBits;
  if (!(status & kDoorWithinDoorRange) && -inner < p1.z && p1.z < inner)
    status |= kDoorWithinDoorRange | kDoorEnterRange | (p0.z > 0 ? kDoorEntering : kDoorExiting);
  if (p1.z <= -outer || p1.z >= outer) {
    if (status & kDoorWithinDoorRange) status |= kDoorExitRange | (p1.z > 0 ? kDoorExiting : kDoorEntering);
    status &= ~uint32_t(kDoorWithinDoorRange);
  }
  // z = 0 counts as the outside, so a step from -1 to 0 sets OnExit and one from 0 to -1 sets
  // OnEnter, and stopping in the plane is not counted twice.
  if (p0.z < 0 && p1.z >= 0)
    status |= kDoorOnExit;
  else if (p0.z >= 0 && p1.z < 0)
    status |= kDoorOnEnter;
  // The share of the step at which z reaches 0: from z = 6 to z = -2 it is 6 / 8 = 0.75. A step
  // almost parallel to the frame would divide by nearly zero and takes its start instead.
  const float s = std::fabs(p1.z - p0.z) < 0.001f ? 0 : p0.z / (p0.z - p1.z);
  // Within range a step need not reach the plane: z from 6 to 4 gives s = 3, and the point where
  // its line would meet the frame is tested.
  if ((s >= 0 && s <= 1) || (status & kDoorWithinDoorRange)) {
    XYZ crossing = Between(p0, p1, s);
    crossing.z = 0;
    uint32_t hit = 0;
    int index = -1;
    const OwnedGeoStream outline = FramePoints(frame);
    if (outline) CommonHitTest(outline.get(), crossing.x, crossing.y, hit, 1, kFrameTolerance, index);
    if (hit) {
      // The distance is measured in world space, since a scaling placement would change its
      // length.
      if (placed) {
        Transform(placement, p0);
        Transform(placement, crossing);
      }
      distance = Distance(p0, crossing);
      return true;
    }
  }
  // A miss also ends the range state, so the within-range bit survives only a test that answers
  // true.
  if (status & kDoorOpen) LeaveDoor();
  status &= ~kDoorRangeBits;
  return false;
}

void Doorway::SetOpen(bool open) {
  if (open) {
    StopSound(close_sound);
    PlaySound(open_sound);
    RunAnimation(close_animation, kAnimationStop);
    // The opening animation is started only from the shut state, so repeated calls do not restart
    // it; the sound is played on each call.
    if (!(status & kDoorOpen)) RunAnimation(open_animation, kAnimationStart);
    status |= kDoorOpen;
    return;
  }
  StopSound(open_sound);
  PlaySound(close_sound);
  RunAnimation(open_animation, kAnimationStop);
  RunAnimation(close_animation, kAnimationStart);
  status &= ~uint32_t(kDoorOpen);
}

int RaiseDoorwayEvent(const char* handler, NamedObject* scenery, Doorway* doorway) {
  if (!doorway) return 0;
  Dictionary* args = doorway->NewInputDictionary();
  if (ObjType* text = KernelType(kKernelString)) {
    // A doorway of no scene has no room to name: the room is empty.
    const std::string room = scenery && scenery->Name() ? GetPureFileName(scenery->Name(), false) : std::string();
    Value v = ZeroValue();
    v.p = NewString(room.c_str());
    TaggedValue value(text, v);
    new ObjectValue("room", args, value);
  }
  // Without the registered set the handler gets no "status" entry at all.
  if (ObjType* set = RegisteredType("DoorwayStatus")) {
    Value v = ZeroValue();
    v.u = doorway->status;
    TaggedValue value(set, v);
    new ObjectValue("status", args, value);
  }
  TaggedValue result;
  const int answer = doorway->CallScript(handler, args, result);
  result.Clearance();
  return answer;
}
