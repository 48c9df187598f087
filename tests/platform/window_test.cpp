// The window, its events and the pump, in-process on a virtual display.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/keys.h"
#include "engine/platform/platform.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

// One call to the mouse callback. Button 0 with action 0 is a move, and buttons 1 and 2 with
// actions 1 and 2 are press and release, as the expected lists show.
struct MouseCall {
  int button, action, x, y;
  bool operator==(const MouseCall&) const = default;
};

// These are filled by the callbacks and shared by every test in the suite, so SetUp clears them.
std::vector<MouseCall> g_mouse;
std::vector<int> g_keys;
std::vector<std::pair<int, int>> g_resizes;
int g_idle_calls = 0;
int g_quit_after_idle = 1;

void OnMouse(int button, int action, int x, int y) { g_mouse.push_back({button, action, x, y}); }
void OnKey(int key) { g_keys.push_back(key); }
void OnResize(int w, int h) { g_resizes.push_back({w, h}); }
// Ends the pump after a set number of idle calls. Tests raise the limit to let more frames run.
void OnIdle() {
  if (++g_idle_calls >= g_quit_after_idle) PostQuit();
}

class WindowTest : public ::testing::Test {
 protected:
  // The window is made once for the whole suite, with its environment set before it is created.
  static void SetUpTestSuite() {
    setenv("DISPLAY", test::VirtualDisplay().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("KESTRUM_NONINTERACTIVE", "1", 1);
    PlatformCallbacks callbacks;
    callbacks.idle = OnIdle;
    callbacks.mouse = OnMouse;
    callbacks.key = OnKey;
    callbacks.resize = OnResize;
    SetPlatformCallbacks(callbacks);
    // 32 bits of depth and accumulation are more than the software renderer
    // offers: the closest format must be taken.
    CreateMainWindow(320, 240, 32, "Platform test", false);
  }
  static void TearDownTestSuite() { ShutdownPlatform(); }

  void SetUp() override {
    ASSERT_TRUE(HasRenderContext());
    // Let the display settle, then start from an empty queue.
    SDL_Delay(20);
    SDL_PumpEvents();
    // Events left over from earlier tests or from the window manager are dropped here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g_mouse.clear();
    g_keys.clear();
    g_resizes.clear();
    g_idle_calls = 0;
    g_quit_after_idle = 1;
  }

  static void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  static void PushButton(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Scancode scancode, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    // The key symbol is looked up from the scancode, as the current layout maps it.
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&e);
  }
  static void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowTest, MouseMessagesBecomeTheirCodes) {
  PushMotion(10, 20);
  PushButton(true, SDL_BUTTON_LEFT, 11, 21);
  PushButton(false, SDL_BUTTON_LEFT, 12, 22);
  PushButton(true, SDL_BUTTON_RIGHT, 13, 23);
  PushButton(false, SDL_BUTTON_RIGHT, 14, 24);
  // A double click is just a second press and release.
  PushButton(true, SDL_BUTTON_LEFT, 15, 25, 2);
  PushButton(false, SDL_BUTTON_LEFT, 15, 25, 2);
  // The middle button and the wheel are not delivered.
  PushButton(true, SDL_BUTTON_MIDDLE, 16, 26);
  PushButton(false, SDL_BUTTON_MIDDLE, 16, 26);
  RunMessagePump();
  // A double click arrives as a plain press and release, and the middle button produces no call.
  EXPECT_EQ(g_mouse, (std::vector<MouseCall>{{0, 0, 10, 20},
                                             {1, 1, 11, 21},
                                             {1, 2, 12, 22},
                                             {2, 1, 13, 23},
                                             {2, 2, 14, 24},
                                             {1, 1, 15, 25},
                                             {1, 2, 15, 25}}));
  EXPECT_EQ(g_idle_calls, 1) << "every pending event is handled before the frame";
}

TEST_F(WindowTest, KeyDownsReachTheKeyCallbackWithTheirCodes) {
  PushKey(SDL_SCANCODE_F10);
  PushKey(SDL_SCANCODE_PRINTSCREEN);
  PushKey(SDL_SCANCODE_A);
  PushKey(SDL_SCANCODE_A, false);
  PushKey(SDL_SCANCODE_KP_5);
  PushKey(SDL_SCANCODE_APPLICATION);
  PushKey(SDL_SCANCODE_ESCAPE);
  RunMessagePump();
  // Keypad 5 maps to its keypad code, while the key release and the application key give nothing.
  EXPECT_EQ(g_keys, (std::vector<int>{VK_F10, VK_SNAPSHOT, 'A', VK_NUMPAD0 + 5, VK_ESCAPE}));
}

