// What the thumbnail tests share: a context with the files module, picture
// files written on the spot, and a cache of 80-pixel cells in a folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/files/files_module.h"
#include "engine/files/thumb_cache.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/image_create.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace thumb_testing {

inline constexpr EngineModule kThumbTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                     kTextModule,    kAnimationModule, kFilesModule};
inline constexpr int kCell = 80;

// A picture file of one colour: JPEG by the extension "jpg", "jpeg" or
// "jiff", else through the writer of its extension.
inline bool WritePicture(const std::string& path, int width, int height, RGBA colour) {
  ImagePtr image(CreateImage(PixelBlock(), width, height, false, colour, true));
  if (!image) return false;
  const std::string extension = path.substr(path.rfind('.') + 1);
  if (extension == "jpg" || extension == "jpeg" || extension == "jiff") return SaveJPEGFile(path.c_str(), image.get(), 90);
  return SaveImage(path.c_str(), image.get(), 0, -1);
}

class ThumbTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kThumbTestModules); }

  NamedObject* Owner() { return context.GetEnvironment(nullptr); }
  // A cache of the folder, loaded.
  std::unique_ptr<ThumbCache> Load(uint32_t style = 0) {
    auto cache = std::make_unique<ThumbCache>(Owner(), kCell, kCell);
    cache->SetStyle(style);
    EXPECT_TRUE(cache->LoadFolder(folder.Path()));
    return cache;
  }
  // Makes every missing thumbnail on this thread.
  static void MakeAll(ThumbCache& cache) {
    while (cache.AssignNextThumbCell(nullptr)) {
    }
  }
  static int DoneCount(ThumbCache& cache) {
    int done = 0;
    for (const ThumbCacheEntry& entry : cache.Entries()) done += entry.done ? 1 : 0;
    return done;
  }

  AppContext context;
  TempFolder folder;
};

}  // namespace thumb_testing
