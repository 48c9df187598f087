#include "engine/render/jpeg.h"

#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/base/log.h"

namespace kestrum {

namespace {

// The decode buffer, allocated at the first decode and kept. Main thread
// (every picture is decoded there).
unsigned char* g_scratch = nullptr;

constexpr std::size_t kInputBufferSize = 4096;

// A fatal libjpeg error jumps back to the decoder instead of ending the
// process; the image is then reported as not loaded.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  Log(LOG_IMAGE, "WARNING | LoadJpeg : %s", message);
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

void OnMessage(j_common_ptr) {}

// Refills a 4096-byte buffer from the resource stream.
struct StreamSource {
  jpeg_source_mgr base;
  std::FILE* stream;
  JOCTET buffer[kInputBufferSize];
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<StreamSource*>(info->src);
  std::size_t n = std::fread(source->buffer, 1, kInputBufferSize, source->stream);
  if (n == 0) {
    // A file cut short ends as if its end-of-image marker had been there.
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    n = 2;
  }
  source->base.next_input_byte = source->buffer;
  source->base.bytes_in_buffer = n;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInput(info);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Kept free of objects with destructors: a fatal error longjmps out of it.
bool Decode(jpeg_decompress_struct& info, StreamSource& source, ErrorManager& errors,
            TextureSlot& slot, ImageLimit limit) {
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnFatalError;
  errors.base.output_message = OnMessage;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  source.base.init_source = InitSource;
  source.base.fill_input_buffer = FillInput;
  source.base.skip_input_data = SkipInput;
  source.base.resync_to_restart = jpeg_resync_to_restart;
  source.base.term_source = TermSource;
  source.base.bytes_in_buffer = 0;
  source.base.next_input_byte = nullptr;
  info.src = &source.base;

  jpeg_read_header(&info, TRUE);
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  info.do_block_smoothing = FALSE;
  info.dither_mode = JDITHER_NONE;
  info.enable_1pass_quant = FALSE;
  info.enable_external_quant = FALSE;
  info.enable_2pass_quant = FALSE;
  // Every consumer reads three bytes per pixel; greyscale is expanded here.
  // Colour spaces without an RGB conversion (CMYK) fail in start below.
  info.out_color_space = JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  const std::size_t stride = std::size_t(info.output_width) * 3;
  if (int(info.output_width) > limit.width || int(info.output_height) > limit.height ||
      stride * info.output_height > kJpegScratchSize) {
    Log(LOG_IMAGE, "WARNING | LoadJpeg : image of %u x %u does not fit", info.output_width,
        info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = g_scratch + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  slot.width = static_cast<std::int32_t>(info.output_width);
  slot.height = static_cast<std::int32_t>(info.output_height);
  slot.pixels = g_scratch;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

void AllocateJpegScratch() {
  if (g_scratch == nullptr) g_scratch = new unsigned char[kJpegScratchSize];
}

const unsigned char* JpegScratch() { return g_scratch; }

bool DecodeJpeg(std::FILE* stream, TextureSlot& slot, ImageLimit limit) {
  if (stream == nullptr) return false;
  AllocateJpegScratch();
  // Static so the longjmp target never sees clobbered locals; decoding is
  // main-thread only.
  static jpeg_decompress_struct info;
  static ErrorManager errors;
  static StreamSource source;
  source.stream = stream;
  return Decode(info, source, errors, slot, limit);
}

}  // namespace kestrum
