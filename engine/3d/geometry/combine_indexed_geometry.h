// Joining two face sets into one: the conversions of groups, tweens and
// extrusions build their result one member at a time with it.
#pragma once

class FaceSet;
class NamedObject;

// One face set under `owner` from `first` and `second`, either of which may
// be null. With one missing, the other moves under the owner, shows again
// (Hidden cleared) and is answered; with both missing, null. Otherwise a new
// unnamed face set holds the points of the first followed by those of the
// second, and the first's index followed by the second's with every face
// entry raised by the first's point count (face ends kept); when both use
// the same material, the texture coordinates both have are joined too. The
// new face set is initialised and both inputs are deleted. When the joined
// counts would not fit, the second is deleted and the first answered.
FaceSet* CombineIndexedGeometry(FaceSet* first, FaceSet* second, NamedObject* owner);
