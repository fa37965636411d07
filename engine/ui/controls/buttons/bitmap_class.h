// The bitmap types and classes: the array type "Integer4", the classes
// "BitmapSpec" (made by scripts only inside an "IconImage"), "IconImage"
// with its "pixmap", the value type "Bitmap" and the class "BitmapIcon".
#pragma once

void InitializeBitmapClasses();
