// The script classes of the transform modifiers, made under "Modifier":
// "Transform", "Transform3D", "MTransform" and "MTransform3D", and the
// point modifiers "Morphing" and "Deformation".
#pragma once

class ObjClass;

void RegisterTransformModifierClasses(ObjClass* modifier);
