/*
 * Decodes one cutscene file held in memory. NextPage feeds the bytes to the Ogg sync layer in
 * chunks, and RoutePage hands each page, by serial number, to the Theora stream or the Vorbis
 * stream chosen when its opening page was seen. Open must come first: it reads the header packets,
 * checks the picture, allocates the Theora decoder and starts Vorbis synthesis. After that,
 * AdvanceVideo and ReadSound pull pages on demand through the same sync state, so a page read for
 * one stream may belong to the other and waits queued in that stream. Video time is counted in
 * frame indexes from the first decoded frame.
 */
#include "engine/video/cutscene_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/log.h"

namespace kestrum {

namespace {

// Bytes handed to the Ogg sync layer at a time; a page is at most 65307.
constexpr std::size_t kFeedChunk = 4096;
// A frame more than this many frames after the previous one is damage, not
// a pause: waiting for it would hold the cutscene for hours.
constexpr std::int64_t kMaxFrameJump = 1000;
// Slower videos are refused for the same reason.
constexpr double kLongestFrameSeconds = 10.0;
// The coded frame may exceed the picture by its offset (at most 255) and
// the rounding to whole 16-sample blocks.
constexpr int kFrameSlack = 256 + 16;

// Only a packet of at least seven bytes reaches memcmp, so a short first packet is refused without
// reading past it.
bool IsTheoraIdHeader(const ogg_packet& op) {
  return op.bytes >= 7 && std::memcmp(op.packet, "\x80theora", 7) == 0;
}

std::int16_t ToSample(float value) {
  // NaN ends up at -1 too, and never reaches the integer conversion.
  if (!(value > -1.0f)) value = -1.0f;
  if (!(value < 1.0f)) value = 1.0f;
  // Rounds half away from zero. For example, 0.5 gives 16384, and -1 gives -32767.5, which the
  // conversion truncates to -32767.
  return static_cast<std::int16_t>(value * 32767.0f + (value >= 0 ? 0.5f : -0.5f));
}

}  // namespace

const char* ChromaName(th_pixel_fmt format) {
  switch (format) {
    case TH_PF_420: return "4:2:0";
    case TH_PF_422: return "4:2:2";
    case TH_PF_444: return "4:4:4";
    default: return "unknown";
  }
}

// All the library structs the destructor clears come into use here. The stream states and the
// Vorbis dsp/block are initialized only later, which is why they carry open flags.
CutsceneDecoder::CutsceneDecoder() {
  ogg_sync_init(&sync_);
  th_info_init(&theora_info_);
  th_comment_init(&theora_comment_);
  vorbis_info_init(&vorbis_info_);
  vorbis_comment_init(&vorbis_comment_);
}

// Stream states and the Vorbis dsp and block are cleared only when their flags say they were
// initialized, since clearing an uninitialized one would free garbage.
CutsceneDecoder::~CutsceneDecoder() {
  if (theora_ != nullptr) th_decode_free(theora_);
  if (theora_setup_ != nullptr) th_setup_free(theora_setup_);
  th_comment_clear(&theora_comment_);
  th_info_clear(&theora_info_);
  if (vorbis_synthesis_open_) {
    vorbis_block_clear(&vorbis_block_);
    vorbis_dsp_clear(&vorbis_dsp_);
  }
  vorbis_comment_clear(&vorbis_comment_);
  vorbis_info_clear(&vorbis_info_);
  if (video_stream_open_) ogg_stream_clear(&video_stream_);
  if (sound_stream_open_) ogg_stream_clear(&sound_stream_);
  ogg_sync_clear(&sync_);
}

// If pageout returns 1, a page is ready. A negative result means sync was lost and bytes were
// skipped, so it tries again. Zero means more data is needed, so the next chunk is fed. It returns
// false only when every byte has been fed and no page remains.
bool CutsceneDecoder::NextPage(ogg_page* page) {
  for (;;) {
    int result = ogg_sync_pageout(&sync_, page);
    if (result == 1) {
      // Skipped bytes are told of once a page follows them; a file without
      // any page gets the line that it is no Ogg file instead.
      if (junk_seen_ && !junk_logged_)
        Log(LOG_VIDEO, "WARNING | Cutscene : damaged data skipped in %s", name_.c_str());
      junk_logged_ = junk_seen_;
      ++pages_;
      return true;
    }
    if (result < 0) {
      junk_seen_ = true;
      continue;
    }
    // data_ended_ lets NoteStreamEnd tell a file that is cut short from one that ended properly.
    if (fed_ >= bytes_.size()) {
      data_ended_ = true;
      return false;
    }
    // For a 10000-byte file the chunks are 4096, 4096 and 1808 bytes.
    const std::size_t chunk = std::min(kFeedChunk, bytes_.size() - fed_);
    char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(chunk));
    if (buffer == nullptr) {
      data_ended_ = true;
      return false;
    }
    std::memcpy(buffer, bytes_.data() + fed_, chunk);
    ogg_sync_wrote(&sync_, static_cast<long>(chunk));
    fed_ += chunk;
  }
}

