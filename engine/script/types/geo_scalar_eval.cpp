/*
 * Turns pixel codes into inches in place: at the fallback pixel size 120096 becomes 1, 119904
 * becomes -1.
 */
#include "engine/script/types/geo_scalar_eval.h"

#include "engine/app/app_context.h"

bool ConvertGeoScalarForEval(float& v) {
  if (v < kGeoPlainLimit) return false;
  if (v >= kGeoPixelFirst && v < kGeoRelativeFirst) {
    const float pixelSize = g_appContext ? g_appContext->PixelSize : 1.0f / 96.0f;
    v = (v - kGeoPixelZero) * pixelSize;
    return false;
  }
  return true;
}
