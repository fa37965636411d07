// Key-value dictionary files: the plain text form of a map, a list of key
// and value tokens (identifiers or string literals) read in pairs.
#pragma once

#include <span>

class MapDictionary;
class NamedObject;

// Reads a key-value file into a new anonymous map under `parent`; null when
// the file cannot be opened or holds no usable pair. A pair whose value is
// unusable is dropped; a pair with neither a usable key nor a usable value
// ends the reading.
MapDictionary* LoadKeyValueDictionary(const char* path, NamedObject* parent);
// Writes one line per named entry: the key (quoted unless it is a plain
// name), two tabs and the value as a String text ("" when it has none).
// Nothing happens when the file cannot be opened.
void SaveKeyValueDictionary(MapDictionary* map, const char* path);
// Copies the non-empty values of `source` into `target`, adding entries as
// needed; target entries are never removed or cleared.
void MergeMapDictionary(MapDictionary* target, MapDictionary* source);
// Sets entries of a map file and saves it in the form it was found in: an
// object text of a "MapDictionary", else a key-value file (a missing or
// unreadable file becomes one). Keys and values are taken in pairs up to
// the shorter list; an empty key is skipped, an empty value clears the
// entry's value and adds no entry.
void UpdateKeyValueFile(const char* path, std::span<const char* const> keys, std::span<const char* const> values);
