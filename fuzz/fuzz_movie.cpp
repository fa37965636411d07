// libFuzzer target: arbitrary bytes through the movie's open-and-first-frame
// path.
#include "fuzz/movie_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return movie_fuzz::RunMovieFuzzInput(data, size);
}
