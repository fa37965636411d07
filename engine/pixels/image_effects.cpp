// The effects of an image: intensity and tint, alpha masks, soft edges and
// textures. They read the RGBA pixels and write the effect pixels, which
// the alpha drawing path shows; the picture itself stays as it is.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/pixels/frame_hole.h"
#include "engine/pixels/hsv_blend.h"
#include "engine/pixels/image_resize.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_buffer.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/pixels/row_bytes.h"

namespace {

// Shape 1 of the soft edge is a rectangle; the others an ellipse.
constexpr uint16_t kSoftEdgeRectangle = 1;
// Texture mode bits.
constexpr uint32_t kTextureStretch = 1u << 0;
// With this bit the texture replaces the colours and leaves the alpha; without it the texture
// changes only the alpha.
constexpr uint32_t kTextureColor = 1u << 1;
constexpr uint32_t kTextureInvert = 1u << 2;
// Set once a soft edge or texture is in the effect pixels. The kImageUseAlpha part also makes
// later ApplyAlphaMask calls return false unless they are forced.
constexpr uint32_t kEffectWritten = kImageAlphaAltered | kImageUseAlpha;
// The intensity blend kind that scales each channel by its factor.
constexpr uint32_t kChannelIntensityBlend = 1;
uint32_t IntensityBlendKind(const ImageControlWord& control) {
  return (control.a & kImageIntensityMask) >> kImageIntensityShift;
}

// A factor of 0 ... 1 as a byte.
int FactorByte(float factor) { return int(std::clamp(factor, 0.0f, 1.0f) * 255); }

// The channels of the source scaled by their factors into `out`: each
// channel times float(factor x 255) / 255, truncated; alpha's factor is
// limited to 0 ... 1, the others to 0 ... 1 as well so that no channel
// passes 255.
void ScaleChannels(const RGBA* source, RGBA* out, int64_t count, float alpha, float red, float green, float blue) {
  // The scaled factors keep their fraction, unlike FactorByte: 0.5 is 127.5 here, so 200 becomes
  // 100, while TintRect works with 127 and gets 99.
  const float scale[4] = {std::clamp(red, 0.0f, 1.0f) * 255, std::clamp(green, 0.0f, 1.0f) * 255,
                          std::clamp(blue, 0.0f, 1.0f) * 255, std::clamp(alpha, 0.0f, 1.0f) * 255};
  constexpr float kByte = 1.0f / 255;
  for (int64_t i = 0; i < count; ++i) {
    const RGBA p = source[i];
    out[i] = RGBA{uint8_t(scale[0] * p.red * kByte), uint8_t(scale[1] * p.green * kByte),
                  uint8_t(scale[2] * p.blue * kByte), uint8_t(scale[3] * p.alpha * kByte)};
  }
}

// The alpha of a pixel of the rectangular soft edge: a linear fade over the
// border, the larger of the two directions' fractions deciding.
struct RectangleEdge {
  // iw and ih are the size of the untouched inner part, hw and hh half the picture, a and b half
  // the inner part, x0 and y0 the border widths. Width 100 at 20 percent gives iw 80, hw 50, a 40
  // and x0 10.
  int hw, hh, a, b, x0, y0, iw, ih;
  RectangleEdge(int w, int h, int percent) {
    iw = (100 - percent) * w / 100;
    ih = (100 - percent) * h / 100;
    hw = w / 2;
    hh = h / 2;
    a = iw / 2;
    b = ih / 2;
    x0 = hw - a;
    y0 = hh - b;
  }
  bool InBorder(int x, int y) const { return x < x0 || x > iw + x0 || y < y0 || y > ih + y0; }
};

void RectangleSoftEdge(RGBA* pixels, int w, int h, int percent) {
  const RectangleEdge edge(w, h, percent);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!edge.InBorder(x, y)) continue;
      // A border of no width lends no fade.
      const float fx = edge.x0 == 0 ? 0.0f : float(std::abs(x - edge.hw) - edge.a) / float(edge.x0);
      const float fy = edge.y0 == 0 ? 0.0f : float(std::abs(y - edge.hh) - edge.b) / float(edge.y0);
      // With width 100 at 20 percent, column 5 gives (45 - 40) / 10 = 0.5 and keeps half its
      // alpha. A pixel that is in the border by one direction only has a fraction of 0 or less in
      // the other, so the larger one is the right one.
      const float t = std::clamp(std::max(fx, fy), 0.0f, 1.0f);
      RGBA& p = pixels[size_t(y) * size_t(w) + size_t(x)];
      p.alpha = uint8_t(float(p.alpha) * (1 - t));
    }
  }
}

