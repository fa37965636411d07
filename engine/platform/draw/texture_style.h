// The switches of the 3D textures (the set "TextureStyle"), registered where
// the texture classes are; the vector fills take the set before them.
#pragma once

#include <cstdint>

enum TextureStyleBit : uint32_t {
  kTextureUFlip = 1u << 1,
  kTextureVFlip = 1u << 2,
  kTextureMirror = 1u << 13,
};

// Registers the set once; later calls find it registered.
void RegisterTextureStyle();
