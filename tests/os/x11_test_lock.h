// Tests that click, type and read pixels on the shared X server take turns:
// CTest runs test processes side by side, and a window of one test could
// otherwise cover another's or take its focus.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace os {

class X11TestLock {
 public:
  X11TestLock() {
    const char* display = std::getenv("DISPLAY");
    std::string server = display ? display : "";
    for (char& c : server) {
      if (c == '/' || c == ':') c = '_';
    }
    const std::string path = "/tmp/wym-x11-test" + server + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~X11TestLock() {
    if (fd_ >= 0) close(fd_);
  }
  X11TestLock(const X11TestLock&) = delete;
  X11TestLock& operator=(const X11TestLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace os
