#include "engine/animation/deformers/sensor_modifier.h"

#include <optional>

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_event_struct.h"
#include "engine/vector/modifiers/deformation.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

constexpr unsigned short kActionPress = 66;
constexpr unsigned short kRewind = 0;

// The pick the sensor found, read by the deformers while the event is
// handed to them.
std::optional<DeformationPick> g_sensorPick;

std::optional<DeformationPick> SensorPick(NamedDrawingObject*, int, WinEventStruct*) { return g_sensorPick; }

// Hands the deformers the sensor's pick for the length of one event.
class PickInstalled {
 public:
  explicit PickInstalled(const DeformationPick& pick) : saved_(Deformation::pickSource), savedPick_(g_sensorPick) {
    g_sensorPick = pick;
    Deformation::pickSource = SensorPick;
  }
  ~PickInstalled() {
    Deformation::pickSource = saved_;
    g_sensorPick = savedPick_;
  }
  PickInstalled(const PickInstalled&) = delete;
  PickInstalled& operator=(const PickInstalled&) = delete;

 private:
  Deformation::PickSource saved_;
  std::optional<DeformationPick> savedPick_;
};

// The event's position relative to the 2D object: its origin (0, 0), its
// far corner (1, 1). None without an event or on an object without size.
std::optional<DeformationPick> RelativePick(NamedDrawingObject* drawing, WinEventStruct* event) {
  if (!drawing || !event) return std::nullopt;
  const XY p = event->Position();
  const XY origin = drawing->DrawPosition();
  const WH size = drawing->GetSize();
  if (!(size.w > 0 && size.h > 0)) return std::nullopt;
  return DeformationPick{XYZ{(p.x - origin.x) / size.w, (p.y - origin.y) / size.h, 0}, XYZ{0, 0, 1}, std::nullopt};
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
  // A 3D view is picked by the scene's ray pick, which the deformers ask
  // for themselves.
  const bool flat = drawing && !(drawing->ObjTag() & kTag3DObject);
  if (picks && flat)
    if (const std::optional<DeformationPick> pick = RelativePick(drawing, event)) {
      PickInstalled installed(*pick);
      return target->WhenEvent(drawing, code, event);
    }
  return target->WhenEvent(drawing, code, event);
}

int SensorModifier::ActionNotify(NamedObject* source, unsigned short action, void* data) {
  if (action != kActionPress) return Sensor::ActionNotify(source, action, data);
  if (Modifier* target = Target()) target->WhenEvent(dynamic_cast<NamedDrawingObject*>(source), kSensorPress, nullptr);
  return 0;
}

void SensorModifier::StopSensor() {
  if (Modifier* target = Target()) target->ExecuteAnimation(kRewind);
}
