// Script functions of the audio family: effects, tracks and the playlist.
#include "engine/audio/music.h"
#include "engine/audio/tracks.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/wait.h"

namespace kestrum {

namespace {

int ksFXPlay(lua_State* L) {
  FxPlay(ArgString(L, 1));
  return 0;
}

// ksFXPlayEx (channel, file, wait, loop): with `wait` the script is blocked,
// the screen and the timers running, until the sound ends; Escape ends it
// early and unloads the channel.
int ksFXPlayEx(lua_State* L) {
  const int channel = ArgInt(L, 1);
  FxPlayEx(channel, ArgString(L, 2), ArgInt(L, 4) != 0);
  if (ArgInt(L, 3) != 0) WaitForChannel(channel);
  return 0;
}

int ksFXSet(lua_State* L) {
  FxSet(ArgInt(L, 1), ArgInt(L, 2), ArgInt(L, 3));
  return 0;
}

int ksFXStop(lua_State* L) {
  FxStop(ArgInt(L, 1));
  return 0;
}

int ksTrackSet(lua_State* L) {
  TrackSet(ArgString(L, 1), ArgInt(L, 2));
  return 0;
}

int ksTrackSet3D(lua_State* L) {
  TrackSet3D(ArgString(L, 1), ArgString(L, 2), ArgString(L, 3), ArgInt(L, 4));
  return 0;
}

int ksTrackSetEx(lua_State* L) {
  TrackSetEx(ArgInt(L, 1), ArgInt(L, 2));
  return 0;
}

int ksTrackPlay(lua_State* L) {
  TrackPlay(ArgString(L, 1));
  return 0;
}

int ksTrackStop(lua_State*) {
  TrackStop();
  return 0;
}

int ksTrackFadeOut(lua_State* L) {
  TrackFadeOut(ArgInt(L, 1));
  return 0;
}

int ksPlaylistClear(lua_State*) {
  PlaylistClear();
  return 0;
}

int ksPlaylistPrevious(lua_State*) {
  PlaylistPrevious();
  return 0;
}

int ksPlaylistNext(lua_State*) {
  PlaylistNext();
  return 0;
}

int ksPlaylistStart(lua_State*) {
  PlaylistStart();
  return 0;
}

int ksPlaylistFirst(lua_State*) {
  PlaylistFirst();
  return 0;
}

int ksPlaylistLast(lua_State*) {
  PlaylistLast();
  return 0;
}

int ksPlaylistStop(lua_State* L) {
  PlaylistStop(ArgInt(L, 1));
  return 0;
}

int ksPlaylistQueue(lua_State* L) {
  PlaylistQueue(ArgString(L, 1));
  return 0;
}

// Music is made with tracks and the playlist; these are accepted and ignored.
int ksMusicPlay(lua_State*) { return 0; }
int ksMusicStop(lua_State*) { return 0; }
int ksMusicFadeIn(lua_State*) { return 0; }
int ksMusicFadeOut(lua_State*) { return 0; }

const ApiFunction kFunctions[] = {
    {"ksFXPlay", ksFXPlay},
    {"ksFXPlayEx", ksFXPlayEx},
    {"ksFXSet", ksFXSet},
    {"ksFXStop", ksFXStop},
    {"ksTrackSet", ksTrackSet},
    {"ksTrackSet3D", ksTrackSet3D},
    {"ksTrackSetEx", ksTrackSetEx},
    {"ksTrackPlay", ksTrackPlay},
    {"ksTrackStop", ksTrackStop},
    {"ksTrackFadeOut", ksTrackFadeOut},
    {"ksPlaylistClear", ksPlaylistClear},
    {"ksPlaylistPrevious", ksPlaylistPrevious},
    {"ksPlaylistNext", ksPlaylistNext},
    {"ksPlaylistStart", ksPlaylistStart},
    {"ksPlaylistFirst", ksPlaylistFirst},
    {"ksPlaylistLast", ksPlaylistLast},
    {"ksPlaylistStop", ksPlaylistStop},
    {"ksPlaylistQueue", ksPlaylistQueue},
    {"ksMusicPlay", ksMusicPlay},
    {"ksMusicStop", ksMusicStop},
    {"ksMusicFadeIn", ksMusicFadeIn},
    {"ksMusicFadeOut", ksMusicFadeOut},
};

}  // namespace

extern const ApiFamily kAudioApi = kFunctions;

}  // namespace kestrum
