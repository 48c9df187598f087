// Tracks played by the script on bank A, sound effects, and the ducking of
// music under spoken lines.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/settings.h"

namespace kestrum {

namespace {

bool Surround() { return SharedSetting(&Settings::surround) != 0; }

// Only a channel that holds a file is stopped and unloaded; an empty channel is left as it is.
void StopAndUnload(int channel) {
  if (ChannelIsLoaded(channel)) {
    ChannelStop(channel);
    ChannelUnload(channel);
  }
}

}  // namespace

void PlayTrack(const MusicTrack& track) {
  // A playlist stopped with a fade still counts bank A down; that stop must
  // not cut the track starting now.
  PlaylistCancelStop(0);
  // All three bank A channels are emptied even with surround off, so a file left on 2 or 3 by an
  // earlier surround track cannot play on.
  for (int c = kBankAFirst; c < kBankAFirst + 3; ++c) StopAndUnload(c);
  bool surround = Surround();
  ChannelLoad(1, track.files[0]);
  if (surround) {
    ChannelLoad(2, track.files[1]);
    ChannelLoad(3, track.files[2]);
  }
  for (int c = kBankAFirst; c < kBankAFirst + 3; ++c) {
    // Volume is in tenths: a track volume of 7 gives 0.7.
    ChannelSetVolume(c, static_cast<float>(track.volume) * 0.1f);
    if (track.fade_in != 0) ChannelFadeIn(c, track.fade_in);
  }
  // Any nonzero repeat value loops the whole track; the count itself is not used here.
  bool loop = track.repeats != 0;
  ChannelPlay(1, loop);
  if (surround) {
    ChannelPlay(2, loop);
    ChannelPlay(3, loop);
  }
}

void StopTrack() {
  for (int c = kBankAFirst; c < kBankAFirst + 3; ++c) StopAndUnload(c);
}

void FadeOutTrack(int seconds) {
  if (seconds < 0) seconds = PlaylistLastFadeOut();
  // For example, a request of 4 gives divisor 4 when ChannelTime(kBankAFirst, 0) is 10, but 1 when
  // it is 2.
  int divisor = ChannelTime(kBankAFirst, 0) >= seconds ? seconds : 1;
  for (int c = kBankAFirst; c < kBankAFirst + 3; ++c) ChannelFadeOut(c, divisor);
}

void TrackStop() {
  if (!PlaylistActive()) StopTrack();
}

void TrackFadeOut(int seconds) {
  if (!PlaylistActive()) FadeOutTrack(seconds);
}

void FxPlay(const char* file) {
  // The first pool channel that is not playing is reused, after unloading what it held; when every
  // pool channel plays, the effect is dropped.
  for (int c = kEffectPoolFirst; c <= kEffectPoolLast; ++c) {
    if (ChannelIsPlaying(c)) continue;
    StopAndUnload(c);
    ChannelLoad(c, file);
    ChannelPlay(c, false);
    return;
  }
}

void FxPlayEx(int channel, const char* file, bool loop) {
  StopAndUnload(channel);
  ChannelLoad(channel, file);
  ChannelPlay(channel, loop);
}

void PlayVoice(const char* file) {
  // A null or empty name plays nothing.
  if (file != nullptr && file[0] != '\0') FxPlayEx(kVoiceChannel, file, false);
}

void FxSet(int channel, int code, int value) {
  switch (code) {
    case PARAM_VOLUME: ChannelSetVolume(channel, static_cast<float>(value) * 0.1f); break;
    case PARAM_FADE_IN: ChannelFadeIn(channel, value); break;
    case PARAM_FADE_OUT: ChannelFadeOut(channel, value); break;
    // Unknown parameter codes are ignored.
    default: break;
  }
}

void FxStop(int channel) { StopAndUnload(channel); }

void StopEffectPool() {
  // Stopped channels keep their files loaded.
  for (int c = kEffectPoolFirst; c <= kEffectPoolLast; ++c)
    if (ChannelIsPlaying(c)) ChannelStop(c);
}

void DuckMusic() {
  // The hold keeps the playlist step from starting an entry between setting the duck amount and
  // ducking the channels, so no new entry misses the duck.
  PlaylistHold();
  PlaylistSetDuck(kDuckAmount);
  for (int c = kBankAFirst; c <= kMenuChannel; ++c) ChannelDuck(c, kDuckAmount);
  PlaylistRelease();
}

void RestoreMusic() {
  PlaylistHold();
  // Here the channels are restored before the duck amount is cleared, under the same hold.
  for (int c = kBankAFirst; c <= kMenuChannel; ++c) ChannelRestoreVolume(c);
  PlaylistSetDuck(0);
  PlaylistRelease();
}

}  // namespace kestrum
