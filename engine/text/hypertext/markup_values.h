// The named values markup writes and reads: the texts of sets ("(Left)",
// "(Underline, Box)"), the names of the variable tags and of the update
// modes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Names of the bits of the sets a markup attribute holds, bit 0 first.
inline constexpr std::string_view kDirectionNames[] = {"Right", "Left", "Up", "Down"};
inline constexpr std::string_view kTextDecoNames[] = {"AsIs", "Underline", "Overline", "LineThrough", "Box", "Wave"};
inline constexpr std::string_view kTabStyleNames[] = {"AlignBegin", "AlignEnd", "AlignMiddle"};

// "(Name, Name)" for the bits set; "()" for none.
std::string SetValueText(unsigned bits, std::span<const std::string_view> names);

// The bit of a name (case-insensitive); none for a name not in the set.
std::optional<unsigned> SetBitOfName(std::string_view name, std::span<const std::string_view> names);

// The names of the variable tags, by value ("FileName" 0 ... "FilePath" 20).
std::optional<int> VariableTagOfName(std::string_view name);
std::string_view VariableTagName(int tag);

// "no_update" 0, "update_on_save" 1, "update_on_time" 2 (case-insensitive).
std::optional<int> TimeModeOfName(std::string_view name);

bool EqualIgnoringCase(std::string_view a, std::string_view b);
