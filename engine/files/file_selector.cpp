/*
 * Picks numbered object files from one folder and loads them in place of a target's contents.
 * LoadFile leads: ReadCounts takes the number of files and their prefix from the folder's count
 * file, NextNumber chooses when no number is given, and NumberedFile builds the name. The counts,
 * the visited marks and the current number describe one folder, so a change of path drops them
 * together.
 */
#include "engine/files/file_selector.h"

#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/files/content_locations.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

constexpr const char* kCountFileName = "_count.yspc";

// A prefix from the count file names files of the selector's folder only.
bool IsPlainPrefix(const char* prefix) {
  // "card_" passes; "sub/card" and "..card" do not, since a separator, a colon or two dots could
  // lead out of the folder.
  const std::string text = prefix;
  return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

void LogSelectorFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(what);
}

}  // namespace

FileCountSpec::FileCountSpec(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void FileCountSpec::Clearance() {
  MemFree(pre);
  pre = nullptr;
  NamedObject::Clearance();
}

FileSelector::FileSelector(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {
  SetSingleton();
}

void FileSelector::Clearance() {
  MemFree(path);
  path = nullptr;
  visited_.clear();
  NamedObject::Clearance();
}

void FileSelector::BeforeChildClearance() {
  if (target) target->SubRefObject(this);
  target = nullptr;
  counts = nullptr;  // a child, freed with the others
  NamedObject::BeforeChildClearance();
}

void FileSelector::Initialize() {
  NamedObject::Initialize();
  if (style & kSelectLoadFirst) LoadFile(-1);
}

void FileSelector::WhenAttributeChanged(void* field) {
  if (field == &path && (flags & kObjInitialized)) Forget();
  NamedObject::WhenAttributeChanged(field);
}

// The marks are sized by the old count, so they must be emptied for LoadFile to size them anew.
void FileSelector::Forget() {
  if (counts) DeleteChild(counts, 0, 0);
  counts = nullptr;
  visited_.clear();
  current = 0;
}

int FileSelector::FileCount() const { return counts ? counts->count : 0; }

// Path "deck", prefix "card" and number 3 give "deck/card3.yobj"; without a prefix it is
// "deck/f3.yobj".
std::string FileSelector::NumberedFile(int number) const {
  const char* prefix = counts && counts->pre && *counts->pre ? counts->pre : "f";
  return std::string(path) + "/" + prefix + std::to_string(number) + ".yobj";
}

bool FileSelector::ReadCounts() {
  // A count file is read once and kept, even with a count of 0, so its faults are not logged at
  // every load. While none could be loaded, each call tries again.
  if (counts) return counts->count > 0;
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("FileCountSpec") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return false;
  const char* base = g_scriptContext->WorkingPath(target);
  std::string file;
  const std::string wanted = std::string(path) + "/" + kCountFileName;
  if (!ResolveContentPath(target, file, wanted.c_str(), base)) return false;
  counts = dynamic_cast<FileCountSpec*>(LoadObjAsData(file.c_str(), this, type));
  if (!counts) return false;
  counts->flags |= kObjInternal;
  if (counts->count > kFileSelectorCountCap) {
    LogSelectorFault("\"" + file + "\" counts " + std::to_string(counts->count) + " files; " +
                     std::to_string(kFileSelectorCountCap) + " are taken");
    counts->count = kFileSelectorCountCap;
  }
  if (counts->pre && *counts->pre && !IsPlainPrefix(counts->pre)) {
    LogSelectorFault("\"" + file + "\" names files outside its folder");
    counts->count = 0;
  }
  return counts->count > 0;
}

int FileSelector::NextNumber() {
  const int count = counts->count;
  // In order, the end gives 0: after file 3 of 3 LoadFile stores 0 and fails, and the next call
  // starts over at 1.
  if (!(style & kSelectRandom)) return current + 1 > count ? 0 : current + 1;
  // The divisor is one above the largest random value, so the result stays within 1 to count; 64
  // bits keep the product from overflowing.
  const int number = 1 + int(int64_t(EngineRand()) * count / (int64_t(kEngineRandMax) + 1));
  if (!(style & kSelectNoRepeat) || !visited_[size_t(number - 1)]) return number;
  // A visited pick moves to the nearest free number above, then below: with 4 taken out of 5 it
  // tries 5, 3, 2, 1. When all are visited the answer is 0.
  for (int n = number + 1; n <= count; ++n)
    if (!visited_[size_t(n - 1)]) return n;
  for (int n = number - 1; n >= 1; --n)
    if (!visited_[size_t(n - 1)]) return n;
  return 0;
}

bool FileSelector::LoadFile(int number) {
  if (!path || !*path || !target || !ReadCounts()) return false;
  if (visited_.empty()) visited_.assign(size_t(counts->count), 0);
  if (number == -1)
    number = NextNumber();
  else if (number == 0)
    number = current;
  if (number < 0 || number > counts->count) return false;
  current = number;
  if (number < 1) return false;
  // Marked before loading, so a file that fails is not picked again under "NoRepeat".
  visited_[size_t(number - 1)] = 1;
  DeleteContents(target, 0);
  std::string file;
  const std::string wanted = NumberedFile(number);
  if (!ResolveContentPath(target, file, wanted.c_str(), g_scriptContext->WorkingPath(target))) return false;
  if (!target->LoadContent(file.c_str(), nullptr, nullptr, nullptr, nullptr)) return false;
  target->UpdateSelf(0);
  return true;
}
