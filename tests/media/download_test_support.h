// Support of the download tests: a context whose application model records
// the download events it receives, the downloads folder in a private
// folder, and every host routed to a scripted server on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/media/download_it.h"
#include "engine/media/media_module.h"
#include "engine/os/net_socket.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "tests/support/temp_folder.h"

namespace download_test {

// A file that cannot be opened reads as an empty string, so a missing download shows up as a text
// that differs.
inline std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The download events received, as "handler value value ...".
inline std::vector<std::string>& Events() {
  // One list serves the whole test program, so SetUp empties it, and tests that download more than
  // once clear it in between.
  static std::vector<std::string> events;
  return events;
}

// The value's type decides how it is written: a null string becomes empty text, a truth value a
// word, and the rest a whole number.
inline std::string InputText(Dictionary* args, const char* name) {
  auto* value = static_cast<ObjectValue*>(args->Lookup(name));
  if (!value) return "-";
  if (value->GetFaceType() == KernelType(kKernelString)) return value->value.value.s ? value->value.value.s : "";
  if (value->GetFaceType() == KernelType(kKernelBool)) return value->value.value.i ? "True" : "False";
  return std::to_string(value->value.value.i);
}

struct EventRecorder : NamedObject {
  using NamedObject::NamedObject;
  // The call takes over the arguments: their values are copied into the text first, then the
  // dictionary is detached and freed.
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue&) override {
    std::string event = name;
    for (const char* input : {"website", "path", "file", "file_size", "loaded_size", "success"})
      if (args->Lookup(input)) event += " " + InputText(args, input);
    Events().push_back(event);
    args->Remove();
    TreeNode::Free(args);
    return true;
  }
};

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constexpr EngineModule modules[] = {kDrawingModule, kMediaModule};
    RegisterModules(modules);
    // Set before the context is made and before any download, so nothing reaches the user's real
    // cache folder.
    setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    context.emplace();
    // The model is built with the context's name table, so the context must exist first; TearDown
    // frees them in the opposite order.
    model = new EventRecorder(KernelType(kKernelObject)->ClassID(), "Main", context->NameTable);
    context->appModel = model;
    Events().clear();
    ForgetWebSites();
  }
  void TearDown() override {
    os::SetNetRedirect({});
    os::SetNetSettings(os::NetSettings{});
    // Cleared before the model is freed, so the context is not left pointing at it while it is
    // taken down.
    context->appModel = nullptr;
    TreeNode::Free(model);
    context.reset();
    unsetenv("XDG_CACHE_HOME");
    constexpr EngineModule drawing[] = {kDrawingModule};
    RegisterModules(drawing);
  }
  void RouteTo(uint16_t port) {
    // The endpoint asked for is ignored, so every host and port leads to the one server.
    os::SetNetRedirect([port](const os::NetEndpoint&) { return os::NetEndpoint{"127.0.0.1", port}; });
  }
  std::string Downloads() const { return folder / "cache/Corlund Downloads"; }

  TempFolder folder;
  std::optional<AppContext> context;
  NamedObject* model = nullptr;
};

}  // namespace download_test
