/*
 * Answers script calls about the system, the language, the application's name and the engine's
 * folders, and offers the file-name searches other built-ins share. The text built-ins work out a
 * std::string and hand it to SetPathText, which writes the result and supplies the 0 they return.
 * The language path runs from the environment through UserLocale to UserLanguageName, which looks
 * the locale up in a constant table. Folder paths come either from g_appContext, which may be null
 * and then gives an empty path, or from GetSpecialFolder, whose buffer is released here with
 * MemFree.
 */
#include "engine/app/library/system_builtins.h"

#include <errno.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/library/library_values.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"

namespace fs = std::filesystem;

namespace system_builtins {

namespace {

using namespace object_natives::values;

bool Exists(const std::string& path) { return FilePathAvailable(path.c_str(), false); }

// An empty text is passed on as a null pointer, so a script gets the null form and not a string of
// length 0.
unsigned long SetPathText(TaggedValue& result, const std::string& text) {
  SetText(result, text.empty() ? nullptr : text.c_str(), kKernelString);
  return 0;
}

unsigned long SetFloat(TaggedValue& result, float number) {
  Value v = ZeroValue();
  v.f = number;
  library_values::SetValue(result, KernelType(kKernelFloat), v);
  return 0;
}

// An empty country matches any locale country. In the table a variant therefore has to stand
// before the plain entry of its language: with {"de", "German", ""} first, "de_CH" would never
// reach GermanSWI.
struct LanguageName {
  std::string_view code;  // ISO 639 language
  std::string_view name;
  std::string_view country;  // a variant's ISO 3166 country
};

// The names of the language table, by language and, for variants, country.
constexpr LanguageName kLanguages[] = {
    {"zh", "ChineseTRA", "TW"}, {"de", "GermanSWI", "CH"},  {"de", "GermanAUS", "AT"},  {"en", "EnglishUK", "GB"},
    {"en", "EnglishAUS", "AU"}, {"en", "EnglishCAN", "CA"}, {"es", "SpanishMEX", "MX"}, {"es", "SpanishARG", "AR"},
    {"es", "SpanishPER", "PE"}, {"es", "SpanishPUE", "PR"}, {"fr", "FrenchBEL", "BE"},  {"fr", "FrenchCAN", "CA"},
    {"fr", "FrenchSWI", "CH"},  {"fr", "FrenchLUX", "LU"},  {"it", "ItalianSWI", "CH"}, {"pt", "PortugueseBRA", "BR"},
    {"ar", "Arabic", ""},       {"bg", "Bulgarian", ""},    {"ca", "Catalan", ""},      {"zh", "Chinese", ""},
    {"cs", "Czech", ""},        {"da", "Danish", ""},       {"de", "German", ""},       {"el", "Greek", ""},
    {"en", "English", ""},      {"es", "Spanish", ""},      {"fi", "Finnish", ""},      {"fr", "French", ""},
    {"he", "Hebrew", ""},       {"iw", "Hebrew", ""},       {"hu", "Hungarian", ""},    {"is", "Icelandic", ""},
    {"it", "Italian", ""},      {"ja", "Japanese", ""},     {"ko", "Korean", ""},       {"nl", "Dutch", ""},
    {"no", "Norwegian", ""},    {"nb", "Norwegian", ""},    {"nn", "Norwegian", ""},    {"pl", "Polish", ""},
    {"pt", "Portuguese", ""},   {"ro", "Romanian", ""},     {"ru", "Russian", ""},      {"hr", "Croatian", ""},
    {"sk", "Slovak", ""},       {"sq", "Albanian", ""},     {"sv", "Swedish", ""},      {"th", "Thai", ""},
    {"tr", "Turkish", ""},      {"id", "Indonesian", ""},   {"be", "Belarusian", ""},   {"sl", "Slovenian", ""},
    {"et", "Estonian", ""},     {"lv", "Latvian", ""},      {"lt", "Lithuanian", ""},   {"fa", "Farsi", ""},
    {"vi", "Vietnamese", ""},   {"eu", "Basque", ""},       {"af", "Afrikaans", ""},    {"fo", "Faeroese", ""},
};

// The user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string UserLocale() {
  // The order is the precedence, so LC_ALL overrides the other two. A variable set to an empty
  // text counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && value[0]) return value;
  }
  return "C";
}

}  // namespace

// The text is copied into a string before MemFree releases the buffer; a null folder becomes an
// empty path.
std::string NewOSPathString() {
  char* folder = GetSpecialFolder(7);
  const std::string path = folder ? folder : "";
  MemFree(folder);
  return path;
}

