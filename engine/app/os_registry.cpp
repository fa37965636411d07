#include "engine/app/os_registry.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/app/key_value_dictionary.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/named_object.h"

namespace {

constexpr std::array<std::string_view, 4> kRootNames = {"HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_USER",
                                                        "HKEY_CLASSES_ROOT"};
constexpr const char* kMachineRegistryFile = "/etc/xdg/corlund/registry";

// A registry path whose root is one of the four names (with case) and
// which holds a backslash after the root, so that it names a key and a
// value.
bool IsRegistryPath(const char* path) {
  if (!path) return false;
  const std::string_view text = path;
  const size_t rootEnd = text.find('\\');
  if (rootEnd == std::string_view::npos || text.find('\\', rootEnd + 1) == std::string_view::npos) return false;
  for (std::string_view root : kRootNames)
    if (text.substr(0, rootEnd) == root) return true;
  return false;
}

std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  return home && home[0] ? std::string(home) + "/.config" : "";
}

class RegistryFile {
 public:
  explicit RegistryFile(const std::string& path) : map_(LoadKeyValueDictionary(path.c_str(), nullptr)) {}
  ~RegistryFile() {
    if (map_) TreeNode::Free(map_);
  }
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  MapNode* Find(const char* key) const {
    if (!map_) return nullptr;
    for (TreeNode* child : ChildrenOf(map_)) {
      auto* node = dynamic_cast<MapNode*>(NamedObjectOf(static_cast<NamedNode*>(child)));
      if (node && !node->IsAnonymous() && strcasecmp(node->Name(), key) == 0) return node;
    }
    return nullptr;
  }
  void Set(const char* key, const char* value) {
    if (!map_) map_ = new MapDictionary(nullptr, nullptr);
    MapNode* node = Find(key);
    if (!node) node = new MapNode(key, map_);
    MemFree(node->value);
    node->value = NewString(value);
  }
  // Written beside the file and renamed into place, so that a failed write
  // keeps the values stored before.
  bool Save(const std::string& path) const {
    const std::string temporary = path + ".new";
    SaveKeyValueDictionary(map_, temporary.c_str());
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
  }

 private:
  MapDictionary* map_;
};

std::optional<std::string> ReadValue(const std::string& file, const char* path) {
  RegistryFile registry(file);
  const MapNode* node = registry.Find(path);
  if (!node) return std::nullopt;
  const std::string value = node->value ? node->value : "";
  if (value.size() >= kOSRegistryValueLimit) return std::nullopt;
  return value;
}

}  // namespace

std::string UserRegistryFile() {
  const std::string config = ConfigHome();
  return config.empty() ? "" : config + "/corlund/registry";
}

bool SetOSRegistryString(const char* path, const char* value) {
  const std::string file = UserRegistryFile();
  if (!IsRegistryPath(path) || file.empty()) return false;
  RegistryFile registry(file);
  registry.Set(path, value ? value : "");
  return registry.Save(file);
}

std::optional<std::string> GetOSRegistryString(const char* path) {
  if (!IsRegistryPath(path)) return std::nullopt;
  const std::string file = UserRegistryFile();
  if (!file.empty())
    if (auto value = ReadValue(file, path)) return value;
  return ReadValue(kMachineRegistryFile, path);
}
