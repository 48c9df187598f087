// What plays on which channel: tracks started by the script on bank A, the
// playlist alternating between banks A and B on its own thread, effects,
// footsteps, voices, and the ducking of music under spoken lines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrum {

constexpr int kPlaylistEntries = 39;  // index 0 unused: entries 1 to 38
constexpr int kMaxPlaylistEntries = kPlaylistEntries - 1;
constexpr int kTrackFileSize = 48;
constexpr float kDuckAmount = 0.25f;

// Parameter codes of ksTrackSetEx and ksFXSet.
enum SoundParameter { PARAM_VOLUME = 41, PARAM_FADE_IN = 42, PARAM_FADE_OUT = 43 };

// The part of a track that playback uses: its three files (centre, left,
// right), volume in tenths, fade divisors and repeat value.
struct MusicTrack {
  char files[3][kTrackFileSize];
  std::int32_t volume;
  std::int32_t fade_in;
  std::int32_t fade_out;
  std::int32_t repeats;
};

// The playlist's state, stored in saved games as a 196-byte block.
struct PlaylistState {
  std::int32_t position;
  std::int32_t lastStarted;
  std::int32_t stopCountdownA;
  std::int32_t stopCountdownB;
  std::int32_t count;
  std::int32_t bank;
  std::int32_t active;
  std::int32_t entries[kPlaylistEntries];
  std::int32_t repeatCounter;
  std::int32_t hold;
  float duck;
};
constexpr std::size_t kPlaylistBlockSize = 196;
static_assert(sizeof(PlaylistState) == kPlaylistBlockSize);
static_assert(offsetof(PlaylistState, active) == 24);
static_assert(offsetof(PlaylistState, entries) == 28);
static_assert(offsetof(PlaylistState, repeatCounter) == 184);
static_assert(offsetof(PlaylistState, hold) == 188);
static_assert(offsetof(PlaylistState, duck) == 192);

// Bank A from the script: channels 1 to 3 (only 1 with surround off).
void PlayTrack(const MusicTrack& track);
void StopTrack();
// Fades bank A out with divisor `seconds` when channel 1 has that long left,
// else 1; a negative value takes the fade-out of the playlist's last entry.
// The channels play on silently.
void FadeOutTrack(int seconds);
// The script's forms: ignored while the playlist runs.
void TrackStop();
void TrackFadeOut(int seconds);

// The playlist. Main-thread operations keep the playlist step idle while
// they change its state, so the step never sees a change half made.
// Queues a track ID with a copy of its settings; false (with a log line)
// when the list is full.
bool PlaylistQueue(int track_id, const MusicTrack& track);
// Replaces the settings of every queued entry of that track, so changes
// made after queueing take effect at the entry's next start.
void PlaylistUpdateTrack(int track_id, const MusicTrack& track);
void PlaylistStart();
void PlaylistStop(int seconds);
void PlaylistClear();
void PlaylistNext();
void PlaylistPrevious();
void PlaylistFirst();
void PlaylistLast();
bool PlaylistActive();
// The fade-out of the last queued entry, 1 with an empty list.
int PlaylistLastFadeOut();
// The amount new entries are lowered by while spoken lines play.
void PlaylistSetDuck(float amount);
// The IDs queued, for refreshing their settings after a saved game.
int PlaylistEntry(int index);
// ksInit's start state: inactive, no entries, no ducking.
void PlaylistReset();

// One pass of the playlist thread at time `now_ms`; false once the engine
// terminates. The thread calls it with TickCount() and a 1 ms sleep.
bool PlaylistStep(std::uint32_t now_ms);
bool PlaylistStep();
// Ends the playlist thread's work: clears its run flag, waits for a running
// step to finish, then stops the sequencing without a fade.
void PlaylistTerminate();
// Keeps the playlist step idle while the main thread changes channels
// (view switches, the menu, loading a saved game). Calls nest.
void PlaylistHold();
void PlaylistRelease();
// Cancels a bank's pending stop, for a caller that starts something new on
// it. Called with the step held.
void PlaylistCancelStop(int bank);

// The state a saved game stores (its byte image is in saved_audio.h), and
// its return: the whole state is replaced while the step is held, with the
// values kept within the tables whatever the saved game held.
PlaylistState PlaylistSnapshot();
void PlaylistRestore(const PlaylistState& saved);

// Effects.
void FxPlay(const char* file);
// Loads and plays on one channel, replacing what it held. A script that
// waits for the sound to end does so through the blocking wait
// (engine/script/wait.h).
void FxPlayEx(int channel, const char* file, bool loop);
// A spoken text's sound on the voice channel, played once; an empty name
// plays nothing.
void PlayVoice(const char* file);
void FxSet(int channel, int code, int value);
void FxStop(int channel);
// Escape during a timed wait: the effect pool falls silent but stays loaded.
void StopEffectPool();

// Music under spoken lines: channels 1 to 7 and new playlist entries are
// lowered by kDuckAmount (never below silence) until RestoreMusic puts
// back exactly the volumes they had.
void DuckMusic();
void RestoreMusic();

}  // namespace kestrum
