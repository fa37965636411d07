// Every module of the engine, registered by one call. A program that makes
// the application context calls RegisterEngineModules() once before; the
// context refuses to be made without it.
#pragma once

#include <span>

#include "engine/script/module_registry.h"

// The engine's modules in the order they register.
std::span<const EngineModule> EngineModules();

void RegisterEngineModules();
