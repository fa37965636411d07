#include "engine/files/path_checks.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/tool_message_dialogues.h"

namespace {

constexpr int kDesktopCode = 0;
constexpr int kDocumentsCode = 3;
constexpr int kApplicationDataCode = 12;

constexpr char kInvalidPathText[] =
    "<object icon:BitmapIcon{icon=\"warning\";};> The selected file %s is an invalid file name. Please try again.";
constexpr char kDeleteText[] =
    "<object icon:BitmapIcon{icon=\"question\";};> Are you sure you want to delete the selected item(s)?";

bool IsTypedSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsNoCase(const char* text, std::string_view prefix) {
  return strncasecmp(text, prefix.data(), prefix.size()) == 0;
}

bool HasDriveLetter(const char* text) { return std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':'; }

std::string SpecialFolder(int code) {
  char* folder = GetSpecialFolder(code);
  std::string text = folder ? folder : "";
  MemFree(folder);
  return text;
}

// The components of a virtual name, each a plain name of its folder; none
// when one could leave the folder or names a drive.
std::optional<std::string> SafeVirtualName(std::string_view name) {
  std::string safe;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsTypedSeparator(name[end])) ++end;
    const std::string part(name.substr(start, end - start));
    if (!part.empty()) {
      if (!IsSafeComponent(part) || part.find(':') != std::string::npos) return std::nullopt;
      if (!safe.empty()) safe += '/';
      safe += part;
    }
    start = end + 1;
  }
  return safe;
}

struct SpecialName {
  const char* name;
  int folder;
};
constexpr SpecialName kSpecialNames[] = {
    {"My Documents", kDocumentsCode}, {"Desktop", kDesktopCode}, {"Application Data", kApplicationDataCode}};

constexpr const char* kVirtualRoots[] = {"|MyCollection", "|Category", "|SearchResult"};

bool BadFirst(char c) { return std::strchr(".*?<>|", c) != nullptr; }
bool BadInside(char c) { return std::strchr(":*?<>|", c) != nullptr; }

// Appends the names of `rest`, one '/' between them; false for a bad name.
bool AppendNames(std::string& out, const char* rest) {
  const char* p = rest;
  while (*p) {
    if (IsTypedSeparator(*p)) {
      while (IsTypedSeparator(*p)) ++p;
      out += '/';
      continue;
    }
    if (BadFirst(*p)) return false;
    for (; *p && !IsTypedSeparator(*p); ++p) {
      if (BadInside(*p)) return false;
      out += *p;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> CheckSpecialFolder(const char* path) {
  if (!path) return std::nullopt;
  if (path[0] == '|') {
    const std::string data = SpecialFolder(kApplicationDataCode);
    const std::optional<std::string> name = SafeVirtualName(path + 1);
    if (data.empty() || !name) return std::nullopt;
    return data + "/Corlund/VirtualPath/" + *name;
  }
  for (const SpecialName& special : kSpecialNames) {
    if (!StartsNoCase(path, special.name)) continue;
    const std::string folder = SpecialFolder(special.folder);
    if (folder.empty()) return std::nullopt;
    std::string mapped = folder + (path + std::strlen(special.name));
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return mapped;
  }
  return std::nullopt;
}

size_t VirtualRootLength(const char* text) {
  if (!text) return 0;
  for (const char* root : kVirtualRoots)
    if (StartsNoCase(text, root)) return std::strlen(text);
  for (std::string_view root : {"My Documents", "My Computer", "Desktop"})
    if (StartsNoCase(text, root)) return root.size();
  return 0;
}

int GetPathRootKind(const char* text) {
  if (!text) return -1;
  if (VirtualRootLength(text) > 0 || (IsTypedSeparator(text[0]) && IsTypedSeparator(text[1]))) return 1;
  if (IsTypedSeparator(text[0]) || HasDriveLetter(text)) return 0;
  return -1;
}

std::optional<std::string> ValidFilePath(const char* text) {
  if (!text) return std::nullopt;
  while (*text == ' ' || *text == '\t' || *text == '\n') ++text;
  if (!*text || HasDriveLetter(text)) return std::nullopt;
  std::string out;
  const char* rest = text;
  bool network = false;
  if (IsTypedSeparator(text[0]) && IsTypedSeparator(text[1])) {
    out = "//";
    rest = text + 2;
    network = true;
    while (IsTypedSeparator(*rest)) ++rest;
  } else if (IsTypedSeparator(text[0])) {
    out = "/";
    rest = text + 1;
  } else if (text[0] == '|') {
    // A virtual path is its root's name and the names below it.
    if (VirtualRootLength(text) == 0) return std::nullopt;
    const std::optional<std::string> name = SafeVirtualName(text + 1);
    if (!name || name->empty()) return std::nullopt;
    return "|" + *name;
  } else {
    const size_t root = VirtualRootLength(text);
    if (root == 0 || (text[root] && !IsTypedSeparator(text[root]))) return std::nullopt;
    out.assign(text, root);
    rest = text + root;
  }
  if (!AppendNames(out, rest)) return std::nullopt;
  if (network && out.size() <= 2) return std::nullopt;
  if (out.size() > 3 && out.back() == '/') out.pop_back();
  return out;
}

std::optional<std::string> ValidateFilePath(const char* path, const char* base) {
  if (!path) return std::nullopt;
  const char* text = GetOSDirPath(path);
  while (*text == ' ') ++text;
  if (!*text) return std::nullopt;
  if (CheckSpecialFolder(text) || GetPathRootKind(text) >= 0) return ValidFilePath(text);
  std::string folder = base ? base : SpecialFolder(kDocumentsCode);
  if (folder.empty()) return std::nullopt;
  return ValidFilePath((folder + "/" + text).c_str());
}

std::optional<std::string> ConfirmFilePath(const char* path, DrawingComposite* owner) {
  std::optional<std::string> valid = ValidateFilePath(path, "");
  if (!valid) StartToolMessageDialogue2("invpath", "@Error", "@Okay", path ? GetOSDirPath(path) : "", nullptr,
                                        kInvalidPathText, owner);
  return valid;
}

int ConfirmFileDelete(const char* path, bool several, bool isFolder, bool isLink, DrawingComposite* owner) {
  const char* name = several ? "delfiles" : isLink ? "dellink" : isFolder ? "deldir" : "delfile";
  const char* shown = several || !path ? nullptr : GetOSDirPath(path);
  return StartToolMessageDialogue2(name, "@DelConfirm", "@Yes,@No", shown, nullptr, kDeleteText, owner);
}
