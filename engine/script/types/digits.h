// Digit values and whole-text numbers in bases 16, 10 and 2. Characters that
// are no digit of the base count as the digit 0; sums wrap at 32 bits.
#pragma once

#include <cstdint>

int HexDigit(char c);
int DecimalDigit(char c);
int BinaryDigit(char c);
// Whether an input field of that base accepts the character: a digit, a
// control character, 127, or any byte from 128 up.
bool VerifyHexDigit(char c);
bool VerifyDecimal(char c);
bool VerifyBinary(char c);
uint32_t GetHexNumber(const char* text);
uint32_t GetDecimal(const char* text);
uint32_t GetBinary(const char* text);
