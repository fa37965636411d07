// A plug-in of an interface version the engine does not accept.
extern "C" float PluginVersion() { return 3.5f; }
extern "C" void PluginInitialize(void*) {}
