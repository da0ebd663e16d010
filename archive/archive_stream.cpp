/*
 * Opens one file of an archive as a stream. Open finds the file's entry, checks that its stored
 * bytes lie within the archive, derives the file's key, and for a coded file un-keys and decodes
 * all of its data into decoded_. Decode uses the head's flags to pick Huffman only, LZ only, or
 * Huffman followed by LZ. Read then copies from decoded_, or for a stored file reads straight from
 * the archive's image or file and un-keys at the file's key position. Seek only moves position_.
 */
#include "archive/archive_stream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "archive/archive_huffman.h"
#include "archive/archive_lz.h"

namespace kit {
namespace {

// Rebuilds `size` bytes coded by the Huffman stream at the start of
// `stored` (`streamSize` bytes): all of them, or when only the head and the
// tail were coded, those two around the uncoded middle that follows the
// stream.
bool DecodeHuffmanPart(const uint8_t* stored, size_t storedSize, uint64_t streamSize,
                       uint64_t size, uint8_t huffmanKilobytes, std::vector<uint8_t>* out) {
  // The Huffman stream must announce exactly the span that the size and kilobyte setting give, and
  // the bytes after it must be exactly the uncoded rest; for example, size 10000 with span 4096
  // needs 5904 bytes after the stream.
  const uint64_t span = ArchiveHuffmanSpan(size, huffmanKilobytes);
  if (streamSize > storedSize || storedSize - streamSize != size - span ||
      DecodeArchiveHuffman(stored, static_cast<size_t>(streamSize), nullptr, 0) !=
          static_cast<int64_t>(span)) {
    return false;
  }
  out->resize(static_cast<size_t>(size));
  uint8_t* bytes = out->data();
  if (DecodeArchiveHuffman(stored, static_cast<size_t>(streamSize), bytes, out->size()) < 0) {
    return false;
  }
  // The decoder wrote the span's two halves back to back. The tail half moves to the end first and
  // the middle is filled afterwards, so neither step reads bytes the other has written. With size
  // 10000 and span 4096, bytes 2048..4095 move to 7952..9999, and the 5904 stored bytes fill
  // 2048..7951.
  if (span < size) {
    const size_t half = static_cast<size_t>(span / 2);
    std::memmove(bytes + size - half, bytes + half, half);
    std::memcpy(bytes + half, stored + streamSize, static_cast<size_t>(size - span));
  }
  return true;
}

}  // namespace

ArchiveStream::ArchiveStream(const Archive& archive, const Archive::Entry& entry)
    : archive_(archive),
      head_(entry.head),
      dataOffset_(archive.header().dataStart + entry.head.dataAddress) {}

std::unique_ptr<ArchiveStream> ArchiveStream::Open(const Archive& archive,
                                                   std::string_view innerPath) {
  const std::optional<Archive::Entry> entry = archive.FindFileEntry(innerPath);
  if (!entry) return nullptr;
  const ArchiveFileHead& head = entry->head;
  const std::optional<uint64_t> stored =
      ArchiveStoredSize(head, archive.header().huffmanKilobytes);
  // The data start lies within the archive (checked at open), so this sum
  // cannot wrap once the address is known to lie within it too.
  if (!stored || head.dataAddress > archive.size() ||
      archive.header().dataStart + head.dataAddress > archive.size() ||
      *stored > archive.size() - (archive.header().dataStart + head.dataAddress)) {
    return nullptr;
  }
  try {
    std::unique_ptr<ArchiveStream> stream(new ArchiveStream(archive, *entry));
    // The format never keys the bytes of an empty file, coded or not; the
    // image's un-keying skips them too.
    if (archive.keyed() && head.dataSize != 0) {
      const std::optional<std::string> keyText = archive.BuildFileKeyText(*entry);
      if (!keyText) return nullptr;
      stream->keyed_ = true;
      stream->key_ = MakeArchiveKey(*keyText);
    }
    const size_t storedSize = static_cast<size_t>(*stored);
    if (archive.image() != nullptr) {
      const uint8_t* bytes = archive.image() + stream->dataOffset_;
      // A stored file is read on demand, so nothing more is done here; the key set up above is
      // what Read uses.
      if (head.IsStored()) return stream;
      // When the image holds the bytes un-keyed, or the file has no key, they decode straight from
      // the image. Otherwise a copy is un-keyed first, so the image itself is left as it is.
      if (!archive.imageKeyed() || !stream->keyed_) {
        return stream->Decode(bytes, storedSize) ? std::move(stream) : nullptr;
      }
      std::vector<uint8_t> copy(bytes, bytes + storedSize);
      // A file's keying starts at its data size, so its first stored byte takes key position
      // dataSize.
      ArchiveXorKey(copy.data(), copy.size(), head.dataSize, stream->key_);
      return stream->Decode(copy.data(), copy.size()) ? std::move(stream) : nullptr;
    }
    // The archive file may have changed since it was opened.
    const int64_t fileSize = archive.CurrentFileSize();
    if (fileSize < 0 || static_cast<uint64_t>(fileSize) < stream->dataOffset_ + *stored) {
      return nullptr;
    }
    if (head.IsStored()) return stream;
    std::vector<uint8_t> bytes(storedSize);
    if (archive.ReadFileAt(stream->dataOffset_, bytes.data(), bytes.size()) != bytes.size()) {
      return nullptr;
    }
    if (stream->keyed_) ArchiveXorKey(bytes.data(), bytes.size(), head.dataSize, stream->key_);
    return stream->Decode(bytes.data(), bytes.size()) ? std::move(stream) : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

bool ArchiveStream::Decode(const uint8_t* stored, size_t size) {
  const uint8_t kilobytes = archive_.header().huffmanKilobytes;
  if (!head_.IsHuffman()) {
    // The size in the LZ header is checked against the head before decoded_ is sized, so a damaged
    // header cannot make the buffer grow to whatever size it claims.
    if (DecodeArchiveLz(stored, size, nullptr, 0) != static_cast<int64_t>(head_.dataSize)) {
      return false;
    }
    decoded_.resize(static_cast<size_t>(head_.dataSize));
    return DecodeArchiveLz(stored, size, decoded_.data(), decoded_.size()) >= 0;
  }
  if (!head_.IsLz()) {
    return DecodeHuffmanPart(stored, size, head_.huffmanSize, head_.dataSize, kilobytes,
                             &decoded_);
  }
  // With both codings, the Huffman part rebuilds lzSize bytes of LZ codes, and those then decode
  // to dataSize.
  std::vector<uint8_t> lz;
  if (!DecodeHuffmanPart(stored, size, head_.huffmanSize, head_.lzSize, kilobytes, &lz) ||
      DecodeArchiveLz(lz.data(), lz.size(), nullptr, 0) != static_cast<int64_t>(head_.dataSize)) {
    return false;
  }
  decoded_.resize(static_cast<size_t>(head_.dataSize));
  return DecodeArchiveLz(lz.data(), lz.size(), decoded_.data(), decoded_.size()) >= 0;
}

size_t ArchiveStream::Read(void* buffer, size_t length) {
  if (endOfFile_) return 0;
  // The end is marked by a read that finds nothing left, so the flag is set on the read after the
  // last byte and not on the read that takes it.
  if (position_ == head_.dataSize) {
    endOfFile_ = true;
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  size_t n = static_cast<size_t>(std::min<uint64_t>(length, head_.dataSize - position_));
  if (!head_.IsStored()) {
    std::memcpy(out, decoded_.data() + position_, n);
  } else if (archive_.image() != nullptr) {
    std::memcpy(out, archive_.image() + dataOffset_ + position_, n);
    // The key position follows the read position, so reads at any offset un-key the bytes the same
    // way a single read from the start would.
    if (archive_.imageKeyed()) ArchiveXorKey(out, n, head_.dataSize + position_, key_);
  } else {
    n = ReadStoredFromFile(out, n);
  }
  position_ += n;
  endOfFile_ = false;
  return n;
}

size_t ArchiveStream::ReadStoredFromFile(uint8_t* out, size_t length) {
  const size_t total = archive_.ReadFileAt(dataOffset_ + position_, out, length);
  // Only the bytes actually read are un-keyed, and the count may come up short; Read advances the
  // position by just that count.
  if (keyed_) ArchiveXorKey(out, total, head_.dataSize + position_, key_);
  return total;
}

void ArchiveStream::Seek(int64_t offset, int origin) {
  const int64_t size = Size();
  const int64_t base = origin == 1 ? Tell() : origin == 2 ? size : 0;
  int64_t target = 0;
  // On overflow the sum goes to whichever end the offset points toward before clamping; for
  // example, a position of 10 with offset INT64_MAX lands on Size().
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  position_ = static_cast<uint64_t>(std::clamp<int64_t>(target, 0, size));
  endOfFile_ = false;
}

}  // namespace kit
