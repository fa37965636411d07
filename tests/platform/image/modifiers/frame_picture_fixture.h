// Test support of the paper and frame filters: a script host with the
// picture types, a data pool for their shared pictures, and pictures made
// pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/data_pool.h"
#include "tests/platform/drawable_script_fixture.h"

namespace frame_testing {

// A picture of w x h RGBA pixels; At counts rows from the top.
struct FramedPicture {
  FramedPicture(int width, int height, RGBA fill) : w(width), h(height), pixels(size_t(width) * size_t(height), fill) {}
  RGBA& At(int x, int y) { return pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)]; }
  int w, h;
  std::vector<RGBA> pixels;
};

// The pixel at column x of row y from the top of a w x h result.
inline RGBA ResultAt(const PixelBlock& out, int w, int h, int x, int y) {
  return reinterpret_cast<const RGBA*>(out.get())[size_t(h - 1 - y) * size_t(w) + size_t(x)];
}

class FrameHost {
 public:
  FrameHost() {
    DefineImageTypes();
    InitializeImageModifierBaseClass();
    InitializeImageModifierClasses();
  }
  ~FrameHost() {
    host.Root()->FreeChildren();
    TreeNode::Free(pool);
  }
  // A shared picture used by `user`, made from the picture.
  DataShared* Share(const FramedPicture& picture, NamedObject* user) {
    PixelBlock pixels = NewPixelBlock(picture.pixels.size() * sizeof(RGBA));
    std::memcpy(pixels.get(), picture.pixels.data(), picture.pixels.size() * sizeof(RGBA));
    DataShared* shared = CreateSharedImage(*pool, nullptr, std::move(pixels), picture.w, picture.h, true, RGBA{});
    if (shared) shared->Register(user);
    return shared;
  }

  testing_support::DrawableScriptHost host;
  DataPool* pool = new DataPool(nullptr, nullptr);
};

// A frame picture of w x h: `edge` pixels wide borders of the colour, the
// centre clear.
inline FramedPicture HollowFrame(int w, int h, int edge, RGBA colour) {
  FramedPicture frame(w, h, colour);
  for (int y = edge; y < h - edge; ++y)
    for (int x = edge; x < w - edge; ++x) frame.At(x, y) = RGBA{0, 0, 0, 0};
  return frame;
}

}  // namespace frame_testing
