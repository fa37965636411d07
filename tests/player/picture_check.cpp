// Reads the window pictures of the player's tests (PNG files, as
// `x11_probe shot` writes them):
//   picture_check colours <png> <x0> <y0> <x1> <y1>
//     prints "count r g b" of every colour of that box (both corners
//     included), the most frequent first
//   picture_check compare <reference png> <png> <distance> <share> [<difference png>]
//     status 0 when both pictures have one size and at most <share> per
//     thousand of the pixels differ by more than <distance> in a channel
//     (font anti-aliasing moves a few edge pixels); prints that share and
//     the box of the differing pixels, and writes them red on the picture's
//     grey into the difference picture when one is named. Points of the
//     reference in pure magenta (255, 0, 255) are not compared: there the
//     picture shows what differs from machine to machine (the folders of
//     the file system, a path).
// Status 1 when the pictures differ or the box lies outside the picture,
// 2 on wrong use or an unreadable picture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "png_pictures.h"

namespace {

using png_pictures::Picture;

int PrintColours(const Picture& picture, int x0, int y0, int x1, int y1) {
  if (x0 < 0 || y0 < 0 || x1 >= picture.width || y1 >= picture.height || x0 > x1 || y0 > y1) {
    std::fprintf(stderr, "picture_check: the box lies outside the %d x %d picture\n", picture.width, picture.height);
    return 1;
  }
  std::map<std::tuple<int, int, int>, long> counts;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const uint8_t* p = picture.At(x, y);
      ++counts[{p[0], p[1], p[2]}];
    }
  std::vector<std::pair<long, std::tuple<int, int, int>>> sorted;
  for (const auto& [colour, count] : counts) sorted.emplace_back(count, colour);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [count, colour] : sorted)
    std::printf("%ld %d %d %d\n", count, std::get<0>(colour), std::get<1>(colour), std::get<2>(colour));
  return 0;
}

bool NotCompared(const uint8_t* reference) { return reference[0] == 255 && reference[1] == 0 && reference[2] == 255; }

bool Differs(const uint8_t* a, const uint8_t* b, int distance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > distance) return true;
  return false;
}

int Compare(const Picture& reference, const Picture& picture, int distance, long share, const char* differencePath) {
  if (reference.width != picture.width || reference.height != picture.height) {
    std::printf("the picture is %d x %d, the reference %d x %d\n", picture.width, picture.height, reference.width,
                reference.height);
    return 1;
  }
  Picture difference = picture;
  long differing = 0;
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* shown = difference.At(x, y);
      if (NotCompared(reference.At(x, y)) || !Differs(reference.At(x, y), picture.At(x, y), distance)) {
        const uint8_t grey = uint8_t((shown[0] + shown[1] + shown[2]) / 6 + 128);
        shown[0] = shown[1] = shown[2] = grey;
        continue;
      }
      ++differing;
      shown[0] = 255;
      shown[1] = shown[2] = 0;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  const long pixels = long(picture.width) * long(picture.height);
  const long perThousand = pixels ? differing * 1000 / pixels : 0;
  std::printf("%ld of %ld pixels differ (%ld per thousand)", differing, pixels, perThousand);
  if (differing) std::printf(", within (%d, %d) to (%d, %d)", left, top, right, bottom);
  std::printf("\n");
  if (differencePath && !png_pictures::WritePng(differencePath, difference)) {
    std::fprintf(stderr, "picture_check: cannot write %s\n", differencePath);
    return 2;
  }
  return differing * 1000 <= share * pixels ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: picture_check colours <png> <x0> <y0> <x1> <y1>\n"
               "       picture_check compare <reference png> <png> <distance> <share> [<difference png>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "colours" && argc == 7) {
    Picture picture;
    if (!png_pictures::ReadPng(argv[2], picture)) {
      std::fprintf(stderr, "picture_check: cannot read %s\n", argv[2]);
      return 2;
    }
    return PrintColours(picture, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  }
  if (command == "compare" && (argc == 6 || argc == 7)) {
    Picture reference;
    Picture picture;
    for (const auto& [path, into] : {std::pair{argv[2], &reference}, std::pair{argv[3], &picture}})
      if (!png_pictures::ReadPng(path, *into)) {
        std::fprintf(stderr, "picture_check: cannot read %s\n", path);
        return 2;
      }
    return Compare(reference, picture, std::atoi(argv[4]), std::atol(argv[5]), argc == 7 ? argv[6] : nullptr);
  }
  return Usage();
}
