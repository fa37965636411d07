#include "engine/script/system/dir_tree.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/objects/object.h"

namespace {

class TreeBuilder {
 public:
  TreeBuilder(DirTreeCallback callback, Object* owner) : callback_(callback), owner_(owner) {}

  // A node for a place; null when the callback makes none.
  Object* Make(Object* parent, const char* name, int type, const char* text, uint32_t attributes) {
    entry_.SetName(name);
    char* path = MakeVirtualPath(type, text, 0, 0);
    entry_.SetPath(path);
    MemFree(path);
    entry_.attributes = attributes;
    return callback_(&entry_, owner_, parent);
  }
  // Made and initialised at once: the folders below a top place.
  Object* MakeFolder(Object* parent, const std::string& name, const std::string& text) {
    Object* node = Make(parent, name.c_str(), kPathFileSystem, text.c_str(), kAttrFolder);
    if (node) node->Initialize();
    return node;
  }
  // One node per component of `text` after `skip` characters, each under
  // the one before; the last node made, or `root` when there is none.
  Object* Components(Object* root, const std::string& text, size_t skip) {
    Object* node = root;
    size_t start = skip;
    while (node && start < text.size()) {
      while (start < text.size() && (text[start] == '/' || text[start] == '\\')) ++start;
      if (start >= text.size()) break;
      size_t end = text.find_first_of("/\\", start);
      if (end == std::string::npos) end = text.size();
      Object* next = MakeFolder(node, text.substr(start, end - start), text.substr(0, end));
      if (!next) break;
      node = next;
      start = end;
    }
    return node;
  }

 private:
  DirTreeCallback callback_;
  Object* owner_;
  FileDescription entry_;
};

bool BeginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Whether `mount` is `text` or a folder above it.
bool Contains(const std::string& mount, const std::string& text) {
  if (!BeginsWith(text, mount.c_str())) return false;
  return text.size() == mount.size() || mount.back() == '/' || text[mount.size()] == '/' || text[mount.size()] == '\\';
}

}  // namespace

Object* ExpandDirTree(const char* path, DirTreeCallback callback, Object* owner) {
  if (!callback) return nullptr;
  TreeBuilder builder(callback, owner);
  int type, firstId, secondId;
  const char* decoded = "";
  if (path) ParseVirtualPath(path, type, firstId, secondId, decoded);
  const std::string text = decoded ? decoded : "";
  const uint32_t top = kAttrVirtual | kAttrFolder;
  Object* desktop = builder.Make(owner, "Desktop", kPathDesktop, "Desktop", top);
  if (!desktop) return nullptr;
  Object* documents = builder.Make(desktop, "My Documents", kPathDocuments, "My Documents", top);
  Object* collection = builder.Make(desktop, "@MyCollection", kPathCollection, "|MyCollection", top);
  Object* category = builder.Make(desktop, "@Category", kPathCollection, "|Category", top);
  Object* computer = builder.Make(desktop, "My Computer", kPathComputer, "My Computer", top);
  Object* network = builder.Make(desktop, "NetworkNeighbor", kPathNetwork, "NetworkNeighbor", top);
  // The network is not enumerated: its levels below EntireNetwork stay empty.
  if (network && type > kPathNetItem) {
    if (Object* entire = builder.Make(network, "EntireNetwork", kPathEntireNetwork, "EntireNetwork", top))
      entire->Initialize();
  }

  Object* result = desktop;
  if (text == "My Computer") result = computer;
  const struct {
    const char* root;
    Object* node;
  } roots[] = {{"My Documents", documents}, {"|MyCollection", collection}, {"|Category", category}};
  for (const auto& root : roots)
    if (root.node && BeginsWith(text, root.root) && Contains(root.root, text))
      result = builder.Components(root.node, text, std::strlen(root.root));

  // Mount points stand for the drives; the path's folders go under the
  // innermost one that holds it.
  const std::vector<std::string> mounts = GetFolderSource() ? GetFolderSource()->MountPoints()
                                                            : std::vector<std::string>{"/"};
  std::string holder;
  for (const std::string& mount : mounts)
    if (text[0] == '/' && Contains(mount, text) && mount.size() > holder.size()) holder = mount;
  for (const std::string& mount : mounts) {
    Object* drive = computer ? builder.Make(computer, mount.c_str(), kPathFileSystem, mount.c_str(), kAttrFolder) : nullptr;
    if (!drive) continue;
    drive->Initialize();
    if (mount == holder) result = builder.Components(drive, text, mount.size());
  }

  for (Object* node : {documents, computer, desktop})
    if (node) node->Initialize();
  return result;
}
