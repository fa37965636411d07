#include "engine/app/message_box.h"

#include <cstdio>
#include <cstdlib>

int ShowMessageBox(const char* text, const char* caption, MessageIcon) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer ? std::atoi(answer) : 0;
}
