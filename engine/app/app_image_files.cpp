#include "engine/app/app_image_files.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/objects/data_pool.h"

namespace {

constexpr char kReadOnlyKey[] = "fileread";
constexpr char kReadOnlyText[] = "The file <b>%s</b> is read only. Do you want to remove the read only attribute?";

// The application's text of a message key (else the default), markup, with
// the supplement (a path: data, shown literally) in place of its "%s",
// shown under "@Warning".
int AskWithMessage(const char* key, const char* defaultText, const char* supplement, const char* buttons,
                   int refusal) {
  std::optional<std::string> text = g_appContext ? g_appContext->GetToolMessage(key) : std::nullopt;
  const std::string shown = EscapeMarkup(supplement ? supplement : "");
  const std::string_view supplements[] = {shown};
  const std::string message = FormMessageText(text ? *text : defaultText, supplements);
  return StartMessageDialogue(message.c_str(), "@Warning", buttons, nullptr, 0, refusal, MessageText::kMarkup);
}

}  // namespace

AppImageFiles::AppImageFiles() : pool_(new DataPool(nullptr, nullptr)) { SetImageFileServices(this); }

AppImageFiles::~AppImageFiles() {
  if (&GetImageFileServices() == this) SetImageFileServices(nullptr);
  TreeNode::Free(pool_);
}

void AppImageFiles::ShowMessage(const char* key, const char* defaultText, const char* supplement) {
  AskWithMessage(key, defaultText, supplement, "Okay", kInformingQuestion);
}

bool AppImageFiles::ReadOnlyFileChange(const char* path) {
  if (AskWithMessage(kReadOnlyKey, kReadOnlyText, path, "Yes,Cancel", 1) != 0) return false;
  const uint32_t attributes = GetFileAttr(path);
  if (attributes & kAttrMissing) return false;
  return SetFileAttr(path, attributes & ~kAttrReadOnly);
}
