// Test support of the application object: a context and an application on
// the headless display, with the system folder in a private folder where
// the application files are written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("WYM_HEADLESS", "1", 1);
    setenv("WYM_WORKDIR", folder.Path().c_str(), 1);
    unsetenv("WYM_DIALOG_ANSWER");
    app = new AppModel("WYM");
  }
  void TearDown() override { unsetenv("WYM_WORKDIR"); }

  // Writes a file below the test's folder, making its folders; answers its
  // path.
  std::string Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  // Start-up without the loop: the display, then the first load of the
  // application file "app.yobj" holding the text.
  bool Load(const char* text) {
    const std::string path = Write("app.yobj", text);
    app->AppInitialize(path.c_str());
    app->OpenDisplay();
    return app->LoadApplication(path.c_str(), 4);
  }
  // Loads and runs the application until it quits.
  void Run(const char* text) {
    ASSERT_TRUE(Load(text));
    app->DispatchEvents();
  }
  // Frees the application object as the end of a run does.
  void EndApplication() {
    context.FreeApplication();
    app = nullptr;
  }
  bool Quitting() const { return context.StateFlags & kStateQuit; }

  TempFolder folder;
  AppContext context;
  AppModel* app = nullptr;  // the context frees it
};

}  // namespace testing_support
