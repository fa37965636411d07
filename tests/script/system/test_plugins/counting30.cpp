// A plug-in that counts how often it was initialized and remembers the
// context it was handed.
namespace {
int initializations = 0;
void* lastContext = nullptr;
}  // namespace

extern "C" float PluginVersion() { return 3.0f; }
extern "C" void PluginInitialize(void* context) {
  ++initializations;
  lastContext = context;
}
extern "C" int Initializations() { return initializations; }
extern "C" void* LastContext() { return lastContext; }
