/*
 * Turns a file name into the file's bytes by way of a chain of checks: kind, opening, size, then
 * reading. ReadTextFile does the work and returns at the first check that fails, while the warning
 * and the trim question are put to the user by two small helpers. FindAndReadTextFile resolves a
 * name through the script context's search places and hands the path it found to ReadTextFile.
 */
#include "engine/text/editor/text_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/platform/tool_message_dialogues.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"

namespace {

constexpr char kFileOpenFormat[] = "Cannot open the file <b>%s</b>.";
constexpr char kTextSizeFormat[] = "The file <b>%s</b> holds %s bytes or more. Read only the bytes before that?";

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<FILE, FileCloser>;

void WarnCannotOpen(const char* name) { StartWarningMessage("fileopen", name, kFileOpenFormat, nullptr); }

// Whether the user lets the file be cut to limit - 1 bytes.
bool TrimAllowed(const char* name, size_t limit) {
  const std::string shown = std::to_string(limit);
  return StartToolMessageDialogue2("txtsize", kWarningTitle, "Trim,Cancel", name, shown.c_str(), kTextSizeFormat,
                                   nullptr) == 0;
}

}  // namespace

std::optional<std::string> ReadTextFile(const char* name, size_t limit) {
  if (!name || !name[0]) return std::nullopt;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (!std::filesystem::exists(status)) return std::nullopt;
  // Only a plain file has a size to ask for; a pipe or a device would block
  // or never end.
  if (!std::filesystem::is_regular_file(status)) {
    WarnCannotOpen(name);
    return std::nullopt;
  }
  OpenFile file(std::fopen(name, "rb"));
  if (!file) {
    WarnCannotOpen(name);
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(name, error);
  if (error) {
    WarnCannotOpen(name);
    return std::nullopt;
  }
  // After this line limit is at least 1, so limit - 1 below cannot wrap around.
  if (limit == 0 || limit > kTextFileCap) limit = kTextFileCap;
  size_t wanted = size_t(size);
  // With a limit of 100, a file of 99 bytes is read whole without a question, while one of 100
  // bytes asks and, on Trim, gives 99.
  if (size >= limit) {
    if (!TrimAllowed(name, limit)) return std::nullopt;
    wanted = limit - 1;
  }
  std::string bytes(wanted, '\0');
  const size_t got = std::fread(bytes.data(), 1, wanted, file.get());
  // A short read has two causes: ferror tells a real failure from an early end of the file, which
  // is accepted.
  if (got < wanted && std::ferror(file.get())) {
    WarnCannotOpen(name);
    return std::nullopt;
  }
  // A file that shrank while it was read gives what it still held.
  bytes.resize(got);
  return bytes;
}

std::optional<std::string> FindAndReadTextFile(const char* name, NamedObject* owner) {
  if (!name || !g_scriptContext) return std::nullopt;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(owner, places);
  FileSearchRequest request;
  request.name = name;
  std::string found;
  FILE* file = ::SearchFile(request, places, found);
  if (!file) return std::nullopt;
  // The stream merely shows that the file can be opened; ReadTextFile opens the path again by
  // itself.
  std::fclose(file);
  return ReadTextFile(found.c_str(), 0);
}
