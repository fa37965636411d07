// How a fuzz entry reports a broken rule: the message on standard error,
// then an abort that both the fuzzer and the corpus replay tests see.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFail(const char* target, const char* what) {
  std::fprintf(stderr, "%s fuzz: %s\n", target, what);
  std::abort();
}
