// The script classes of outlines: the set "OutlineStyle", the enumeration
// "CurveType", "Outline" (which makes no objects of its own),
// "OutlineGroup", "OutlineCurve" (which makes a Line) and the curve kinds
// "Line", "Line3D", "Curve", "Curve3D", "Hermite", "BSpline", "BSpline3D",
// "Bezier" and "Bezier3D".
#pragma once

void InitializeOutlineClasses();