// With "/tmp", "shot" and ".png", and shot1.png present, the answer is "/tmp/shot2.png". The file
// is not created here, so a second call made before the caller creates it gives the same name.
std::optional<std::string> MakeIndexedFileName(const char* folder, const char* name, const char* extension) {
  if (!folder || !name || !isDirectory(folder)) return std::nullopt;
  const std::string stem = std::string(folder) + "/" + name;
  const std::string suffix = extension ? extension : "";
  // The bound stops one short of the largest int, so ++n cannot overflow.
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    std::string candidate = stem + std::to_string(n) + suffix;
    if (!Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> VFindFile(const char* folder, const char* name) {
  if (!folder) return std::nullopt;
  std::string base = folder;
  std::string pattern = name ? name : "";
  // "/data/Pic.PNG" without a name is split into the folder "/data" and the pattern "Pic.PNG". The
  // pattern has to be taken before base is cut.
  if (pattern.empty()) {
    // The folder names the entry itself.
    const size_t cut = base.find_last_of("/\\");
    if (cut == std::string::npos) return std::nullopt;
    pattern = base.substr(cut + 1);
    base.resize(cut);
  }
  // Cutting "/readme" leaves an empty base, which stands for the root folder.
  const std::string resolved = ResolveFilePath(base.empty() ? "/" : base.c_str());
  if (resolved.empty()) return std::nullopt;
  std::error_code error;
  // The error_code forms keep a folder that cannot be read from throwing; the loop ends and
  // nothing is found. Entries come in no specified order, so which of several matches is answered
  // is not fixed.
  fs::directory_iterator it(resolved, error);
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (MatchWildcard(pattern.c_str(), entry.c_str())) return entry;
  }
  return std::nullopt;
}

// "en_GB.UTF-8" splits into "en" and "GB" and gives EnglishUK; "en_US" matches no variant and
// falls through to the plain English entry.
std::string UserLanguageName(const std::string& locale) {
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
  const std::string_view text = locale;
  const std::string_view language = text.substr(0, text.find_first_of("_.@"));
  std::string_view country;
  // The country ends at the encoding or modifier, so "de_AT@euro" gives "AT". Without an
  // underscore it stays empty, and only entries without a country can match.
  if (const size_t underscore = text.find('_'); underscore != std::string_view::npos) {
    country = text.substr(underscore + 1);
    country = country.substr(0, country.find_first_of(".@"));
  }
  for (const LanguageName& entry : kLanguages)
    if (entry.code == language && (entry.country.empty() || entry.country == country)) return std::string(entry.name);
  return {};
}

LIBRARY_BUILTIN(OSVersion) { return SetPathText(result, "NOWINDOWS"); }

LIBRARY_BUILTIN(GetUserLanguage) { return SetPathText(result, UserLanguageName(UserLocale())); }

// Direct3D does not exist here.
LIBRARY_BUILTIN(DirectXVersion) { return SetFloat(result, 1.0f); }

// A hosted run is named after the model's file when it has one, otherwise after the running
// program. The name ends at its first dot, so "/opt/demo.v2.bin" gives "demo".
LIBRARY_BUILTIN(AppName) {
  std::string path = program_invocation_name ? program_invocation_name : "";
  if (g_appContext && g_appContext->IsHosted()) {
    auto* model = dynamic_cast<AppModel*>(g_appContext->appModel);
    if (model && !model->appFile.empty()) path = model->appFile;
  }
  const size_t separator = path.find_last_of("/\\");
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  return SetPathText(result, name.substr(0, name.find('.')));
}

LIBRARY_BUILTIN(OSPath) { return SetPathText(result, NewOSPathString()); }

LIBRARY_BUILTIN(AppPath) { return SetPathText(result, g_appContext ? g_appContext->workingPath : ""); }

LIBRARY_BUILTIN(WYMPath) { return SetPathText(result, g_appContext ? g_appContext->systemPath : ""); }

LIBRARY_BUILTIN(ULMPath) { return SetPathText(result, g_appContext ? g_appContext->studioPath : ""); }

LIBRARY_BUILTIN(ULMVersion) { return SetFloat(result, 0.0f); }

// A missing or untagged argument asks for folder code 0. The buffer may be freed only after
// SetText has read it.
LIBRARY_BUILTIN(GetFolder) {
  enum Parameter : size_t { kFolder };
  const TaggedValue* code = object_natives::ValueArg(args, kFolder);
  char* folder = GetSpecialFolder(code && code->tag ? code->value.w : 0);
  SetText(result, folder && folder[0] ? folder : nullptr, kKernelString);
  MemFree(folder);
  return 0;
}

}  // namespace system_builtins
