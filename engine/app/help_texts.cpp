// The help texts of the application context: hypertext pages found by help
// group and member name, for a class of a vendor or for the engine itself,
// and the tool message boxes that show them.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/message_box.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/script/objects/named_object.h"

namespace {

// Help page paths are formatted into a block of this size in the stored
// form of the application; longer names find nothing.
constexpr size_t kHelpPathLimit = 1024;

// The text of the first page that opens; none when no page does.
std::optional<std::string> ReadFirstPage(AppModel* model, NamedObject* requester,
                                         const std::vector<std::string>& pages) {
  if (!model) return std::nullopt;
  for (const std::string& page : pages) {
    if (page.size() >= kHelpPathLimit) continue;
    std::string found;
    FILE* file = model->SearchFile(page.c_str(), found, requester, "hypertext", nullptr, nullptr, nullptr, nullptr);
    if (!file) continue;
    char* text = FileGetStr(file, 0, -1);
    std::fclose(file);
    std::string result = text ? text : "";
    MemFree(text);
    return result;
  }
  return std::nullopt;
}

std::string Page(std::initializer_list<const char*> parts) {
  std::string page = "@";
  for (const char* part : parts) {
    if (page.size() > 1) page += '/';
    page += part;
  }
  return page + ".yht";
}

// Names and groups come from scripts: a name that could step out of the
// help folder ("../x", "a/b") finds no page.
bool PlainPageName(const char* name) {
  const std::string_view text(name);
  return text.find('/') == std::string_view::npos && text.find('\\') == std::string_view::npos &&
         text.find("..") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> AppContext::GetToolInformation(const char* name, const char* group, NamedObject* object) {
  if (!name || !group || !PlainPageName(name) || !PlainPageName(group)) return std::nullopt;
  const char* className = object ? object->MyClassName() : nullptr;
  const char* vendor = object ? object->VendorName() : nullptr;
  std::vector<std::string> pages;
  if (className && vendor) pages.push_back(Page({vendor, className, group, name}));
  if (vendor) pages.push_back(Page({vendor, group, name}));
  pages.push_back(Page({group, name}));
  return ReadFirstPage(dynamic_cast<AppModel*>(appModel), object, pages);
}

int AppContext::StartToolMessageDialogue(const char* name, const char* text, const char* button) {
  std::string message = text ? text : "";
  if (text && text[0] == '@') message = GetToolInformation(name, "message", nullptr).value_or(text + 1);
  return ShowMessageBox(message.c_str(), name, MessageIcon::Information, button, kInformingQuestion,
                        MessageText::kMarkup);
}

std::optional<std::string> AppContext::GetToolMessage(const char* name) {
  return GetToolInformation(name, "message", nullptr);
}

std::optional<std::string> AppContext::GetNativeHypertext(const char* name, const char* group) {
  if (!name || !group || !PlainPageName(name) || !PlainPageName(group)) return std::nullopt;
  return ReadFirstPage(dynamic_cast<AppModel*>(appModel), appModel, {Page({group, name})});
}
