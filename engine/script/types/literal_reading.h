// Steps shared by the literal readers of the stream and matrix value types.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/script/types/value.h"

class Lexica;
class SYCompiler;
class ObjType;

// Reads one constant of `type` into the `size` bytes at `to`; what fails to
// read leaves them as they were. A token that nothing consumed is skipped,
// so that a reader always moves on.
void ReadComponent(SYCompiler& compiler, ObjType* type, void* to, unsigned size);
// Consumes the token when it is `symbol`; true when it was.
bool Accept(Lexica& lexer, unsigned long symbol);
// The end of a literal's list: ")", "}" or the end of the text.
bool AtListEnd(Lexica& lexer);
// A repeat count after ";": consumes ";"; when an integer follows, answers
// it and consumes it with a "," after it; otherwise 1 (the token after ";"
// is skipped when `skipOther` is set).
int64_t ReadRepeatCount(Lexica& lexer, bool skipOther);

// A literal kept in a data file: `fileName` (a plain file name with an
// extension, no folders) is looked for in the "data" folders of the class
// search; when its first word is `typeName`, `readLiteral` reads the rest
// from the file. False when no such file was read.
bool ReadDataFile(SYCompiler& compiler, const char* fileName, const char* typeName,
                  const std::function<void()>& readLiteral);
