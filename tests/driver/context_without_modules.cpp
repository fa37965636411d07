// A program that links the engine's libraries and makes the application
// context without registering the engine's modules: the context stops it
// with the reason (the ctest context_without_modules checks the message).
#include "engine/app/app_context.h"

int main() {
  AppContext context;
  return 0;
}
