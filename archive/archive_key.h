// Keying of archives: every stored byte of a keyed archive is XORed with a
// 7-byte key derived from a key text. The header block has one key, each
// file its own (the key text followed by the file's path inside the archive).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

using ArchiveKey = std::array<uint8_t, 7>;

// Used when no key text is set; archives packed without a key text of their
// own must be keyed with it.
constexpr std::string_view kDefaultArchiveKeyText = "KITVAULT";
// Key texts longer than this are cut to it.
constexpr size_t kMaxArchiveKeyText = 63;
// The longest per-file key text (key text and names); longer paths cannot be
// keyed and are refused.
constexpr size_t kMaxArchiveFileKeyText = 2040;

uint32_t ArchiveCrc32(const uint8_t* bytes, size_t count);

// Texts shorter than 4 bytes are extended with the default key text first.
ArchiveKey MakeArchiveKey(std::string_view keyText);

// XORs a run of bytes whose first byte sits at `keyPosition` of its keyed
// run (the header block from 0, a file from its data size).
void ArchiveXorKey(uint8_t* bytes, size_t size, uint64_t keyPosition, const ArchiveKey& key);

}  // namespace kit
