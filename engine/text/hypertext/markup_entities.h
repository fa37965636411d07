// The named character references of hypertext markup: the HTML 4 Latin-1
// names of the bytes 160 to 255, and quot, amp, lt and gt.
#pragma once

#include <optional>
#include <string_view>

// The byte a reference name stands for (names compare case-sensitively).
std::optional<unsigned char> EntityByte(std::string_view name);

// The Latin-1 name of a byte from 160 to 255; empty for other bytes.
std::string_view EntityName(unsigned char byte);
