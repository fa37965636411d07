/*
 * Answers questions about folders for as long as an instance is the installed folder source, which
 * its constructor arranges and its destructor ends. A numeric code picks a place from the script
 * context, the os helpers or a temporary folder that is made on first need and deleted with the
 * object. An empty string stands for a place that can't be offered.
 */
#include "engine/script/system/context_folders.h"

#include <filesystem>
#include <system_error>

#include "engine/core/core_context.h"
#include "engine/core/files.h"
#include "engine/os/system_places.h"
#include "engine/os/trash.h"
#include "engine/script/script_context.h"

namespace {
std::string Text(const char* text) { return text ? text : ""; }
// An empty folder stays empty; joining it anyway would give "/name", a path at the root.
std::string Below(const std::string& folder, const char* name) { return folder.empty() ? "" : folder + "/" + name; }
}  // namespace

ContextFolders::ContextFolders() { SetFolderSource(this); }

ContextFolders::~ContextFolders() {
  // A source installed later by someone else stays in place.
  if (GetFolderSource() == this) SetFolderSource(nullptr);
  // The overload with an error code doesn't report a failed removal by throwing, which would end
  // the program inside a destructor.
  std::error_code error;
  if (!temporaryFolder_.empty()) std::filesystem::remove_all(temporaryFolder_, error);
}

std::string ContextFolders::FreshTemporaryName() {
  // After a failure the member is still empty, so the next call tries again.
  if (temporaryFolder_.empty()) temporaryFolder_ = os::MakePrivateTempFolder();
  if (temporaryFolder_.empty() || !MakeNumberedFileName(temporaryFolder_.c_str(), "temp", nullptr)) return {};
  return SharedTextBuffer();
}

std::string ContextFolders::SpecialFolder(int code) {
  switch (code) {
    case 1: case 2: case 5: case 6: case 7:
      return {};  // no recycle bin, control panel, start menu, recent list or system folder to offer
    case 3: return os::UserFolder("DOCUMENTS");
    case 8: return g_scriptContext ? Text(g_scriptContext->SystemPath()) : "";
    case 9: return g_scriptContext ? g_scriptContext->studioPath : "";
    case 10: {
      // Falls back to the working folder when no name can be made, while code 11 then gives an
      // empty string.
      const std::string name = FreshTemporaryName();
      return name.empty() ? WorkingFolder() : name;
    }
    case 11: return FreshTemporaryName();
    case 12: return os::DataHome();
    case 14: return Below(os::CacheHome(), "Corlund Downloads");
    case 15: return Below(WorkingFolder(), "persistent");
    case 20: return os::UserFolder("PICTURES");
    case 21: return os::UserFolder("MUSIC");
    case 22: return os::UserFolder("VIDEOS");
    // Also reached by the codes without a case, such as 0, 4 and 13.
    default: return os::UserFolder("DESKTOP");
  }
}

std::vector<std::string> ContextFolders::MountPoints() { return os::MountPoints(); }
std::vector<std::string> ContextFolders::OpticalMountPoints() { return os::OpticalMountPoints(); }

bool ContextFolders::MoveToTrash(const std::string& path) {
  int error = 0;
  return os::MoveToTrash(path, error);
}

std::string ContextFolders::WorkingFolder() {
  return g_scriptContext ? Text(g_scriptContext->WorkingPath(nullptr)) : "";
}
