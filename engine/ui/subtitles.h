// The subtitles a script loads with ksLoadSubtitle: one SRT file at a time,
// timed by the real time elapsed since it was loaded (text_speed does not
// stretch it), advanced once per frame after presenting and drawn by the
// interface step in every view, cutscenes included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum {

// Reads an SRT file from the game folder (never the archive) and starts its
// clock at `now_ms` (the tick count when left out). A missing or unreadable
// file logs a WARNING and leaves nothing loaded; any earlier subtitles are
// dropped either way.
void LoadSubtitle(const char* file, std::uint32_t now_ms);
void LoadSubtitle(const char* file);
// Drops the subtitles and clears the text shown, at once.
void UnloadSubtitle();
// Shows the text of every cue running at `now_ms` (overlapping cues stack in
// the order they start) and clears it when they end.
void AdvanceSubtitles(std::uint32_t now_ms);
// AdvanceSubtitles at the tick count: the frame's step after presenting.
void StepSubtitles();
// The text shown now, lines separated by '\n'; "" when none.
const std::string& ShownSubtitle();

// Draws the shown text centred above the lower interface band in font slot
// 24, wrapped to the window width. Needs 2D mode.
void DrawSubtitles();

}  // namespace kestrum