// The EOS flags tell the decode loops not to pull more pages for a stream that has ended.
void CutsceneDecoder::RoutePage(ogg_page* page) {
  const int serial = ogg_page_serialno(page);
  if (video_stream_open_ && serial == video_stream_.serialno) {
    ogg_stream_pagein(&video_stream_, page);
    if (ogg_page_eos(page)) video_stream_eos_ = true;
  } else if (sound_stream_open_ && serial == sound_stream_.serialno) {
    ogg_stream_pagein(&sound_stream_, page);
    if (ogg_page_eos(page)) sound_stream_eos_ = true;
  }
}

bool CutsceneDecoder::PumpPage() {
  ogg_page page;
  if (!NextPage(&page)) return false;
  RoutePage(&page);
  return true;
}

// The page goes into a scratch stream state first. On success the struct is copied into the
// member, which then owns its buffers, and the return skips ogg_stream_clear so they are not freed
// twice. Only the first Theora and the first Vorbis stream are taken; any later one is cleared
// here.
void CutsceneDecoder::IdentifyStream(ogg_page* page) {
  ogg_stream_state test;
  ogg_stream_init(&test, ogg_page_serialno(page));
  ogg_stream_pagein(&test, page);
  ogg_packet op;
  if (ogg_stream_packetout(&test, &op) == 1) {
    if (!video_stream_open_ && !theora_header_failed_ && IsTheoraIdHeader(op)) {
      int result = th_decode_headerin(&theora_info_, &theora_comment_, &theora_setup_, &op);
      if (result > 0) {
        video_stream_ = test;
        video_stream_open_ = true;
        theora_headers_ = 1;
        return;
      }
      Log(LOG_VIDEO, "ERROR | Cutscene : Theora header error %d in %s", result, name_.c_str());
      theora_header_failed_ = true;
    } else if (!sound_stream_open_ && !vorbis_header_failed_ && vorbis_synthesis_idheader(&op)) {
      int result = vorbis_synthesis_headerin(&vorbis_info_, &vorbis_comment_, &op);
      if (result == 0) {
        sound_stream_ = test;
        sound_stream_open_ = true;
        vorbis_headers_ = 1;
        return;
      }
      FailSoundHeaders(result);
    }
  }
  ogg_stream_clear(&test);
}

// Setting the flag stops later Vorbis opening pages from being tried. Closing the stream makes
// RoutePage drop its remaining pages, and it also ends the Vorbis loop in TakeHeaderPackets.
void CutsceneDecoder::FailSoundHeaders(int result) {
  Log(LOG_VIDEO, "WARNING | Cutscene : Vorbis header error %d in %s, the sound is left out", result,
      name_.c_str());
  vorbis_header_failed_ = true;
  if (sound_stream_open_) ogg_stream_clear(&sound_stream_);
  sound_stream_open_ = false;
}

// Each codec needs three header packets. A zero from packetout means more pages are needed, so the
// loop waits, while a negative one is a gap in the headers and counts as a bad header.
void CutsceneDecoder::TakeHeaderPackets() {
  ogg_packet op;
  while (video_stream_open_ && !theora_header_failed_ && theora_headers_ < 3) {
    int got = ogg_stream_packetout(&video_stream_, &op);
    if (got == 0) break;
    // A data packet (0) before the last header is as wrong as a bad header.
    int result = got < 0 ? TH_EBADHEADER
                         : th_decode_headerin(&theora_info_, &theora_comment_, &theora_setup_, &op);
    if (result <= 0) {
      Log(LOG_VIDEO, "ERROR | Cutscene : Theora header error %d in %s", result, name_.c_str());
      theora_header_failed_ = true;
      break;
    }
    ++theora_headers_;
  }
  while (sound_stream_open_ && vorbis_headers_ < 3) {
    int got = ogg_stream_packetout(&sound_stream_, &op);
    if (got == 0) break;
    int result = got < 0 ? OV_EBADHEADER : vorbis_synthesis_headerin(&vorbis_info_, &vorbis_comment_, &op);
    if (result != 0) {
      FailSoundHeaders(result);
      break;
    }
    ++vorbis_headers_;
  }
}

