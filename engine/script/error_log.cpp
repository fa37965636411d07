// The error log: one entry per source whose compilation reported errors or
// warnings, in "work/error.log" of the system folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/text_utils.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/script_context.h"

namespace {

constexpr size_t kLoggedOnceNameLength = 256;
constexpr int kSummarySteps = 80;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The one-line name of a script text: runs of blanks, tabs and line feeds
// become one blank, cut after 80 characters with "...".
std::string SummariseScript(const char* text) {
  std::string summary;
  if (!text) return summary;
  while (IsBlank(*text)) ++text;
  for (int step = 0; *text && step < kSummarySteps; ++step) {
    summary += *text++;
    if (IsBlank(*text)) {
      summary += ' ';
      while (IsBlank(*text)) ++text;
    }
  }
  if (*text) summary += "...";
  return summary;
}

std::string Counted(int count, const char* noun) {
  if (count == 1) return std::string("1 ") + noun;
  return std::to_string(count) + " " + noun + "s";
}

std::string LogEntry(Lexica& lexer, const std::string& name) {
  ErrorList& list = *lexer.Errors();
  std::string entry = lexer.IsFileSource() ? "In File \"" : "In Script \"";
  entry += name + "\": ";
  if (list.Errors() > 0) entry += Counted(list.Errors(), "error");
  if (list.Errors() > 0 && list.Warnings() > 0) entry += " and ";
  if (list.Warnings() > 0) entry += Counted(list.Warnings(), "warning");
  entry += "\n";
  ErrorNode* head = list.Entries();
  ErrorNode* node = head;
  std::string line;
  do {
    node->WriteErrorMessage(line);
    entry += line;
    node = node->Next();
  } while (node != head);
  return entry + "\n\n\n";
}

std::string WorkFolder(const char* systemPath) { return JoinPath(systemPath, "work"); }

void WriteFile(const std::string& path, const char* mode, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), mode);
  if (!file) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

void ScriptContext::LogErrors(Lexica* lexer) {
  const char* root = SystemPath();
  if (!root || !root[0] || !lexer || !lexer->Errors() || lexer->Errors()->Total() == 0) return;
  std::string name;
  if (lexer->IsFileSource())
    name = lexer->Source() ? lexer->Source() : "";
  else
    name = SummariseScript(lexer->SourceText());

  std::lock_guard<std::mutex> lock(errorLogMutex);
  if (name.size() < kLoggedOnceNameLength && loggedErrorSources.count(name)) return;
  loggedErrorSources.insert(name);
  const std::string folder = WorkFolder(root);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  WriteFile(JoinPath(folder, "error.log"), "a", LogEntry(*lexer, name));
}

void ScriptContext::ClearErrorLog() {
  std::lock_guard<std::mutex> lock(errorLogMutex);
  const char* root = SystemPath();
  if (root && root[0]) WriteFile(JoinPath(WorkFolder(root), "error.log"), "w", "");
  loggedErrorSources.clear();
}

void ScriptContext::LoadErrorResources() {
  const char* root = SystemPath();
  if (!root || !root[0]) return;
  std::string definitions = JoinPath(WorkFolder(root), "error.def");
  std::error_code ignored;
  if (!std::filesystem::exists(definitions, ignored) && !studioPath.empty())
    definitions = JoinPath(WorkFolder(studioPath.c_str()), "error.def");
  LoadErrorDefinitions(definitions.c_str());
  std::lock_guard<std::mutex> lock(errorLogMutex);
  std::filesystem::create_directories(WorkFolder(root), ignored);
  WriteFile(JoinPath(WorkFolder(root), "error.log"), "w", "");
}
