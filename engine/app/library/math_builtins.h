// The math, matrix and image built-ins of the standard library.
// Each is a native of the standard library class, registered by the
// built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0, or 1 for a failed call.
#pragma once

#include "engine/app/library/library_native.h"

class NamedObject;

namespace math_builtins {

// The record ("ThumbSpec") of the file in its folder's thumbnail index
// "img_ythumb.yspc"; null when the index cannot be read or has none.
NamedObject* FolderThumbRecord(const char* path);

LIBRARY_NATIVE(Sin);
LIBRARY_NATIVE(Asin);
LIBRARY_NATIVE(Cos);
LIBRARY_NATIVE(Acos);
LIBRARY_NATIVE(Tan);
LIBRARY_NATIVE(Atan);
LIBRARY_NATIVE(Log);
LIBRARY_NATIVE(Sqrt);
LIBRARY_NATIVE(Exp);
LIBRARY_NATIVE(AngleWithX);
LIBRARY_NATIVE(Rand);
LIBRARY_NATIVE(Log10);
LIBRARY_NATIVE(Pow);
LIBRARY_NATIVE(Ceil);
LIBRARY_NATIVE(Floor);
LIBRARY_NATIVE(Round);
LIBRARY_NATIVE(RandNormal);
LIBRARY_NATIVE(Min);
LIBRARY_NATIVE(Max);
LIBRARY_NATIVE(Abs);
LIBRARY_NATIVE(ImageWidth);
LIBRARY_NATIVE(ImageHeight);
LIBRARY_NATIVE(GetImageBorder);
LIBRARY_NATIVE(LoadImageFromFile);
LIBRARY_NATIVE(ImagePath);
LIBRARY_NATIVE(ImageSpec);
LIBRARY_NATIVE(ImageFileSpec);
LIBRARY_NATIVE(ReloadImage);
LIBRARY_NATIVE(TM2DIdentity);
LIBRARY_NATIVE(TM3DIdentity);
LIBRARY_NATIVE(GetTM2D);
LIBRARY_NATIVE(GetTM3D);
LIBRARY_NATIVE(TransformVector2D);
LIBRARY_NATIVE(TransformVector3D);
LIBRARY_NATIVE(Multiply2D);
LIBRARY_NATIVE(Multiply3D);
LIBRARY_NATIVE(Inverse2D);
LIBRARY_NATIVE(Inverse3D);
LIBRARY_NATIVE(Transpose2D);
LIBRARY_NATIVE(Transpose3D);
LIBRARY_NATIVE(Transform2D);
LIBRARY_NATIVE(Transform3D);
LIBRARY_NATIVE(CrossProduct);

}  // namespace math_builtins
