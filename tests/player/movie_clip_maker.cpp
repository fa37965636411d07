// Writes the clip of the movie cases: movie_clip_maker <file> makes an AVI
// of 20 x 12 pixels, ten frames at ten a second, frame i in the colour
// (i x 20, 100, 200 - i x 10), with one second of sound.
#include <cstdio>

#include "tests/support/movie_clip.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: movie_clip_maker <file>\n");
    return 2;
  }
  MovieClipSpec spec;
  spec.width = 20;
  spec.height = 12;
  spec.audioSeconds = 1.0;
  spec.colour = [](int i) { return uint32_t(i * 20) << 16 | 100u << 8 | uint32_t(200 - i * 10); };
  return MakeMovieClip(argv[1], spec) ? 0 : 1;
}
