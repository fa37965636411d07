// The header of a class or object declaration in a script file:
// ("class" or "object") name [(":" or "is") class-name] ["(" arguments ")"]
// ["at" place].
#pragma once

#include <string>

class Lexica;
class SYCompiler;

struct ClassHeader {
  bool classKeyword = false;
  std::string name;
  std::string superName;
  std::string arguments;  // "(" ... ")" as written; empty without
  std::string place;
};

// Reads a class file's header from the current token ("class" or "object");
// false, with the error registered, when it is not one.
bool ReadClassHeader(SYCompiler& compiler, ClassHeader& header);
// Reads the optional "(" arguments ")" and "at" place from the current token.
void ReadArgumentsAndPlace(Lexica& lexer, std::string& arguments, std::string& place);
