// Symbol codes of the lexer: one number per kind of token. The same numbers
// are the one-byte tags of compiled application files, so they never change.
#pragma once

enum : unsigned long {
  kSymEnd = 0,         // end of input
  kSymNone = 3,        // no token: a separator test found nothing
  kSymColon = 50,      // ":"
  kSymScope = 51,      // "::"
  kSymRange = 52,      // ".."
  kSymLParen = 54,     // "("
  kSymRParen = 55,     // ")"
  kSymLBrace = 56,     // "{" (and "begin")
  kSymRBrace = 57,     // "}" (and "end")
  kSymSemicolon = 60,  // ";"
  kSymQuote = 61,      // "'" as a separator
  kSymDoubleQuote = 62,
  kSymComma = 63,
  kSymInteger = 71,  // decimal or octal, 32-bit
  kSymHex8 = 72,     // 1 or 2 hexadecimal digits
  kSymHex16 = 73,    // 3 or 4 hexadecimal digits
  kSymHex32 = 74,    // 5 to 8 hexadecimal digits
  kSymFloat = 77,
  kSymDouble = 78,
  kSymChar = 79,
  kSymWideChar = 80,
  kSymString = 81,
  kSymWideString = 82,
  kSymMaxValue = 83,
  kSymMinValue = 84,
  kSymNaN = 85,
  kSymNegativeInfinity = 86,
  kSymPositiveInfinity = 87,
  kSymTempKey = 599,
  kSymIdentifier = 600,
  kSymOperator = 601,
};

// Keyword codes that the symbol-class predicates name.
enum : unsigned long {
  kSymClass = 101,
  kSymObject = 102,
  kSymOperatorKeyword = 103,
  kSymPrefix = 105,
  kSymFunc = 106,
  kSymAbstract = 112,
  kSymInterface = 113,
  kSymFixed = 114,
  kSymSealed = 115,
  kSymConcrete = 116,
  kSymConst = 117,
  kSymExact = 118,
  kSymDeferred = 120,
  kSymFinal = 121,
  kSymEnter = 122,
  kSymExit = 123,
  kSymSelf = 124,
  kSymSelfClass = 125,
  kSymValue = 126,
  kSymTypeof = 127,
  kSymAuto = 128,
  kSymOwner = 129,
  kSymRoot = 134,
  kSymDo = 140,
  kSymFor = 141,
  kSymForeach = 142,
  kSymIf = 143,
  kSymInspect = 144,
  kSymSwitch = 145,
  kSymWhile = 146,
  kSymWith = 147,
  kSymBreak = 148,
  kSymContinue = 149,
  kSymAssume = 150,
  kSymCompound152 = 152,  // a compound-statement code no word produces
  kSymReturn = 154,
  kSymAssert = 155,
  kSymCase = 160,
  kSymDefault = 162,
  kSymElse = 164,
  kSymAt = 166,
  kSymIn = 170,
  kSymNull = 171,
  kSymOf = 172,
  kSymIs = 173,
  kSymSub = 174,
  kSymSuper = 175,
  kSymEnum = 180,
  kSymSet = 181,
  kSymTuple = 182,
  kSymTypeKeyword = 183,
  kSymPersistent = 184,
  kSymPredefine = 185,
};
