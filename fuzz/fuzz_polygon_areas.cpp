// libFuzzer target: even-odd booleans and tessellation on arbitrary contours.
#include "fuzz/polygon_areas_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return polygon_areas_fuzz::RunPolygonAreasFuzzInput(data, size);
}
