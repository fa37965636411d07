// Writes the clip of the movie cases:
//   movie_clip_maker <file>                 an AVI of 20 x 12 pixels, ten frames at
//                                           ten a second, frame i in the colour
//                                           (i x 20, 100, 200 - i x 10), with one
//                                           second of sound
//   movie_clip_maker <file> <n>             the same with n frames (and n / 10
//                                           seconds of sound); the colours repeat
//                                           every ten frames
//   movie_clip_maker <file> <n> <a> <b>     n frames in MJPEG, frames a to b written
//                                           as damaged packets the decoder refuses
#include <cstdio>
#include <cstdlib>

#include "tests/support/movie_clip.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: movie_clip_maker <file> [<frames> [<first damaged> <last damaged>]]\n");
    return 2;
  }
  MovieClipSpec spec;
  spec.width = 20;
  spec.height = 12;
  spec.frames = argc >= 3 ? std::atoi(argv[2]) : 10;
  if (spec.frames < 1 || spec.frames > 1000) {
    std::fprintf(stderr, "movie_clip_maker: 1 to 1000 frames\n");
    return 2;
  }
  spec.audioSeconds = spec.frames / 10.0;
  spec.colour = [](int i) { return uint32_t(i % 10 * 20) << 16 | 100u << 8 | uint32_t(200 - i % 10 * 10); };
  if (argc == 5) {
    const int first = std::atoi(argv[3]);
    const int last = std::atoi(argv[4]);
    spec.codec = AV_CODEC_ID_MJPEG;
    spec.pixelFormat = AV_PIX_FMT_YUVJ420P;
    spec.damaged = [first, last](int i) { return i >= first && i <= last; };
  }
  return MakeMovieClip(argv[1], spec) ? 0 : 1;
}
