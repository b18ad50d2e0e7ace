/*
 * Turns a sound's interleaved floats into an Ogg Vorbis byte vector and decodes such bytes again
 * through callbacks that read from memory. Encoding writes three header packets, then passes the
 * audio in chunks through analysis, bitrate management and the Ogg stream, appending each page as
 * it completes. The stream serial is hashed from the sound's name, so no random value enters the
 * output. Decoding collects interleaved floats in the same layout that levels measures.
 */
#include "soundgen/vorbis_file.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pq::sound {

namespace {

// Effects are short and mono; music gets a little less to stay small.
float quality(const Sound& sound) {
  return sound.stream ? 0.2f : 0.4f;
}

int serial_of(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  // The cast gives bytes above 127 the same hash whether char is signed or not.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<int>(h & 0x7fffffff);
}

void append(std::vector<uint8_t>& out, const ogg_page& page) {
  // The page only points into the stream's buffers, so its bytes are copied before the next libogg
  // call reuses them.
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

struct Reader {
  const std::vector<uint8_t>* file;
  size_t at = 0;
};

size_t read_memory(void* into, size_t size, size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  // at never passes the file size, because seek_memory refuses such targets, so the subtraction
  // cannot wrap. At the end this yields 0, which reads as end of file.
  size_t bytes = std::min(size * count, r->file->size() - r->at);
  std::memcpy(into, r->file->data() + r->at, bytes);
  r->at += bytes;
  return size ? bytes / size : 0;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                 : static_cast<ogg_int64_t>(r->file->size());
  ogg_int64_t to = base + offset;
  // Landing exactly on the end is allowed, as vorbisfile seeks there to learn the length. A
  // refused seek leaves the position unchanged.
  if (to < 0 || to > static_cast<ogg_int64_t>(r->file->size())) return -1;
  r->at = static_cast<size_t>(to);
  return 0;
}

long tell_memory(void* source) {
  return static_cast<long>(static_cast<Reader*>(source)->at);
}

}  // namespace

std::vector<uint8_t> encode_ogg(const Sound& sound) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality(sound));
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", sound.name.c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial_of(sound.name));

  std::vector<uint8_t> out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing forces the headers out even when they do not fill a page, so audio starts on a fresh
  // page as Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) append(out, page);

  const size_t chunk = 1024;
  size_t frames = sound.frames();
  // The <= allows one more pass with n = 0 to signal the end: 2500 frames go in as 1024, 1024, 452
  // and 0. An empty sound makes just that last pass.
  for (size_t done = 0; done <= frames;) {
    size_t n = std::min(chunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < sound.channels; ++c)
          buffer[c][i] = sound.samples[(done + i) * static_cast<size_t>(sound.channels) + c];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end
    done += n;
    // The encoder looks ahead, so one chunk may yield no block or several; drain them all before
    // feeding more.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) append(out, page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page)) append(out, page);

  // Cleared in reverse order of setup, since the block refers to the dsp state and that refers to
  // info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

Levels levels(const std::vector<float>& samples) {
  Levels l;
  double sum = 0.0;
  for (float x : samples) {
    // Summed in double, so long clips do not lose small squares to rounding.
    sum += static_cast<double>(x) * x;
    l.peak = std::max(l.peak, static_cast<double>(std::fabs(x)));
  }
  l.rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  return l;
}

bool decode_ogg(const std::vector<uint8_t>& file, Decoded& out, std::string& error) {
  Reader reader{&file};
  OggVorbis_File vf;
  // No close callback, because the bytes belong to the caller. reader must outlive vf, which keeps
  // a pointer to it.
  ov_callbacks calls{read_memory, seek_memory, nullptr, tell_memory};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, calls) != 0) {
    error = "not an OGG Vorbis stream";
    return false;
  }
  vorbis_info* info = ov_info(&vf, -1);
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  out.samples.clear();
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames per channel, often fewer than 4096, so only 0 means the end. pcm belongs to
    // vf and is copied before the next read.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    // out keeps what was decoded before the damage, so callers must check the result before using
    // it.
    if (n < 0) {
      error = "damaged audio data";
      ov_clear(&vf);
      return false;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return true;
}

}  // namespace pq::sound
