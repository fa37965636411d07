// The folders of the running engine for the path functions: the context's
// system, working and studio folders, the user's XDG folders, one private
// temporary folder per run and the mount points.
#pragma once

#include <string>
#include <vector>

#include "engine/core/paths.h"

class ContextFolders : public FolderSource {
 public:
  // Installs itself as the folder source.
  ContextFolders();
  // Uninstalls itself and removes the temporary folder with its contents.
  ~ContextFolders() override;
  ContextFolders(const ContextFolders&) = delete;
  ContextFolders& operator=(const ContextFolders&) = delete;

  std::string SpecialFolder(int code) override;
  std::vector<std::string> MountPoints() override;
  std::vector<std::string> OpticalMountPoints() override;
  std::string WorkingFolder() override;
  // The freedesktop trash of the file's volume.
  bool MoveToTrash(const std::string& path) override;
  // The run's private temporary folder; empty until a temporary name was
  // asked for.
  const std::string& TemporaryFolder() const { return temporaryFolder_; }

 private:
  // A fresh "temp<n>" name in the run's private temporary folder.
  std::string FreshTemporaryName();

  std::string temporaryFolder_;
};
