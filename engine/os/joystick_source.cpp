/*
 * Finds the joysticks among the kernel's input devices and turns their events into JoystickEvents
 * through libevdev, which is loaded at run time. OpenJoysticks lists the event devices, and
 * OpenJoystick opens each and keeps those that IsJoystick accepts. A new stick first queues its
 * present state; each Drain hands out what is queued and then what the device has sent since.
 * Buttons are numbered by their place in a table built at opening, so the numbers hold for the
 * life of the object.
 */
#include "engine/os/joystick_source.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/os/shared_library.h"

namespace os {

namespace {

// One list yields both the function slots and the symbol table, so the two cannot fall out of
// step. A libevdev function must be added here before it can be called through Evdev().
#define WYM_EVDEV_FUNCTIONS(X)                                                                  \
  X(libevdev_free) X(libevdev_get_abs_info) X(libevdev_get_event_value) X(libevdev_has_event_code) \
  X(libevdev_has_property) X(libevdev_new_from_fd) X(libevdev_next_event)

struct EvdevFunctions {
  WYM_EVDEV_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_EVDEV_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// libevdev, loaded when the first input device is opened; a joystick is
// made only once it is loaded.
const EvdevFunctions* Evdev() {
  static const LibraryFunctions<EvdevFunctions> evdev("joysticks", {"libevdev.so.2"});
  return evdev.Get();
}

// More events than one poll of a stick ever brings; the rest wait for the
// next poll, so that a device flooding events cannot hold the poll.
constexpr size_t kMaxEventsPerDrain = 4096;

// Evdev() needs no null test here: a device exists only after OpenJoystick has found the library
// loaded.
struct EvdevFree {
  void operator()(libevdev* device) const { Evdev()->libevdev_free(device); }
};

// Owns both the descriptor and the libevdev device from construction on.
class EvdevJoystick final : public JoystickSource {
 public:
  EvdevJoystick(int fd, libevdev* device) : fd_(fd), device_(device) {
    // Codes are gathered in rising order, and a code's index here is its button number. Codes
    // beyond kJoystickMaxButtons are left out, and Translate then ignores their events.
    for (unsigned code = BTN_MISC; code <= KEY_MAX && buttons_.size() < size_t(kJoystickMaxButtons); ++code)
      if (Evdev()->libevdev_has_event_code(device, EV_KEY, code)) buttons_.push_back(code);
    // Must follow the loop above, since Translate looks button codes up in buttons_.
    QueueCurrentState();
  }
  ~EvdevJoystick() override {
    // The device is freed before its descriptor is closed; left to the member's own destructor, it
    // would go after. libevdev_free does not close the descriptor.
    device_.reset();
    close(fd_);
  }
  EvdevJoystick(const EvdevJoystick&) = delete;
  EvdevJoystick& operator=(const EvdevJoystick&) = delete;

  JoystickRange AxisRange(int axis) const override {
    // The axis number serves directly as the ABS_ code, 0 being ABS_X. The pointer is null for an
    // axis the device lacks.
    const input_absinfo* info = axis >= 0 && axis < kJoystickAxes ? Evdev()->libevdev_get_abs_info(device_.get(), unsigned(axis))
                                                                  : nullptr;
    if (!info) return {};
    // Ordered here, so that a device reporting its limits the wrong way round still gives a range
    // from low to high.
    return {std::min(info->minimum, info->maximum), std::max(info->minimum, info->maximum), true};
  }
  int ButtonCount() const override { return int(buttons_.size()); }

  // Appends to `events` without clearing it. False means that reading the device failed, as when
  // it is unplugged; events gathered before the failure stay in the list.
  bool Drain(std::vector<JoystickEvent>& events) override {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    unsigned flag = LIBEVDEV_READ_FLAG_NORMAL;
    for (size_t read = 0; read < kMaxEventsPerDrain; ++read) {
      input_event event{};
      const int rc = Evdev()->libevdev_next_event(device_.get(), flag, &event);
      // In normal reading this means nothing is waiting, and the poll ends. In SYNC reading it
      // means only that the state has been caught up, so normal reading resumes.
      if (rc == -EAGAIN) {
        if (flag == LIBEVDEV_READ_FLAG_NORMAL) return true;
        flag = LIBEVDEV_READ_FLAG_NORMAL;  // resynchronised
        continue;
      }
      if (rc == LIBEVDEV_READ_STATUS_SYNC) {
        // Events were dropped: the device's state follows in SYNC reads.
        flag = LIBEVDEV_READ_FLAG_SYNC;
        // The first SYNC answer carries only the notice of the loss. The ones after it carry the
        // changed values and are translated like ordinary events.
        if (event.type == EV_SYN) continue;
      } else if (rc != LIBEVDEV_READ_STATUS_SUCCESS) {
        return false;
      }
      Translate(event.type, event.code, event.value, events);
    }
    // The limit was reached with the device still working, so this is no failure.
    return true;
  }

