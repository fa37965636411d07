// Compile errors and warnings of one input source. Problems are registered
// under a short message key with the line and column where they were found;
// scanning goes on. Keys are mapped to message texts and warning levels by
// the error definitions, loaded once at start-up into a name table of the
// application context. A key without a definition is still reported, with
// the key itself as its message.
#pragma once

#include <string>

#include "engine/core/named_node.h"
#include "engine/core/node.h"

// Buckets of the error-definition table.
constexpr long kErrorDefinitionTableSize = 1777;
// Depth of the stack of saved error counts.
constexpr int kMaxErrorLevels = 64;

// One error definition, entered in the definition table under its key.
class ErrorTypeNode : public NamedNode {
 public:
  ErrorTypeNode(const char* key, VNameTable* table) : NamedNode(key, table) {}
  ~ErrorTypeNode() override;

  // The message, or the key when there is none.
  const char* Text();
  // Whether the level makes this key a warning (its low 8 bits are set).
  bool IsWarning() const { return (level & 0xFF) != 0; }

  char* message = nullptr;  // owned
  int level = 0;
};

// One reported problem.
class ErrorNode : public RingNode {
 public:
  explicit ErrorNode(ErrorTypeNode* definition) : type(definition) {}
  ~ErrorNode() override;

  // The entry as one line of the error log, ending in a line feed. An error
  // whose message holds "%s" takes the extra text in place of the first one
  // (the text is then released); the message itself is never a format.
  virtual void WriteErrorMessage(std::string& line);

  ErrorNode* Next() const { return static_cast<ErrorNode*>(next); }

  ErrorTypeNode* type;
  int line = 0;  // negative: the entry has no position
  int column = 0;
  // With a definition: optional text spliced into the message. Without one:
  // the message itself (a copy of the key). Owned either way.
  char* extra = nullptr;
  // Without a definition: what the entry is about (the name not found).
  // Not written to the log: it lets the compiler choose a hint.
  std::string detail;
  // What the author most likely needs here; shown on standard error after
  // the entry, never written to the log. Empty when no hint fits the case.
  std::string hint;
};

class ErrorList {
 public:
  ErrorList() = default;
  ~ErrorList() { ClearError(); }
  // Entries are owned by exactly one list.
  ErrorList(const ErrorList&) = delete;
  ErrorList& operator=(const ErrorList&) = delete;

  void Error(ErrorTypeNode* type);
  void Error(ErrorTypeNode* type, int line, int column);
  // The extra text is a MemAlloc string whose ownership passes to the entry.
  void Error(ErrorTypeNode* type, int line, int column, char* extra);
  // An entry without definition whose message is the key; the detail
  // (what the entry is about) is kept beside it.
  void Error(const char* key, int line, int column, const char* detail = nullptr);
  void ClearError();

  // Error levels: AssumeNoError saves the error count; the matching ErrorGot
  // (or NoError) pops it and tells whether errors were added since. Warnings
  // do not count.
  void AssumeNoError();
  bool ErrorGot();
  bool NoError() { return !ErrorGot(); }

  ErrorNode* Entries() const { return entries; }
  ErrorNode* LastEntry() const { return entries ? static_cast<ErrorNode*>(entries->prev) : nullptr; }
  int Total() const { return total; }
  int Errors() const { return errors; }
  int Warnings() const { return warnings; }

 private:
  ErrorNode* error(ErrorTypeNode* type);

  ErrorNode* entries = nullptr;
  int savedCounts[kMaxErrorLevels] = {};
  int total = 0;
  int errors = 0;
  int warnings = 0;
  int savedIndex = 0;
  int depth = 0;  // open levels; exceeds savedIndex when the stack is full
};

// The definition of a key; null without a table or a definition.
ErrorTypeNode* FindErrorType(const char* key);
// Reads an error-definition file into the context's table: lines of a key,
// an optional decimal level and an optional quoted message.
void LoadErrorDefinitions(const char* path);