TEST_F(WindowTest, ResizeRereadsTheClientRectangle) {
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 200);
  // The resize event arrives from the display asynchronously, so the pump is run for up to half a
  // second.
  for (int i = 0; i < 50 && g_resizes.empty(); ++i) {
    SDL_Delay(10);
    RunMessagePump();
  }
  ASSERT_FALSE(g_resizes.empty());
  EXPECT_EQ(g_resizes.back(), std::make_pair(300, 200));
  ClientRect client = GetClientRect();
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  // Restores the size the rest of the suite assumes.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 240);
}

TEST_F(WindowTest, CloseEndsThePumpOnceAndIsNotLeftBehind) {
  // The close must end the pump before the key is handled, leaving the key queued.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushKey(SDL_SCANCODE_A);
  RunMessagePump();
  EXPECT_EQ(g_idle_calls, 0) << "the close ended the pump before any frame";
  EXPECT_TRUE(g_keys.empty());
  // The next pump runs normally (and sees the key that followed).
  RunMessagePump();
  EXPECT_EQ(g_idle_calls, 1);
  EXPECT_EQ(g_keys, (std::vector<int>{'A'}));
}

TEST_F(WindowTest, PollEscapeRemovesOneEventWithoutDispatching) {
  EXPECT_EQ(PollEscape(), 0) << "empty queue";
  PushMotion(5, 5);
  PushKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(PollEscape(), 0) << "a mouse move is removed and is not Escape";
  // The first poll removed the mouse move, so this poll finds the Escape press.
  EXPECT_EQ(PollEscape(), 1);
  EXPECT_EQ(PollEscape(), 0);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(PollEscape(), 0) << "only a key-down counts";
  // The polled events were removed, not dispatched, so the callbacks see nothing.
  RunMessagePump();
  EXPECT_TRUE(g_mouse.empty());
  EXPECT_TRUE(g_keys.empty());
}

TEST_F(WindowTest, QuitTakenByTheEscapePollStillEndsThePump) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(PollEscape(), 0);
  // The polled quit is remembered as a flag, which the pump then ends on and clears.
  EXPECT_TRUE(QuitRequested()) << "what a blocking wait ends on";
  RunMessagePump();
  EXPECT_EQ(g_idle_calls, 0);
  EXPECT_FALSE(QuitRequested()) << "the pump spent it";
}

TEST_F(WindowTest, QuitPostedBeforeThePumpEndsItAtOnce) {
  PostQuit();
  RunMessagePump();
  EXPECT_EQ(g_idle_calls, 0);
  // With three idle calls allowed, the earlier quit does not end this pump early.
  g_quit_after_idle = 3;
  RunMessagePump();
  EXPECT_EQ(g_idle_calls, 3);
}

TEST_F(WindowTest, ScreenshotsReadTheBackBufferBeforeTheSwap) {
  test::GameFolder folder;
  glViewport(0, 0, 320, 240);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Saves at once from the back buffer, with no frame being presented.
  ASSERT_TRUE(SaveBackBuffer(folder.File("now.ppm").c_str()));
  std::string now = folder.Read("now.ppm");
  ASSERT_EQ(now.size(), std::string("P6\n320 240\n255\n").size() + 320 * 240 * 3);
  // PPM rows run from the top, so the last three bytes are the bottom-right pixel.
  EXPECT_EQ(now.substr(now.size() - 3), std::string("\xff\x00\x00", 3));

  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Top-left green square, so the row order shows.
  glEnable(GL_SCISSOR_TEST);
  // OpenGL counts rows from the bottom, so y = 230 with a height of 10 covers the top 10 rows of a
  // 240-row view.
  glScissor(0, 230, 10, 10);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // The request is only stored here; the file is written when the frame is presented.
  ASSERT_TRUE(RequestScreenshot(folder.File("next.ppm").c_str()));
  EXPECT_FALSE(folder.Exists("next.ppm")) << "taken when the frame is presented";
  Present();
  std::string next = folder.Read("next.ppm");
  ASSERT_EQ(next.size(), now.size());
  std::size_t header = next.size() - 320 * 240 * 3;
  EXPECT_EQ(next.substr(header, 3), std::string("\x00\xff\x00", 3)) << "top-left";
  EXPECT_EQ(next.substr(next.size() - 3), std::string("\x00\x00\xff", 3)) << "bottom-right";

  Present();
  // An empty path is refused at the request.
  EXPECT_FALSE(RequestScreenshot(""));
}

}  // namespace
}  // namespace kestrum
