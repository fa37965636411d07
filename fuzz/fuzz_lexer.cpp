// libFuzzer target: the lexer and the token scanners on arbitrary input.
#include "engine/script/script_context.h"
#include "fuzz/lexer_fuzz_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static ScriptContext context;  // the default dialect; no system folder, so no log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return lexer_fuzz::RunLexerFuzzInput(data, size);
}
