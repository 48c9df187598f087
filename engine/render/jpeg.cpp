#include "engine/render/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/base/log.h"

namespace kestrum {

namespace {

// DecodeJpeg's buffer, allocated at the first decode and kept. Main thread.
unsigned char* g_scratch = nullptr;

constexpr std::size_t kInputBufferSize = 4096;

// A fatal libjpeg error jumps back to the decoder instead of ending the
// process; the image is then reported as not loaded, and the message kept
// for the caller.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  std::string* message;
};

[[noreturn]] void OnFatalError(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  *errors->message = std::string("WARNING | LoadJpeg : ") + text;
  std::longjmp(errors->escape, 1);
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
// Its state lives in the caller's frame, which the jump never leaves.
bool Decode(jpeg_decompress_struct& info, StreamSource& source, ErrorManager& errors,
            const JpegBuffer& output, TextureSlot& slot, ImageLimit limit) {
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
  info.out_color_space = output.pixel_bytes == 4 ? JCS_EXT_RGBX : JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  const std::size_t stride = std::size_t(info.output_width) * std::size_t(output.pixel_bytes);
  if (int(info.output_width) > limit.width || int(info.output_height) > limit.height ||
      stride * info.output_height > output.capacity) {
    char text[96];
    std::snprintf(text, sizeof text, "WARNING | LoadJpeg : image of %u x %u does not fit",
                  info.output_width, info.output_height);
    *errors.message = text;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = output.data + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  slot.width = static_cast<std::int32_t>(info.output_width);
  slot.height = static_cast<std::int32_t>(info.output_height);
  slot.pixels = output.data;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

void AllocateJpegScratch() {
  if (g_scratch == nullptr) g_scratch = new unsigned char[kJpegScratchSize];
}

unsigned char* JpegScratch() { return g_scratch; }

bool DecodeJpegInto(std::FILE* stream, const JpegBuffer& buffer, TextureSlot& slot, ImageLimit limit,
                    std::string& message) {
  message.clear();
  if (stream == nullptr || buffer.data == nullptr || (buffer.pixel_bytes != 3 && buffer.pixel_bytes != 4))
    return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  errors.message = &message;
  // Heap, not stack: the input buffer is 4 KB and decoders run on worker
  // threads too.
  auto source = std::make_unique<StreamSource>();
  source->stream = stream;
  return Decode(info, *source, errors, buffer, slot, limit);
}

bool DecodeJpeg(std::FILE* stream, TextureSlot& slot, ImageLimit limit) {
  AllocateJpegScratch();
  std::string message;
  const bool decoded = DecodeJpegInto(stream, {g_scratch, kJpegScratchSize, 3}, slot, limit, message);
  if (!message.empty()) Log(LOG_IMAGE, "%s", message.c_str());
  return decoded;
}

}  // namespace kestrum
