// `FileSelector`: loads the numbered object files of a folder ("f1.yobj",
// "f2.yobj", ... or with another prefix) into a target, in order or at
// random. How many there are says the folder's count file "_count.yspc", an
// object of class `FileCountSpec`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"

// Bits of the set FileSelStyle.
enum FileSelStyleBit : uint32_t {
  kSelectRandom = 1u << 0,
  kSelectNoRepeat = 1u << 1,
  kSelectLoadFirst = 1u << 2,
};

// The count file holds at most this many numbers: its visited map is one
// byte a number.
inline constexpr int32_t kFileSelectorCountCap = 1 << 20;

class FileCountSpec : public NamedObject {
 public:
  FileCountSpec(unsigned long classId, const char* name, NamedObject* parent);
  void Clearance() override;

  int32_t count = 0;
  char* pre = nullptr;  // owned
};

class FileSelector : public NamedObject {
 public:
  FileSelector(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;

  // Loads file `number` (0 the current one, -1 the next one); true when a
  // file was loaded into the target.
  bool LoadFile(int number);
  // The count once a LoadFile has read the count file, else 0.
  int FileCount() const;
  int CurrentFile() const { return current > 0 ? current : -1; }

  uint32_t style = 0;
  char* path = nullptr;             // owned
  NamedObject* target = nullptr;    // a Drawable
  FileCountSpec* counts = nullptr;  // owned, read on first use
  int current = 0;

 private:
  bool ReadCounts();
  // The number LoadFile(-1) goes to; 0 when none.
  int NextNumber();
  std::string NumberedFile(int number) const;
  void Forget();

  std::vector<uint8_t> visited_;
};
