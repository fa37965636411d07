/*
 * Converts between bytes and numbers, low byte first on any host, since values are built with
 * shifts instead of memory copies. Reads and skips go through Take, which checks the length and
 * moves the cursor, while Seek places the cursor directly. Floating-point values travel as the
 * integers with the same bits.
 */
#include "engine/core/byte_reader.h"

#include <bit>

namespace {

// Bytes 34 12 with a count of 2 give 0x1234; count must not exceed 8, the width of the result.
uint64_t LoadLittleEndian(const uint8_t* p, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= uint64_t(p[i]) << (8 * i);
  return value;
}

}  // namespace

// ---- ByteReader -------------------------------------------------------------------

const uint8_t* ByteReader::Take(size_t count) {
  // Comparing with what remains, rather than adding count to the position, cannot overflow for a
  // huge count read from a file.
  if (count > Remaining()) {
    failed_ = true;
    return nullptr;
  }
  const uint8_t* p = bytes_.data() + position_;
  position_ += count;
  return p;
}

uint8_t ByteReader::U8() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t ByteReader::U16() {
  const uint8_t* p = Take(2);
  return p ? static_cast<uint16_t>(LoadLittleEndian(p, 2)) : 0;
}

uint32_t ByteReader::U32() {
  const uint8_t* p = Take(4);
  return p ? static_cast<uint32_t>(LoadLittleEndian(p, 4)) : 0;
}

uint64_t ByteReader::U64() {
  const uint8_t* p = Take(8);
  return p ? LoadLittleEndian(p, 8) : 0;
}

float ByteReader::Float() { return std::bit_cast<float>(U32()); }

double ByteReader::Double() { return std::bit_cast<double>(U64()); }

std::span<const uint8_t> ByteReader::Bytes(size_t count) {
  const uint8_t* p = Take(count);
  return p ? std::span<const uint8_t>(p, count) : std::span<const uint8_t>();
}

bool ByteReader::Skip(size_t count) { return Take(count) != nullptr; }

bool ByteReader::Seek(size_t offset) {
  if (offset > bytes_.size()) {
    failed_ = true;
    return false;
  }
  position_ = offset;
  return true;
}

// ---- ByteWriter -------------------------------------------------------------------

namespace {

// Appends the lowest count bytes of value, so 0x1234 with a count of 2 is stored as 34 12.
void StoreLittleEndian(std::vector<uint8_t>& out, uint64_t value, size_t count) {
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void ByteWriter::U16(uint16_t value) { StoreLittleEndian(bytes_, value, 2); }
void ByteWriter::U32(uint32_t value) { StoreLittleEndian(bytes_, value, 4); }
void ByteWriter::U64(uint64_t value) { StoreLittleEndian(bytes_, value, 8); }
void ByteWriter::Float(float value) { U32(std::bit_cast<uint32_t>(value)); }
void ByteWriter::Double(double value) { U64(std::bit_cast<uint64_t>(value)); }
