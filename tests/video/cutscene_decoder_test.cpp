// Cutscene decoding without a window or sound device: ffmpeg-made files of
// colour bars and a tone in each chroma layout, frame timing with a clock,
// and damaged files, which must end cleanly with their log line.
#include "engine/video/cutscene_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;

// Side of the square video texture passed to every decode; the huge.ogg case is refused for
// exceeding it.
constexpr int kSlotSide = 1024;

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Any non-zero exit throws with the command in the message, so failing to make the media cannot
// pass unnoticed.
void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The test source: ffmpeg's moving colour-bar pattern, and a 440 Hz tone.
std::string Source(int width, int height) {
  // 25 frames a second, so frame i is due at i/25 s, which every timing check below relies on.
  return "-f lavfi -i testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=25";
}

// Collects what a decode delivers: every picture with its time, and the first channel of the sound
// as floats.
struct Decoded : CutsceneSink {
  std::vector<double> times;
  std::vector<std::vector<unsigned char>> pictures;
  int width = 0, height = 0;
  std::vector<float> left;
  int channels = 0, rate = 0;

  void Picture(double seconds, const unsigned char* rgb, int w, int h) override {
    times.push_back(seconds);
    // A picture is w*h*3 bytes of RGB; copying it keeps the stored pictures independent of the
    // buffer passed in.
    pictures.emplace_back(rgb, rgb + std::size_t(w) * h * 3);
    width = w;
    height = h;
  }
  void Sound(const std::int16_t* samples, int frames, int ch, int r) override {
    channels = ch;
    rate = r;
    // Samples are interleaved by channel, so index i*ch is channel 0 of frame i; dividing by 32768
    // maps int16 into [-1, 1).
    for (int i = 0; i < frames; ++i) left.push_back(samples[i * ch] / 32768.0f);
  }
  // Zero until sound arrives, which avoids dividing by a zero rate.
  double Seconds() const { return rate > 0 ? double(left.size()) / rate : 0; }
  double Frequency() const {
    int rises = 0;
    // Counts upward zero crossings, one per period, so crossings over duration gives the
    // frequency: a 1 s 440 Hz tone gives about 440.
    for (std::size_t i = 1; i < left.size(); ++i) rises += left[i - 1] < 0 && left[i] >= 0;
    return rises / Seconds();
  }
};

// Files are made once for the whole program; each test logs into a folder
// of its own.
class CutsceneDecoderTest : public ::testing::Test {
 protected:
  // Runs once before all tests. It encodes Theora/Vorbis files in three chroma layouts (4:4:4 at
  // an odd size), a video-only file and a sound-only file, plus raw RGB references for both sizes.
  static void SetUpTestSuite() {
    // Held by pointer so the files outlive single tests; TearDownTestSuite deletes it.
    media_ = new GameFolder();
    const std::string dir = media_->path() + "/";
    const std::string tone = " -f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 ";
    const std::string encode = " -c:v libtheora -q:v 8 -c:a libvorbis -y -v error ";
    Shell("ffmpeg " + Source(320, 240) + tone + "-pix_fmt yuv420p" + encode + dir + "420.ogg");
    Shell("ffmpeg " + Source(320, 240) + tone + "-pix_fmt yuv422p" + encode + dir + "422.ogg");
    Shell("ffmpeg " + Source(317, 237) + tone + "-pix_fmt yuv444p" + encode + dir + "444.ogg");
    Shell("ffmpeg " + Source(320, 240) + " -t 1 -an" + encode + dir + "silent.ogg");
    Shell("ffmpeg" + tone + "-vn" + encode + dir + "tone.ogg");
    // Unencoded rgb24 dumps of the same source are the references that decoded pictures are
    // compared with.
    for (const char* size : {"320x240", "317x237"})
      Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=" + std::string(size) +
          ":rate=25 -t 1 -f rawvideo -pix_fmt rgb24 " + dir + size + ".rgb");
  }
  static void TearDownTestSuite() {
    delete media_;
    media_ = nullptr;
  }

  // Each test works in its own folder_, so kestrum.log holds that test's lines alone.
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    ApplySettingsDefaults();
    SetSwitch(SET_LOG, true);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  // Returns a copy, so a test can alter the bytes without touching the shared file.
  static std::vector<unsigned char> Media(const std::string& name) { return Bytes(media_->Read(name)); }
  std::vector<std::string> VideoLog() const {
    return test::LogMessagesOf(folder_.Read("kestrum.log"), "VIDEO");
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : VideoLog())
      if (l == line) return true;
    return false;
  }
  // Mean absolute difference between a picture and frame `index` of the
  // source, over every channel of every pixel.
  static double Difference(const std::vector<unsigned char>& picture, const std::string& size, int index) {
    // picture.size() gives the frame size, so one reference file serves any frame. A frame index
    // past the reference's end returns 255, the worst possible mean.
    const std::string reference = media_->Read(size + ".rgb");
    const std::size_t frame_bytes = picture.size();
    if (reference.size() < (index + 1) * frame_bytes) return 255;
    double sum = 0;
    // For 320x240, frame_bytes is 230400, so frame 9 starts at byte 2073600.
    for (std::size_t i = 0; i < frame_bytes; ++i)
      sum += std::abs(int(picture[i]) - int(static_cast<unsigned char>(reference[index * frame_bytes + i])));
    return sum / double(frame_bytes);
  }

  static GameFolder* media_;
  GameFolder folder_;
  char previous_[4096];
};

