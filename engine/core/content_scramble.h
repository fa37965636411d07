// Password-protected content files: a signature, a filler and the plain
// content XORed word by word with the password's key (psw2key). Pictures of
// protected applications are stored so and unscrambled into a temporary
// plain copy before they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The signature that opens a scrambled file, followed by a NUL.
inline constexpr char kScrambledSignature[] = "PIXMORA1";
// A file counts as scrambled only when it is longer than this.
inline constexpr long kScrambledMinimumSize = 77;
// Scrambled and plain files are read whole: larger ones are refused.
inline constexpr long kScrambledMaximumSize = 512L * 1024 * 1024;

// True when the file at `path` is a scrambled content file: longer than 77
// bytes and opening with the signature (any case) and a NUL.
bool IsEncrypted(const char* path);
// The filler length of a key: 0 for the key 0.
size_t ScrambleFillerLength(long key);
// XORs each whole 32-bit little-endian word of `data` with the password's
// key; the last bytes that make no whole word stay. Always true.
bool EncrypteBits(std::span<uint8_t> data, const char* password);
// Writes the scrambled form of file `from` into file `to`; false when
// `from` cannot be read or `to` cannot be written.
bool EncrypteFile(const char* from, const char* to, const char* password);
// Writes the plain content of scrambled file `from` into file `to` (the
// signature is not tested: callers test it with IsEncrypted); false when
// `from` cannot be read, is shorter than its head or `to` cannot be written.
bool DencrypteFile(const char* from, const char* to, const char* password);
// Whether `password` is the one the scrambled content file at `path` was
// made with: the start of its body, unscrambled with the password's key,
// must open a BMP, GIF, JPEG or PNG picture. False for a file that is not
// scrambled or cannot be read.
bool ComparePassword(const char* path, const char* password);
// With a password the scrambled copy (EncrypteFile), without one a plain
// copy that replaces `to`.
bool CopyImage(const char* from, const char* to, const char* password);