// The three by three picture gets fixed alphas by place.
void TinySoftEdge(RGBA* pixels, int percent) {
  // These values replace the old alpha instead of scaling it. At 50 percent the corners get (100 +
  // 55) * 0.7 = 108 and the sides (62.5 + 130) * 0.7 = 134, both cut to whole numbers.
  const double q = (100 - percent) * 0.01;
  const uint8_t corner = uint8_t(std::clamp((q * 200 + 55) * 0.7, 0.0, 255.0));
  const uint8_t side = uint8_t(std::clamp((q * 125 + 130) * 0.7, 0.0, 255.0));
  const uint8_t alphas[9] = {corner, side, corner, side, 178, side, corner, side, corner};
  for (int i = 0; i < 9; ++i) pixels[i].alpha = alphas[i];
}

void EllipseSoftEdge(RGBA* pixels, int w, int h, int percent) {
  const float outer = float(w) * 0.5f;
  const float inner = float((100 - percent) * w / 100) * 0.5f;
  // Stretches rows to the scale of columns, so the ellipse can be tested as a circle of radius w /
  // 2. In a 200 x 100 picture row 0 lies at v = -100, right on the outer edge.
  const float rowScale = float(w) / float(h);
  for (int y = 0; y < h; ++y) {
    const float v = float(y) * rowScale - float(w / 2);
    for (int x = 0; x < w; ++x) {
      const float u = float(x - w / 2);
      const float d = std::sqrt(u * u + v * v);
      RGBA& p = pixels[size_t(y) * size_t(w) + size_t(x)];
      // Between the two radii the alpha falls linearly: with outer 100 and inner 60, d = 80 keeps
      // half. That branch needs inner < d < outer, so its divisor is above 0.
      if (d >= outer)
        p.alpha = 0;
      else if (d > inner)
        p.alpha = uint8_t(float(p.alpha) * (outer - d) / (outer - inner));
    }
  }
}

// Where a texture pixel for image pixel (x, y) is read.
struct TextureSampler {
  int w, h, tw, th;
  bool stretch;
  // A texture 10 wide stretched over 100 columns reads column 3 for x = 25. For x = 99 the
  // rounding gives 10, which the limit brings back to 9. Tiled, x = 25 reads column 5.
  int Column(int x) const { return stretch ? std::min(int(float(x) * tw / w + 0.5f), tw - 1) : x % tw; }
  int Row(int y) const { return stretch ? std::min(int(float(y) * th / h + 0.5f), th - 1) : y % th; }
};

}  // namespace

// May return null when no buffer can be built, so callers test the result.
RGBA* DibImageStruct::EnsureRGBA() { return rgbaPixels ? Rgba() : BuildRGBABuffer(); }

// Starts the effect pixels afresh as a copy of the RGBA pixels, which drops effects written
// before. An existing block is reused without a size check, so whoever changes the picture's size
// must drop it first, as ApplyAlphaMask does.
void DibImageStruct::ResetEffect() {
  const int64_t count = ImagePixelCount(Width(), Height());
  if (!rgbaPixels || count == 0) return;
  if (!effectPixels) effectPixels = NewPixelBlock(size_t(count) * 4);
  if (effectPixels) std::memcpy(effectPixels.get(), rgbaPixels.get(), size_t(count) * 4);
}

