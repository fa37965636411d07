// A plug-in of the accepted version without an initializer.
extern "C" float PluginVersion() { return 3.0f; }
