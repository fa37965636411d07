// Decimal texts of floating values, always in the C locale: "%f"-style
// fixed notation with six decimals, and the rounding cut to n decimals.
#pragma once

#include <string>

// The value printed as "%f" prints it: fixed, six decimals.
std::string FixedText(double value);
// Shortens a decimal text that contains a point to at most n decimals,
// rounding up when the next digit is 5 or more; trailing zeros and a bare
// point go.
void CutFloatingTail(int n, std::string& text);