// A stream that was never opened counts as complete.
bool CutsceneDecoder::HeadersComplete() const {
  return (!video_stream_open_ || theora_headers_ == 3) && (!sound_stream_open_ || vorbis_headers_ == 3);
}

// Opening pages come first. The first page that is not an opening page ends the declaring phase,
// and from then on pages are routed to the streams taken.
bool CutsceneDecoder::ReadHeaders() {
  // Every stream starts with a page of its own before any data page.
  bool declaring = true;
  ogg_page page;
  while (NextPage(&page)) {
    if (declaring && ogg_page_bos(&page)) {
      IdentifyStream(&page);
    } else {
      declaring = false;
      RoutePage(&page);
    }
    TakeHeaderPackets();
    if (theora_header_failed_) return false;
    // No usable stream was declared, so reading further cannot help.
    if (!declaring && !video_stream_open_ && !sound_stream_open_) break;
    if (!declaring && HeadersComplete()) return true;
  }
  // Not a single page was found in the whole file.
  if (pages_ == 0) {
    Log(LOG_VIDEO, "ERROR | Cutscene : %s is not an Ogg file", name_.c_str());
    return false;
  }
  if (video_stream_open_ && theora_headers_ < 3) {
    Log(LOG_VIDEO, "ERROR | Cutscene : Theora headers of %s are cut short", name_.c_str());
    return false;
  }
  // Sound headers that end early drop only the sound, and the video still plays.
  if (sound_stream_open_ && vorbis_headers_ < 3) FailSoundHeaders(OV_EBADHEADER);
  if (!video_stream_open_ && !sound_stream_open_) {
    if (!theora_header_failed_)
      Log(LOG_VIDEO, "ERROR | Cutscene : %s holds no Theora or Vorbis stream", name_.c_str());
    return false;
  }
  return true;
}

bool CutsceneDecoder::CheckVideoFormat(int max_picture_side) {
  const th_info& ti = theora_info_;
  VideoFormat& v = video_;
  v.picture = PictureRect{int(ti.pic_x), int(ti.pic_y), int(ti.pic_width), int(ti.pic_height)};
  v.frame_width = int(ti.frame_width);
  v.frame_height = int(ti.frame_height);
  v.fps_numerator = ti.fps_numerator;
  v.fps_denominator = ti.fps_denominator;
  v.pixel_format = ti.pixel_fmt;
  // The offset checks subtract only after pic_width ≤ frame_width is known, so the unsigned
  // subtraction cannot wrap. For a 320-wide frame with a 300-wide picture, pic_x 20 passes and 21
  // is refused.
  if (ti.pic_width == 0 || ti.pic_height == 0 || ti.pic_width > ti.frame_width ||
      ti.pic_height > ti.frame_height || ti.pic_x > ti.frame_width - ti.pic_width ||
      ti.pic_y > ti.frame_height - ti.pic_height) {
    Log(LOG_VIDEO, "ERROR | Cutscene : %s has an empty or misplaced picture", name_.c_str());
    return false;
  }
  // The coded frame may be up to kFrameSlack larger than the allowed picture side.
  if (ti.pic_width > std::uint32_t(max_picture_side) || ti.pic_height > std::uint32_t(max_picture_side) ||
      ti.frame_width > std::uint32_t(max_picture_side + kFrameSlack) ||
      ti.frame_height > std::uint32_t(max_picture_side + kFrameSlack)) {
    Log(LOG_VIDEO, "ERROR | Cutscene : %s is %ux%u, larger than the video texture (%d)", name_.c_str(),
        ti.pic_width, ti.pic_height, max_picture_side);
    return false;
  }
  // Zero values are tested before FrameSeconds divides. A rate of 1/20 means 20 seconds a frame,
  // which is refused.
  if (ti.fps_numerator == 0 || ti.fps_denominator == 0 || v.FrameSeconds() > kLongestFrameSeconds) {
    Log(LOG_VIDEO, "ERROR | Cutscene : %s has no usable frame rate (%u/%u)", name_.c_str(), ti.fps_numerator,
        ti.fps_denominator);
    return false;
  }
  if (ti.pixel_fmt != TH_PF_420 && ti.pixel_fmt != TH_PF_422 && ti.pixel_fmt != TH_PF_444) {
    Log(LOG_VIDEO, "ERROR | Cutscene : %s has an unknown chroma layout", name_.c_str());
    return false;
  }
  return true;
}

