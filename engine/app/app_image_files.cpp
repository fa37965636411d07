/*
 * Gives the picture loaders one shared pool and puts their messages and questions to the user, for
 * as long as the object that installs itself as their service lives.
 */
#include "engine/app/app_image_files.h"

#include "engine/core/paths.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/script/objects/data_pool.h"

namespace {

constexpr char kReadOnlyKey[] = "fileread";
constexpr char kReadOnlyText[] = "The file <b>%s</b> is read only. Do you want to remove the read only attribute?";

}  // namespace

AppImageFiles::AppImageFiles() : pool_(new DataPool(nullptr, nullptr)) { SetImageFileServices(this); }

AppImageFiles::~AppImageFiles() {
  // Another object may have been installed since; that one must stay.
  if (&GetImageFileServices() == this) SetImageFileServices(nullptr);
  TreeNode::Free(pool_);
}

void AppImageFiles::ShowMessage(const char* key, const char* defaultText, const char* supplement) {
  StartWarningMessage(key, supplement, defaultText, nullptr);
}

bool AppImageFiles::ReadOnlyFileChange(const char* path) {
  // Answer 0 is the first button, "Yes"; anything else leaves the file alone.
  if (StartToolMessageDialogue2(kReadOnlyKey, kWarningTitle, "Yes, Cancel", path, nullptr, kReadOnlyText, nullptr) != 0)
    return false;
  const uint32_t attributes = GetFileAttr(path);
  if (attributes & kAttrMissing) return false;
  // Only the read-only bit is cleared.
  return SetFileAttr(path, attributes & ~kAttrReadOnly);
}
