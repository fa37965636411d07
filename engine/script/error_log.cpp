// The error log: one entry per source whose compilation reported errors or
// warnings, in "work/error.log" of the system folder.
#include "engine/script/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/text_utils.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/eval/call_nodes.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

// Sources with names this long or longer are logged every time, even when they are already in
// loggedErrorSources. Names from SummariseScript stay below it: 80 steps of at most two characters
// and the "..." make 163.
constexpr size_t kLoggedOnceNameLength = 256;

// Counts the changes of every context's error log: an entry, a line, a log
// emptied or started. A thread that emptied a log notes the count, the
// context and its folder; while the count stands the log is still empty and
// its sources forgotten, and emptying it again has nothing to do (every
// object made from a text empties it).
std::atomic<uint64_t> g_errorLogChanges{0};
struct EmptiedErrorLog {
  const ScriptContext* context = nullptr;
  uint64_t changes = 0;
  std::string root;
};
thread_local EmptiedErrorLog t_emptiedErrorLog;

constexpr int kSummarySteps = 80;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The one-line name of a script text: runs of blanks, tabs and line feeds
// become one blank, cut after 80 characters with "...".
std::string SummariseScript(const char* text) {
  std::string summary;
  if (!text) return summary;
  while (IsBlank(*text)) ++text;
  // A step takes one character and the whole run of blanks after it, so the limit counts steps and
  // not the length of the summary: "a", three blanks and "b" take two steps and give the three
  // characters "a b".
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

// The log entry of a source, and the hints of its lines by the line a
// report shows (without the leading tab and the line feed).
std::string LogEntry(Lexica& lexer, const std::string& name, std::map<std::string, std::string>& hints) {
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
  // The entries form a ring, so the test comes after the body: the head is written first and the
  // walk ends on coming back to it. The list must not be empty, which LogErrors makes sure of by
  // checking Total().
  do {
    node->WriteErrorMessage(line);
    entry += line;
    // The key has to equal the line as ReadReportLines returns it, or WithHints finds nothing: a
    // tab, "abc" and a line feed make five characters, and substr(1, 3) leaves "abc".
    if (!node->hint.empty() && line.size() > 2) hints[line.substr(1, line.size() - 2)] = node->hint;
    node = node->Next();
  } while (node != head);
  return entry + "\n\n\n";
}

std::string WorkFolder(const char* systemPath) { return JoinPath(systemPath, "work"); }

// The log is never written through a symbolic link: a link planted in the
// work folder cannot make the engine append to or empty another file.
void WriteFile(const std::string& path, int flags, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0644);
  if (fd < 0) return;
  // One write may take only part of the text, so the rest is offered again from where it stopped.
  // An error ends the writing silently: logging never fails its caller.
  for (size_t written = 0; written < text.size();) {
    const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count <= 0) break;
    written += size_t(count);
  }
  ::close(fd);
}

void AppendFile(const std::string& path, const std::string& text) { WriteFile(path, O_APPEND, text); }
// The truncation happens in open itself; the empty text then writes nothing. A missing log is
// created.
void EmptyFile(const std::string& path) { WriteFile(path, O_TRUNC, ""); }

constexpr const char* kExceptionText =
    "An unhandled run-time exception is detected in ScriptY scripts. You may click the ignore button to "
    "continue, or click the quit button to exit.";

}  // namespace

std::string ErrorLogPath(const char* systemPath) {
  if (!systemPath || !systemPath[0]) return {};
  return JoinPath(WorkFolder(systemPath), "error.log");
}

// Returns no value when the file cannot be opened, and an empty list when it holds no text. A line
// of more than 1023 characters comes back in several pieces, each counted among the 38.
std::optional<std::vector<std::string>> ReadReportLines(const char* path) {
  constexpr int kShownLines = 38;
  constexpr int kLineLength = 1023;
  const int fd = path ? ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  if (fd < 0) return std::nullopt;
  FILE* file = ::fdopen(fd, "r");
  if (!file) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  char line[kLineLength + 1];
  while (int(lines.size()) < kShownLines && std::fgets(line, sizeof line, file)) {
    std::string text(line);
    const bool ended = !text.empty() && text.back() == '\n';
    if (ended) text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) continue;
    lines.push_back(text);
    // After a line with text, the next character is dropped: in a log entry it is the tab that
    // starts a message. After the last message it is the first of the three closing line feeds;
    // the other two are read as empty lines, which skip this step, so the next entry's "In File"
    // keeps its first letter.
    if (ended) std::fgetc(file);
  }
  std::fclose(file);
  return lines;
}

