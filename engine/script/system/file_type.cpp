/*
 * Tells what a file is from its name alone; nothing is opened. Extensions are brought to one case
 * by CasedExtension and compared by Matches with constant tables, where the first hit decides.
 * GetFileTypeFromExtension gives a type and a category, and CheckFileType adds fallbacks for web
 * addresses and packed media names. CheckResourceType works from upper-case tables of its own,
 * whose codes are a separate numbering. In both numberings 0 means unknown.
 */
#include "engine/script/system/file_type.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/paths.h"
#include "engine/script/load/compiled_source.h"
#include "engine/script/script_context.h"

namespace {

// Extensions are compared in lower case, at most this many characters.
constexpr size_t kMaxExtensionLength = 23;

// The extension must be written in lower case, because Matches compares exactly and the lookup
// lowers just its input.
struct FileTypeEntry {
  const char* extension;
  // With the flag set on "tiff", "tiffx" is accepted too; "tif" has it clear, so "tifx" is
  // unknown.
  bool prefix;  // any further characters are accepted too
  uint16_t type;
  uint16_t category;
};

// File-filter plug-ins that claim extensions come with the plug-in
// registry of filters; until then the table alone answers.
constexpr FileTypeEntry kFileTypes[] = {
    {"gif", false, 0x1000, 1},  {"jpg", false, 0x1100, 1},  {"jpeg", false, 0x1100, 1}, {"jiff", false, 0x1100, 1},
    {"png", false, 0x1200, 1},  {"tif", false, 0x1300, 1},  {"tiff", true, 0x1300, 1},  {"bmp", false, 0x1400, 1},
    {"ico", false, 0x1500, 1},  {"icon", false, 0x1500, 1}, {"ani", false, 0x9000, 1},  {"cur", false, 0x9000, 1},
    {"cuur", false, 0x9000, 1}, {"txt", false, 0x0002, 2},  {"text", true, 0x0002, 2},  {"bat", false, 0x0002, 2},
    {"wri", false, 0x0002, 2},  {"htm", false, 0x2000, 2},  {"html", false, 0x2000, 2}, {"xml", false, 0x2000, 2},
    {"asp", false, 0x2000, 2},  {"cgi", false, 0x2000, 2},  {"ycls", false, 0x0100, 3}, {"y", false, 0x0200, 3},
    {"yobj", false, 0x0200, 3}, {"ymsh", false, 0x0200, 3}, {"ybin", false, 0x0300, 3}, {"yexe", false, 0x0400, 3},
    {"yspc", false, 0x0500, 3}, {"ygrd", false, 0x0500, 3}, {"ymat", false, 0x0500, 3}, {"yprj", false, 0x0700, 3},
    {"yht", false, 0x0800, 3},  {"avi", false, 0x5000, 4},  {"asf", true, 0x5000, 4},   {"wm", false, 0x5000, 4},
    {"wmv", true, 0x5000, 4},   {"mov", false, 0x5100, 4},  {"qt", false, 0x5100, 4},   {"mpg", true, 0x5200, 4},
    {"mpa", false, 0x5200, 4},  {"mpe", false, 0x5200, 4},  {"mpeg", true, 0x5200, 4},  {"mp1", true, 0x5200, 4},
    {"mp2", true, 0x5200, 4},   {"mp4", true, 0x5200, 4},   {"mp5", true, 0x5200, 4},   {"mp6", true, 0x5200, 4},
    {"mp7", true, 0x5200, 4},   {"mp8", true, 0x5200, 4},   {"mp9", true, 0x5200, 4},   {"m1v", false, 0x5200, 4},
    {"m2v", true, 0x5200, 4},   {"wav", true, 0x4000, 5},   {"rif", false, 0x4100, 5},  {"riff", true, 0x4100, 5},
    {"mid", false, 0x4200, 5},  {"midi", true, 0x4200, 5},  {"rmi", false, 0x4200, 5},  {"mp3", true, 0x4300, 5},
    {"au", false, 0x4300, 5},   {"aif", true, 0x4300, 5},   {"snd", false, 0x4300, 5},  {"wma", true, 0x4300, 5},
    {"wrl", true, 0x3000, 6},   {"vrm", true, 0x3000, 6},   {"dxf", false, 0x3100, 6},  {"3ds", false, 0x3200, 6},
    {"exe", false, 0x0009, 9},  {"dll", false, 0x9100, 9},
};

struct ResourceTypeEntry {
  const char* extension;  // upper case
  bool prefix;            // any further characters are accepted too
  uint16_t code;
  const char* folder;
};

// Separate from kFileTypes in codes and in coverage: "png" is 5 here and 0x1200 there, and "mp4"
// is known there but has no entry here. An extension that both lookups should know needs a line in
// both tables.
constexpr ResourceTypeEntry kResourceTypes[] = {
    {"BMP", false, 2, "image"},   {"GIF", false, 3, "image"},   {"JPG", false, 4, "image"},
    {"JPEG", false, 4, "image"},  {"JIFF", false, 4, "image"},  {"PNG", false, 5, "image"},
    {"TGA", false, 6, "image"},   {"TIF", false, 8, "image"},   {"TIFF", false, 8, "image"},
    {"PSD", false, 9, "image"},   {"MSK", false, 16, "image"},  {"PCD", false, 39, "image"},
    {"ANI", false, 12, "cursor"}, {"CUR", false, 12, "cursor"}, {"CCUR", false, 12, "cursor"},
    {"AIF", true, 13, "sound"},   {"AU", false, 13, "sound"},   {"MID", true, 13, "sound"},
    {"MP3", false, 13, "sound"},  {"RMI", false, 13, "sound"},  {"SND", true, 13, "sound"},
    {"WAV", true, 13, "sound"},   {"WMA", false, 13, "sound"},  {"ASF", true, 14, "movie"},
    {"AVI", false, 14, "movie"},  {"M1V", false, 14, "movie"},  {"MOV", false, 14, "movie"},
    {"MP2", false, 14, "movie"},  {"MPA", false, 14, "movie"},  {"MPE", false, 14, "movie"},
    {"MPEG", false, 14, "movie"}, {"MPG", false, 14, "movie"},  {"QT", false, 14, "movie"},
    {"WM", false, 14, "movie"},   {"WMV", false, 14, "movie"},  {"D", false, 20, "data"},
    {"DXF", false, 21, "data"},   {"3DS", false, 22, "data"},
};

// The packed media extensions of an application's own files.
constexpr ResourceTypeEntry kPackedResourceTypes[] = {
    {"YD01", false, 2, "image"}, {"YD02", false, 5, "image"}, {"YD03", false, 4, "image"},
    {"YD04", false, 4, "image"}, {"YD05", false, 3, "image"},
};

// Serves both entry types, which need just an `extension` and a `prefix` member of the same
// meaning.
template <class Entry>
bool Matches(const Entry& entry, const std::string& extension) {
  const size_t length = std::strlen(entry.extension);
  // compare cuts its range to the text's length, so an extension shorter than the entry is unequal
  // and raises no error: "wave" fits "wav", "wa" does not.
  if (entry.prefix) return extension.compare(0, length, entry.extension) == 0;
  return extension == entry.extension;
}

std::string CasedExtension(const char* extension, int (*convert)(int)) {
  // strnlen stops at the limit, so a longer extension is cut to 23 characters. It can still fit a
  // prefix entry.
  std::string cased(extension, strnlen(extension, kMaxExtensionLength));
  // The cast keeps characters above 127 from reaching the conversion as negative values, for which
  // tolower and toupper are undefined.
  for (char& c : cased) c = char(convert(static_cast<unsigned char>(c)));
  return cased;
}

// A packed media extension "yd<kind>…" of a compiled application.
uint16_t PackedMediaType(const char* extension, uint16_t& category) {
  // The tests run in order, so a short string is not read past its end: index 1 is read after a
  // 'y' and index 2 after a 'd'. For "yd" alone the switch sees the terminator and gives 0.
  if (!extension || std::tolower(static_cast<unsigned char>(extension[0])) != 'y' ||
      std::tolower(static_cast<unsigned char>(extension[1])) != 'd')
    return 0;
  // The third character alone decides, so "yd01" and "yd0a" both give 1 with the image category.
  // These small codes differ from the types in kFileTypes, where a "png" is 0x1200.
  switch (extension[2]) {
    case '0':
      category = kFileCategoryImage;
      return 1;
    case '1':
      category = kFileCategoryMovie;
      return 4;
    case '2':
      category = kFileCategorySound;
      return 5;
    case '3':
      // The category is not written here; it keeps the 0 that CheckFileType set at its start.
      return 0x9000;
    case '4':
      category = kFileCategoryModel;
      return 6;
    default:
      return 0;
  }
}

}  // namespace

