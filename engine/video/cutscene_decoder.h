// Decoding of one cutscene file held whole in memory: the Ogg demuxing, the
// first Theora stream (frames converted to RGB) and the first Vorbis stream
// (16-bit samples). It knows nothing of windows, textures, sound devices or
// clocks: the caller says what time it is and where pictures and samples go,
// so the same code serves the player, the tests and the fuzz targets.
//
// Every problem is logged under VIDEO with the file's name; a damaged file
// ends where the damage is, and nothing is ever read or written outside the
// file's bytes or the caller's buffers.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/ycbcr.h"

namespace kestrum {

struct VideoFormat {
  PictureRect picture;  // the shown part of the coded frame
  int frame_width = 0;
  int frame_height = 0;
  std::uint32_t fps_numerator = 0;
  std::uint32_t fps_denominator = 0;
  th_pixel_fmt pixel_format = TH_PF_420;

  double FrameSeconds() const { return double(fps_denominator) / double(fps_numerator); }
};

// "4:2:0", "4:2:2" or "4:4:4".
const char* ChromaName(th_pixel_fmt format);

class CutsceneDecoder {
 public:
  CutsceneDecoder();
  ~CutsceneDecoder();
  CutsceneDecoder(const CutsceneDecoder&) = delete;
  CutsceneDecoder& operator=(const CutsceneDecoder&) = delete;

  // Reads the headers of the file's streams and logs what it found. False
  // (with an ERROR line) when nothing in it can play: not Ogg, no Theora or
  // Vorbis stream, a failing Theora header, or a picture wider or taller than
  // `max_picture_side`. A failing Vorbis header only leaves the sound out.
  bool Open(std::vector<unsigned char> bytes, const std::string& name, int max_picture_side);

  bool has_video() const { return has_video_; }
  bool has_sound() const { return has_sound_; }
  const VideoFormat& video() const { return video_; }
  // 1 or 2; streams of more channels are mixed down to one.
  int sound_channels() const { return sound_channels_; }
  int sound_rate() const { return has_sound_ ? int(vorbis_info_.rate) : 0; }

  // Decodes every frame that starts at or before `seconds` (counted from
  // the first frame) and converts the last of them into `rgb`, picture
  // width x 3 bytes a row, top row first. Frames overtaken by a later one
  // are decoded but never converted (dropped); a frame is never converted
  // before its time. True when a new picture was written.
  bool AdvanceVideo(double seconds, unsigned char* rgb);
  // No frame is left to decode or show.
  bool video_ended() const { return !has_video_ || (video_done_ && !pending_); }
  // When the last frame decoded so far stops being shown.
  double video_end_seconds() const;

  // Up to `max_frames` interleaved 16-bit sample frames (sound_channels()
  // samples each); 0 once the sound has ended.
  int ReadSound(std::int16_t* out, int max_frames);
  bool sound_ended() const { return !has_sound_ || sound_done_; }

  // Frames decoded, converted (shown), overtaken (dropped), and converted
  // after their own time had passed (late).
  int frames_decoded() const { return frames_decoded_; }
  int frames_shown() const { return frames_shown_; }
  int frames_dropped() const { return frames_dropped_; }
  int frames_late() const { return frames_late_; }

 private:
  // The next whole page, damaged stretches skipped; false at the end.
  bool NextPage(ogg_page* page);
  // Hands a page to its stream; pages of other streams are dropped.
  void RoutePage(ogg_page* page);
  // NextPage and RoutePage; false at the end of the data.
  bool PumpPage();
  bool ReadHeaders();
  // Takes a stream's first page when it starts a Theora or Vorbis stream.
  void IdentifyStream(ogg_page* page);
  void TakeHeaderPackets();
  bool HeadersComplete() const;
  void FailSoundHeaders(int result);
  bool CheckVideoFormat(int max_picture_side);
  // Logs once when a stream ran out of data without its last page.
  void NoteStreamEnd(bool eos_seen);
  // Decodes the next video packet into the decoder's frame; false at the
  // end of the stream or at a damaged packet.
  bool DecodeVideoPacket();
  bool ConvertFrame(unsigned char* rgb);
  double FrameStart(std::int64_t index) const;

  std::string name_;
  std::vector<unsigned char> bytes_;
  std::size_t fed_ = 0;  // bytes handed to the sync layer so far
  bool data_ended_ = false;
  int pages_ = 0;
  bool junk_seen_ = false;
  bool junk_logged_ = false;
  bool cut_logged_ = false;
  bool sound_damage_logged_ = false;

  ogg_sync_state sync_{};
  ogg_stream_state video_stream_{};
  ogg_stream_state sound_stream_{};
  bool video_stream_open_ = false;
  bool sound_stream_open_ = false;
  bool video_stream_eos_ = false;
  bool sound_stream_eos_ = false;

  th_info theora_info_{};
  th_comment theora_comment_{};
  th_setup_info* theora_setup_ = nullptr;
  th_dec_ctx* theora_ = nullptr;
  int theora_headers_ = 0;
  bool theora_header_failed_ = false;

  vorbis_info vorbis_info_{};
  vorbis_comment vorbis_comment_{};
  vorbis_dsp_state vorbis_dsp_{};
  vorbis_block vorbis_block_{};
  bool vorbis_synthesis_open_ = false;
  int vorbis_headers_ = 0;
  bool vorbis_header_failed_ = false;

  bool has_video_ = false;
  bool has_sound_ = false;
  VideoFormat video_;
  int sound_channels_ = 0;

  // Video timing in frame indexes: the first frame's index is time 0.
  std::int64_t first_index_ = -1;
  std::int64_t last_index_ = -1;  // of the frame in the decoder
  bool pending_ = false;  // the decoder's frame is decoded but not yet due
  bool video_done_ = false;
  bool sound_done_ = false;

  int frames_decoded_ = 0;
  int frames_shown_ = 0;
  int frames_dropped_ = 0;
  int frames_late_ = 0;
};

// What a whole-file decode (DecodeCutscene) produces, in order.
class CutsceneSink {
 public:
  virtual ~CutsceneSink() = default;
  // Called with every frame (none dropped) at its start time.
  virtual void Picture(double seconds, const unsigned char* rgb, int width, int height) = 0;
  // Called with every run of samples, interleaved.
  virtual void Sound(const std::int16_t* samples, int frames, int channels, int rate) = 0;
};

// Decodes every frame and every sample of a file as fast as it can: the
// seam for tests, benchmarks and fuzzing. False when Open refuses the file.
bool DecodeCutscene(std::vector<unsigned char> bytes, const std::string& name, int max_picture_side,
                    CutsceneSink* sink);

}  // namespace kestrum
