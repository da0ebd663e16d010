// Loading one sound of the data tree: the file is read and its headers
// checked at once, and the first second decoded, so a short effect is ready
// whole and a long track can start playing; the rest of a long track follows
// on the decode worker.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/decode_worker.h"
#include "platform/audio/pcm_buffer.h"

namespace kit {

// Null when the file cannot be read or is not a usable Ogg Vorbis sound.
std::shared_ptr<PcmBuffer> LoadOggSound(const std::string& path, DecodeWorker& worker);

}  // namespace kit
