// AppModel: the application's native and reference languages, their
// translation files and the installation of language packs.
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/language_spec.h"

namespace {

// A user who keeps confirming without a disk is asked this many times.
constexpr int kMaxLanguagePackRequests = 8;

// The text of a key or translation token: a name or a string (an engine
// string the caller frees); null for any other token.
char* PairText(Lexica& lexer, unsigned long symbol) {
  if (symbol == kSymIdentifier) return NewString(lexer.Text());
  if (symbol == kSymString) return lexer.GetString();
  return nullptr;
}

// Reads "<folder>/lang/<language>/dictionary" of the working folder, else
// of the system folder; the folder of the file read, empty when none was.
std::string ReadLanguageDictionary(LanguageSpec* language, Dictionary* dictionary) {
  const char* working = g_appContext->WorkingPath(nullptr);
  const char* system = g_appContext->SystemPath();
  for (const char* folder : {working, system}) {
    if (!folder || (folder == system && working && SameFileName(system, working))) continue;
    const std::string languageFolder = MakeResFileName(folder, "lang", language->Name());
    const std::string path = MakeResFileName(languageFolder.c_str(), nullptr, "dictionary");
    if (AppModel::LoadTranslationDictionary(path.c_str(), dictionary)) return languageFolder;
  }
  return {};
}

}  // namespace

bool AppModel::LoadTranslationDictionary(const char* path, Dictionary* dictionary) {
  if (!path || !dictionary) return false;
  Lexica lexer;
  if (lexer.PushLexica(path, 0) != 1) return false;
  while (unsigned long symbol = lexer.GetSym()) {
    char* key = PairText(lexer, symbol);
    if (!key) continue;
    auto* item = new DictionaryItem(key, dictionary);
    MemFree(key);
    item->data = PairText(lexer, lexer.GetSym());
    if (!item->data) dictionary->DeleteChild(item, 0, 1);
  }
  lexer.PopLexica();
  return true;
}

void AppModel::SetNativeLanguage(LanguageSpec* language) {
  if (!language || !g_appContext) return;
  nativeLanguage = language;
  Dictionary* dictionary = g_appContext->SetNativeLanguage(language);
  // Fonts made for the former language are made again when asked for.
  g_appContext->DiscardAllFonts();
  g_appContext->Languages(nullptr).native = language;
  FontNode* font = language->GetDefaFont();
  if (font && g_appContext->deviceFonts && font != g_appContext->deviceFonts->DefaultFont()) {
    g_appContext->UnlockFont(g_appContext->deviceFonts->DefaultFont());
    g_appContext->deviceFonts->SetDefaultFont(font);
    g_appContext->LockFont(font);
  }
  nativeLanguageFolder = ReadLanguageDictionary(language, dictionary);
}

void AppModel::SetReferenceLanguage(LanguageSpec* language) {
  if (!language || !g_appContext || (refLanguage && refLanguage == nativeLanguage)) return;
  refLanguage = language;
  Dictionary* dictionary = g_appContext->SetRefLanguage(language);
  g_appContext->Languages(nullptr).reference = language;
  refLanguageFolder = ReadLanguageDictionary(language, dictionary);
}

bool AppModel::InstallLanguage(LanguageSpec* language, bool askForDisk) {
  if (!language || !g_appContext) return false;
  const char* working = g_appContext->WorkingPath(nullptr);
  const std::string target = MakeResFileName(working ? working : "", "lang", language->Name());
  const std::string dictionary = MakeResFileName(target.c_str(), nullptr, "dictionary");
  if (askForDisk && !FilePathAvailable(dictionary.c_str(), false)) {
    const std::string pack = title && *title ? std::string(title) : GetPureFileName(appFile.c_str(), false);
    bool found = false;
    for (int asked = 0; !found && asked < kMaxLanguagePackRequests; ++asked) {
      if (g_appContext->StartToolMessageDialogue("setuplang", "@setuplang", "@Okay(O),@Cancel(C)") == 1) break;
      List<char*> drives;
      ListCDROM(drives);
      for (char* drive = drives.First(); drive && !found; drive = drives.Next()) {
        const std::string packs = pack.empty() ? std::string(drive) : MakeResFileName(drive, nullptr, pack.c_str());
        const std::string source = MakeResFileName(packs.c_str(), "lang_pack", language->Name());
        if (FilePathAvailable(source.c_str(), false)) found = FileCopy(source.c_str(), target.c_str(), true);
      }
      drives.DeepClearance();
      found = found && FilePathAvailable(dictionary.c_str(), false);
    }
    if (!found) return false;
  }
  SetNativeLanguage(language);
  return true;
}
