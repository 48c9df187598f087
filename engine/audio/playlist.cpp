// The playlist: entries played one after another on the playlist thread,
// alternating between bank A (channels 1-3) and bank B (4-6) so that the end
// of one entry fades out while the next one starts.
//
// The state is touched by the playlist step and by the main thread's
// operations, never by both at once: the main thread raises the hold count
// and waits for a running step to end before it changes anything, and the
// step does nothing while the hold count is raised.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/platform.h"

namespace kestrum {

namespace {

// The playlist thread's step and the main thread's operations, never both at
// once (see the top of the file).
PlaylistState g_state{};
MusicTrack g_entry_tracks[kPlaylistEntries]{};  // settings of each queued entry

// The handshake between them: raised and lowered by the main thread, read by
// the step; set and cleared by the step, read by the main thread. Atomic.
std::atomic<int> g_hold_count{0};
std::atomic<bool> g_in_step{false};
// Cleared by the main thread at termination (set again by a reset), read by
// the step. Atomic.
std::atomic<bool> g_run{true};

// The step's timing. Advanced by the step; the main thread resets it (a
// stop's countdown, a reset, a restored saved game) under the hold, like
// g_state.
struct StepClock {
  int ticks[2] = {0, 0};
  std::uint32_t last_tick = 0;
  bool first_run = true;
  int failed_starts = 0;  // entries in a row whose first file did not load
};
StepClock g_clock;

class HoldScope {
 public:
  HoldScope() { PlaylistHold(); }
  ~HoldScope() { PlaylistRelease(); }
  HoldScope(const HoldScope&) = delete;
  HoldScope& operator=(const HoldScope&) = delete;
};

int FirstChannelOf(int bank) { return 3 * bank + 1; }
bool Surround() { return SharedSetting(&Settings::surround) != 0; }

void StopAndUnloadBank(int first) {
  for (int c = first; c < first + 3; ++c) {
    if (ChannelIsLoaded(c)) {
      ChannelStop(c);
      ChannelUnload(c);
    }
  }
}

void FadeOutBank(int first, int divisor) {
  for (int c = first; c < first + 3; ++c) ChannelFadeOut(c, divisor);
}

// The fade-out divisor for a stop or fade over `seconds`: that many when the
// channel has at least that long left, else 1. A negative request takes the
// fade-out of the last entry (1 with an empty list).
int LastFadeOut() { return g_state.count >= 1 ? g_entry_tracks[g_state.count].fade_out : 1; }

int FadeDivisor(int channel, int seconds) {
  if (seconds < 0) seconds = LastFadeOut();
  return ChannelTime(channel, 0) >= seconds ? seconds : 1;
}

void SetCountdown(int bank, int seconds) {
  (bank == 0 ? g_state.stopCountdownA : g_state.stopCountdownB) = seconds;
  g_clock.ticks[bank] = 0;
}

void StopLocked(int seconds) {
  if (g_state.active != 1) return;
  g_state.repeatCounter = 1;
  g_state.active = 0;
  int first = FirstChannelOf(g_state.bank);
  int divisor = std::max(FadeDivisor(first, seconds), 0);
  FadeOutBank(first, divisor);
  SetCountdown(g_state.bank, divisor);
  g_state.lastStarted = 0;
  g_state.position = 0;
}

void Move(int new_position) {
  if (g_state.count < 1) return;
  g_state.lastStarted = g_state.position;
  g_state.position = new_position;
}

void OneSecondTick(std::uint32_t now) {
  if (now - g_clock.last_tick < 1000) return;
  int* countdowns[2] = {&g_state.stopCountdownA, &g_state.stopCountdownB};
  for (int bank = 0; bank < 2; ++bank) {
    if (*countdowns[bank] == 0) continue;
    if (++g_clock.ticks[bank] >= *countdowns[bank]) {
      StopAndUnloadBank(FirstChannelOf(bank));
      g_clock.ticks[bank] = 0;
      *countdowns[bank] = 0;
    }
  }
  g_clock.last_tick = now;
}

void Advance() {
  g_state.repeatCounter = 1;
  int next = g_state.position + 1 > g_state.count ? 1 : g_state.position + 1;
  // A list of one entry wraps to itself and must start it again.
  if (next == g_state.position) g_state.lastStarted = 0;
  g_state.position = next;
}

void StartEntry(const MusicTrack& track) {
  g_state.bank = 1 - g_state.bank;
  int c = FirstChannelOf(g_state.bank);
  // The bank may still be counting down from an earlier fade; that stop
  // must not cut the entry starting now.
  SetCountdown(g_state.bank, 0);
  StopAndUnloadBank(c);
  bool surround = Surround();
  ChannelLoad(c, track.files[0]);
  if (surround) {
    ChannelLoad(c + 1, track.files[1]);
    ChannelLoad(c + 2, track.files[2]);
  }
  for (int i = c; i < c + 3; ++i) {
    ChannelSetVolume(i, static_cast<float>(track.volume) * 0.1f);
    if (g_state.duck > 0) ChannelDuck(i, g_state.duck);
  }
  // Repeated plays of an entry start at full volume.
  if (track.fade_in != 0 && g_state.repeatCounter == 1)
    for (int i = c; i < c + 3; ++i) ChannelFadeIn(i, track.fade_in);
  ChannelPlay(c, false);
  if (surround) {
    ChannelPlay(c + 1, false);
    ChannelPlay(c + 2, false);
  }
  g_state.lastStarted = g_state.position;

  // An entry whose file is missing counts as ended; a list of nothing but
  // missing files would otherwise retry every millisecond for ever.
  if (ChannelIsLoaded(c)) {
    g_clock.failed_starts = 0;
  } else if (++g_clock.failed_starts >= std::max(g_state.count, 1) * std::max(track.repeats, 1)) {
    Log(LOG_MAIN, "WARNING | Playlist : no entry could be loaded, playlist stopped");
    g_clock.failed_starts = 0;
    g_state.active = 0;
    g_state.position = g_state.lastStarted = 0;
  }
}

void SequenceEntry() {
  int position = g_state.position;
  if (position < 1 || position > g_state.count) {
    g_state.position = g_state.count >= 1 ? 1 : 0;
    return;
  }
  const MusicTrack& track = g_entry_tracks[position];
  if (position != g_state.lastStarted) {
    StartEntry(track);
    return;
  }
  int c = FirstChannelOf(g_state.bank);
  if (!ChannelIsPlaying(c)) {
    if (g_state.repeatCounter == track.repeats) {
      Advance();
    } else {
      ++g_state.repeatCounter;
      g_state.lastStarted = 0;
    }
  } else if (ChannelTime(c, 0) < track.fade_out && ChannelTime(c, 2) > track.fade_out &&
             g_state.repeatCounter == track.repeats) {
    // An entry no longer than its fade-out plays to its end instead: it
    // would otherwise be faded and replaced at the first pass, every pass.
    SetCountdown(g_state.bank, 1);
    FadeOutBank(c, track.fade_out);
    Advance();
  }
}

}  // namespace

void PlaylistHold() {
  g_hold_count.fetch_add(1);
  while (g_in_step.load()) std::this_thread::yield();
}

void PlaylistRelease() { g_hold_count.fetch_sub(1); }

void PlaylistCancelStop(int bank) {
  HoldScope hold;
  SetCountdown(bank == 1 ? 1 : 0, 0);
}

bool PlaylistStep(std::uint32_t now_ms) {
  // Paired with PlaylistHold: either the holder sees this step running and
  // waits, or this step sees the hold and leaves the state alone.
  g_in_step.store(true);
  if (g_hold_count.load() > 0 || !g_run.load()) {
    g_in_step.store(false);
    return g_run.load();
  }
  if (g_clock.first_run) {
    g_clock.first_run = false;
    g_state.repeatCounter = 1;
    g_state.stopCountdownA = g_state.stopCountdownB = 0;
    // Each start moves to the other bank, so the first entry lands on bank A.
    g_state.bank = 1;
    g_clock.last_tick = now_ms;
  }
  OneSecondTick(now_ms);
  if (g_state.active == 1) SequenceEntry();
  g_in_step.store(false);
  return g_run.load();
}

bool PlaylistStep() { return PlaylistStep(TickCount()); }

void PlaylistTerminate() {
  g_run.store(false);
  HoldScope hold;
  StopLocked(0);
}

bool PlaylistQueue(int track_id, const MusicTrack& track) {
  HoldScope hold;
  if (g_state.count >= kMaxPlaylistEntries) {
    Log(LOG_MAIN, "WARNING | PlaylistQueue : playlist full, track %d not queued", track_id);
    return false;
  }
  if (g_state.count == 0) g_state.position = 1;
  ++g_state.count;
  g_state.entries[g_state.count] = track_id;
  g_entry_tracks[g_state.count] = track;
  return true;
}

void PlaylistUpdateTrack(int track_id, const MusicTrack& track) {
  HoldScope hold;
  for (int i = 1; i <= g_state.count; ++i)
    if (g_state.entries[i] == track_id) g_entry_tracks[i] = track;
}

void PlaylistStart() {
  HoldScope hold;
  if (g_state.count < 1) return;
  g_state.active = 1;
  if (g_state.position == 0) g_state.position = 1;
}

void PlaylistStop(int seconds) {
  HoldScope hold;
  StopLocked(seconds);
}

void PlaylistClear() {
  HoldScope hold;
  StopLocked(0);
  std::memset(g_state.entries, 0, sizeof g_state.entries);
  std::memset(g_entry_tracks, 0, sizeof g_entry_tracks);
  g_state.position = g_state.lastStarted = g_state.count = 0;
}

void PlaylistNext() {
  HoldScope hold;
  Move(std::min(g_state.position + 1, g_state.count));
}

void PlaylistPrevious() {
  HoldScope hold;
  Move(std::max(g_state.position - 1, 1));
}

void PlaylistFirst() {
  HoldScope hold;
  Move(1);
}

void PlaylistLast() {
  HoldScope hold;
  Move(g_state.count);
}

bool PlaylistActive() {
  HoldScope hold;
  return g_state.active == 1;
}

int PlaylistLastFadeOut() {
  HoldScope hold;
  return LastFadeOut();
}

void PlaylistSetDuck(float amount) {
  HoldScope hold;
  g_state.duck = amount;
}

int PlaylistEntry(int index) {
  HoldScope hold;
  return index >= 1 && index < kPlaylistEntries ? g_state.entries[index] : 0;
}

void PlaylistReset() {
  HoldScope hold;
  g_state.active = 0;
  std::memset(g_state.entries, 0, sizeof g_state.entries);
  std::memset(g_entry_tracks, 0, sizeof g_entry_tracks);
  g_state.position = g_state.lastStarted = g_state.count = 0;
  g_state.duck = 0;
  g_clock = StepClock{};
  g_run.store(true);
}

PlaylistState PlaylistSnapshot() {
  HoldScope hold;
  PlaylistState copy = g_state;
  copy.hold = g_hold_count.load() > 1 ? 1 : 0;  // holds other than this one
  return copy;
}

void PlaylistRestore(const PlaylistState& saved) {
  HoldScope hold;
  g_state = saved;
  g_state.hold = 0;
  // A damaged saved game must not send the step outside the tables.
  g_state.count = std::clamp(g_state.count, 0, kMaxPlaylistEntries);
  g_state.position = std::clamp(g_state.position, 0, g_state.count);
  g_state.bank = g_state.bank == 1 ? 1 : 0;
  if (!(g_state.duck >= 0.0f)) g_state.duck = 0;  // NaN too
  g_state.duck = std::min(g_state.duck, 1.0f);
  g_state.stopCountdownA = std::max(g_state.stopCountdownA, 0);
  g_state.stopCountdownB = std::max(g_state.stopCountdownB, 0);
  g_clock.ticks[0] = g_clock.ticks[1] = 0;
}

}  // namespace kestrum