GameFolder* CutsceneDecoderTest::media_ = nullptr;

TEST_F(CutsceneDecoderTest, ColourBarsAndToneDecodeInEveryLayout) {
  struct Case {
    const char* file;
    const char* size;
    const char* stream_line;
  };
  const Case cases[] = {
      {"420.ogg", "320x240", "Video stream: 320x240 at 25 frames a second, chroma 4:2:0"},
      {"422.ogg", "320x240", "Video stream: 320x240 at 25 frames a second, chroma 4:2:2"},
      {"444.ogg", "317x237", "Video stream: 317x237 at 25 frames a second, chroma 4:4:4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded out;
    // Decoding to the end must succeed and log the stream line naming the layout.
    ASSERT_TRUE(DecodeCutscene(Media(c.file), c.file, kSlotSide, &out));
    EXPECT_TRUE(Logged(c.stream_line));
    EXPECT_TRUE(Logged("Audio stream: 1 channels at 44100 Hz"));
    // One second at 25 frames a second gives 25 pictures, with frame i timed at i/25 s.
    ASSERT_EQ(out.pictures.size(), 25u);
    double worst = 0;
    for (std::size_t i = 0; i < out.pictures.size(); ++i) {
      EXPECT_NEAR(out.times[i], i / 25.0, 1e-9);
      worst = std::max(worst, Difference(out.pictures[i], c.size, int(i)));
    }
    // Theora is lossy, so a mean error under 6 of 255 counts as a match.
    EXPECT_LT(worst, 6.0);
    // The pattern moves, so a frame never matches a later one.
    EXPECT_GT(Difference(out.pictures[0], c.size, 24), 2 * worst);
    EXPECT_EQ(out.channels, 1);
    EXPECT_EQ(out.rate, 44100);
    EXPECT_NEAR(out.Seconds(), 1.0, 0.03);
    EXPECT_NEAR(out.Frequency(), 440, 3);
  }
  // Clean files log no warnings.
  for (const std::string& line : VideoLog()) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
}

TEST_F(CutsceneDecoderTest, EachStreamAlonePlaysWhatItHas) {
  Decoded video;
  // A missing stream is not a failure: each file opens, yields what it has, and logs which stream
  // it lacks.
  ASSERT_TRUE(DecodeCutscene(Media("silent.ogg"), "silent.ogg", kSlotSide, &video));
  EXPECT_EQ(video.pictures.size(), 25u);
  EXPECT_TRUE(video.left.empty());
  Decoded sound;
  ASSERT_TRUE(DecodeCutscene(Media("tone.ogg"), "tone.ogg", kSlotSide, &sound));
  EXPECT_TRUE(sound.pictures.empty());
  EXPECT_NEAR(sound.Seconds(), 1.0, 0.03);
  EXPECT_TRUE(Logged("silent.ogg has no sound"));
  EXPECT_TRUE(Logged("tone.ogg has no video stream; only its sound plays"));
}

// Drives the decoder by hand with a clock in seconds; AdvanceVideo returns true when it wrote a
// new picture into rgb.
TEST_F(CutsceneDecoderTest, FramesAreShownWhenDueAndOvertakenOnesDropped) {
  CutsceneDecoder decoder;
  ASSERT_TRUE(decoder.Open(Media("420.ogg"), "420.ogg", kSlotSide));
  std::vector<unsigned char> rgb(320 * 240 * 3);
  EXPECT_TRUE(decoder.AdvanceVideo(0.0, rgb.data()));
  EXPECT_LT(Difference(rgb, "320x240", 0), 6.0);
  // Not yet time for the second frame.
  EXPECT_FALSE(decoder.AdvanceVideo(0.0399, rgb.data()));
  EXPECT_TRUE(decoder.AdvanceVideo(0.04, rgb.data()));
  // A slow caller: frames 2 to 9 are due, only the last of them is shown.
  EXPECT_TRUE(decoder.AdvanceVideo(0.39, rgb.data()));
  EXPECT_LT(Difference(rgb, "320x240", 9), 6.0);
  EXPECT_EQ(decoder.frames_shown(), 3);
  EXPECT_EQ(decoder.frames_dropped(), 7);
  EXPECT_EQ(decoder.frames_late(), 0);
  // The shown frame's end: frame 9 at 0.36 plus one frame of 0.04 gives 0.4.
  EXPECT_NEAR(decoder.video_end_seconds(), 0.4, 1e-9);
  EXPECT_FALSE(decoder.video_ended());
  // A time far past the end shows the last frame, 24, and marks the video ended at 25/25 = 1.0 s.
  EXPECT_TRUE(decoder.AdvanceVideo(100, rgb.data()));
  EXPECT_LT(Difference(rgb, "320x240", 24), 6.0);
  EXPECT_TRUE(decoder.video_ended());
  EXPECT_NEAR(decoder.video_end_seconds(), 1.0, 1e-9);
}

// Rewrites bytes of the file's first page (the Theora identification
// header ffmpeg writes first) and mends the page's checksum.
std::vector<unsigned char> PatchIdHeader(std::vector<unsigned char> bytes,
                                         const std::vector<std::pair<int, unsigned char>>& patches) {
  // libogg splits the bytes into pages; the first page's body is edited and its CRC recomputed,
  // then header and body are copied back over the same bytes, so the length is unchanged.
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, long(bytes.size()));
  ogg_page page;
  EXPECT_EQ(ogg_sync_pageout(&sync, &page), 1);
  EXPECT_EQ(std::memcmp(page.body, "\x80theora", 7), 0);
  // Offsets count from the start of the page body, where the 7-byte signature checked above sits.
  for (auto [offset, value] : patches) page.body[offset] = value;
  ogg_page_checksum_set(&page);
  std::memcpy(bytes.data(), page.header, std::size_t(page.header_len));
  std::memcpy(bytes.data() + page.header_len, page.body, std::size_t(page.body_len));
  // The copies above must come first, since page points into the sync buffer that ogg_sync_clear
  // frees.
  ogg_sync_clear(&sync);
  return bytes;
}

