// The script value types of pictures: "ImageStruct" and "ImageStream". An
// attribute of either type holds a DataShared entry whose data is the
// picture (an ImageStruct) or the stream (an ImageStream).
#pragma once

#include "engine/script/types/obj_type.h"

class DataShared;
class ImageStruct;
class ImageStream;

// A picture value type; `stream` tells the stream type from the picture
// type.
class ImageValueType : public ObjType {
 public:
  ImageValueType(const char* name, bool stream);

  bool IsCustomized() override { return true; }
  unsigned InstanceSize(void*) override { return sizeof(void*); }
  unsigned StaticSize() override { return sizeof(void*); }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) override;
  // Frees the held entry's old value through its users and registers the
  // owner with the new entry.
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override;
  // Frees a picture (DeleteImageStruct) or a stream.
  void FreeInstance(void* block) override;
  // This type and any text type.
  bool AcceptType(ObjType* from) override;
  // A picture as a one-frame stream, a stream as its first frame.
  void* ConvertData(ObjType* to, ObjType*& type, void*& data) override;
  using ObjType::ValueName;
  // The entry's path, shortened, in quotes; with the transparent colour
  // when the picture has one.
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  // A picture value from script text: a file name, or "(" file name [","
  // colour ["," low ["," high]]] ")"; 4 when one was read, else -1.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;
  // A text (file name and colour key) or null as a picture value: 1
  // converted, 0 copied, -2 impossible.
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* owner) override;
  // A picture value of a compiled file whose file name `out` holds already.
  bool ReadBinary(SYCompiler* compiler, FILE*& file, TaggedValue& out, NamedObject* owner) override;

  bool IsStream() const { return stream_; }

 private:
  bool stream_;
};

// The picture a shared entry shows to a user of single pictures: the
// picture itself, or a stream's first frame. Unlike converting the entry's
// data, a stream keeps its frames for the other users of the entry. Null
// without picture.
ImageStruct* SharedEntryPicture(DataShared* entry);

// Creates the two types and puts them into their kernel slots, then the
// class "ImageFileFilter". Run once by
// the media class registration; a second call changes nothing.
void DefineImageTypes();
