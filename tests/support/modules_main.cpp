// The main of the test programs of the layers that make the application
// context (app and above): the drawing module registers before any test, as
// a program registers the engine's modules before it makes the context.
// Tests of a higher module register it with the drawing module themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "engine/platform/draw/drawing_module.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  RegisterModules(std::span(&kDrawingModule, 1));
  return RUN_ALL_TESTS();
}
