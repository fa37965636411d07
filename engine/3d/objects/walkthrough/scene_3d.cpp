/*
 * Drives the walk with a timer that renews itself: Initialize arms it, each expiry runs Flying,
 * which takes a movement step and asks for a redraw, and WhenTimerEvent arms it again while
 * navigating is set. ExecuteAnimation enters the same Flying, so an animation can drive the steps
 * too. The reference fields for scenery and roles are emptied when their object is deleted,
 * redirected when it is replaced and released before the children are cleared.
 * RaiseSceneChainEvent offers a script event to several receivers in turn.
 */
#include "engine/3d/objects/walkthrough/scene_3d.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/3d/objects/walkthrough/path_3d.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_value.h"

namespace {

constexpr uint32_t kAllTimerCodes = uint32_t(-1);
// The frame rate of the start offset when the animation gives none.
constexpr float kDefaultFrameRate = 20;

// Zero, negative and NaN rates all fail the test and give 20, so callers may divide by the result.
float FrameRateOr20(float rate) { return rate > 0 ? rate : kDefaultFrameRate; }

// A number in the C locale, whatever the process locale says.
std::string CText(double value) {
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
  // writes no terminator, hence the string is built from the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

// The field lets the object go when it holds it; the first field that did
// is remembered.
template <class T>
void DropReference(T*& field, NamedObject* gone, void*& first) {
  if (!field || static_cast<NamedObject*>(field) != gone) return;
  field = nullptr;
  if (!first) first = &field;
}

template <class T>
void FollowReference(T*& field, NamedObject* old, NamedObject* now) {
  // A replacement that is not a T makes the cast yield null, so the field is emptied rather than
  // left on the old object.
  if (field && static_cast<NamedObject*>(field) == old) field = dynamic_cast<T*>(now);
}

template <class T>
void ReleaseReference(T*& field, NamedObject* holder) {
  if (field) field->SubRefObject(holder);
  field = nullptr;
}

}  // namespace

// The value refers to a heap block of three floats, not to the caller's XYZ. Without a dictionary,
// the type or memory, nothing is added and the handler simply finds no such entry.
void AddTripleInput(Dictionary* args, const char* name, const XYZ& value) {
  ObjType* type = KernelType(kKernelXYZScale);
  if (!args || !type) return;
  auto* block = static_cast<float*>(MemAlloc(3 * sizeof(float)));
  if (!block) return;
  block[0] = value.x;
  block[1] = value.y;
  block[2] = value.z;
  Value v = ZeroValue();
  v.p = block;
  TaggedValue triple(type, v);
  new ObjectValue(name, args, triple);
}

Scene3D::Scene3D(unsigned long classId, const char* name, NamedObject* parent) : Perspective(classId, name, parent) {
  // A left-button press takes the keyboard focus and grabs the pointer.
  draw_style |= kDrawStyleGrabMouse | kDrawStyleGrabKeyboard;
  // The reflection and cube-map views move the scenery with their camera.
  sceneryPerView = 1;
}

Scene3D::Scene3D(const char* name, NamedObject* parent)
    : Scene3D(RegisteredType("Scene3D") ? RegisteredType("Scene3D")->ClassID() : 0, name, parent) {}

// ---- Object model

void Scene3D::Initialize() {
  Perspective::Initialize();
  if (spread) spread->draw_style |= kDrawStyleHidden;
  navigating = 1;
  // A negative interval is raised to 0 first; cast directly, -1 would become a delay of about 49
  // days.
  if (g_appContext) g_appContext->AddTimerEvent(0, this, kSceneStepTimer, nullptr, uint32_t(std::max(interval, 0)));
}

void Scene3D::Clearance() {
  // The timer events name this scene as their target, so they go before the state that a step uses
  // is torn down.
  if (g_appContext) g_appContext->DeleteTimerEvent(this, kAllTimerCodes);
  for (char** text : {&zone_path, &init_scenery, &horizon_group, &wall_group, &cosmos_group, &accompany, &barrier})
    FreeText(*text);
  zones.Clearance();
  sceneries.Clearance();
  current_zone = nullptr;
  current_scenery = nullptr;
  Model3D::Clearance();
}

// SubRefObject is called on the referenced objects themselves, so this must run while they still
// exist; they may be children of this scene.
void Scene3D::BeforeChildClearance() {
  ReleaseReference(ground, this);
  ReleaseReference(sky, this);
  ReleaseReference(wall, this);
  ReleaseReference(water, this);
  ReleaseReference(cosmos, this);
  ReleaseReference(tunnel, this);
  ReleaseReference(first_role, this);
  ReleaseReference(spread, this);
  Model3D::BeforeChildClearance();
}

// The step comes before the re-arming, so a change of interval or navigating made during the step
// already counts for the next one. Other timer codes belong to the base class.
void Scene3D::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kSceneStepTimer) {
    NamedDrawingObject::WhenTimerEvent(code, data);
    return;
  }
  Flying();
  if (navigating && g_appContext)
    g_appContext->AddTimerEvent(0, this, kSceneStepTimer, nullptr, uint32_t(std::max(interval, 0)));
}

