// A test playing the real program on the virtual display: finds the game's
// window, moves the pointer and clicks through real X input (xdotool), and
// reads back what the window shows. Start using it only once the game's log
// shows the main loop running (WaitForLog): a command started while the
// harness is still starting the engine could inherit the engine's pipes.
#pragma once

#include <string>

#include "tests/harness/game_folder.h"

namespace kestrum::test {

// A binary PPM picture for pixel checks; empty when the bytes are no PPM.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  Picture() = default;
  explicit Picture(const std::string& ppm);
  bool empty() const { return rgb.empty(); }
  // The share of pixels in the rectangle (y from the top, bounds included)
  // that pass the test.
  template <class Test>
  double Share(int x0, int y0, int x1, int y1, Test test) const {
    int passed = 0, total = 0;
    for (int y = y0; y <= y1 && y < height; ++y)
      for (int x = x0; x <= x1 && x < width; ++x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (std::size_t(y) * width + x) * 3;
        passed += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
        ++total;
      }
    return total > 0 ? double(passed) / total : 0;
  }
};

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

 private:
  bool Run(const std::string& command) const;
  std::string display_;
  std::string window_;
};

// Waits up to a minute for the file to appear in the game folder.
bool WaitForFile(const GameFolder& game, const std::string& name);
// Waits up to a minute for the game's log to contain the text.
bool WaitForLog(const GameFolder& game, const std::string& text);

}  // namespace kestrum::test