// Keeps effects already written and copies the picture only when there is no block yet.
// ResetEffect does nothing without RGBA pixels, so call EnsureRGBA first.
RGBA* DibImageStruct::EnsureEffect() {
  if (!effectPixels) ResetEffect();
  return EffectRgba();
}

void DibImageStruct::SetIntensity(ImageStruct* mask, float alpha, float red, float green, float blue) {
  TakeBackPooledPixels();
  if (mask != alphaMask) SetNewAlphaMask(mask, 1.0f);
  alphaMask = mask;
  const bool always = control.b & kImageAlwaysReapplyEffects;
  const bool neutral = alpha == 1.0f && red == 1.0f && green == 1.0f && blue == 1.0f;
  // With neutral factors and no soft edge or texture there is nothing to show beyond the picture
  // itself, so the block goes. In the always-reapply mode it goes too, but the method carries on
  // and computes it anew.
  if (always || (neutral && softEdgePercent == 0 && !texture)) {
    effectPixels.reset();
    if (!always) {
      // The factors that no longer apply are not kept either.
      SetRGBA(RGBA{255, 255, 255, 255});
      return;
    }
  }
  const bool unchanged = alpha == alphaFactor && red == redFactor && green == greenFactor && blue == blueFactor;
  const bool brightening = alpha >= 1.0f && red >= 1.0f && green >= 1.0f && blue >= 1.0f;
  // Equal factors need no work when the block already holds their result, or when no factor is
  // below 1 and there is no soft edge. In the always-reapply mode only the second reason counts.
  if (((effectPixels && !always) || (brightening && softEdgePercent < 1)) && unchanged) return;
  if (alpha <= 1.0f || red <= 1.0f || green <= 1.0f || blue <= 1.0f) {
    const int64_t count = ImagePixelCount(Width(), Height());
    if (const RGBA* source = EnsureRGBA(); source && count > 0) {
      if (!effectPixels) effectPixels = NewPixelBlock(size_t(count) * 4);
      // Blend kind 1 (the default) scales by channel; the other kinds turn
      // the hue by the red factor and scale saturation and value by green
      // and blue.
      if (IntensityBlendKind(control) == kChannelIntensityBlend) {
        // The block can be null here if the allocation failed; BlendHSV makes its own attempt in
        // the other branch.
        if (effectPixels) ScaleChannels(source, EffectRgba(), count, alpha, red, green, blue);
      } else {
        BlendHSV(Width(), Height(), alpha, red, green, blue, effectPixels, std::span{source, size_t(count)});
      }
    }
    // The blend writes each pixel from the source, so a texture laid on before is gone. Forgetting
    // it lets SetTexture apply the same one again instead of returning early.
    texture = nullptr;
  }
  alphaFactor = alpha;
  redFactor = red;
  greenFactor = green;
  blueFactor = blue;
}

// Reads the RGBA pixels and not the effect, so tinting the same rectangle twice does not multiply
// the factors, and earlier effects inside it are replaced.
void DibImageStruct::TintRect(float alpha, float red, float green, float blue, int x, int y, int w, int h) {
  TakeBackPooledPixels();
  if (w < 1 || h < 1) return;
  const RGBA* source = EnsureRGBA();
  if (!source) return;
  RGBA* effect = EnsureEffect();
  if (!effect) return;
  const int iw = Width(), ih = Height();
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // The edges are inclusive and added in 64 bits, so a large x + w cannot overflow. In a picture
  // 100 wide, x = -5 with w = 20 gives columns 0 ... 14.
  const int right = int(std::min<int64_t>(int64_t(x) + w - 1, iw - 1));
  const int bottom = int(std::min<int64_t>(int64_t(y) + h - 1, ih - 1));
  if (left > right || top > bottom) return;
  const int fa = FactorByte(alpha), fr = FactorByte(red), fg = FactorByte(green), fb = FactorByte(blue);
  for (int row = top; row <= bottom; ++row) {
    // y counts from the bottom row of the buffer: in a picture 100 high, row 0 is buffer row 99.
    const size_t first = size_t(ih - 1 - row) * size_t(iw);
    for (int col = left; col <= right; ++col) {
      const RGBA p = source[first + size_t(col)];
      effect[first + size_t(col)] =
          RGBA{uint8_t(p.red * fr / 255), uint8_t(p.green * fg / 255), uint8_t(p.blue * fb / 255), uint8_t(p.alpha * fa / 255)};
    }
  }
  // Makes a later SetIntensity with alpha 1 differ from the stored factor, so it is not skipped as
  // unchanged and writes over the tint.
  alphaFactor = 0.5f;
}

