// One fuzz input as a folder's thumbnail cache: the bytes before the first
// 0 byte are the index ("img_ythumb.yspc"), the bytes after it the grid
// picture, written as "img_ythumb.jpg" or, by the first byte, as
// "img_ythumb.png". The folder holds two pictures. Loading must keep only
// cells that lie on the grid inside the picture, one file to a cell; every
// missing cell is then made, and the cache written must read back with
// every cell kept.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_spec.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/image_create.h"
#include "fuzz/compile_fuzz_entry.h"
#include "fuzz/fuzz_fail.h"

namespace thumb_cache_fuzz {

enum : uint8_t { kJpegGrid, kPngGrid, kWays };
inline constexpr int kCell = 80;

inline void Fail(const char* what) { FuzzFail("thumb cache", what); }

inline void WriteBytes(const std::string& path, const char* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

// The folder's two pictures, made once.
inline void MakePictures(const std::string& folder) {
  if (std::filesystem::exists(folder + "/b.png")) return;
  ImagePtr wide(CreateImage(PixelBlock(), 120, 60, false, RGBA{200, 30, 30, 255}, true));
  ImagePtr tall(CreateImage(PixelBlock(), 30, 90, false, RGBA{30, 200, 30, 255}, true));
  if (!wide || !tall || !SaveJPEGFile((folder + "/a.jpg").c_str(), wide.get(), 80) ||
      !SaveImage((folder + "/b.png").c_str(), tall.get(), 0, -1))
    Fail("the folder's pictures cannot be written");
}

// Every kept cell lies on the grid, within a cell and inside the picture,
// and no two files share one.
inline void CheckCells(ThumbCache& cache) {
  ImageStruct* grid = cache.Grid();
  std::set<int> taken;
  for (const ThumbCacheEntry& entry : cache.Entries()) {
    const ThumbSpec* record = entry.record;
    if (!record || record->cell < 0) continue;
    const int x = record->rect[0], y = record->rect[1], w = record->rect[2], h = record->rect[3];
    if (x < 0 || y < 0 || x % kCell || y % kCell || w <= 0 || h <= 0 || w > kCell || h > kCell)
      Fail("a kept cell is off the grid");
    if (!grid || x + w > grid->Width() || y + h > grid->Height()) Fail("a kept cell lies outside the grid");
    if (!taken.insert(cache.CellOf(*record)).second) Fail("two files share a cell");
    if (cache.CellMap().at(size_t(cache.CellOf(*record))) != 1) Fail("a kept cell is not marked used");
  }
}

inline int RunThumbCacheFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                  size_t size) {
  if (size == 0) return 0;
  const std::string folder = work + "/folder";
  std::filesystem::create_directories(folder);
  MakePictures(folder);
  for (const char* name : {"img_ythumb.yspc", "img_ythumb.jpg", "img_ythumb.png"})
    std::filesystem::remove(folder + "/" + name);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = std::min(bytes.find('\0'), bytes.size());
  WriteBytes(folder + "/img_ythumb.yspc", bytes.data(), split);
  const std::string grid = split < bytes.size() ? bytes.substr(split + 1) : std::string();
  WriteBytes(folder + (data[0] % kWays == kPngGrid ? "/img_ythumb.png" : "/img_ythumb.jpg"), grid.data(), grid.size());
  {
    ThumbCache cache(host.Root(), kCell, kCell);
    if (!cache.LoadFolder(folder)) Fail("the folder cannot be loaded");
    CheckCells(cache);
    while (cache.AssignNextThumbCell(nullptr)) {
    }
    CheckCells(cache);
    cache.state |= kThumbIndexChanged;
    cache.SaveThumbInfo(true);
  }
  {
    ThumbCache again(host.Root(), kCell, kCell);
    again.LoadFolder(folder);
    CheckCells(again);
    for (const ThumbCacheEntry& entry : again.Entries())
      if (!entry.done) Fail("a cell written is not kept when read back");
  }
  host.Clear();
  return 0;
}

}  // namespace thumb_cache_fuzz
