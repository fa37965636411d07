// What the running system tells about itself: memory, disk space, the
// processor and the user.
#pragma once

#include <cstdint>
#include <string>

namespace os {

struct MemoryInfo {
  uint64_t totalPhysical = 0;  // bytes
  // Memory and swap together, the room programs may commit.
  uint64_t totalCommit = 0;  // bytes
  uint64_t freeCommit = 0;   // bytes
};
MemoryInfo GetMemoryInfo();
// The bytes free to this user on the file system holding `path`; 0 when it
// cannot be asked.
uint64_t FreeDiskBytes(const std::string& path);
// The login name of the user running the engine; empty when unknown.
std::string LoginName();
// The processor in the form processor-level × 100 + 86 for x86 machines
// (686 for every x86-64 one); 0 for other processors.
int ProcessorType();

}  // namespace os
