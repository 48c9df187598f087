/*
 * Drives the game's window on the test display by running the X tools xdotool, import and xprop
 * through the shell. Output collects a command's standard output through popen, and Run keeps only
 * whether the command succeeded. A Player looks up its window id once, in the constructor, and
 * every later action passes that id to xdotool. RunWhilePlaying runs the engine on the calling
 * thread while a second thread waits for the main loop in the log, builds a Player and plays; the
 * engine's end is awaited first, then the thread is joined.
 */
#include "tests/harness/player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kestrum::test {

namespace {

// All a command prints on the display (binary safe). The pipe is
// close-on-exec, so a program started meanwhile holds no copy of it.
std::string Output(const std::string& display, const std::string& command) {
  // timeout 20 bounds every command so a stuck tool cannot stall the read loop, and stderr is
  // dropped so only the command's own output is collected.
  const std::string line = "DISPLAY=" + display + " timeout 20 " + command + " 2>/dev/null";
  std::FILE* pipe = popen(line.c_str(), "re");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  return text;
}

}  // namespace

Player::Player(const std::string& title) : display_(VirtualDisplay()) {
  // 200 searches with 100 ms pauses make the twenty seconds; the search is repeated because the
  // window may not be mapped yet when the player starts.
  for (int attempt = 0; attempt < 200 && window_.empty(); ++attempt) {
    // The anchors make xdotool match only the exact title; it prints one window id per line.
    std::string id = Output(display_, "xdotool search --name '^" + title + "$'");
    // When several windows match, only the first id is kept.
    if (const std::size_t end = id.find('\n'); end != std::string::npos) id.resize(end);
    window_ = id;
    if (window_.empty()) Pause(100);
  }
}

bool Player::Run(const std::string& command) const {
  // Output is thrown away; std::system returns 0 only when the shell's command exits with status
  // 0.
  const std::string line = "DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

void Player::MoveTo(int x, int y) const {
  Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
}

void Player::Click(int button) const { Run("xdotool click " + std::to_string(button)); }

void Player::ClickAt(int x, int y, int button) const {
  // Moving and clicking in one xdotool call lets the click land at the new position with no other
  // command between them.
  Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click " +
      std::to_string(button));
}

void Player::Key(const std::string& key) const {
  // --sync waits until the window really has focus, since the key event goes to whichever window
  // is focused.
  Run("xdotool windowfocus --sync " + window_ + " key " + key);
}

void Player::KeyDown(const std::string& key) const {
  Run("xdotool windowfocus --sync " + window_ + " keydown " + key);
}

void Player::KeyUp(const std::string& key) const { Run("xdotool windowfocus --sync " + window_ + " keyup " + key); }

// import writes an 8-bit binary PPM to standard output; when it fails, Picture gets bytes that are
// no PPM and stays empty.
Picture Player::Grab() const { return Picture(Output(display_, "import -window " + window_ + " -depth 8 ppm:-")); }

void Player::Close() const { Run("xdotool windowclose " + window_); }

void Player::Resize(int width, int height) const {
  Run("xdotool windowsize " + window_ + " " + std::to_string(width) + " " + std::to_string(height));
}

std::string Player::Property(const std::string& name) const {
  std::string text = Output(display_, "xprop -id " + window_ + " " + name);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool WaitForFile(const GameFolder& game, const std::string& name) {
  for (int i = 0; i < 600; ++i) {
    if (game.Exists(name)) return true;
    Pause(100);
  }
  return false;
}

PlayedRun RunWhilePlaying(const GameFolder& game, double timeout_seconds, const std::function<bool(Player&)>& play,
                          RunOptions options) {
  // The caller's options are overridden here: a display always, the x11 driver and this call's
  // time limit.
  options.display = true;
  options.env.push_back({"SDL_VIDEODRIVER", "x11"});
  options.timeout_seconds = timeout_seconds;
  // The log an earlier run left in the folder must not start the player
  // before this run's engine.
  std::remove(game.File("kestrum.log").c_str());
  // Written by the player thread and read only after join, which orders the two.
  bool played = false;
  std::thread player_thread([&] {
    // If the line never appears within a minute, the thread ends and played stays false.
    if (!WaitForLog(game, "Entering main loop...")) return;
    Player player;
    if (player.found()) played = play(player);
  });
  PlayedRun run;
  // The engine runs on this thread until it exits or the time limit stops it; its result fills the
  // RunResult part of run.
  static_cast<RunResult&>(run) = RunKestrum(game, options);
  player_thread.join();
  run.played = played;
  return run;
}

void CopyGateFaces(const GameFolder& game, const std::string& folder) {
  for (const char* side : {"n", "s", "w", "e", "up", "down"}) {
    const std::string name = std::string("gate_") + side + ".jpg";
    // The source path is the named folder beside the binary folder; each face keeps its file name
    // in the game.
    game.CopyIn(BinDir() + "/../" + folder + "/" + name, name);
  }
}

double TextInBand(const Picture& picture) {
  // Rows 706 to 767 across the whole 1024-pixel width; a pixel counts as text when red and green
  // exceed 150 and blue exceeds 120.
  return picture.empty() ? -1 : picture.Share(0, 706, 1023, 767, [](int r, int g, int b) {
    return r > 150 && g > 150 && b > 120;
  });
}

bool WaitForLog(const GameFolder& game, const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    // The whole log is read again on each poll; 600 polls 100 ms apart make the minute.
    if (game.Read("kestrum.log").find(text) != std::string::npos) return true;
    Pause(100);
  }
  return false;
}

}  // namespace kestrum::test
