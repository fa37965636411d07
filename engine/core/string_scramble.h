// Password keys and the scrambling of short strings, as stored in the
// log-on blocks of protected compiled application files.
#pragma once

// The key of a password: positive and non-zero; 0 for a null password.
long psw2key(const char* password);
// The scrambled form of `text` in a new 255-byte block (engine memory,
// zero-filled, released with MemFree by the caller) and its length, which
// is also returned; at most 254 bytes are scrambled. A null or empty text
// gives a null block and 0.
int EncrypteString(const char* text, char*& out, int& outLength);
