// Thumbnails beside their anchors: 80-pixel thumbnails of 200 JPEG photos
// of 4000 x 3000 pixels made by the engine's thumbnail maker (a reduced
// decode, then fitted to the cell) beside libvips' vips_thumbnail
// (shrink-on-load, one thread); and the reload of the thumbnail cache of a
// folder of 10,000 files beside a plain std::filesystem walk that reads the
// last-write time of every file. The photos, the folder and its cache are
// made here in a private temporary folder, removed at the end.
// After the runs one line per comparison prints
// "<work>: engine / <anchor> ratio = <x>" (below 1: the engine is faster).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_maker.h"
#include "engine/modules/engine_modules.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/platform/image/image_create.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 200;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kFolderFiles = 10000;
constexpr int kCell = 80;

// A smooth photo-like pattern with some noise, as 24-bit rows bottom-up.
ImagePtr Photo() {
  ImagePtr image(CreateImage(PixelBlock(), kPhotoWidth, kPhotoHeight, false, RGBA{0, 0, 0, 255}, true));
  int rowBytes = 0;
  uint8_t* bits = image->GetNativeBuffer(rowBytes, true);
  uint32_t noise = 12345;
  for (int y = 0; y < kPhotoHeight; ++y)
    for (int x = 0; x < kPhotoWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      uint8_t* p = bits + size_t(y) * size_t(rowBytes) + size_t(x) * 3;
      p[0] = uint8_t(x * 255 / kPhotoWidth);
      p[1] = uint8_t(y * 255 / kPhotoHeight);
      p[2] = uint8_t(128 + (int(noise >> 28) - 8) + int(60 * std::sin(x * 0.01 + y * 0.02)));
    }
  return image;
}

class Setting {
 public:
  Setting() {
    std::string pattern = (fs::temp_directory_path() / "wym_bench_thumbs_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    fs::create_directories(PhotoFolder());
    fs::create_directories(FileFolder());
    RegisterEngineModules();
    context_ = std::make_unique<AppContext>();
    MakePhotos();
    MakeFolder();
  }
  ~Setting() {
    context_.reset();
    std::error_code error;
    fs::remove_all(root_, error);
  }

  std::string PhotoFolder() const { return root_ + "/photos"; }
  std::string FileFolder() const { return root_ + "/files"; }
  const std::vector<std::string>& Photos() const { return photos_; }
  NamedObject* Owner() { return context_->GetEnvironment(nullptr); }

 private:
  // One photo written, then copied: the decoders read 200 files.
  void MakePhotos() {
    const std::string first = PhotoFolder() + "/photo0.jpg";
    if (!SaveJPEGFile(first.c_str(), Photo().get(), 90)) std::abort();
    for (int i = 0; i < kPhotos; ++i) {
      const std::string path = PhotoFolder() + "/photo" + std::to_string(i) + ".jpg";
      if (i > 0) fs::copy_file(first, path);
      photos_.push_back(path);
    }
  }
  // 10,000 small pictures and their cache, made by the engine.
  void MakeFolder() {
    ImagePtr small(CreateImage(PixelBlock(), 16, 12, false, RGBA{90, 120, 150, 255}, true));
    const std::string first = FileFolder() + "/f00000.jpg";
    if (!SaveJPEGFile(first.c_str(), small.get(), 75)) std::abort();
    char name[32];
    for (int i = 1; i < kFolderFiles; ++i) {
      std::snprintf(name, sizeof name, "/f%05d.jpg", i);
      fs::copy_file(first, FileFolder() + name);
    }
    ThumbCache cache(Owner(), kCell, kCell);
    cache.LoadFolder(FileFolder());
    while (cache.AssignNextThumbCell(nullptr)) {
    }
    cache.SaveThumbInfo(true);
  }

  std::string root_;
  std::unique_ptr<AppContext> context_;
  std::vector<std::string> photos_;
};

Setting& TheSetting() {
  static Setting setting;
  return setting;
}

void ThumbnailsEngine(benchmark::State& state) {
  Setting& setting = TheSetting();
  ThumbCache cache(setting.Owner(), kCell, kCell);
  for (auto _ : state)
    for (const std::string& path : setting.Photos()) {
      WH full{};
      ImagePtr thumb = MakeFileThumbImage(path, kCell, full, cache, nullptr);
      if (!thumb || thumb->Width() != kCell) state.SkipWithError("the engine made no 80-pixel thumbnail");
      benchmark::DoNotOptimize(thumb.get());
    }
}

void ThumbnailsVips(benchmark::State& state) {
  Setting& setting = TheSetting();
  for (auto _ : state)
    for (const std::string& path : setting.Photos()) {
      VipsImage* thumb = nullptr;
      if (vips_thumbnail(path.c_str(), &thumb, kCell, nullptr) != 0) {
        state.SkipWithError("vips_thumbnail failed");
        return;
      }
      size_t size = 0;
      void* pixels = vips_image_write_to_memory(thumb, &size);
      if (!pixels || vips_image_get_width(thumb) != kCell) state.SkipWithError("vips made no 80-pixel thumbnail");
      g_free(pixels);
      g_object_unref(thumb);
    }
}

void CacheReloadEngine(benchmark::State& state) {
  Setting& setting = TheSetting();
  for (auto _ : state) {
    ThumbCache cache(setting.Owner(), kCell, kCell);
    cache.LoadFolder(setting.FileFolder());
    if (cache.AssignNextThumbCell(nullptr)) state.SkipWithError("the cache was not reused whole");
    benchmark::DoNotOptimize(cache.Entries().data());
  }
}

void CacheReloadWalk(benchmark::State& state) {
  Setting& setting = TheSetting();
  for (auto _ : state) {
    std::vector<std::pair<std::string, int64_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(setting.FileFolder())) {
      struct stat facts {};
      if (stat(entry.path().c_str(), &facts) == 0 && S_ISREG(facts.st_mode))
        files.emplace_back(entry.path().filename().string(), int64_t(facts.st_mtime));
    }
    benchmark::DoNotOptimize(files.data());
  }
}

std::vector<bench::Comparison> Comparisons() {
  return {{"thumbnails of 200 12-megapixel JPEGs", "Thumbnails/engine/process_time",
           "Thumbnails/vips_thumbnail/process_time", "vips_thumbnail"},
          {"thumbnail cache reload of 10,000 files", "CacheReload/engine", "CacheReload/filesystem_walk",
           "filesystem walk with stat"}};
}

}  // namespace

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  TheSetting();
  // libvips decodes on a worker thread of its own: both sides count the
  // CPU time of the whole process.
  benchmark::RegisterBenchmark("Thumbnails/engine", ThumbnailsEngine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("Thumbnails/vips_thumbnail", ThumbnailsVips)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("CacheReload/engine", CacheReloadEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CacheReload/filesystem_walk", CacheReloadWalk)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter(Comparisons());
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  vips_shutdown();
  return status;
}
