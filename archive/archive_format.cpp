/*
 * Converts the archive's fixed-size records (header, file entry, folder record) between
 * little-endian bytes and their structs, and computes how much of the data area a file takes. Each
 * Load and Store pair uses the same byte offsets, so a record stored and loaded again comes back
 * unchanged. The size helpers combine the header's Huffman setting with an entry's LZ and Huffman
 * sizes.
 */
#include "archive/archive_format.h"

namespace kit {

// The bytes are combined by shifts, so the result does not depend on the host's byte order or on
// `p` being aligned; the wider loads and stores build on this one.
uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(LoadLe16(p)) | (static_cast<uint32_t>(LoadLe16(p + 2)) << 16);
}

uint64_t LoadLe64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadLe32(p)) | (static_cast<uint64_t>(LoadLe32(p + 4)) << 32);
}

void StoreLe16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void StoreLe32(uint8_t* p, uint32_t value) {
  StoreLe16(p, static_cast<uint16_t>(value));
  StoreLe16(p + 2, static_cast<uint16_t>(value >> 16));
}

void StoreLe64(uint8_t* p, uint64_t value) {
  StoreLe32(p, static_cast<uint32_t>(value));
  StoreLe32(p + 4, static_cast<uint32_t>(value >> 32));
}

// Fields sit at bytes 0 through 48; bytes 49 to 63 are not read.
ArchiveHeader LoadArchiveHeader(const uint8_t bytes[kArchiveHeaderSize]) {
  ArchiveHeader header;
  header.magic = LoadLe16(bytes);
  header.version = LoadLe16(bytes + 2);
  header.headSize = LoadLe32(bytes + 4);
  header.dataStart = LoadLe64(bytes + 8);
  header.headerBlockPosition = LoadLe64(bytes + 16);
  header.fileTableOffset = LoadLe64(bytes + 24);
  header.directoryTableOffset = LoadLe64(bytes + 32);
  header.codePage = LoadLe32(bytes + 40);
  header.flags = LoadLe32(bytes + 44);
  header.huffmanKilobytes = bytes[48];
  return header;
}

void StoreArchiveHeader(const ArchiveHeader& header, uint8_t bytes[kArchiveHeaderSize]) {
  // Zeroing first makes the 15 bytes after huffmanKilobytes come out as 0, since no field covers
  // them.
  for (size_t i = 0; i < kArchiveHeaderSize; ++i) bytes[i] = 0;
  StoreLe16(bytes, header.magic);
  StoreLe16(bytes + 2, header.version);
  StoreLe32(bytes + 4, header.headSize);
  StoreLe64(bytes + 8, header.dataStart);
  StoreLe64(bytes + 16, header.headerBlockPosition);
  StoreLe64(bytes + 24, header.fileTableOffset);
  StoreLe64(bytes + 32, header.directoryTableOffset);
  StoreLe32(bytes + 40, header.codePage);
  StoreLe32(bytes + 44, header.flags);
  bytes[48] = header.huffmanKilobytes;
}

// Nine 8-byte fields fill all 72 bytes, so every byte of the entry is read.
ArchiveFileHead LoadArchiveFileHead(const uint8_t bytes[kArchiveFileHeadSize]) {
  ArchiveFileHead head;
  head.nameOffset = LoadLe64(bytes);
  head.attributes = LoadLe64(bytes + 8);
  head.created = LoadLe64(bytes + 16);
  head.unusedTime = LoadLe64(bytes + 24);
  head.written = LoadLe64(bytes + 32);
  head.dataAddress = LoadLe64(bytes + 40);
  head.dataSize = LoadLe64(bytes + 48);
  head.lzSize = LoadLe64(bytes + 56);
  head.huffmanSize = LoadLe64(bytes + 64);
  return head;
}

void StoreArchiveFileHead(const ArchiveFileHead& head, uint8_t bytes[kArchiveFileHeadSize]) {
  StoreLe64(bytes, head.nameOffset);
  StoreLe64(bytes + 8, head.attributes);
  StoreLe64(bytes + 16, head.created);
  StoreLe64(bytes + 24, head.unusedTime);
  StoreLe64(bytes + 32, head.written);
  StoreLe64(bytes + 40, head.dataAddress);
  StoreLe64(bytes + 48, head.dataSize);
  StoreLe64(bytes + 56, head.lzSize);
  StoreLe64(bytes + 64, head.huffmanSize);
}

ArchiveDirectory LoadArchiveDirectory(const uint8_t bytes[kArchiveDirectorySize]) {
  ArchiveDirectory record;
  record.ownEntry = LoadLe64(bytes);
  record.parent = LoadLe64(bytes + 8);
  record.count = LoadLe64(bytes + 16);
  record.firstEntry = LoadLe64(bytes + 24);
  return record;
}

void StoreArchiveDirectory(const ArchiveDirectory& record, uint8_t bytes[kArchiveDirectorySize]) {
  StoreLe64(bytes, record.ownEntry);
  StoreLe64(bytes + 8, record.parent);
  StoreLe64(bytes + 16, record.count);
  StoreLe64(bytes + 24, record.firstEntry);
}

// The part is K KiB at the head plus K KiB at the tail, K * 2048 bytes. For example, with K = 4 a
// 100000-byte file sends 8192 bytes through the coder, while a 5000-byte file (smaller than 8192)
// sends all 5000.
uint64_t ArchiveHuffmanSpan(uint64_t codedSize, uint8_t huffmanKilobytes) {
  if (huffmanKilobytes == kArchiveHuffmanWhole) return codedSize;
  const uint64_t part = uint64_t{huffmanKilobytes} * 2048;
  return part >= codedSize ? codedSize : part;
}

std::optional<uint64_t> ArchiveStoredSize(const ArchiveFileHead& head, uint8_t huffmanKilobytes) {
  // A file without Huffman coding takes its LZ size when it has one, otherwise its data size.
  if (!head.IsHuffman()) return head.IsLz() ? head.lzSize : head.dataSize;
  const uint64_t coded = head.IsLz() ? head.lzSize : head.dataSize;
  // Only the span is Huffman-coded; the middle is stored as it is. With coded 100000 and K = 4 the
  // middle is 91808, and a Huffman size of 6000 gives 97808 stored bytes.
  const uint64_t middle = coded - ArchiveHuffmanSpan(coded, huffmanKilobytes);
  uint64_t total = 0;
  // A sum that overflows 64 bits gives no size.
  if (__builtin_add_overflow(head.huffmanSize, middle, &total)) return std::nullopt;
  return total;
}

}  // namespace kit