void Scene3D::Flying() {
  // A pause only skips the work here; the timer keeps running, so Continue needs to restart
  // nothing.
  if (!Realized() || (state & kScenePaused)) return;
  StepMovement();
  if (g_appContext) g_appContext->RequestUpdate(this, std::nullopt);
}

// Every field that holds the object lets it go: one shape may be both wall
// and cosmos, and a field left behind would point at a freed object.
void* Scene3D::RefObjectDeleted(NamedObject* gone) {
  void* first = nullptr;
  if (gone) {
    DropReference(ground, gone, first);
    DropReference(sky, gone, first);
    DropReference(wall, gone, first);
    DropReference(water, gone, first);
    DropReference(cosmos, gone, first);
    DropReference(tunnel, gone, first);
    DropReference(first_role, gone, first);
    DropReference(spread, gone, first);
    // A followed path holds the scene among its referrers while it is
    // followed.
    DropReference(followed_path, gone, first);
  }
  return first ? first : Model3D::RefObjectDeleted(gone);
}

void Scene3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old) {
    FollowReference(ground, old, now);
    FollowReference(sky, old, now);
    FollowReference(wall, old, now);
    FollowReference(water, old, now);
    FollowReference(cosmos, old, now);
    FollowReference(tunnel, old, now);
    FollowReference(first_role, old, now);
    FollowReference(spread, old, now);
  }
  Model3D::RefObjectChanged(old, now);
}

// ---- Animation hooks: the scene animates itself with its steps.

NamedObject* Scene3D::IsAnimateObj(List<NamedObject*>& out) {
  if (!out.Contains(this)) out.Append(this);
  return this;
}

// Frames count from 1 and the offset is kept in milliseconds: frame 11 at rate 20 gives 10 / 20 *
// 1000 = 500. AnimateStartFrame turns 500 back into 10 + 1 = 11, both ways rounding by adding 0.5.
void Scene3D::SetAnimateStartFrame(int frame, float rate) {
  start_offset = int32_t(double(frame - 1) / FrameRateOr20(rate) * 1000 + 0.5);
}

float Scene3D::AnimateStartFrame(float rate) {
  if (start_offset <= 0) return 1;
  return float(int32_t(double(start_offset) * FrameRateOr20(rate) * 0.001 + 0.5) + 1);
}

int Scene3D::ExecuteAnimation(unsigned short /*code*/, int /*value*/) { return ExecuteAnimation(0); }

int Scene3D::ExecuteAnimation(unsigned short /*code*/) {
  Flying();
  return navigating ? -1 : 0;
}

// ---- Materials and attributes

void Scene3D::SetObjectMaterial(Material* material, Object3D* node) {
  if (!material) return;
  // Only the three fields count; a shape that belongs just to the horizon group gets 0, as does a
  // null node.
  const bool scenery = node && (node == ground || node == water || node == sky);
  material->groundMirror = scenery ? 1 : 0;
}

bool Scene3D::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member != &elevation) return Perspective::AllowAttrChange(member, newValue);
  const std::optional<double> value = drawable_natives::NumberOf(newValue);
  // The comparison also fails for NaN, which is therefore refused like 1.5; exactly 1.4 and -1.4
  // are accepted.
  if (value && std::fabs(*value) <= kMaxElevation) return true;
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("Scene3D \"") + (Name() ? Name() : "") + "\": elevation " +
                                (value ? CText(*value) : std::string("(not a number)")) +
                                " lies outside -1.4 ... 1.4 and is not taken");
  return false;
}

void Scene3D::WhenAttributeChanged(void* member) {
  // SetTunnelRange picks its rows from the camera's navigation points, and those were made for the
  // former tunnel. While the list is empty it leaves the draw window alone.
  if (member == &tunnel && Realized())
    if (auto* lens = dynamic_cast<Camera*>(camera)) lens->ClearNavagatingPoints();
  if (member == &spread && spread) spread->draw_style |= kDrawStyleHidden;
  Perspective::WhenAttributeChanged(member);
}

void Scene3D::SetContentPath(const char* text) {
  // The old copy is freed before the new one is made, so the text must not point into zone_path.
  MemFree(zone_path);
  zone_path = text ? NewString(text) : nullptr;
}

// ---- The scene chain

bool Scene3D::RaiseSceneChainEvent(const char* event, const SceneEventInput& input, TaggedValue& result) {
  // Absent receivers are skipped, but the scene itself is always last, so at least one CallScript
  // is made.
  NamedObject* receivers[] = {NamedObjectOf(MyChild("maingroup")), first_role, this};
  for (NamedObject* receiver : receivers) {
    if (!receiver) continue;
    Dictionary* args = input ? receiver->NewInputDictionary() : nullptr;
    if (args) input(args);
    // Clears what an earlier receiver left without handling the event, so that a true return
    // carries only the handler's own answer.
    result.Clearance();
    if (receiver->CallScript(event, args, result)) return true;
  }
  return false;
}
