// The script classes of the fill kinds and the strokes, with their styles.
#pragma once

class NamedObject;
class ObjClass;
class TaggedValue;

// An object assigned to an attribute of the fill or stroke class `cls`
// that is not of the class is converted (ConvertObject) under the
// attribute's holder, as an object declared under the attribute's name is;
// the answers of InstanceConvertFrom.
long ConvertAssignedObject(ObjClass& cls, TaggedValue& out, TaggedValue& in, NamedObject* holder);

// Registers the texture switches, the fill kinds under `fillBase`, then
// "VStroke" and its kinds.
void RegisterFillAndStrokeClasses(ObjClass* fillBase);