// Writes the mask into the alpha of the RGBA pixels themselves, not into the effect. It takes the
// mask's native pixels first, then its RGBA pixels, and with neither one constant alpha. False
// means only that this picture has no RGBA pixels.
bool DibImageStruct::SetNewAlphaMask(ImageStruct* mask, float alpha) {
  TakeBackPooledPixels();
  RGBA* pixels = EnsureRGBA();
  if (!pixels) return false;
  alphaFactor = alpha;
  alphaMask = mask;
  const int w = Width(), h = Height();
  const int64_t count = ImagePixelCount(w, h);
  const std::span<RGBA> target{pixels, size_t(count)};
  if (!mask) {
    // Replaces each pixel's alpha, whatever it was: a factor of 0.5 sets 127 throughout.
    const uint8_t value = uint8_t(FactorByte(alpha));
    for (RGBA& p : target) p.alpha = value;
    return true;
  }
  mask->TakeBackPooledPixels();
  const bool flag = !(mask->control.a & kImageMaskDeviceForm);
  const int mw = mask->Width(), mh = mask->Height();
  const DibInfo* maskHeader = mask->BitmapInfo();
  if (mask->nativePixels && maskHeader) {
    const int bits = maskHeader->header.bitCount;
    const std::span<const RgbQuad> table{maskHeader->colors.data(), size_t(maskHeader->ColorCount())};
    const std::span<const uint8_t> source{mask->nativePixels.get(), size_t(RetrieveImageSize(mw, mh, bits, !flag))};
    if (mw == w && mh == h)
      PixelsToRGBA(w, h, bits, table, source, target, true, alpha, flag);
    else
      StretchedPixelsToRGBA(w, h, bits, table, source, mw, mh, target, true, alpha, flag);
    return true;
  }
  const int64_t maskCount = ImagePixelCount(mw, mh);
  if (!mask->rgbaPixels || maskCount == 0) {
    const uint8_t value = uint8_t(FactorByte(alpha));
    for (RGBA& p : target) p.alpha = value;
    return true;
  }
  std::span<const uint8_t> source{mask->rgbaPixels.get(), size_t(maskCount) * 4};
  std::vector<uint8_t> resized;
  if (mw != w || mh != h) {
    // `resized` is declared outside this block because `source` points into it until the
    // conversion below is done. If the resize fails, the pixels keep their alpha, yet the mask
    // stays stored and the result is true.
    resized = ImageResize32(source, mw, mh, w, h);
    if (resized.empty()) return true;
    source = resized;
  }
  PixelsToRGBA(w, h, 32, {}, source, target, true, alpha, flag);
  return true;
}

