// Key symbols of the window system (X11 keysym numbers) and what they mean
// to the engine: a virtual-key number and, for typing keys, a character.
#pragma once

#include <cstdint>

namespace os {

// The virtual-key number (engine/os/key_codes.h) of a key symbol; 0
// for symbols the engine has no key for.
int VirtualKeyFromKeysym(uint32_t keysym);

// The Unicode character a key symbol types without an input method: Latin-1
// symbols, the Unicode range of key symbols, and the control keys Enter,
// Tab, Backspace and Escape; 0 for others.
uint32_t UnicodeFromKeysym(uint32_t keysym);

// The modifier flag (kModShift, kModControl, kModAlt of event.h) that a key
// symbol holds down; 0 for other keys.
uint32_t ModifierFromKeysym(uint32_t keysym);

}  // namespace os
