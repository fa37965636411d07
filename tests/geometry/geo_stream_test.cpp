/*
 * Checks how streams, counted blocks of elements, are created, copied, resized and compared.
 * Blocks come from the New and ReNew calls and go back through MemFree, mostly by way of the Owned
 * pointer that Own returns, while the resize test frees its blocks by hand. The expected values
 * fix the edge rules: a refused count or an empty source gives null, and two null streams are
 * equal although null and empty are not.
 */
#include "engine/geometry/geo_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/memory.h"
#include "geometry_test_support.h"

namespace {

using namespace geometry_test_support;

TEST(GeoStream, ConstructorsByCount) {
  auto six = Own(NewGeoStream(6));
  ASSERT_TRUE(six);
  EXPECT_EQ(six->count, 6);
  // The count is in floats and the second argument is the floats per point: 6 floats make 3 points
  // at step 2 and 2 points at step 3.
  EXPECT_EQ(PointCount(six.get(), 2), 3);
  EXPECT_EQ(PointCount(six.get(), 3), 2);

  auto empty = Own(NewGeoStream(0));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->count, 0);

  // The record kinds leave room for one record more than the count.
  auto xyz = Own(NewXYZStream(0));
  ASSERT_TRUE(xyz);
  EXPECT_EQ(xyz->count, 0);
  (*xyz)[0] = XYZ{1, 2, 3};
  EXPECT_EQ((*xyz)[0], (XYZ{1, 2, 3}));
  auto xy = Own(NewXYScaleStream(2));
  (*xy)[2] = XY{4, 5};
  auto angles = Own(NewXYZAngleStream(1));
  (*angles)[1] = XYZAngle{1, 2, 3};
  EXPECT_EQ(reinterpret_cast<uintptr_t>(angles->Elements()) % alignof(double), 0u);
  auto pairs = Own(NewXYAngleStream(0));
  (*pairs)[0] = XYAngle{1, 2};
}

TEST(GeoStream, NegativeCountsAreRefused) {
  EXPECT_EQ(NewXYZStream(-1), nullptr);
  EXPECT_EQ(NewXYZScaleStream(-1), nullptr);
  EXPECT_EQ(NewXYStream(-1), nullptr);
  EXPECT_EQ(NewXYAngleStream(-1), nullptr);
  EXPECT_EQ(NewXYZAngleStream(-1), nullptr);
  EXPECT_EQ(NewGeoStream(-1), nullptr);
  EXPECT_EQ(NewFloatStream(-5), nullptr);
  // INT32_MIN has no positive counterpart in 32 bits, so a check that negates the count first
  // would miss it.
  EXPECT_EQ(NewIntegerStream(INT32_MIN), nullptr);
  EXPECT_EQ(NewColorStream(-1), nullptr);
  EXPECT_EQ(ReNewGeoStream(-1, nullptr), nullptr);
}

TEST(GeoStream, CopiesOfNullOrEmptyAreNull) {
  EXPECT_EQ(NewGeoStream(static_cast<const GeoStream*>(nullptr)), nullptr);
  auto empty = Own(NewGeoStream(0));
  EXPECT_EQ(NewGeoStream(empty.get()), nullptr);
  auto emptyXYZ = Own(NewXYZStream(0));
  EXPECT_EQ(NewXYZStream(emptyXYZ.get()), nullptr);

  auto source = Stream({1, 2, 3});
  auto copy = Own(NewGeoStream(source.get()));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), source.get());
  EXPECT_TRUE(SameGeoStream(copy.get(), source.get()));

  auto points = Own(NewXYStream(2));
  (*points)[0] = XY{1, 2};
  (*points)[1] = XY{3, 4};
  auto pointsCopy = Own(NewXYStream(points.get()));
  ASSERT_TRUE(pointsCopy);
  EXPECT_EQ(pointsCopy->count, 2);
  EXPECT_EQ((*pointsCopy)[1], (XY{3, 4}));
}

TEST(GeoStream, ResizeKeepsTheFirstElements) {
  // A resize may return another address, so the test holds a raw pointer and takes the new one
  // from each successful call. An Owned pointer would go on to free the old address.
  GeoStream* s = ReNewGeoStream(3, nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 3);
  for (int i = 0; i < 3; ++i) (*s)[i] = float(i + 1);
  s = ReNewGeoStream(100, s);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 100);
  EXPECT_EQ((*s)[2], 3);
  (*s)[99] = 7;
  s = ReNewGeoStream(2, s);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->count, 2);
  EXPECT_EQ((*s)[1], 2);

  // A refused resize leaves the old block alone.
  EXPECT_EQ(ReNewGeoStream(-1, s), nullptr);
  EXPECT_EQ(s->count, 2);
  MemFree(s);

  XYZStream* xyz = ReNewXYZStream(1, nullptr);
  ASSERT_TRUE(xyz);
  (*xyz)[1] = XYZ{1, 1, 1};  // new by count: the spare record
  xyz = ReNewXYZStream(4, xyz);
  ASSERT_TRUE(xyz);
  EXPECT_EQ(xyz->count, 4);
  // Index 1 lies past the old count of 1, so growing has to carry the spare record along as well.
  EXPECT_EQ((*xyz)[1], (XYZ{1, 1, 1}));
  MemFree(xyz);
}

TEST(GeoStream, ComparisonsAsFloatsAndAsWords) {
  EXPECT_TRUE(SameGeoStream(nullptr, nullptr));
  auto empty = Own(NewGeoStream(0));
  EXPECT_FALSE(SameGeoStream(nullptr, empty.get()));
  EXPECT_FALSE(SameGeoStream(empty.get(), nullptr));

  auto a = Stream({1, -0.0f});
  auto b = Stream({1, 0.0f});
  EXPECT_TRUE(SameGeoStream(a.get(), b.get()));
  auto longer = Stream({1, 0, 0});
  EXPECT_FALSE(SameGeoStream(b.get(), longer.get()));
  // NaN is unequal to itself, so this stream differs even from itself: equal pointers must not end
  // the comparison early.
  auto nan = Stream({1, std::nanf("")});
  EXPECT_FALSE(SameGeoStream(nan.get(), nan.get()));

  // The same bit patterns as words: -0.0 and 0.0 differ.
  auto words = [](float first, float second) {
    IntegerStream* s = NewIntegerStream(2);
    // Copying the bytes keeps the sign bit. Converting -0.0f to an integer would give plain 0, and
    // the two word streams would match.
    std::memcpy(&(*s)[0], &first, 4);
    std::memcpy(&(*s)[1], &second, 4);
    return Own(s);
  };
  auto wa = words(1, -0.0f);
  auto wb = words(1, 0.0f);
  EXPECT_FALSE(SameIntegerStream(wa.get(), wb.get()));
  EXPECT_TRUE(SameIntegerStream(wa.get(), wa.get()));
  EXPECT_TRUE(SameIntegerStream(nullptr, nullptr));

  auto colours = Own(NewColorStream(1));
  (*colours)[0] = RGBA{1, 2, 3, 4};
  auto otherColours = Own(NewColorStream(colours.get()));
  EXPECT_TRUE(SameColorStream(colours.get(), otherColours.get()));
  (*otherColours)[0].alpha = 5;
  EXPECT_FALSE(SameColorStream(colours.get(), otherColours.get()));

  auto floats = Own(NewFloatStream(1));
  (*floats)[0] = 2.5f;
  auto floatsCopy = Own(NewFloatStream(floats.get()));
  EXPECT_TRUE(SameFloatStream(floats.get(), floatsCopy.get()));
}

}  // namespace
