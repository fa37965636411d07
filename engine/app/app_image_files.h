// The application's side of the picture loaders: the shared-data pool in
// which pictures are shared, and the messages and questions of saving.
#pragma once

#include "engine/platform/image/files/image_file_services.h"

class AppImageFiles : public ImageFileServices {
 public:
  // Makes the pool and installs itself.
  AppImageFiles();
  // Uninstalls itself and frees the pool with every picture still in it.
  ~AppImageFiles() override;
  AppImageFiles(const AppImageFiles&) = delete;
  AppImageFiles& operator=(const AppImageFiles&) = delete;

  DataPool* SharedDataPool() override { return pool_; }
  void ShowMessage(const char* key, const char* defaultText, const char* supplement) override;
  // Asks with the message "fileread" and clears the read-only attribute on
  // "Yes".
  bool ReadOnlyFileChange(const char* path) override;

 private:
  DataPool* pool_ = nullptr;  // owned
};
