// Loading one sound of the data tree: the file is read and its headers
// checked at once, and the first second decoded, so a short effect is ready
// whole and a long track can start playing; the rest of a long track follows
// on the decode worker.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archive/loop_points.h"
#include "platform/audio/decode_worker.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/pcm_buffer.h"
#include "platform/file_access.h"

namespace kit {

struct LoadedSound {
  // Null when the file cannot be read or is not a usable Ogg Vorbis sound.
  std::shared_ptr<PcmBuffer> pcm;
  // What looped play repeats, when the sound's author marked it: the side
  // file beside the sound wins over the sound's own comments.
  std::optional<LoopPoints> loop;
};

// A sound read and started, on any thread: `rest`, when set, still has to
// decode the remainder into the buffer (on the decode worker).
struct PreparedSound {
  LoadedSound sound;
  std::unique_ptr<OggDecoder> rest;
};

PreparedSound PrepareOggSound(FileAccess& access, const std::string& path);

// Prepares the sound through the file access in force and hands its rest to
// `worker`.
LoadedSound LoadOggSound(const std::string& path, DecodeWorker& worker);

}  // namespace kit
