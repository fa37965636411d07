// One fuzz input through every image file reader (as image_fuzz_entry.h),
// then as a file through the engine's loaders with every class of the
// engine: as a layered image (".png"), and as a file of a picture format
// plug-in (".fzpic") read as pictures and as a layered image. The plug-in
// is the fuzzer's own: the input's first byte chooses whether it answers
// honestly, with a wrong count, with a failure after reading pictures, or
// with one picture only, and whether its layered image is the file read as
// one, a plain object or nothing; the rest of the file is what it reads.
// Whatever a loader answers must agree with
// what it hands over, and each input's objects are cleared away. Shared by
// the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/pixels/files/bmp_file.h"
#include "engine/pixels/files/gif_file.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_stream.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/layered_image.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "fuzz/compile_fuzz_entry.h"
#include "fuzz/fuzz_fail.h"
#include "fuzz/image_fuzz_entry.h"

namespace image_file_fuzz {

inline void Fail(const char* what) { FuzzFail("image file", what); }

// How the fuzzer's plug-in answers, from the input's first byte.
enum : uint8_t { kHonest, kOverCount, kFailAfterReading, kOnePicture, kWays };

constexpr char kFuzzExtension[] = "fzpic";

// The plug-in's file: its first byte chooses the way, the rest is what it
// reads.
inline std::vector<uint8_t> FileBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

inline uint8_t WayOf(const char* path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  return bytes.empty() ? uint8_t(kHonest) : uint8_t(bytes[0] % kWays);
}

// The pictures the built-in readers find in the file after its first byte:
// a GIF's frames, else a PNG or BMP picture.
inline int ReadWithBuiltInReaders(const char* path, List<ImageStruct*>& frames) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  if (bytes.empty()) return 0;
  FILE* file = image_fuzz::OpenInput(bytes.data() + 1, bytes.size() - 1);
  if (!file) return 0;
  if (!ReadGifFrames(file, frames)) {
    ImageStruct* image = ReadPNGImage(file);
    if (!image) image = LoadBmpImage(file);
    if (image) frames.Append(image);
  }
  std::fclose(file);
  return int(frames.Size());
}

class FuzzPictureFilter : public ImageFileFilter {
 public:
  using ImageFileFilter::ImageFileFilter;

  int LoadImageA(const char* path, const char*, List<ImageStruct*>& frames, unsigned long) override {
    const uint8_t way = WayOf(path);
    if (way == kOnePicture) return 0;
    const int count = ReadWithBuiltInReaders(path, frames);
    if (way == kOverCount) return count + 1;
    return way == kFailAfterReading ? -1 : count;
  }
  ImageStruct* LoadOneImage(const char* path, const char*, unsigned long) override {
    if (WayOf(path) == kFailAfterReading) return nullptr;
    List<ImageStruct*> frames;
    ReadWithBuiltInReaders(path, frames);
    ImageStruct* first = frames.Empty() ? nullptr : frames.Head()->item;
    if (first) frames.Remove(first);
    DeleteImageList(frames);
    return first;
  }
  NamedObject* LoadLayeredImage(const char* path, const char*, NamedObject* parent, unsigned long) override {
    switch (WayOf(path)) {
      case kHonest:
      case kOverCount:
        return LoadLayeredImageFile(path, parent);
      case kFailAfterReading: {
        const std::vector<NamedObject*> made = LoadObjectsFromText("object plain : Object {}", parent, kLoadNoScripts);
        return made.empty() ? nullptr : made.front();
      }
      default:
        return nullptr;
    }
  }
};

class FuzzPictureFilterClass : public ImageFileFilterClass {
 public:
  using ImageFileFilterClass::ImageFileFilterClass;
  std::vector<std::string> SupportedFileTypes() override { return {kFuzzExtension}; }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new FuzzPictureFilter(ClassID(), name, parent);
  }
};

// Registers the fuzzer's plug-in in the current context once.
inline void RegisterFuzzFilter() {
  if (GetFileFilterClass(kFuzzExtension)) return;
  InitializeImageFileFilterClass();
  RegisterFileFilter(new FuzzPictureFilterClass("FuzzPictureFilter", g_scriptContext->GetObjectClass("ImageFileFilter")));
}

inline std::string WriteInput(const std::string& work, const char* name, const uint8_t* data, size_t size) {
  const std::string path = work + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

// A loaded layered image is an image object under the root.
inline void CheckLayered(ImageObject* image, NamedObject* root) {
  if (image && image->parent != root) Fail("a layered image outside its parent");
}

inline void CheckFilterPictures(int answer, List<ImageStruct*>& pictures, unsigned long flags) {
  if ((answer > 0) == pictures.Empty()) Fail("the loader's answer and its pictures disagree");
  if ((flags & kLoadOnePicture) && pictures.Size() > 1) Fail("more than one picture for a one-picture load");
  for (ImageStruct* picture = pictures.First(); picture; picture = pictures.Next()) {
    if (picture->Width() <= 0 || picture->Height() <= 0) Fail("a picture without a size");
  }
  DeleteImageList(pictures);
}

inline int RunImageFileFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                 size_t size) {
  image_fuzz::RunImageFuzzInput(data, size);
  RegisterFuzzFilter();
  SetScriptStepBudget(100000);
  const std::string layered = WriteInput(work, "input.png", data, size);
  const int offset = IsVImageFile(layered.c_str());
  ImageObject* image = LoadLayeredImageFile(layered.c_str(), host.Root());
  if (image && !offset) Fail("a layered image from a file without trailer");
  CheckLayered(image, host.Root());

  const std::string plugin = WriteInput(work, "input.fzpic", data, size);
  for (const unsigned long flags : {0ul, kLoadOnePicture}) {
    List<ImageStruct*> pictures;
    const int answer = ReadImageFile(plugin.c_str(), pictures, flags, plugin.c_str(), nullptr);
    CheckFilterPictures(answer, pictures, flags);
  }
  CheckLayered(LoadLayeredImage(plugin.c_str(), work.c_str(), host.Root(), 0, nullptr), host.Root());
  host.Clear();
  return 0;
}

}  // namespace image_file_fuzz
