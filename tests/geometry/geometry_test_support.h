// Helpers shared by the geometry tests: engine blocks owned by the test,
// float streams filled from a list, and points compared within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

namespace geometry_test_support {

struct BlockFree {
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using Owned = std::unique_ptr<T, BlockFree>;
using OwnedGeoStream = Owned<GeoStream>;

template <class T>
Owned<T> Own(T* block) {
  return Owned<T>(block);
}

inline OwnedGeoStream Stream(std::initializer_list<float> values) {
  GeoStream* s = NewGeoStream(int(values.size()));
  int i = 0;
  for (float v : values) (*s)[i++] = v;
  return OwnedGeoStream(s);
}

inline void ExpectNear(XY p, XY expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x, expected.x, tolerance);
  EXPECT_NEAR(p.y, expected.y, tolerance);
}

inline void ExpectNear(XYZ p, XYZ expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x, expected.x, tolerance);
  EXPECT_NEAR(p.y, expected.y, tolerance);
  EXPECT_NEAR(p.z, expected.z, tolerance);
}

}  // namespace geometry_test_support
