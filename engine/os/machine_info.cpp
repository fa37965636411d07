/*
 * Asks the system afresh on each call and answers with zeros or a fallback, not an error, when a
 * query fails.
 */
#include "engine/os/machine_info.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace os {

MemoryInfo GetMemoryInfo() {
  MemoryInfo info;
  struct sysinfo s {};
  if (sysinfo(&s) != 0) return info;
  // The kernel counts in units of mem_unit bytes; widening to 64 bits before multiplying avoids
  // overflow where its counters are 32 bits wide.
  info.totalPhysical = uint64_t(s.totalram) * s.mem_unit;
  info.totalCommit = (uint64_t(s.totalram) + s.totalswap) * s.mem_unit;
  info.freeCommit = (uint64_t(s.freeram) + s.bufferram + s.freeswap) * s.mem_unit;
  return info;
}

uint64_t FreeDiskBytes(const std::string& path) {
  struct statvfs s {};
  if (path.empty() || statvfs(path.c_str(), &s) != 0) return 0;
  // f_bavail leaves out blocks reserved for the superuser and is counted in units of f_frsize.
  return uint64_t(s.f_bavail) * s.f_frsize;
}

std::string LoginName() {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // The account of the effective user id comes first; the USER variable, which the environment can
  // set to anything, is only the fallback.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

int ProcessorType() {
#if defined(__x86_64__) || defined(__i386__)
  return 686;
#else
  return 0;
#endif
}

}  // namespace os