 private:
  void Translate(unsigned type, unsigned code, int value, std::vector<JoystickEvent>& events) const {
    using Kind = JoystickEvent::Kind;
    if (type == EV_ABS) {
      if (code < unsigned(kJoystickAxes)) events.push_back({Kind::kAxis, int(code), value});
      // The hat's two directions arrive as separate events; HatHundredths needs both values
      // together.
      if (code == ABS_HAT0X) events.push_back({Kind::kHatX, 0, value});
      if (code == ABS_HAT0Y) events.push_back({Kind::kHatY, 0, value});
    } else if (type == EV_KEY) {
      const auto at = std::find(buttons_.begin(), buttons_.end(), code);
      // Key repeats arrive with value 2 and count as pressed.
      if (at != buttons_.end()) events.push_back({Kind::kButton, int(at - buttons_.begin()), value ? 1 : 0});
    }
  }
  // The kernel reports changes only, so a lever held over or a button held down before opening
  // would otherwise go unnoticed. The support tests matter: libevdev answers 0 for a code the
  // device lacks, which would pass for a real position.
  void QueueCurrentState() {
    for (unsigned code = 0; code < unsigned(kJoystickAxes); ++code)
      if (Evdev()->libevdev_has_event_code(device_.get(), EV_ABS, code))
        Translate(EV_ABS, code, Evdev()->libevdev_get_event_value(device_.get(), EV_ABS, code), pending_);
    for (unsigned code : {unsigned(ABS_HAT0X), unsigned(ABS_HAT0Y)})
      if (Evdev()->libevdev_has_event_code(device_.get(), EV_ABS, code))
        Translate(EV_ABS, code, Evdev()->libevdev_get_event_value(device_.get(), EV_ABS, code), pending_);
    for (unsigned code : buttons_) Translate(EV_KEY, code, Evdev()->libevdev_get_event_value(device_.get(), EV_KEY, code), pending_);
  }

  int fd_;
  std::unique_ptr<libevdev, EvdevFree> device_;
  std::vector<unsigned> buttons_;
  std::vector<JoystickEvent> pending_;
};

// A stick: it reports an X axis and is no touch pad, tablet, touch screen
// or motion sensor.
bool IsJoystick(libevdev* device) {
  if (!Evdev()->libevdev_has_event_code(device, EV_ABS, ABS_X)) return false;
  for (unsigned property : {INPUT_PROP_POINTER, INPUT_PROP_DIRECT, INPUT_PROP_ACCELEROMETER})
    if (Evdev()->libevdev_has_property(device, property)) return false;
  // Catches touch surfaces that set none of the properties above.
  return !Evdev()->libevdev_has_event_code(device, EV_KEY, BTN_TOUCH);
}

std::unique_ptr<JoystickSource> OpenJoystick(const std::string& path) {
  if (!Evdev()) return nullptr;
  // Drain reads until -EAGAIN; without O_NONBLOCK it would wait on an idle stick.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  libevdev* device = nullptr;
  if (Evdev()->libevdev_new_from_fd(fd, &device) < 0) {
    close(fd);
    return nullptr;
  }
  if (!IsJoystick(device)) {
    // No EvdevJoystick owns these yet, so both are released by hand.
    Evdev()->libevdev_free(device);
    close(fd);
    return nullptr;
  }
  return std::make_unique<EvdevJoystick>(fd, device);
}

// The number of an "eventN" device; -1 for other names.
int EventNumber(const std::string& name) {
  // At most four digits are taken, which keeps the number far from overflowing: "event12" gives
  // 12, "event" and "event12345" give -1.
  if (name.rfind("event", 0) != 0 || name.size() == 5 || name.size() > 9) return -1;
  int number = 0;
  for (char c : name.substr(5)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::vector<std::unique_ptr<JoystickSource>> OpenJoysticks() {
  std::vector<int> numbers;
  std::error_code error;
  // With the error code given, a missing directory yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error))
    if (const int n = EventNumber(entry.path().filename().string()); n >= 0) numbers.push_back(n);
  // Directory order is arbitrary. Sorting numbers rather than names puts event2 before event10.
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::unique_ptr<JoystickSource>> found;
  for (int n : numbers)
    if (auto stick = OpenJoystick("/dev/input/event" + std::to_string(n))) found.push_back(std::move(stick));
  return found;
}

// Only the signs count. x = 1, y = -1 picks row 0, column 2: 4500, or 45 degrees. A centred hat
// gives 65535.
int HatHundredths(int x, int y) {
  const int sx = (x > 0) - (x < 0);
  const int sy = (y > 0) - (y < 0);
  if (sx == 0 && sy == 0) return 65535;
  // Clockwise from forward (y < 0) in steps of 45 degrees.
  static constexpr int kAngles[3][3] = {// rows: y -1, 0, +1; columns: x -1, 0, +1
                                        {31500, 0, 4500},
                                        {27000, 65535, 9000},
                                        {22500, 18000, 13500}};
  return kAngles[sy + 1][sx + 1];
}

}  // namespace os
