/*
 * Collects the problems found in one source as a ring of entries, turns each entry into a line of
 * log text, and loads the definitions that give keys their texts and levels. The public Error
 * overloads go through the private error(), which makes the entry and keeps the counts, and then
 * fill in position and text. AssumeNoError and ErrorGot compare error counts across nested levels.
 * LoadErrorDefinitions fills the context's table that FindErrorType searches.
 */
#include "engine/script/compiler/error_list.h"

#include <cstring>
#include <memory>

#include "engine/core/memory.h"
#include "engine/core/name_table.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"

// ---- ErrorTypeNode ---------------------------------------------------------

ErrorTypeNode::~ErrorTypeNode() { MemFree(message); }

const char* ErrorTypeNode::Text() { return message ? message : Name(); }

// ---- ErrorNode -------------------------------------------------------------

ErrorNode::~ErrorNode() { MemFree(extra); }

namespace {

std::string Position(const char* kind, int line, int column) {
  if (line < 0) return std::string("\t") + kind + ": ";
  return std::string("\t") + kind + " at (" + std::to_string(line) + "," + std::to_string(column) + "): ";
}

}  // namespace

void ErrorNode::WriteErrorMessage(std::string& out) {
  if (!type) {
    out = Position("error", line, column) + (extra ? extra : "unknown error") + "\n";
    return;
  }
  // A warning returns before the splice, so its extra text is not written and stays with the entry
  // until the destructor frees it.
  if (type->IsWarning()) {
    out = Position("warning", line, column) + type->Text() + "\n";
    return;
  }
  out = Position("error", line, column) + type->Text() + "\n";
  if (!extra) return;
  const size_t placeholder = out.find("%s");
  if (placeholder == std::string::npos) return;
  out.replace(placeholder, 2, extra);
  MemFree(extra);
  extra = nullptr;
}

// ---- ErrorList -------------------------------------------------------------

ErrorNode* ErrorList::error(ErrorTypeNode* type) {
  // An entry without a definition counts as an error, since it has no level to make it a warning.
  if (type && type->IsWarning())
    ++warnings;
  else
    ++errors;
  auto* entry = new ErrorNode(type);
  if (entries)
    entries->Append(entry);
  else
    entries = entry;
  ++total;
  return entry;
}

void ErrorList::Error(ErrorTypeNode* type) { error(type); }

void ErrorList::Error(ErrorTypeNode* type, int line, int column) {
  ErrorNode* entry = error(type);
  entry->line = line;
  entry->column = column;
}

void ErrorList::Error(ErrorTypeNode* type, int line, int column, char* extra) {
  ErrorNode* entry = error(type);
  entry->line = line;
  entry->column = column;
  entry->extra = extra;
}

void ErrorList::Error(const char* key, int line, int column, const char* detail) {
  ErrorNode* entry = error(nullptr);
  entry->line = line;
  entry->column = column;
  entry->extra = key ? NewString(key) : nullptr;
  if (detail) entry->detail = detail;
}

void ErrorList::ClearError() {
  RingNode::FreeChain(entries);
  entries = nullptr;
  // Saved levels go with the entries: a count saved before the clear could not be compared with
  // the restarted one.
  total = errors = warnings = savedIndex = depth = 0;
}

void ErrorList::AssumeNoError() {
  // With 64 levels saved, the 65th call stores no count; it adds an error and raises only depth,
  // by which ErrorGot recognises that level.
  if (savedIndex >= kMaxErrorLevels) {
    error(FindErrorType("ERR_TooManyLevel"));
    ++depth;
    return;
  }
  savedCounts[savedIndex++] = errors;
  ++depth;
}

bool ErrorList::ErrorGot() {
  // Depth 65 belongs to a level without a saved count, so it reports an error and leaves the stack
  // alone; at depth 64 the next call pops index 63.
  if (depth > kMaxErrorLevels) {
    --depth;
    return true;
  }
  if (savedIndex == 0) return false;  // an unmatched call: nothing saved
  --savedIndex;
  --depth;
  return errors != savedCounts[savedIndex];
}

// ---- Definitions -----------------------------------------------------------

ErrorTypeNode* FindErrorType(const char* key) {
  if (!key || !g_scriptContext || !g_scriptContext->errorNameTable) return nullptr;
  SearchResult found;
  LookupNamedNode(key, g_scriptContext->errorNameTable.get(), found);
  return static_cast<ErrorTypeNode*>(found.FirstFound());
}

void LoadErrorDefinitions(const char* path) {
  if (!g_scriptContext || !path) return;
  if (!g_scriptContext->errorNameTable)
    g_scriptContext->errorNameTable = std::make_unique<VNameTable>(kErrorDefinitionTableSize);
  Lexica lexer;
  if (lexer.PushLexica(path, 0, g_scriptContext->defaultParser.get(), 0) != 1) return;
  lexer.GetSym();
  while (lexer.Sym() == kSymIdentifier) {
    // The key is taken before the next GetSym, which overwrites the token text that GetName points
    // into.
    auto* definition = new ErrorTypeNode(lexer.GetName(), g_scriptContext->errorNameTable.get());
    lexer.GetSym();
    if (lexer.Sym() == kSymInteger) {
      definition->level = int(lexer.IntVal());
      lexer.GetSym();
    }
    if (lexer.Sym() == kSymString) {
      definition->message = lexer.GetString();
      lexer.GetSym();
    }
  }
  lexer.PopLexica(0);
}