void ScriptContext::ReportException(NamedObject* object) {
  if ((StateFlags & kStateQuit) || ignoreAllExceptions) return;
  // Built before the report is counted, because building it also takes the noted fault and failed
  // call away. A report that is then dropped leaves neither behind for the next exception.
  const std::string text = ExceptionReportText(object);
  if (!MakeUnattendedReport(text)) return;
  LogException(text);
  std::fprintf(stderr, "Run-time Script Exception Report: %s\n", text.c_str());
}

std::string ScriptContext::ExceptionReportText(NamedObject* object) {
  std::string text = kExceptionText;
  if (object && !object->IsAnonymous()) text += std::string(" (in \"") + object->Name() + "\")";
  const std::string fault = std::exchange(runTimeFault_, {});
  const std::string failed = std::exchange(failedCall_, {});
  if (!fault.empty()) text += ": " + fault;
  if (!failed.empty()) {
    // With the fault F and the failed call C the text ends in ": F", then "in C" on a new line;
    // without a fault it ends in ": C failed". A failed call is told instead of the statement and
    // the running call below.
    text += fault.empty() ? ": " + failed + " failed" : "\nin " + failed;
    return text;
  }
  const std::string running = RunningCallText();
  if (!failedStatement_.empty()) {
    const std::string statement = "the statement at " + failedStatement_;
    text += fault.empty() ? ": " + statement + " failed" : "\nin " + statement;
    if (!running.empty()) text += ", run by " + running;
  } else if (!running.empty()) {
    text += (fault.empty() ? ": in " : "\nin ") + running;
  }
  return text;
}

// Undoes the fixed part of ExceptionReportText: what remains is the object's name, if there was
// one, and the cause with its leading colon. A text that does not begin with the fixed sentence
// gives an empty result.
std::string ScriptContext::ExceptionCause(const std::string& text) {
  const std::string_view fixed = kExceptionText;
  if (text.compare(0, fixed.size(), fixed) != 0) return {};
  std::string cause = text.substr(fixed.size());
  while (!cause.empty() && cause.front() == ' ') cause.erase(0, 1);
  return cause;
}

void ScriptContext::LogException(const std::string& text) {
  std::lock_guard<std::mutex> lock(errorLogMutex);
  AppendErrorLogLine("Run-time Script Exception Report: " + text + "\n");
}

bool ScriptContext::MakeUnattendedReport(const std::string& text) {
  auto counted = unattendedReports_.find(text);
  // A new text gets a counter only while there is room in the map, which bounds its memory. Once
  // it is full, unknown texts are dropped while known ones still go on up to their own limit.
  if (counted == unattendedReports_.end() && unattendedReports_.size() < kReportTextsCounted)
    counted = unattendedReports_.emplace(text, 0).first;
  if (counted == unattendedReports_.end() || counted->second == kRepeatedReportsMade) {
    ++droppedReports_;
    return false;
  }
  ++counted->second;
  return true;
}

void ScriptContext::CloseUnattendedReports() {
  unattendedReports_.clear();
  if (droppedReports_ == 0) return;
  // Taking the number also sets it back to zero, so a second close without new drops prints
  // nothing.
  const std::string line = "Run-time Script Exception Report: " + std::to_string(std::exchange(droppedReports_, 0)) +
                           " more reports were counted and not made: with no one to answer them, the same report is made " +
                           std::to_string(kRepeatedReportsMade) + " times and " +
                           std::to_string(kReportTextsCounted) + " different ones are made at the most\n";
  std::fputs(line.c_str(), stderr);
  std::lock_guard<std::mutex> lock(errorLogMutex);
  AppendErrorLogLine(line);
}

// Takes errorLogMutex itself, so it must not be called with that lock held. Hints are added after
// their lines and do not count towards the limit of ReadReportLines.
std::vector<std::string> ScriptContext::WithHints(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> lock(errorLogMutex);
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    shown.push_back(line);
    auto hint = errorHints_.find(line);
    if (hint != errorHints_.end()) shown.push_back("hint: " + hint->second);
  }
  return shown;
}

void ScriptContext::DynamicReportError(const char* path, NamedObject*) {
  const std::optional<std::vector<std::string>> lines = ReadReportLines(path);
  if (!lines) return;
  const char* root = SystemPath();
  std::string shown;
  for (const std::string& line : WithHints(*lines)) shown += line + "\n";
  std::fprintf(stderr,
               "Run-Time Script Error Report: Script errors detected\nErrors are recorded in %s/work/error.log\n%s",
               root ? root : "", shown.c_str());
}

