// A test playing the real program on the virtual display: finds the game's
// window, moves the pointer and clicks through real X input (xdotool), and
// reads back what the window shows. Start using it only once the game's log
// shows the main loop running (RunWhilePlaying waits for it): a command
// started while the harness is still starting the engine could inherit the
// engine's pipes.
#pragma once

#include <functional>
#include <string>

#include "tests/harness/game_folder.h"
#include "tests/harness/picture.h"
#include "tests/harness/process.h"

namespace kestrum::test {

void Pause(int milliseconds);

class Player {
 public:
  // The window titled `title` on the test's virtual display, looked for for
  // up to twenty seconds; found() tells whether it was.
  explicit Player(const std::string& title = "Greywell");
  bool found() const { return !window_.empty(); }

  // Pointer motion to window position (x, y), then button clicks (1 left,
  // 3 right), each a press and release.
  void MoveTo(int x, int y) const;
  void Click(int button) const;
  void ClickAt(int x, int y, int button) const;
  // A key press and release on the focused window (an xdotool key name).
  void Key(const std::string& key) const;
  // The key pressed and held, then let go.
  void KeyDown(const std::string& key) const;
  void KeyUp(const std::string& key) const;
  // What the window shows now (empty when it cannot be read).
  Picture Grab() const;
  // Grabs the window until the picture passes `test` or `milliseconds` have
  // passed, so a check waits for a fade or a highlight however slowly the
  // engine runs (under a sanitizer); the last picture grabbed.
  template <class Test>
  Picture GrabUntil(Test test, int milliseconds) const {
    Picture picture;
    for (int waited = 0; waited <= milliseconds; waited += 100) {
      picture = Grab();
      if (!picture.empty() && test(picture)) break;
      Pause(100);
    }
    return picture;
  }
  void Close() const;
  void Resize(int width, int height) const;
  // The window's X property as xprop prints it ("WM_CLASS(STRING) = ...").
  std::string Property(const std::string& name) const;

 private:
  bool Run(const std::string& command) const;
  std::string display_;
  std::string window_;
};

// A run of the real program on the virtual display (the x11 driver only, so
// that a display that cannot be reached fails plainly) while `play` drives
// it on a thread of its own, from the moment the main loop runs and the
// window is found; `played` tells whether `play` returned true, which it
// does when it got to its end.
struct PlayedRun : RunResult {
  bool played = false;
};
PlayedRun RunWhilePlaying(const GameFolder& game, double timeout_seconds, const std::function<bool(Player&)>& play,
                          RunOptions options = {});

// The six faces of the node "gate" (gate_n.jpg to gate_down.jpg), copied
// into the game from a folder of the build ("test-faces" or "sample").
void CopyGateFaces(const GameFolder& game, const std::string& folder);

// The share of light (text) pixels in the band below the picture of a
// 1024 x 768 window; -1 when nothing was grabbed.
double TextInBand(const Picture& picture);

// Waits up to a minute for the file to appear in the game folder.
bool WaitForFile(const GameFolder& game, const std::string& name);
// Waits up to a minute for the game's log to contain the text.
bool WaitForLog(const GameFolder& game, const std::string& text);

}  // namespace kestrum::test
