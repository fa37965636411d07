// The shared library wymengine is the engine archive linked whole; this unit
// only gives the library target a source of its own.
