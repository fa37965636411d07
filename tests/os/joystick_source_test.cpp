// Joysticks of the machine: the hat's directions as angles, and a virtual
// stick made through uinput (where the machine offers it) read as the
// engine reads a real one.
#include "engine/os/joystick_source.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Two checks work at different levels here. The first calls the hat conversion directly with
// number pairs. The second builds a device in the kernel with VirtualStick, finds it again through
// os::OpenJoysticks, writes raw input events to it and compares what Drain hands back. The stick
// must outlive the reading, since its destructor removes the device. Where the machine offers no
// usable uinput or input device, the second check is skipped and does not fail.
TEST(JoystickHat, EachDirectionIsItsAngleClockwiseFromForward) {
  const struct {
    // The angle is in hundredths of a degree, so right (1, 0) is 9000, and the centred hat gives
    // 65535. Only the signs of x and y count: (7, -300) gives the same 4500 as (1, -1).
    int x, y, hundredths;
  } cases[] = {{0, 0, 65535},  {0, -1, 0},     {1, -1, 4500},  {1, 0, 9000},   {1, 1, 13500},
               {0, 1, 18000},  {-1, 1, 22500}, {-1, 0, 27000}, {-1, -1, 31500}, {7, -300, 4500}};
  for (const auto& c : cases) EXPECT_EQ(os::HatHundredths(c.x, c.y), c.hundredths) << c.x << "," << c.y;
}

// A stick made through /dev/uinput: X and Y from 0 to 1000, a hat and two
// buttons.
class VirtualStick {
 public:
  VirtualStick() {
    fd_ = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Without a descriptor the object stays empty: Made() is false and the destructor does
    // nothing.
    if (fd_ < 0) return;
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    ioctl(fd_, UI_SET_KEYBIT, BTN_TRIGGER);
    ioctl(fd_, UI_SET_KEYBIT, BTN_THUMB);
    ioctl(fd_, UI_SET_EVBIT, EV_ABS);
    for (int code : {ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y}) {
      ioctl(fd_, UI_SET_ABSBIT, code);
      uinput_abs_setup axis{};
      axis.code = uint16_t(code);
      // The range 0 to 1000 for X and Y is also how the test recognises this stick among the real
      // ones; the hat axes run from -1 to 1.
      axis.absinfo.minimum = code == ABS_X || code == ABS_Y ? 0 : -1;
      axis.absinfo.maximum = code == ABS_X || code == ABS_Y ? 1000 : 1;
      ioctl(fd_, UI_ABS_SETUP, &axis);
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    std::strcpy(setup.name, "wym test stick");
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0) {
      // A half-made device is given up here, and -1 tells Made() and the destructor that nothing
      // is left to release.
      close(fd_);
      fd_ = -1;
    }
  }
  ~VirtualStick() {
    if (fd_ < 0) return;
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
  }
  bool Made() const { return fd_ >= 0; }
  void Send(int type, int code, int value) {
    input_event event{};
    event.type = uint16_t(type);
    event.code = uint16_t(code);
    event.value = value;
    ASSERT_EQ(write(fd_, &event, sizeof event), ssize_t(sizeof event));
  }

 private:
  int fd_ = -1;
};

TEST(JoystickSource, AVirtualStickIsFoundAndItsEventsAreDrained) {
  if (access("/dev/uinput", W_OK) != 0) GTEST_SKIP() << "no /dev/uinput on this machine";
  VirtualStick stick;
  if (!stick.Made()) GTEST_SKIP() << "uinput refused to make a device";
  std::vector<std::unique_ptr<os::JoystickSource>> found;
  // The device node appears some time after UI_DEV_CREATE, so the search is repeated up to 50
  // times, 20 ms apart, about one second in all.
  for (int attempt = 0; attempt < 50 && found.empty(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (auto& source : os::OpenJoysticks())
      if (source->AxisRange(0).max == 1000 && source->ButtonCount() == 2) found.push_back(std::move(source));
  }
  if (found.empty()) GTEST_SKIP() << "the virtual stick cannot be read (the user may not read /dev/input)";
  os::JoystickSource& source = *found.front();
  std::vector<os::JoystickEvent> events;
  // Whatever is already waiting is taken and thrown away, so that the comparison below sees only
  // the events sent from here on.
  ASSERT_TRUE(source.Drain(events));
  events.clear();
  stick.Send(EV_ABS, ABS_X, 600);
  stick.Send(EV_KEY, BTN_TRIGGER, 1);
  stick.Send(EV_KEY, BTN_THUMB, 1);
  stick.Send(EV_ABS, ABS_HAT0X, 1);
  // The kernel hands a group of events to readers when the report is closed, so without this line
  // the four above would not arrive.
  stick.Send(EV_SYN, SYN_REPORT, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(source.Drain(events));
  using Kind = os::JoystickEvent::Kind;
  std::vector<std::pair<Kind, int>> seen;
  for (const auto& event : events) seen.emplace_back(event.kind, event.value);
  EXPECT_EQ(seen, (std::vector<std::pair<Kind, int>>{{Kind::kAxis, 600}, {Kind::kButton, 1}, {Kind::kButton, 1},
                                                     {Kind::kHatX, 1}}));
}

}  // namespace
