/*
 * Makes movies usable from scripts by registering their style set and class, with events, fields
 * and native methods. The natives are thin adapters: each casts the script object to a movie,
 * calls it or reads one of its fields, and returns 0 even when the object is no movie. Values go
 * back through the tagged result, not through the return code. Script fields are bound straight to
 * members of the movie, so the table of fields and the declaration of the class must change
 * together.
 */
#include "engine/media/movie/movie_class.h"

#include <initializer_list>
#include <utility>

#include "engine/core/memory.h"
#include "engine/media/movie/movie.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

using namespace drawable_natives;

// Gives null for an object that is not a movie; the natives then do nothing or answer 0.
Movie* AsMovie(NamedObject* self) { return dynamic_cast<Movie*>(self); }

// A given file name becomes "source" of a stopped movie, which loads it.
void TakeFileName(Movie* movie, NativeArguments* args) {
  // Without a file name, or while the movie plays or is paused, the current source stays as it is.
  const char* file = TextArg(args, "filename");
  if (!file || movie->playState != kMovieStopped) return;
  // The new string is stored before the old one is freed, because the movie owns its source and
  // the argument might point into the old text.
  MemFree(std::exchange(movie->source, NewString(file)));
  // The address of the field tells the movie which attribute changed.
  movie->WhenAttributeChanged(&movie->source);
}

// Gives the size in pixels of the picture, not the script field "width"; it is -1 until a size has
// been set.
unsigned long MovieWidth(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Movie* movie = AsMovie(self);
  SetInt(result, movie ? movie->pixelWidth : 0);
  return 0;
}

unsigned long MovieHeight(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Movie* movie = AsMovie(self);
  SetInt(result, movie ? movie->pixelHeight : 0);
  return 0;
}

unsigned long Load(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (Movie* movie = AsMovie(self)) TakeFileName(movie, args);
  return 0;
}

unsigned long Play(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (Movie* movie = AsMovie(self)) {
    // The name must be taken before playing starts, since a movie that is already playing ignores
    // it.
    TakeFileName(movie, args);
    movie->Play();
  }
  return 0;
}

unsigned long Stop(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (Movie* movie = AsMovie(self)) movie->Stop();
  return 0;
}

unsigned long Rewind(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (Movie* movie = AsMovie(self)) {
    movie->Stop();
    movie->Play();
  }
  return 0;
}

unsigned long Pause(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Movie* movie = AsMovie(self);
  SetInt(result, movie ? int(movie->Pause()) : 0);
  return 0;
}

unsigned long Continue(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (Movie* movie = AsMovie(self)) movie->Continue();
  return 0;
}

unsigned long SetPosition(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kT };
  // Script time is in milliseconds and the player counts 100-nanosecond units, so 1500 becomes
  // 15,000,000. Widening to 64 bits comes before the multiplication, which would overflow 32 bits
  // from about 215 seconds on. A product of 10,000 can never equal the end marker -1, so a script
  // cannot ask for the end that way.
  if (Movie* movie = AsMovie(self)) movie->player.Seek(int64_t(IntArg(args, kT, 0)) * kMediaUnitsPerMs, true);
  return 0;
}

unsigned long GetDurationTime(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Movie* movie = AsMovie(self);
  SetInt(result, movie ? movie->GetDurationTime() : 0);
  return 0;
}

unsigned long GetFramesPerSecond(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Movie* movie = AsMovie(self);
  SetInt(result, movie ? movie->framesPerSecond : 0);
  return 0;
}

// The position of a name in the list is its bit number and must match MovieStyleBit: "Loop" is at
// position 4, as kMovieLoop is 1 << 4. A new style therefore goes at the end of both lists.
ObjType* MakeMovieStyle() {
  auto* set = new TypeSet("MovieStyle");
  int bit = 0;
  for (const char* name : {"DirectShow", "UseAlpha", "NoUpdate", "AutoStart", "Loop", "Asynchronous"})
    set->AddName(name, bit++);
  return set;
}

}  // namespace

void InitializeMovieClasses() {
  // Registration needs a script context and the base class "Drawable", and is skipped once "Movie"
  // exists.
  if (!g_scriptContext || RegisteredType("Movie") || !KernelType(kKernelDrawable)) return;
  ObjType* movieStyle = MakeMovieStyle();
  auto* cls = new MakingClass<Movie>("Movie", KernelType(kKernelDrawable));
  DeclareEvents(cls, {
      {"OnMovieComplete", {}},
      {"OnMovieStop", {}},
      {"OnKeyStep", {{"time", "Int"}}},
  });
  {
    SampleFields<Movie> fields(cls);
    ObjType* float01 = KernelType(kKernelFloat01);
    ObjType* dimension = KernelType(kKernelGeoDimension);
    fields.Add("source", KernelType(kKernelFileName), &Movie::source);
    fields.Add("style", movieStyle, &Movie::style);
    fields.Add("key_steps", RegisteredTypeOrAny("TimeStream"), &Movie::key_steps);
    fields.Add("interval", KernelType(kKernelTime), &Movie::interval);
    fields.Add("start_time", KernelType(kKernelTime), &Movie::start_time);
    fields.Add("width", dimension, &Movie::width, FloatValue(kImageSideUnset));
    fields.Add("height", dimension, &Movie::height, FloatValue(kImageSideUnset));
    fields.Add("shear", KernelType(kKernelXYScale), &Movie::shear);
    fields.Add("center", KernelType(kKernelXYScale), &Movie::center);
    fields.Add("angle", KernelType(kKernelAngle360), &Movie::angle);
    fields.Add("distort", KernelType(kKernelXYStream), &Movie::distort);
    fields.Add("transparency", float01, &Movie::transparency);
    // The three intensities name a default of 1, the top of their 0 to 1 range.
    fields.Add("red_intense", float01, &Movie::redIntensity, FloatValue(1.0f));
    fields.Add("green_intense", float01, &Movie::greenIntensity, FloatValue(1.0f));
    fields.Add("blue_intense", float01, &Movie::blueIntensity, FloatValue(1.0f));
  }
  // A null result type marks the methods that leave the tagged result alone. The order of
  // parameters in a row fixes the index its native reads them by, as kT does in SetPosition.
  AddNativeMethods(cls,
                   {
                       {"MovieWidth", "Int", MovieWidth, {}},
                       {"MovieHeight", "Int", MovieHeight, {}},
                       {"Load", nullptr, Load, {{"filename", "String"}}},
                       {"Play", nullptr, Play, {{"filename", "String"}, {"loop", "Bool"}}},
                       {"Stop", nullptr, Stop, {}},
                       {"Rewind", nullptr, Rewind, {}},
                       {"Pause", "Time", Pause, {}},
                       {"Continue", nullptr, Continue, {}},
                       {"SetPosition", nullptr, SetPosition, {{"t", "Time"}}},
                       {"GetDurationTime", "Time", GetDurationTime, {}},
                       {"GetFramesPerSecond", "Int", GetFramesPerSecond, {}},
                   },
                   1, RegisteredTypeOrAny);
}
