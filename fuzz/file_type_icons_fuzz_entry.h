// One fuzz input through the readers of the desktop's file-type and icon
// files: a "globs2" file (then the names it types), a "magic" file (then
// the input itself typed by its rules), an icon theme's "index.theme", an
// "_XSETTINGS_SETTINGS" property and a glob pattern against a name. Shared
// by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/file_type_icons.h"
#include "engine/os/x_client_data.h"
#include "fuzz/fuzz_fail.h"

namespace file_type_icons_fuzz {

// The first input byte picks one of five checks and the bytes after it are what that check reads,
// so a run exercises a single group of readers. Each check builds its own database or copy, hands
// it the bytes and tests what comes back, so nothing carries over to the next input. A reader that
// rejects its input is no failure; only a result that breaks a rule reaches Fail, which aborts the
// process.
inline void Fail(const char* what) { FuzzFail("file type icons", what); }

inline void CheckType(const std::string& type) {
  if (type.empty()) return;
  const size_t slash = type.find('/');
  if (slash == std::string::npos || !os::IsPlainName(type.substr(0, slash)) || !os::IsPlainName(type.substr(slash + 1)))
    Fail("a type that is no media/subtype pair");
}

inline void CheckGlobs(std::string_view text) {
  os::MimeDatabase database;
  std::set<std::string> noGlobs;
  // The same text goes into one database under both values of the flag, so the lookups below see
  // the two combined.
  database.AddGlobs(text, true, noGlobs);
  database.AddGlobs(text, false, noGlobs);
  for (const char* name : {"a.txt", "Makefile", "x.tar.gz", "", ".hidden", "README"})
    for (const std::string& type : database.TypesOfName(name)) CheckType(type);
}

inline void CheckMagic(std::span<const uint8_t> bytes) {
  os::MimeDatabase database;
  database.AddMagic(bytes);
  if (database.SniffBytes() > os::kMaxSniffBytes) Fail("a sniff window past its cap");
  // The bytes are typed by the rules just loaded from them, so an input can match itself.
  CheckType(database.TypeOfData(bytes));
  for (const std::string& name : std::vector<std::string>{"text/plain", "a/b"})
    for (const std::string& icon : database.IconNames(name))
      if (!os::IsPlainName(icon)) Fail("an icon name that is no plain name");
}

inline void CheckThemeIndex(std::string_view text) {
  const std::optional<os::IconThemeIndex> index = os::ParseIconThemeIndex(text);
  if (!index) return;
  if (index->directories.size() > os::kMaxThemeDirectories) Fail("more directories than the cap");
  for (const std::string& parent : index->inherits)
    if (!os::IsPlainName(parent)) Fail("a parent theme that is no plain name");
  for (const os::IconThemeDirectory& directory : index->directories) {
    std::string_view rest = directory.path;
    while (true) {
      const size_t slash = rest.find('/');
      // The check comes before the break because the last piece has no slash: "a/b" tests "a",
      // then "b", and an empty piece is tested too.
      if (!os::IsPlainName(rest.substr(0, slash))) Fail("a directory outside its theme");
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
    if (directory.size <= 0 || directory.scale <= 0) Fail("a directory without size");
  }
}

inline void CheckSettings(std::span<const uint8_t> bytes) {
  const std::vector<uint8_t> property(bytes.begin(), bytes.end());
  const std::optional<std::string> name = os::XSettingsString(property, "Net/IconThemeName");
  if (name && name->size() > property.size()) Fail("a setting longer than its property");
}

inline void CheckGlobPattern(std::string_view data) {
  // Without a zero byte the whole input is the pattern and the name is empty; the clamp on the
  // name's start keeps substr from throwing. "*.c", zero, "a" splits at 3, so the name starts at
  // 4.
  const size_t split = std::min(data.find('\0'), data.size());
  const std::string_view pattern = data.substr(0, std::min<size_t>(split, os::kMaxGlobPatternBytes));
  const std::string_view name = data.substr(std::min(split + 1, data.size()));
  const bool matches = os::GlobMatches(pattern, name);
  // With no wildcard character, matching must equal plain comparison in both directions.
  if (pattern.find_first_of("*?[") == std::string_view::npos && matches != (pattern == name))
    Fail("a plain pattern that matches another name");
  if (pattern == "*" && !matches) Fail("a lone star that matches nothing");
}

inline int RunFileTypeIconsFuzzInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte, and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  // A first byte of 7 gives 2, the theme index. Renumbering the cases would send saved corpus
  // inputs to other readers.
  switch (data[0] % 5) {
    case 0:
      CheckGlobs(text);
      break;
    case 1:
      CheckMagic(rest);
      break;
    case 2:
      CheckThemeIndex(text);
      break;
    case 3:
      CheckSettings(rest);
      break;
    default:
      CheckGlobPattern(text);
      break;
  }
  return 0;
}

}  // namespace file_type_icons_fuzz
