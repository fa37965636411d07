/*
 * Keeps the state of each joystick and passes it to the object that owns the stick. A poll drains
 * the pending events into the held state, converts that state into a message and gives it to the
 * owner. Events carry changes only, which is why the state lives on between polls. The table
 * numbers the devices and opens them on first use; shared pointers let a device outlast the table
 * entry it came from.
 */
#include "engine/ui/controls/joystick/joystick_device.h"

#include <algorithm>
#include <utility>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr double kTwoPi = 6.2831852;
constexpr double kQuarterTurn = 1.5707963;
constexpr double kCentredHat = 5.2831852;
constexpr int kHatCentred = 65535;
constexpr float kRawSpan = 65535.0f;

// Where the value lies across the range, from 0 to 1; 0 without a range.
float Across(int32_t value, const os::JoystickRange& range) {
  // Rules out a division by zero for an axis whose range is missing or empty.
  if (!range.present || range.max <= range.min) return 0.0f;
  // Worked in 64 bits because max minus min may not fit in 32. A value outside the range counts as
  // its nearer end.
  const int64_t clamped = std::clamp<int64_t>(value, range.min, range.max);
  return float(double(clamped - range.min) / double(int64_t(range.max) - range.min));
}

}  // namespace

// Follows the owner: when it is deleted the device forgets it.
class JoystickDevice::OwnerWatch : public NamedObject {
 public:
  OwnerWatch() : NamedObject(KernelType(kKernelObject)->ClassID(), UnlistedNode{}) {}
  void* RefObjectDeleted(NamedObject* gone) override {
    // Returns the address of the pointer it has just cleared; deletions of other objects are left
    // to the base class.
    if (gone && gone == owner) {
      owner = nullptr;
      return &owner;
    }
    return NamedObject::RefObjectDeleted(gone);
  }
  NamedObject* owner = nullptr;
};

JoystickDevice::JoystickDevice(int number, std::unique_ptr<os::JoystickSource> source)
    : id(number), source_(std::move(source)), watch_(new OwnerWatch) {
  for (int axis = 0; axis < os::kJoystickAxes; ++axis) axisRanges_[axis] = source_->AxisRange(axis);
  // The first three axes fill places 0 to 5 as pairs of minimum and maximum, and the button count
  // takes place 6.
  for (int axis = 0; axis < 3; ++axis) {
    ranges[2 * axis] = axisRanges_[axis].min;
    ranges[2 * axis + 1] = axisRanges_[axis].max;
  }
  // The clamp keeps a source's count within the number of buttons that Apply accepts.
  ranges[6] = std::clamp(source_->ButtonCount(), 0, os::kJoystickMaxButtons);
}

// Takes the watch off the owner's references before the watch itself is freed.
JoystickDevice::~JoystickDevice() { SetOwner(nullptr); }

NamedObject* JoystickDevice::Owner() const { return watch_->owner; }

void JoystickDevice::SetOwner(NamedObject* owner) {
  // Setting the same owner again must not register the watch twice.
  if (owner == watch_->owner) return;
  if (watch_->owner) watch_->owner->SubRefObject(watch_.get());
  watch_->owner = owner;
  if (owner) owner->AddRefObject(watch_.get());
}

void JoystickDevice::Apply(const os::JoystickEvent& event) {
  using Kind = os::JoystickEvent::Kind;
  switch (event.kind) {
    case Kind::kAxis:
      // Events with an index outside the array are dropped, here and for the buttons, where the
      // index is also a shift count.
      if (event.index >= 0 && event.index < os::kJoystickAxes) axes_[event.index] = event.value;
      break;
    case Kind::kHatX:
      hatX_ = event.value;
      break;
    case Kind::kHatY:
      hatY_ = event.value;
      break;
    case Kind::kButton:
      if (event.index < 0 || event.index >= os::kJoystickMaxButtons) break;
      if (event.value)
        buttons_ |= 1u << event.index;
      else
        buttons_ &= ~(1u << event.index);
      break;
  }
}

bool JoystickDevice::Poll() {
  if (gone_) return false;
  events_.clear();
  const bool read = source_->Drain(events_);
  // Events that arrived before a failed read are still applied, though the owner is not told of
  // them.
  for (const os::JoystickEvent& event : events_) Apply(event);
  if (!read) {
    // Final for this device: later polls return at once and Claim passes it over.
    gone_ = true;
    return false;
  }
  // The owner is told after each good read, even with no events; the controller's `continous`
  // reports depend on that.
  if (NamedObject* owner = Owner()) {
    JoystickMessage message = Message();
    owner->WhenJoystickInput(0, &message);
  }
  return true;
}

JoystickMessage JoystickDevice::Message() const {
  JoystickMessage message;
  float* centred[] = {&message.x, &message.y, &message.z};
  float* raw[] = {&message.r, &message.u, &message.v};
  for (int axis = 0; axis < 3; ++axis) {
    *centred[axis] = Across(axes_[axis], axisRanges_[axis]) - 0.5f;
    *raw[axis] = Across(axes_[axis + 3], axisRanges_[axis + 3]) * kRawSpan;
  }
  const int hat = os::HatHundredths(hatX_, hatY_);
  if (hat == kHatCentred) {
    message.pov = kCentredHat;
  } else {
    // Hundredths of a degree clockwise from up become radians from the right. 9000 gives 0, 18000
    // gives a quarter turn, and 0 gives minus a quarter turn, which the next line lifts to about
    // 4.712.
    message.pov = hat / 36000.0 * kTwoPi - kQuarterTurn;
    if (message.pov < 0) message.pov += kTwoPi;
  }
  message.buttons = buttons_;
  return message;
}

// ---- The table --------------------------------------------------------------------------------

int JoystickTable::Enumerate() {
  if (enumerated_) return int(devices_.size());
  // Set even if nothing is found, so a machine without joysticks is not searched at each lookup.
  enumerated_ = true;
  int id = 0;
  // The number is counted up only for sources that opened, so a device's id is also its place in
  // the vector.
  for (std::unique_ptr<os::JoystickSource>& source : opener_())
    if (source) devices_.push_back(std::make_shared<JoystickDevice>(id++, std::move(source)));
  return int(devices_.size());
}

int JoystickTable::Renumber() {
  devices_.clear();
  enumerated_ = false;
  return Enumerate();
}

std::shared_ptr<JoystickDevice> JoystickTable::At(int id) {
  Enumerate();
  return id >= 0 && size_t(id) < devices_.size() ? devices_[size_t(id)] : nullptr;
}

std::shared_ptr<JoystickDevice> JoystickTable::Claim(NamedObject* owner) {
  Enumerate();
  for (const std::shared_ptr<JoystickDevice>& device : devices_) {
    // A device that could not be read stays in the table but is not handed out.
    if (device->Owner() || device->Gone()) continue;
    device->SetOwner(owner);
    return device;
  }
  return nullptr;
}

std::vector<std::shared_ptr<JoystickDevice>> JoystickTable::OwnedBy(NamedObject* owner) {
  std::vector<std::shared_ptr<JoystickDevice>> owned;
  // A null owner gives an empty list, not the devices without an owner. The table is not filled
  // here, as a device not yet opened can have no owner.
  for (const std::shared_ptr<JoystickDevice>& device : devices_)
    if (owner && device->Owner() == owner) owned.push_back(device);
  return owned;
}

void JoystickTable::SetOpener(Opener opener) {
  opener_ = opener;
  // The new opener runs at the next lookup, not here.
  devices_.clear();
  enumerated_ = false;
}

JoystickTable& Joysticks() {
  static JoystickTable table;
  return table;
}
