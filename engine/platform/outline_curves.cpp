#include "engine/platform/outline_curves.h"

#include "engine/script/objects/dictionary.h"

OutlineCurve::OutlineCurve(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

OutlineGroup::OutlineGroup(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("OutlineGroup"), name, parent) {}

OutlineCurveLine::OutlineCurveLine(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("Line"), name, parent) {}

OutlineCurveBSpline::OutlineCurveBSpline(const char* name, NamedObject* parent)
    : OutlineCurve(ClassIdByName("BSpline"), name, parent) {}