uint16_t GetFileTypeFromExtension(const char* extension, uint16_t& category) {
  // Cleared before the null test, so the caller never sees a category left over from an earlier
  // call.
  category = 0;
  if (!extension) return 0;
  const std::string lower = CasedExtension(extension, std::tolower);
  for (const FileTypeEntry& entry : kFileTypes) {
    if (!Matches(entry, lower)) continue;
    category = entry.category;
    return entry.type;
  }
  return 0;
}

uint16_t CheckResourceType(const char* path, const char*& folder) {
  // A null path and a path without an extension both end at the next test, before `folder` is
  // touched.
  const char* extension = path ? GetFileNameExt(path) : nullptr;
  if (!extension || !*extension) return 0;
  const std::string upper = CasedExtension(extension, std::toupper);
  for (const ResourceTypeEntry& entry : kResourceTypes) {
    if (!Matches(entry, upper)) continue;
    folder = entry.folder;
    return entry.code;
  }
  if (!g_scriptContext || !g_scriptContext->appModel) return 0;
  // Gives the codes of the plain forms: "pic.yd02" yields 5 and "image", just as "pic.png" does.
  for (const ResourceTypeEntry& entry : kPackedResourceTypes) {
    if (!Matches(entry, upper)) continue;
    folder = entry.folder;
    return entry.code;
  }
  return 0;
}

uint16_t CheckFileType(const char* path, uint16_t& category) {
  category = 0;
  if (!path) return 0;
  const char* extension = GetFileNameExt(path);
  // The extension is tried before the web prefixes, so a web address that ends in ".gif" is typed
  // 0x1000 with the image category and not as a web page.
  if (extension && *extension) {
    uint16_t found = 0;
    if (const uint16_t type = GetFileTypeFromExtension(extension, found)) {
      category = found;
      return type;
    }
  }
  // These lengths leave out the terminator, which makes each call a prefix test without regard to
  // case. The category stays 0 on this way out, while "htm" from the table brings the text
  // category.
  if (strncasecmp(path, "http:", 5) == 0 || strncasecmp(path, "ftp:", 4) == 0 || strncasecmp(path, "www.", 4) == 0)
    return kFileTypeWeb;
  // Reached when the table does not know the extension: in a compiled application "clip.yd11"
  // gives 4 with the movie category, elsewhere 0.
  if (extension && *extension && RunsFromCompiledFiles()) return PackedMediaType(extension, category);
  return 0;
}
