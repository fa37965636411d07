#include "engine/os/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

extern char** environ;

namespace os {

namespace {

std::mutex g_childrenLock;
std::vector<pid_t> g_children;

// Collects the exit status of children that have ended, so that none stays
// behind as a zombie while the engine runs.
void ReapEndedChildren() {
  std::erase_if(g_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string folders = path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string path = FindProgram(program);
  if (path.empty()) return false;
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(path);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::lock_guard lock(g_childrenLock);
  ReapEndedChildren();
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  g_children.push_back(pid);
  return true;
}

}  // namespace os
