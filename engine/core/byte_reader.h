// Bounds-checked little-endian reading and writing of binary formats. Every
// file, resource or packet format of the engine is read through ByteReader:
// no read ever touches a byte outside the span it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Reads little-endian values at a cursor inside a span of bytes. A read,
// skip or seek that does not fit sets the sticky failure flag, answers 0 (or
// an empty span) and leaves the cursor where it was; a parser reads a group
// of fields and then tests Failed() once. Later reads that do fit still
// answer their bytes, but the flag stays set until ClearFailure().
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  ByteReader(const uint8_t* data, size_t size) : bytes_(data, data ? size : 0) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64();
  float Float();
  double Double();
  // The next count bytes, or an empty span when fewer remain.
  std::span<const uint8_t> Bytes(size_t count);

  bool Skip(size_t count);
  // Moves the cursor to an offset from the start (the end itself included).
  bool Seek(size_t offset);

  // Whether [offset, offset + length) lies inside the bytes; no side effect.
  bool Contains(size_t offset, size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  size_t Position() const { return position_; }
  size_t Size() const { return bytes_.size(); }
  size_t Remaining() const { return bytes_.size() - position_; }
  std::span<const uint8_t> All() const { return bytes_; }

  bool Failed() const { return failed_; }
  void ClearFailure() { failed_ = false; }

 private:
  // The next count bytes, the cursor moved past them; null (and the failure
  // flag set) when fewer remain.
  const uint8_t* Take(size_t count);

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

// Appends little-endian values to a growing byte buffer, the counterpart of
// ByteReader for the formats the engine writes.
class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void U64(uint64_t value);
  void Float(float value);
  void Double(double value);
  void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const std::vector<uint8_t>& Data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};