bool CutsceneDecoder::Open(std::vector<unsigned char> bytes, const std::string& name, int max_picture_side) {
  name_ = name;
  // The decoder owns the bytes from here on, and pages are read from this copy until the decoder
  // is destroyed.
  bytes_ = std::move(bytes);
  if (!ReadHeaders()) return false;

  if (video_stream_open_) {
    if (!CheckVideoFormat(max_picture_side)) return false;
    theora_ = th_decode_alloc(&theora_info_, theora_setup_);
    if (theora_ == nullptr) {
      Log(LOG_VIDEO, "ERROR | Cutscene : Theora decoder refused %s", name_.c_str());
      return false;
    }
    has_video_ = true;
    Log(LOG_VIDEO, "Video stream: %dx%d at %.3g frames a second, chroma %s", video_.picture.width,
        video_.picture.height, double(video_.fps_numerator) / video_.fps_denominator,
        ChromaName(video_.pixel_format));
  }
  // The setup info is needed only to allocate the decoder, so it is freed whether or not there is
  // video. Early returns above leave it to the destructor.
  if (theora_setup_ != nullptr) th_setup_free(theora_setup_);
  theora_setup_ = nullptr;

  if (sound_stream_open_) {
    if (vorbis_synthesis_init(&vorbis_dsp_, &vorbis_info_) == 0) {
      vorbis_block_init(&vorbis_dsp_, &vorbis_block_);
      vorbis_synthesis_open_ = true;
      has_sound_ = true;
      // Two channels stay stereo, and every other count is mixed to one.
      sound_channels_ = vorbis_info_.channels == 2 ? 2 : 1;
      Log(LOG_VIDEO, "Audio stream: %d channels at %ld Hz%s", vorbis_info_.channels, vorbis_info_.rate,
          vorbis_info_.channels > 2 ? ", mixed down to one" : "");
    } else {
      FailSoundHeaders(OV_EBADHEADER);
    }
  }
  // This happens, for instance, when Vorbis synthesis could not start and there is no video.
  if (!has_video_ && !has_sound_) return false;
  if (!has_video_) Log(LOG_VIDEO, "%s has no video stream; only its sound plays", name_.c_str());
  if (!has_sound_) Log(LOG_VIDEO, "%s has no sound", name_.c_str());
  return true;
}

void CutsceneDecoder::NoteStreamEnd(bool eos_seen) {
  if (data_ended_ && !eos_seen && !cut_logged_) {
    Log(LOG_VIDEO, "WARNING | Cutscene : %s is cut short", name_.c_str());
    cut_logged_ = true;
  }
}

// At 25/1 fps a frame lasts 0.04 s, so with a first index of 10, index 35 starts at 1.0 s.
double CutsceneDecoder::FrameStart(std::int64_t index) const {
  return double(index - first_index_) * video_.FrameSeconds();
}

// Before any frame has been decoded this is 0.
double CutsceneDecoder::video_end_seconds() const {
  return last_index_ < 0 ? 0.0 : FrameStart(last_index_ + 1);
}

bool CutsceneDecoder::DecodeVideoPacket() {
  ogg_packet op;
  for (;;) {
    int got = ogg_stream_packetout(&video_stream_, &op);
    if (got == 1) break;
    if (got < 0) continue;  // a gap in the pages: the next whole packet follows
    if (video_stream_eos_ || !PumpPage()) {
      NoteStreamEnd(video_stream_eos_);
      return false;
    }
  }
  ogg_int64_t granule = -1;
  int result = th_decode_packetin(theora_, &op, &granule);
  if (result < 0) {
    Log(LOG_VIDEO, "ERROR | Cutscene : damaged video packet (%d) in %s; the video ends here", result,
        name_.c_str());
    return false;
  }
  // A negative granule means the packet carried no frame number, so the frame is taken to follow
  // the last one.
  std::int64_t index = granule >= 0 ? th_granule_frame(theora_, granule) : last_index_ + 1;
  if (first_index_ < 0) first_index_ = index;
  // Time never runs backwards, and a leap is damage.
  if (last_index_ >= 0 && index <= last_index_) index = last_index_ + 1;
  if (last_index_ >= 0 && index - last_index_ > kMaxFrameJump) {
    Log(LOG_VIDEO, "WARNING | Cutscene : frame numbers leap in %s; the video ends here", name_.c_str());
    return false;
  }
  last_index_ = index;
  ++frames_decoded_;
  return true;
}

bool CutsceneDecoder::ConvertFrame(unsigned char* rgb) {
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(theora_, planes) != 0) return false;
  // The row stride is three bytes per picture pixel, packed with no padding.
  return ConvertToRgb(planes, video_.pixel_format, video_.picture, rgb, 3 * video_.picture.width);
}