void ScriptContext::LogErrors(Lexica* lexer) {
  const char* root = SystemPath();
  if (!root || !root[0] || !lexer || !lexer->Errors() || lexer->Errors()->Total() == 0) return;
  std::string name;
  if (lexer->IsFileSource())
    name = lexer->Source() ? lexer->Source() : "";
  else
    name = SummariseScript(lexer->SourceText());

  std::lock_guard<std::mutex> lock(errorLogMutex);
  // A source is logged once until its name is forgotten by ClearErrorLog or
  // ForgetLoggedErrorSources, so compiling the same faulty text repeatedly does not fill the log.
  if (name.size() < kLoggedOnceNameLength && loggedErrorSources.count(name)) return;
  loggedErrorSources.insert(name);
  NoteErrorLogChanged();
  const std::string folder = WorkFolder(root);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The log is about to have content, so the next ClearErrorLog must really empty it; with the
  // root left standing it would skip the file.
  emptiedErrorLogRoot_.clear();
  AppendFile(ErrorLogPath(root), LogEntry(*lexer, name, errorHints_));
}

void ScriptContext::LogRefusal(const std::string& what) {
  const std::string line = "Refused to the application: " + what + "\n";
  std::fputs(line.c_str(), stderr);
  std::lock_guard<std::mutex> lock(errorLogMutex);
  // Kept lines are written back whenever ClearErrorLog empties the file. Those beyond the limit
  // are still logged now, but go with the next emptying.
  if (refusalLines_.size() < kKeptRefusalLines) refusalLines_.push_back(line);
  AppendErrorLogLine(line);
}

void ScriptContext::LogFault(const std::string& what) {
  const std::string line = what + "\n";
  std::fputs(line.c_str(), stderr);
  std::lock_guard<std::mutex> lock(errorLogMutex);
  AppendErrorLogLine(line);
}

// The caller holds errorLogMutex; it is not taken here, since a std::mutex cannot be locked twice
// by one thread. Without a system folder the line is not logged.
void ScriptContext::AppendErrorLogLine(const std::string& line) {
  const char* root = SystemPath();
  if (!root || !root[0]) return;
  std::error_code ignored;
  std::filesystem::create_directories(WorkFolder(root), ignored);
  emptiedErrorLogRoot_.clear();
  NoteErrorLogChanged();
  AppendFile(ErrorLogPath(root), line);
}

void NoteErrorLogChanged() { g_errorLogChanges.fetch_add(1, std::memory_order_release); }

void ScriptContext::ClearErrorLog() {
  const char* root = SystemPath();
  const bool rooted = root && root[0];
  // The shortcut avoids the lock and the file. If this thread's last emptying left the count at 8,
  // a second call still sees 8 and returns; a line logged by any thread makes it 9, and the full
  // path runs again.
  const EmptiedErrorLog& emptied = t_emptiedErrorLog;
  if (rooted && emptied.context == this && emptied.changes == g_errorLogChanges.load(std::memory_order_acquire) &&
      emptied.root == root)
    return;
  std::lock_guard<std::mutex> lock(errorLogMutex);
  // The second check is shared by all threads: when another one has emptied this root's log and
  // nothing was logged since, only the source names are cleared.
  if (rooted && emptiedErrorLogRoot_ != root) {
    // The log starts again for each load, but the run's refusals stay in it.
    emptiedErrorLogRoot_ = root;
    NoteErrorLogChanged();
    const std::string log = ErrorLogPath(root);
    EmptyFile(log);
    for (const std::string& line : refusalLines_) AppendFile(log, line);
    errorHints_.clear();
  }
  loggedErrorSources.clear();
  // The count is read after this call's own change was added; an earlier value would never match
  // and the shortcut would never be taken.
  if (rooted) t_emptiedErrorLog = {this, g_errorLogChanges.load(std::memory_order_acquire), root};
}

void ScriptContext::ForgetLoggedErrorSources() {
  std::lock_guard<std::mutex> lock(errorLogMutex);
  loggedErrorSources.clear();
}

void ScriptContext::LoadErrorResources() {
  const char* root = SystemPath();
  if (!root || !root[0]) return;
  std::string definitions = JoinPath(WorkFolder(root), "error.def");
  std::error_code ignored;
  // The system folder's own definitions come first; the studio's are used only when that file is
  // missing and a studio path is set.
  if (!std::filesystem::exists(definitions, ignored) && !studioPath.empty())
    definitions = JoinPath(WorkFolder(studioPath.c_str()), "error.def");
  LoadErrorDefinitions(definitions.c_str());
  std::lock_guard<std::mutex> lock(errorLogMutex);
  std::filesystem::create_directories(WorkFolder(root), ignored);
  // This emptying does not write the kept refusals back. With the root cleared, the next
  // ClearErrorLog does its full work and restores them.
  emptiedErrorLogRoot_.clear();
  NoteErrorLogChanged();
  EmptyFile(ErrorLogPath(root));
  errorHints_.clear();
}