bool DibImageStruct::ApplyAlphaMask(ImageStruct* mask, float strength, bool freeNative, bool force, uint16_t fitMode,
                                    RECT* holeBox) {
  TakeBackPooledPixels();
  // Alpha that is already in use is not overwritten unless forced; SetSoftEdge and SetTexture set
  // this bit as well.
  if ((control.a & kImageUseAlpha) && !force) return false;
  if (mask) mask->TakeBackPooledPixels();
  RGBA* pixels = EnsureRGBA();
  if (!pixels) return false;
  int w = Width(), h = Height();
  const int64_t count = ImagePixelCount(w, h);
  if (!mask) {
    // Without a mask only a negative strength has an effect and makes the picture fully clear.
    // Other strengths leave the alpha alone.
    if (strength < 0) {
      for (int64_t i = 0; i < count; ++i) pixels[i].alpha = 0;
    }
  } else if (fitMode > 0) {
    // Works on the rgbaPixels block itself and on w and h, which are compared with the old size
    // next. `pixels` was taken before this call, so do not use it afterwards in this branch.
    FitPictureIntoFrame(rgbaPixels, mask, w, h, holeBox);
    if (w != Width() || h != Height()) {
      // The framed picture has the frame's size: the native side no longer
      // matches it.
      effectPixels.reset();
      grayPixels.reset();
      nativePixels.reset();
      info.reset();
      RemoveMaskBits(this);
      width = w;
      height = h;
    }
  } else if (const DibInfo* maskHeader = mask->BitmapInfo(); mask->nativePixels && maskHeader) {
    const int mw = maskHeader->header.width, mh = maskHeader->header.height;
    const int bits = maskHeader->header.bitCount;
    const std::span<const RgbQuad> table{maskHeader->colors.data(), size_t(maskHeader->ColorCount())};
    const std::span<const uint8_t> source{mask->nativePixels.get(), size_t(RetrieveImageSize(mw, mh, bits, false))};
    if (mw == w && mh == h)
      PixelsToRGBA(w, h, bits, table, source, {pixels, size_t(count)}, true, 1.0f, false);
    else
      StretchedPixelsToRGBA(w, h, bits, table, source, mw, mh, {pixels, size_t(count)}, true, 1.0f, false);
  } else if (maskBits && maskInfo) {
    // Reached when a mask is passed but has no native pixels: the picture's own 1-bit mask is used
    // in its place.
    const int mw = maskInfo->header.width, mh = maskInfo->header.height;
    const bool deviceForm = control.a & kImageMaskDeviceForm;
    const std::span<const uint8_t> source{maskBits.get(), size_t(RetrieveImageSize(mw, mh, 1, deviceForm))};
    if (mw == w && mh == h)
      PixelsToRGBA(w, h, 1, {}, source, {pixels, size_t(count)}, true, 1.0f, !deviceForm);
    else
      StretchedPixelsToRGBA(w, h, 1, {}, source, mw, mh, {pixels, size_t(count)}, true, 1.0f, !deviceForm);
  }
  // Comes last because building the RGBA pixels and reading maskBits may need the native side that
  // is freed here.
  if (freeNative && !(control.a & kImageDeviceSustained)) FreeImagePixels(this);
  return true;
}

void DibImageStruct::SetSoftEdge(int percent, uint16_t shape, bool force) {
  TakeBackPooledPixels();
  const bool always = control.b & kImageAlwaysReapplyEffects;
  if (percent == softEdgePercent && !force && !always) return;
  if (percent == 0 && !effectPixels) return;
  // Builds the RGBA pixels by way of the stored mask, so that the fade starts from the masked
  // alpha. Native pixels may be freed by this call.
  if (!rgbaPixels) ApplyAlphaMask(alphaMask, alphaFactor, true, false, 0, nullptr);
  if (!rgbaPixels) return;
  percent = std::min(percent, 100);
  if (percent > 0) {
    // The fades multiply the alpha they find. Without the fresh copy, a pixel at half strength
    // would drop to a quarter on the second call; the accumulate bit asks for just that.
    if (!effectPixels || !(control.b & kImageAccumulateEffects)) ResetEffect();
    RGBA* effect = EffectRgba();
    if (!effect) return;
    const int w = Width(), h = Height();
    if (shape == kSoftEdgeRectangle)
      RectangleSoftEdge(effect, w, h, percent);
    else if (w == 3 && h == 3)
      TinySoftEdge(effect, percent);
    else
      EllipseSoftEdge(effect, w, h, percent);
    softEdgePercent = percent;
    control.a |= kEffectWritten;
    return;
  }
  if (always && !(control.b & kImageAccumulateEffects) && effectPixels) ResetEffect();
  softEdgePercent = percent;
}

