// Filling the whole viewport with an image through a texture.
#pragma once

#include <cstdint>
#include <span>

struct V3DTexture;

// Draws width x height RGBA pixels over the viewport with lighting and
// blending off (the blend pair is restored after). The texture is made and
// loaded on first use; later calls only bind it, so later pixels are not
// loaded. Nothing is loaded when the pixels are too few for the size.
void V3dSetColorBuffer(std::span<const uint8_t> pixels, int width, int height, V3DTexture& texture);
