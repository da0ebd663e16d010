// The on-disk layout of the kit's archives: the 64-byte header, the 72-byte
// file entries and the 32-byte folder records of the header block, all
// little-endian. Shared by the reader and the packer so the two can never
// disagree on an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kit {

constexpr uint16_t kArchiveMagic = 0x5844;  // the bytes "DX"
constexpr uint16_t kArchiveVersion = 8;
constexpr size_t kArchiveHeaderSize = 64;
constexpr size_t kArchiveFileHeadSize = 72;
constexpr size_t kArchiveDirectorySize = 32;

constexpr uint32_t kArchiveFlagNotKeyed = 1u << 0;
constexpr uint32_t kArchiveFlagPlainHeaderBlock = 1u << 1;
constexpr uint64_t kArchiveAttributeFolder = 0x10;
constexpr uint8_t kArchiveHuffmanWhole = 255;
// LZ and Huffman sizes of a file that is not coded that way; also the
// parent of the root folder.
constexpr uint64_t kArchiveNone = ~uint64_t{0};

struct ArchiveHeader {
  uint16_t magic = kArchiveMagic;
  uint16_t version = kArchiveVersion;
  uint32_t headSize = 0;  // decoded header block
  uint64_t dataStart = 0;
  uint64_t headerBlockPosition = 0;
  uint64_t fileTableOffset = 0;  // within the decoded header block
  uint64_t directoryTableOffset = 0;
  uint32_t codePage = 0;
  uint32_t flags = 0;
  uint8_t huffmanKilobytes = kArchiveHuffmanWhole;
};

struct ArchiveFileHead {
  uint64_t nameOffset = 0;
  uint64_t attributes = 0;
  uint64_t created = 0;  // FILETIME
  uint64_t unusedTime = 0;
  uint64_t written = 0;  // FILETIME
  // Offset of the stored data from the data start; for a folder, of its
  // record in the folder table.
  uint64_t dataAddress = 0;
  uint64_t dataSize = 0;
  uint64_t lzSize = kArchiveNone;
  uint64_t huffmanSize = kArchiveNone;

  bool IsFolder() const { return (attributes & kArchiveAttributeFolder) != 0; }
  bool IsLz() const { return lzSize != kArchiveNone; }
  bool IsHuffman() const { return huffmanSize != kArchiveNone; }
  bool IsStored() const { return !IsLz() && !IsHuffman(); }
};

struct ArchiveDirectory {
  uint64_t ownEntry = 0;  // file-table offset of the folder's own entry
  uint64_t parent = kArchiveNone;  // folder-table offset; none for the root
  uint64_t count = 0;
  uint64_t firstEntry = 0;  // file-table offset
};

uint16_t LoadLe16(const uint8_t* p);
uint32_t LoadLe32(const uint8_t* p);
uint64_t LoadLe64(const uint8_t* p);
void StoreLe16(uint8_t* p, uint16_t value);
void StoreLe32(uint8_t* p, uint32_t value);
void StoreLe64(uint8_t* p, uint64_t value);

// Reading takes exactly the record's size; writing fills exactly that much.
ArchiveHeader LoadArchiveHeader(const uint8_t bytes[kArchiveHeaderSize]);
void StoreArchiveHeader(const ArchiveHeader& header, uint8_t bytes[kArchiveHeaderSize]);
ArchiveFileHead LoadArchiveFileHead(const uint8_t bytes[kArchiveFileHeadSize]);
void StoreArchiveFileHead(const ArchiveFileHead& head, uint8_t bytes[kArchiveFileHeadSize]);
ArchiveDirectory LoadArchiveDirectory(const uint8_t bytes[kArchiveDirectorySize]);
void StoreArchiveDirectory(const ArchiveDirectory& record, uint8_t bytes[kArchiveDirectorySize]);

// The bytes in front of the decoder that a Huffman-coded file of `codedSize`
// bytes (its data size, or its LZ size when it is LZ-compressed too) sends
// through the Huffman coder: all of them, or its head and tail of K KiB each.
uint64_t ArchiveHuffmanSpan(uint64_t codedSize, uint8_t huffmanKilobytes);

// How many bytes a file occupies in the data area: its data size, its LZ
// size, or its Huffman size plus the uncoded middle. Empty when the sizes
// contradict each other (a damaged entry).
std::optional<uint64_t> ArchiveStoredSize(const ArchiveFileHead& head, uint8_t huffmanKilobytes);

}  // namespace kit