void DibImageStruct::SetTexture(ImageStruct* newTexture, uint32_t mode, bool force) {
  if (!newTexture) {
    texture = nullptr;
    return;
  }
  TakeBackPooledPixels();
  newTexture->TakeBackPooledPixels();
  const bool always = control.b & kImageAlwaysReapplyEffects;
  if (newTexture == texture && !force && !always) return;
  // Drops what the former texture wrote, so that the new one starts from the picture and does not
  // stack on it.
  if (texture && effectPixels && !(control.b & kImageAccumulateEffects)) effectPixels.reset();
  const RGBA* base = EnsureRGBA();
  RGBA* effect = base ? EnsureEffect() : nullptr;
  const int tw = newTexture->Width(), th = newTexture->Height();
  if (!effect || ImagePixelCount(tw, th) == 0) return;
  // Effect pixels come first, then RGBA pixels whose alpha is in use. If this ends up null, the
  // texture is read as 24-bit colour or as gray bytes instead.
  const RGBA* rgbaSource = newTexture->effectPixels ? newTexture->EffectRgba()
                           : (newTexture->control.a & kImageUseAlpha) ? newTexture->Rgba()
                                                                       : nullptr;
  const int w = Width(), h = Height();
  const TextureSampler at{w, h, tw, th, bool(mode & kTextureStretch)};
  const bool invert = mode & kTextureInvert;
  const uint8_t* bytes = nullptr;
  int64_t stride = 0;
  if (!rgbaSource && (mode & kTextureColor)) {
    // Converts the texture picture itself, not a copy, so its native buffer is 24-bit from then
    // on.
    newTexture->ConvertToRGB24();
    bytes = newTexture->NativeBuffer();
    stride = RowBytes(tw, 24, 4);
  } else if (!rgbaSource) {
    bytes = newTexture->GrayBuffer();
    stride = tw;
  }
  if (!rgbaSource && !bytes) return;
  for (int y = 0; y < h; ++y) {
    const int ty = at.Row(y);
    for (int x = 0; x < w; ++x) {
      RGBA& out = effect[size_t(y) * size_t(w) + size_t(x)];
      if (out.alpha == 0) continue;
      const int tx = at.Column(x);
      if (mode & kTextureColor) {
        RGBA t{};
        if (rgbaSource) {
          t = rgbaSource[size_t(ty) * size_t(tw) + size_t(tx)];
        } else {
          const uint8_t* p = bytes + ty * stride + int64_t(tx) * 3;
          // The 24-bit rows store blue, green, red, hence the reversed indices.
          t = RGBA{p[2], p[1], p[0], 255};
        }
        out.red = invert ? uint8_t(255 - t.red) : t.red;
        out.green = invert ? uint8_t(255 - t.green) : t.green;
        out.blue = invert ? uint8_t(255 - t.blue) : t.blue;
        continue;
      }
      const int baseAlpha = base[size_t(y) * size_t(w) + size_t(x)].alpha;
      int u;
      if (rgbaSource) {
        const int t = rgbaSource[size_t(ty) * size_t(tw) + size_t(tx)].alpha;
        u = baseAlpha * (invert ? 255 - t : t);
      } else {
        const int t = bytes[ty * stride + tx];
        // Gray works the other way round from alpha: black (0) keeps the pixel and white (255)
        // clears it, unless inverted.
        u = baseAlpha * (invert ? t : 255 - t);
      }
      // Evaluated from left to right, so it stays within a byte. Base alpha 200 and gray 55 give u
      // = 40000 and 156; an effect alpha of 200 then leaves 156 * 200 / 255 = 122.
      out.alpha = uint8_t(u / 255 * out.alpha / 255);
    }
  }
  // Stored only after the pixels are written, so a texture without readable pixels leaves the
  // former one in place.
  texture = newTexture;
  control.a |= kEffectWritten;
}
