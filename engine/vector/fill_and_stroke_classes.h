// The script classes of the fill kinds and the strokes, with their styles.
#pragma once

class ObjClass;

// Registers the texture switches, the fill kinds under `fillBase`, then
// "VStroke" and its kinds.
void RegisterFillAndStrokeClasses(ObjClass* fillBase);
