/*
 * Connects movies, sounds, downloads and network play to the engine. RegisterMediaModule hands
 * plain functions to the registrar, and those functions are how requests arrive here. The two
 * fetchers ask for consent before a transfer starts; the preview and notification functions take a
 * NamedObject and use dynamic_cast to tell a movie from a sound. No state is kept here: what a
 * call changes lives in the media object it is given or in the path it fills.
 */
#include "engine/media/media_module.h"

#include "engine/media/download_events.h"
#include "engine/media/download_it.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_class.h"
#include "engine/media/play_station.h"
#include "engine/media/sound/sound_class.h"
#include "engine/media/sound/sound_object.h"
#include "engine/core/memory.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// A script reaches only the hosts it may send to (its own home host, or
// with the user's consent).
bool FetchInternetPath(const char* url, std::string& localPath) {
  // Consent comes before the transfer, so a refused address returns false with localPath
  // untouched.
  if (g_platformContext && !g_platformContext->ScriptMaySend(url ? url : "")) return false;
  return DownLoadIt(url, localPath, false, nullptr, nullptr);
}

// The application's own files on its web site, with the same consent.
bool FetchSiteFile(NamedObject* asking, const char* name, const char* kindFolder, ThreadPreload* preload,
                   std::string& localPath) {
  FileSearchPlaces places;
  if (!g_scriptContext || !name) return false;
  // The search places depend on the object that asks. An empty internet address means there is no
  // site to fetch from, and the call ends before consent is asked for.
  g_scriptContext->GetSearchPlaces(asking, places);
  if (places.internetAddress.empty()) return false;
  if (g_platformContext && !g_platformContext->ScriptMaySend(places.internetAddress)) return false;
  return DownLoadIt(nullptr, nullptr, nullptr, nullptr, name, asking, kindFolder, false, nullptr, preload, &localPath);
}

// A player's notification reaches its movie or its sound.
void DeliverMediaNotify(NamedObject* target, uint32_t message) {
  if (message == kMsgMediaNotify) {
    // The message picks the receiver's type: kMsgMediaNotify is for movies, anything else for
    // sounds. A null target or one of another type fails the cast and is passed over.
    if (auto* movie = dynamic_cast<Movie*>(target)) movie->WhenEvent(nullptr, int(message), nullptr);
  } else if (auto* sound = dynamic_cast<SoundObject*>(target)) {
    sound->WhenEvent(nullptr, message, nullptr);
  }
}

// The file information panel's previews of sound and movie files.
NamedObject* MakeMediaPreview(const char* path, bool asMovie, NamedObject* parent) {
  ObjType* cls = RegisteredType(asMovie ? "Movie" : "Sound");
  if (!cls || !path) return nullptr;
  if (asMovie) {
    auto* movie = new Movie(cls->ClassID(), nullptr, parent);
    // The movie needs its own copy, because it frees source with MemFree when it is cleared. The
    // copy must be in place before Initialize, which loads the file.
    movie->source = NewString(path);
    movie->Initialize();
    return movie;
  }
  auto* sound = new SoundObject(cls->ClassID(), nullptr, parent);
  sound->SetSource(path);
  sound->Initialize();
  return sound;
}

// The movie a hyperlink to a movie file shows.
NamedDrawingObject* MakeMovieContent(NamedObject* container, const char* path) {
  ObjType* cls = RegisteredType("Movie");
  if (!cls || !path) return nullptr;
  auto* movie = new Movie(cls->ClassID(), nullptr, container);
  // Unlike a preview, this movie is returned before Initialize has run, so no file has been looked
  // for yet.
  movie->source = NewString(path);
  return movie;
}

// Paused media go on from where they were; in other states they are told to play. The void cast
// gives both arms of the conditional one type, since the results are not used.
void PlayMediaPreview(NamedObject* media) {
  if (auto* movie = dynamic_cast<Movie*>(media))
    movie->playState == kMoviePaused ? movie->Continue() : void(movie->Play());
  else if (auto* sound = dynamic_cast<SoundObject*>(media))
    sound->State() == kSoundPaused ? sound->Resume() : void(sound->Play(nullptr, false));
}

void PauseMediaPreview(NamedObject* media) {
  if (auto* movie = dynamic_cast<Movie*>(media))
    movie->Pause();
  else if (auto* sound = dynamic_cast<SoundObject*>(media))
    sound->Pause();
}

// Stopping also ends the paused state, so the next PlayMediaPreview takes the Play branch and not
// Continue or Resume.
void RewindMediaPreview(NamedObject* media) {
  if (auto* movie = dynamic_cast<Movie*>(media))
    movie->Stop();
  else if (auto* sound = dynamic_cast<SoundObject*>(media))
    sound->Stop();
}

}  // namespace

void RegisterMediaModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kResources, InitializeSoundClasses);
  registrar.Sounds(SoundObjectHooks());
  DownloadHooks downloads;
  downloads.fetch = FetchInternetPath;
  downloads.fetchSiteFile = FetchSiteFile;
  downloads.message = DealDownloadMessge;
  registrar.Downloads(downloads);
  // Network play, a unit of the 2D classes; its events reach the stations
  // through the main loop.
  registrar.ClassUnit("InitializePlayStationClasses", InitializePlayStationClasses);
  registrar.NetworkPlay(DeliverPlayStationEvents);
  registrar.ClassUnit("InitializeMovieClasses", InitializeMovieClasses);
  registrar.MediaNotify(DeliverMediaNotify);
  // The four functions go in by position: make, play, pause, rewind.
  registrar.MediaPreviews({MakeMediaPreview, PlayMediaPreview, PauseMediaPreview, RewindMediaPreview});
  registrar.MovieContent(MakeMovieContent);
}
