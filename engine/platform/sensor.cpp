#include "engine/platform/sensor.h"

Sensor::Sensor(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

int Sensor::WhenEvent(NamedDrawingObject*, int, WinEventStruct*) { return active ? 1 : 0; }
