#include "engine/animation/deformers/sensor_modifier.h"

#include <optional>

#include "engine/app/app_context.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/value.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

constexpr unsigned short kActionPress = 66;
constexpr unsigned short kRewind = 0;

SensorRayPick g_rayPick = nullptr;

// The event's position, else the pointer's last one; none without either.
std::optional<XY> PointerAt(WinEventStruct* event) {
  if (event) return event->Position();
  if (g_platformContext) return g_platformContext->lastPointerPosition;
  return std::nullopt;
}

// A drawing object that is not drawable itself (its class tag lacks the
// drawable bit) is measured by its graphic encloser.
NamedDrawingObject* PickedDrawable(NamedDrawingObject* drawing) {
  if (drawing->ObjTag() & kTagDrawable2D) return drawing;
  auto* encloser = dynamic_cast<NamedDrawingObject*>(drawing->GetGraphicEncloser());
  return encloser ? encloser : drawing;
}

// A 2D object's pick: the event's position (without an event the pointer's
// last one) relative to the object, (0, 0) its origin corner and (1, 1) the
// opposite one, without texture coordinates. An object without size picks
// nothing.
void PickFlat(PickStruct& record, NamedDrawingObject* drawing, WinEventStruct* event) {
  record.ClearPickInfo();
  drawing = PickedDrawable(drawing);
  const std::optional<XY> at = PointerAt(event);
  if (!at) return;
  const XY p = *at;
  const XY origin = drawing->DrawPosition();
  const WH size = drawing->GetSize();
  if (!(size.w > 0 && size.h > 0)) return;
  record.point = XYZ{(p.x - origin.x) / size.w, (p.y - origin.y) / size.h, 0};
  record.normal = XYZ{0, 0, 1};
}

// Texture coordinates drive only a modifier of a material's texture or
// colours: one held by a "Material" that is not its vertex modifier.
bool DrivenInTextureSpace(Modifier* target) {
  NamedObject* holder = target->ParentObject();
  if (!holder || !holder->IsObjectOf("Material")) return false;
  TaggedValue vertexModifier;
  const bool named = holder->GetAttributeValue("vex_modifier", vertexModifier);
  const bool isVertexModifier = named && vertexModifier.value.p == static_cast<NamedObject*>(target);
  vertexModifier.Clearance();
  return !isVertexModifier;
}

}  // namespace

Modifier* SensorModifier::Target() const { return dynamic_cast<Modifier*>(modifier); }

void SensorModifier::BeforeChildClearance() {
  if (modifier) modifier->SubRefObject(this);
  modifier = nullptr;
  Sensor::BeforeChildClearance();
}

void* SensorModifier::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == modifier) {
    modifier = nullptr;
    return &modifier;
  }
  return Sensor::RefObjectDeleted(gone);
}

void SensorModifier::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == modifier) modifier = now;
  Sensor::RefObjectChanged(old, now);
}

int SensorModifier::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  Sensor::WhenEvent(drawing, code, event);
  Modifier* target = Target();
  if (!active || !target) return 0;
  const bool sensitive = drawing && (drawing->draw_style & kDrawStyleCursorSensitive);
  const bool picks = code == kSensorDrag || ((code == kSensorPress || code == kSensorMove) && sensitive);
  if (picks && drawing && g_appContext) ComputeSensorPick(g_appContext->pickInfo, drawing, event, target);
  return target->WhenEvent(drawing, code, event);
}

void SensorModifier::ComputeSensorPick(PickStruct& record, NamedDrawingObject* drawing, WinEventStruct* event,
                                       Modifier* target) {
  if (!(drawing->ObjTag() & kTag3DObject)) {
    PickFlat(record, drawing, event);
    return;
  }
  // The node's own ray pick: the world may not have picked for this event
  // (a drag handed to the node that keeps the mouse), or a handler that ran
  // before may have picked elsewhere since. A miss leaves no pick.
  record.ClearPickInfo();
  const std::optional<XY> at = PointerAt(event);
  if (!at || !g_rayPick || !g_rayPick(drawing, *at, record)) {
    record.ClearPickInfo();
    return;
  }
  if (!DrivenInTextureSpace(target)) record.u = record.v = PickStruct::kNone;
}

void InstallSensorRayPick(SensorRayPick pick) { g_rayPick = pick; }

int SensorModifier::ActionNotify(NamedObject* source, unsigned short action, void* data) {
  if (action != kActionPress) return Sensor::ActionNotify(source, action, data);
  if (Modifier* target = Target()) target->WhenEvent(dynamic_cast<NamedDrawingObject*>(source), kSensorPress, nullptr);
  return 0;
}

void SensorModifier::StopSensor() {
  if (Modifier* target = Target()) target->ExecuteAnimation(kRewind);
}