// The decoder holds one frame. pending_ means that frame is not yet due. When another frame is
// decoded while a due one is still unconverted, the earlier one is dropped. At 10 fps and 0.25 s,
// frames 0, 1 and 2 are decoded, 0 and 1 are dropped, frame 2 is converted, and frame 3 (at 0.3 s)
// waits.
bool CutsceneDecoder::AdvanceVideo(double seconds, unsigned char* rgb) {
  if (!has_video_) return false;
  bool due = false;  // the decoder holds a frame whose time has come
  for (;;) {
    if (pending_) {
      if (FrameStart(last_index_) > seconds) break;
      pending_ = false;
      due = true;
    }
    if (video_done_) break;
    // The next frame is at least one index later; decoding it early would
    // overwrite a frame that is still to be shown.
    if (last_index_ >= 0 && FrameStart(last_index_ + 1) > seconds) break;
    if (!DecodeVideoPacket()) {
      video_done_ = true;
      break;
    }
    if (due) ++frames_dropped_;
    due = false;
    pending_ = true;
  }
  if (!due || rgb == nullptr) return false;
  if (!ConvertFrame(rgb)) return false;
  ++frames_shown_;
  if (seconds >= FrameStart(last_index_ + 1) && !video_done_) ++frames_late_;
  return true;
}

// PCM that is already synthesized is copied first. When none is left, one packet is synthesized,
// and when no packet is left, one page is pumped. The sound ends when the data or the stream ends.
int CutsceneDecoder::ReadSound(std::int16_t* out, int max_frames) {
  if (!has_sound_ || sound_done_ || out == nullptr || max_frames <= 0) return 0;
  const int channels = vorbis_info_.channels;
  int written = 0;
  while (written < max_frames) {
    float** pcm = nullptr;
    int available = vorbis_synthesis_pcmout(&vorbis_dsp_, &pcm);
    if (available > 0) {
      const int n = std::min(available, max_frames - written);
      // The offset counts output channels, which may be fewer than the file has.
      std::int16_t* to = out + std::ptrdiff_t(written) * sound_channels_;
      for (int i = 0; i < n; ++i) {
        if (channels == 2) {
          *to++ = ToSample(pcm[0][i]);
          *to++ = ToSample(pcm[1][i]);
        } else {
          float sum = 0;
          // More than two channels are averaged into one, so six channels each at 0.6 give 0.6.
          for (int c = 0; c < channels; ++c) sum += pcm[c][i];
          *to++ = ToSample(sum / float(channels));
        }
      }
      // Tells Vorbis how many sample frames were taken, so they are not returned again.
      vorbis_synthesis_read(&vorbis_dsp_, n);
      written += n;
      continue;
    }
    ogg_packet op;
    int got = ogg_stream_packetout(&sound_stream_, &op);
    if (got == 1) {
      if (vorbis_synthesis(&vorbis_block_, &op) == 0) {
        vorbis_synthesis_blockin(&vorbis_dsp_, &vorbis_block_);
      } else if (!sound_damage_logged_) {
        Log(LOG_VIDEO, "WARNING | Cutscene : damaged sound packet skipped in %s", name_.c_str());
        sound_damage_logged_ = true;
      }
      continue;
    }
    // A gap in the pages: the next whole packet follows.
    if (got < 0) continue;
    if (sound_stream_eos_ || !PumpPage()) {
      NoteStreamEnd(sound_stream_eos_);
      sound_done_ = true;
      break;
    }
  }
  return written;
}

bool DecodeCutscene(std::vector<unsigned char> bytes, const std::string& name, int max_picture_side,
                    CutsceneSink* sink) {
  CutsceneDecoder decoder;
  if (!decoder.Open(std::move(bytes), name, max_picture_side)) return false;
  if (decoder.has_video()) {
    const PictureRect& picture = decoder.video().picture;
    std::vector<unsigned char> rgb(std::size_t(picture.width) * picture.height * 3);
    // Asking for the time the next frame starts shows every frame once.
    while (!decoder.video_ended()) {
      const double seconds = decoder.video_end_seconds();
      if (decoder.AdvanceVideo(seconds, rgb.data()) && sink != nullptr)
        sink->Picture(seconds, rgb.data(), picture.width, picture.height);
    }
  }
  // Sound is read only after all the video, so its pages wait queued in the sound stream until
  // then. The buffer holds 4096 stereo frames, the largest output.
  std::vector<std::int16_t> samples(4096 * 2);
  while (int frames = decoder.ReadSound(samples.data(), 4096)) {
    if (sink != nullptr) sink->Sound(samples.data(), frames, decoder.sound_channels(), decoder.sound_rate());
  }
  return true;
}

}  // namespace kestrum
