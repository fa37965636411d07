// One fuzz input through the object text loader with every class of the
// engine, and back through the object writer. The first byte chooses how
// the rest is read: as pasted "ScriptY" text (methods passed over) or as an
// object file in `work` (".yobj", a persistent ".yspc", a class file
// ".ycls"), its start-up scripts dropped; nothing is run. Every object read
// is written in the plain form of saved objects; when that text reads back
// as one object (the form carries no declarations, so an object whose
// members its own body declares does not), written again it must give the
// same text.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_writer.h"
#include "fuzz/compile_fuzz_entry.h"
#include "fuzz/fuzz_fail.h"

namespace object_text_fuzz {

enum : uint8_t { kPasted, kObjectFile, kPersistentFile, kClassFile, kWays };

inline void Fail(const char* what) { FuzzFail("object text", what); }

inline std::vector<NamedObject*> LoadFile(const std::string& path, NamedObject* root) {
  List<ObjScript*> scripts;
  NamedObject* object = LoadObjFromSpec(path.c_str(), root, 0, nullptr, 0, nullptr, &scripts);
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  if (!object) return {};
  return {object};
}

// The object as the writer gives it, read again: written once more, the
// text must not change.
inline void CheckRoundTrip(NamedObject* object, NamedObject* root) {
  const std::string written = ObjectFileText(object, "RoundTrip", 1);
  if (written.empty()) return;
  const std::vector<NamedObject*> again = LoadObjectsFromText(("object " + written).c_str(), root, kLoadNoScripts);
  if (again.size() != 1) return;
  const std::string rewritten = ObjectFileText(again.front(), "RoundTrip", 1);
  if (rewritten != written) {
    std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", written.c_str(), rewritten.c_str());
    Fail("the object read back is written differently");
  }
}

inline int RunObjectTextFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                  size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const uint8_t way = data[0] % kWays;
  SetScriptStepBudget(100000);
  std::vector<NamedObject*> loaded;
  if (way == kPasted) {
    loaded = LoadObjectsFromText(text.c_str(), host.Root(), kLoadNoScripts);
  } else {
    static const char* const extensions[] = {"", ".yobj", ".yspc", ".ycls"};
    const std::string path = work + "/input" + extensions[way];
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    loaded = LoadFile(path, host.Root());
  }
  for (NamedObject* object : loaded) CheckRoundTrip(object, host.Root());
  host.Clear();
  return 0;
}

}  // namespace object_text_fuzz