// The bytes up to the first page that carries data rather than headers.
std::vector<unsigned char> HeadersOnly(const std::vector<unsigned char>& bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, long(bytes.size()));
  ogg_page page;
  std::size_t end = 0;
  // Leading header pages carry granule position 0; the first page with any other value stops the
  // loop, so end covers the header pages only.
  while (ogg_sync_pageout(&sync, &page) == 1 && ogg_page_granulepos(&page) == 0)
    end += std::size_t(page.header_len + page.body_len);
  ogg_sync_clear(&sync);
  return {bytes.begin(), bytes.begin() + std::ptrdiff_t(end)};
}

TEST_F(CutsceneDecoderTest, DamagedFilesEndCleanlyWithTheirLogLine) {
  const std::vector<unsigned char> good = Media("420.ogg");
  std::vector<unsigned char> junk(20000);
  // Fixed seed, so the junk bytes are the same on every run.
  std::srand(7);
  for (unsigned char& b : junk) b = static_cast<unsigned char>(std::rand());
  std::vector<unsigned char> scrambled = good;
  // XOR over 3000 bytes a third of the way in damages data while the headers still parse, as the
  // case below expects the file to open.
  for (std::size_t i = good.size() / 3; i < good.size() / 3 + 3000; ++i) scrambled[i] ^= 0x5A;

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool opens;
    std::string line;
    int max_frames;
  };
  // max_frames bounds the pictures: the cut files yield at most 24 of the 25, and files that are
  // refused yield none.
  const Case cases[] = {
      {"cut.ogg", {good.begin(), good.begin() + std::ptrdiff_t(good.size() * 6 / 10) + 17}, true,
       "WARNING | Cutscene : cut.ogg is cut short", 24},
      {"headers.ogg", HeadersOnly(good), true, "WARNING | Cutscene : headers.ogg is cut short", 0},
      {"junk.ogg", junk, false, "ERROR | Cutscene : junk.ogg is not an Ogg file", 0},
      {"empty.ogg", {}, false, "ERROR | Cutscene : empty.ogg is not an Ogg file", 0},
      {"scrambled.ogg", scrambled, true, "WARNING | Cutscene : damaged data skipped in scrambled.ogg", 24},
      {"huge.ogg",
       PatchIdHeader(good, {{10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0x0F}, {15, 0xFF}, {16, 0xF0},
                            {17, 0x0F}, {18, 0xFF}, {19, 0xF0}, {20, 0}, {21, 0}}),
       false, "ERROR | Cutscene : huge.ogg is 1048560x1048560, larger than the video texture (1024)", 0},
      {"version.ogg", PatchIdHeader(good, {{7, 9}}), false, "ERROR | Cutscene : Theora header error -22 in version.ogg",
       0},
      {"rate.ogg", PatchIdHeader(good, {{22, 0}, {23, 0}, {24, 0}, {25, 1}, {26, 0xFF}, {27, 0xFF}}), false,
       "ERROR | Cutscene : rate.ogg has no usable frame rate (1/4294901761)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded out;
    // The result says whether the file opened. Damage found after opening still gives true and
    // shows only in its log line.
    EXPECT_EQ(DecodeCutscene(c.bytes, c.name, kSlotSide, &out), c.opens);
    EXPECT_TRUE(Logged(c.line)) << testing::PrintToString(VideoLog());
    EXPECT_LE(out.pictures.size(), std::size_t(c.max_frames));
    // No case may yield more sound than the 1 s the source holds.
    EXPECT_LE(out.Seconds(), 1.0);
  }
}

}  // namespace
}  // namespace kestrum
