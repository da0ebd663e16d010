/*
 * Opens an archive from a file or a memory image and finds the files inside it. Opening reads the
 * fixed header, then the header block that holds the file, directory and name tables. When the
 * archive is keyed, that block is unkeyed with the key text, and when it is stored compressed, its
 * Huffman and LZ coding is undone. Every later look-up reads only this decoded block. A path is
 * walked folder by folder from the root directory record. Each file's key is built from the key
 * text and the names on its way up to the root. A memory image can have its file data unkeyed in
 * place and keyed again when the archive closes.
 */
#include "archive/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <set>
#include <stdexcept>

#include "archive/archive_huffman.h"
#include "archive/archive_lz.h"
#include "platform/file_access.h"

namespace kit {
namespace {

// The root's directory record sits at offset 0 of the directory table, and the key walk starts
// there.
constexpr uint64_t kRootFolder = 0;
// The longest path inside an archive, in the archive's code page, with room
// for its terminating zero.
constexpr size_t kMaxInnerPathBytes = 1536;

// The given key text or the default, cut to at most kMaxArchiveKeyText bytes.
std::string KeyTextInUse(const std::optional<std::string>& keyText) {
  const std::string_view text = keyText ? std::string_view(*keyText) : kDefaultArchiveKeyText;
  return std::string(text.substr(0, kMaxArchiveKeyText));
}

// offset + size <= limit, without overflow.
bool Fits(uint64_t offset, uint64_t size, uint64_t limit) {
  // Testing the size against the room left, and not computing offset + size, keeps the check free
  // of wrap-around. For example, Fits(10, 5, 12) is false because 5 > 12 - 10.
  return offset <= limit && size <= limit - offset;
}

// Splits on both '/' and '\', keeping empty parts: "a//b" gives "a", "", "b", a trailing separator
// gives a final empty part, and "" gives one empty part.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::unique_ptr<Archive> Archive::OpenFile(const std::string& path,
                                           const std::optional<std::string>& keyText,
                                           std::string* failure) {
  // A path that cannot be resolved or opened returns null without setting `failure`.
  const std::string resolved = ResolvePlainPath(path);
  if (resolved.empty()) return nullptr;
  const int descriptor = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return OpenDescriptor(descriptor, path, keyText, failure);
}

std::unique_ptr<Archive> Archive::OpenDescriptor(int descriptor, const std::string& path,
                                                 const std::optional<std::string>& keyText,
                                                 std::string* failure) {
  std::string ignored;
  // Callers may pass no failure string; the messages then go to a local one.
  std::string& why = failure != nullptr ? *failure : ignored;
  // The archive closes its file, however the open ends.
  std::unique_ptr<Archive> archive(new (std::nothrow) Archive);
  if (!archive) {
    close(descriptor);
    why = "not enough memory to open it";
    return nullptr;
  }
  // From here the archive owns the descriptor, and its destructor closes it on every early return
  // below.
  archive->descriptor_ = descriptor;
  try {
    archive->path_ = path;
    archive->keyText_ = KeyTextInUse(keyText);
    struct stat info {};
    // A descriptor that is not a regular file is refused without a message.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    archive->size_ = static_cast<uint64_t>(info.st_size);
    uint8_t headerBytes[kArchiveHeaderSize];
    if (archive->size_ < kArchiveHeaderSize ||
        archive->ReadFileAt(0, headerBytes, sizeof headerBytes) != sizeof headerBytes) {
      why = "too short to be an archive";
      return nullptr;
    }
    if (!archive->TakeHeader(headerBytes)) {
      why = "not an archive of version 8, or its header is damaged";
      return nullptr;
    }
    const ArchiveHeader& header = archive->header_;
    const uint64_t position = header.headerBlockPosition;
    // A plain header block is exactly headSize bytes. A compressed one runs from its position to
    // the end of the file, so a position past the end is rejected by Fits before the read.
    const uint64_t stored = (header.flags & kArchiveFlagPlainHeaderBlock) != 0
                                ? header.headSize
                                : archive->size_ - position;
    if (!Fits(position, stored, archive->size_)) {
      why = "its header is damaged";
      return nullptr;
    }
    // A huge stored size can throw when the vector is built; the catches below turn that into the
    // memory message.
    std::vector<uint8_t> block(static_cast<size_t>(stored));
    if (archive->ReadFileAt(position, block.data(), block.size()) != block.size()) {
      why = "its file table cannot be read";
      return nullptr;
    }
    if (!archive->DecodeHeaderBlock(std::move(block))) {
      why = archive->keyed()
                ? "its file table does not decode with the game's key (wrong key or damaged)"
                : "its file table is damaged";
      return nullptr;
    }
    return archive;
  } catch (const std::bad_alloc&) {
    why = "not enough memory for its file table";
    return nullptr;
  } catch (const std::length_error&) {
    why = "not enough memory for its file table";
    return nullptr;
  }
}

size_t Archive::ReadFileAt(uint64_t offset, uint8_t* out, size_t size) const {
  // Only a file archive has a descriptor, so a memory archive reads nothing. The limit check keeps
  // offset + size within what off_t holds.
  if (descriptor_ < 0 || offset > static_cast<uint64_t>(INT64_MAX) - size) return 0;
  size_t total = 0;
  // pread may return fewer bytes than asked, so this loops. An interrupted read is retried, and
  // the end of the file or an error stops it short. Callers compare the count with what they asked
  // for.
  while (total < size) {
    const ssize_t got = pread(descriptor_, out + total, size - total,
                              static_cast<off_t>(offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

// Asks the open file for its size each time, so it is -1 without a descriptor or when fstat fails.
int64_t Archive::CurrentFileSize() const {
  struct stat info {};
  if (descriptor_ < 0 || fstat(descriptor_, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

std::unique_ptr<Archive> Archive::OpenMemory(uint8_t* image, size_t size, bool copy,
                                             bool keepKeyed,
                                             const std::optional<std::string>& keyText) {
  if (image == nullptr || size < kArchiveHeaderSize) return nullptr;
  try {
    std::unique_ptr<Archive> archive(new Archive);
    archive->keyText_ = KeyTextInUse(keyText);
    archive->size_ = size;
    // With copy set, the archive reads its own copy. Without it, the archive borrows the caller's
    // image, which must outlive it and which unkeying changes in place.
    if (copy) {
      archive->ownImage_.assign(image, image + size);
      archive->image_ = archive->ownImage_.data();
    } else {
      archive->image_ = image;
    }
    if (!archive->TakeHeader(archive->image_)) return nullptr;
    // An image's names are read in the default code page.
    archive->header_.codePage = 0;
    archive->codePage_ = kArchiveDefaultCodePage;
    const ArchiveHeader& header = archive->header_;
    const uint64_t position = header.headerBlockPosition;
    // The min keeps the subtraction from wrapping when the position lies past the image's end.
    const uint64_t stored = (header.flags & kArchiveFlagPlainHeaderBlock) != 0
                                ? header.headSize
                                : size - std::min<uint64_t>(position, size);
    if (!Fits(position, stored, size)) return nullptr;
    const uint8_t* from = archive->image_ + position;
    // The header block is decoded from a separate vector, so unkeying it never touches the image.
    if (!archive->DecodeHeaderBlock(std::vector<uint8_t>(from, from + stored))) return nullptr;
    // A copy is always unkeyed. A borrowed image is unkeyed unless keepKeyed asks otherwise, and
    // it is marked for rekeying on close so that the destructor's second ConvertImageKeys restores
    // the caller's bytes.
    if (archive->keyed() && (copy || !keepKeyed)) {
      archive->ConvertImageKeys();
      archive->imageUnkeyed_ = true;
      archive->rekeyOnClose_ = !copy;
    }
    return archive;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

Archive::~Archive() {
  // The caller gets back the image it gave.
  if (rekeyOnClose_) ConvertImageKeys();
  if (descriptor_ >= 0) close(descriptor_);
}

bool Archive::TakeHeader(const uint8_t* bytes) {
  header_ = LoadArchiveHeader(bytes);
  if (header_.magic != kArchiveMagic || header_.version != kArchiveVersion) return false;
  codePage_ = ArchiveNameCodePage(header_.codePage);
  // The data area must start within the file or image, so later data offsets can be added to it
  // without passing the end.
  return header_.dataStart <= size_;
}

bool Archive::DecodeHeaderBlock(std::vector<uint8_t> stored) {
  // The whole stored block is unkeyed from key position 0, before anything in it is read.
  if (keyed()) ArchiveXorKey(stored.data(), stored.size(), 0, MakeArchiveKey(keyText_));
  const size_t headSize = header_.headSize;
  if ((header_.flags & kArchiveFlagPlainHeaderBlock) != 0) {
    stored.resize(headSize);
    block_ = std::move(stored);
  } else {
    // Each decoder is first called with no output to learn its decoded size, then called again to
    // decode. The LZ stage must produce exactly headSize bytes, so a block that decodes to any
    // other size is refused.
    const int64_t lzSize = DecodeArchiveHuffman(stored.data(), stored.size(), nullptr, 0);
    if (lzSize < 0) return false;
    std::vector<uint8_t> lz(static_cast<size_t>(lzSize));
    if (DecodeArchiveHuffman(stored.data(), stored.size(), lz.data(), lz.size()) != lzSize ||
        DecodeArchiveLz(lz.data(), lz.size(), nullptr, 0) != static_cast<int64_t>(headSize)) {
      return false;
    }
    block_.resize(headSize);
    if (DecodeArchiveLz(lz.data(), lz.size(), block_.data(), block_.size()) < 0) return false;
  }
  // The block counts as good only when both tables start inside it and the root's directory record
  // can be read.
  return header_.fileTableOffset <= block_.size() && header_.directoryTableOffset <= block_.size() &&
         ReadDirectory(kRootFolder).has_value();
}

std::optional<ArchiveDirectory> Archive::ReadDirectory(uint64_t offset) const {
  const uint64_t base = header_.directoryTableOffset;
  // The table base was checked against the block's size when the block was decoded, and the offset
  // is held to the same bound here, so base + offset cannot wrap.
  if (offset > block_.size() || !Fits(base + offset, kArchiveDirectorySize, block_.size())) {
    return std::nullopt;
  }
  return LoadArchiveDirectory(block_.data() + base + offset);
}

std::optional<ArchiveFileHead> Archive::ReadFileHead(uint64_t offset) const {
  const uint64_t base = header_.fileTableOffset;
  if (offset > block_.size() || !Fits(base + offset, kArchiveFileHeadSize, block_.size())) {
    return std::nullopt;
  }
  return LoadArchiveFileHead(block_.data() + base + offset);
}

std::optional<std::string_view> Archive::NameOf(const ArchiveFileHead& head) const {
  if (!Fits(head.nameOffset, 4, block_.size())) return std::nullopt;
  const uint8_t* entry = block_.data() + head.nameOffset;
  // A name entry starts with a 16-bit count of 4-byte units, followed by a 16-bit value that
  // NameMatches compares with the key's sum. The name's bytes begin at +4, and 3 units means 12
  // bytes. NameByteLength finds how many of them the name fills.
  const uint64_t bytes = uint64_t{LoadLe16(entry)} * 4;
  if (!Fits(head.nameOffset + 4, bytes, block_.size())) return std::nullopt;
  const size_t length = NameByteLength(entry + 4, static_cast<size_t>(bytes), codePage_);
  return std::string_view(reinterpret_cast<const char*>(entry + 4), length);
}

bool Archive::NameMatches(const ArchiveFileHead& head, const ArchiveNameKey& key) const {
  // Compares the unit count and the sum first, and the bytes only when both agree.
  if (!Fits(head.nameOffset, 4 + key.bytes.size(), block_.size())) return false;
  const uint8_t* entry = block_.data() + head.nameOffset;
  return LoadLe16(entry) == key.units && LoadLe16(entry + 2) == key.sum &&
         key.bytes.compare(0, key.bytes.size(), reinterpret_cast<const char*>(entry + 4),
                           key.bytes.size()) == 0;
}

template <typename Visit>
bool Archive::ForEachEntry(uint64_t folder, Visit visit) const {
  const std::optional<ArchiveDirectory> record = ReadDirectory(folder);
  if (!record) return false;
  uint64_t offset = record->firstEntry;
  for (uint64_t i = 0; i < record->count; ++i, offset += kArchiveFileHeadSize) {
    const std::optional<ArchiveFileHead> head = ReadFileHead(offset);
    if (!head) return false;
    if (visit(*head)) return true;
  }
  return false;
}

std::optional<uint64_t> Archive::EnterFolder(uint64_t folder, const ArchiveNameKey& key) const {
  std::optional<uint64_t> found;
  ForEachEntry(folder, [&](const ArchiveFileHead& head) {
    if (!head.IsFolder() || !NameMatches(head, key)) return false;
    found = head.dataAddress;
    return true;
  });
  // A folder whose directory record cannot be read counts as not found.
  if (found && !ReadDirectory(*found)) return std::nullopt;
  return found;
}

std::optional<Archive::Entry> Archive::FindFileEntry(std::string_view path) const {
  const std::vector<std::string_view> parts = SplitPath(path);
  // In the UTF-16 code pages 1200 and 1201, a separator takes two bytes in the length count.
  const size_t separatorBytes = codePage_ == 1200 || codePage_ == 1201 ? 2 : 1;
  size_t innerBytes = 0;
  uint64_t folder = kRootFolder;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::optional<std::string> name = ConvertToCodePage(UpperCaseAscii(parts[i]), codePage_);
    if (!name) return std::nullopt;
    innerBytes += name->size() + (i > 0 ? separatorBytes : 0);
    // The converted parts and their separators together must stay under kMaxInnerPathBytes, which
    // counts the terminating zero.
    if (innerBytes >= kMaxInnerPathBytes) return std::nullopt;
    const std::optional<ArchiveNameKey> key = ArchiveMakeNameKey(*name);
    if (!key) return std::nullopt;
    // Every part but the last must name a folder, and the last must name a file. A folder entry
    // with the same name as the last part is not a match.
    if (i + 1 < parts.size()) {
      // An empty folder name (a leading or doubled separator) goes back to the root.
      const std::optional<uint64_t> next = name->empty() ? kRootFolder : EnterFolder(folder, *key);
      if (!next) return std::nullopt;
      folder = *next;
      continue;
    }
    std::optional<Entry> found;
    ForEachEntry(folder, [&](const ArchiveFileHead& head) {
      if (head.IsFolder() || !NameMatches(head, *key)) return false;
      found = Entry{head, folder};
      return true;
    });
    return found;
  }
  return std::nullopt;
}

std::optional<std::string> Archive::BuildFileKeyText(const Entry& entry) const {
  // The key text is the archive's key text, then the file's name, then each folder's name from the
  // file's folder upward. The root adds no name of its own: for a file "A" in folder "D" under the
  // root, the text is the key text plus "A" plus "D".
  std::string text = keyText_;
  std::optional<std::string_view> name = NameOf(entry.head);
  if (!name) return std::nullopt;
  text += *name;
  uint64_t folder = entry.folder;
  // Each folder is passed at most once on the way up, even in a damaged archive.
  for (size_t steps = 0; steps <= block_.size() / kArchiveDirectorySize; ++steps) {
    if (text.size() > kMaxArchiveFileKeyText) return std::nullopt;
    const std::optional<ArchiveDirectory> record = ReadDirectory(folder);
    if (!record) return std::nullopt;
    if (record->parent == kArchiveNone) return text;
    const std::optional<ArchiveFileHead> own = ReadFileHead(record->ownEntry);
    if (!own || !(name = NameOf(*own))) return std::nullopt;
    text += *name;
    folder = record->parent;
  }
  return std::nullopt;
}

void Archive::ConvertImageKeys() {
  // Walks every folder reachable from the root, depth first. The seen set keeps a folder listed
  // twice, or a loop, from being visited again.
  std::vector<uint64_t> pending{kRootFolder};
  std::set<uint64_t> seen{kRootFolder};
  while (!pending.empty()) {
    const uint64_t folder = pending.back();
    pending.pop_back();
    ForEachEntry(folder, [&](const ArchiveFileHead& head) {
      if (head.IsFolder()) {
        if (seen.insert(head.dataAddress).second) pending.push_back(head.dataAddress);
        return false;
      }
      // The bytes to unkey are the file's stored size, which depends on the header's Huffman
      // setting.
      const std::optional<uint64_t> stored = ArchiveStoredSize(head, header_.huffmanKilobytes);
      const std::optional<std::string> keyText = BuildFileKeyText(Entry{head, folder});
      // dataAddress is checked against the size before Fits is called. With dataStart already
      // bounded by the size, this addition cannot wrap.
      const uint64_t start = header_.dataStart + head.dataAddress;
      // A damaged entry is left as it is; opening it fails later.
      if (head.dataSize == 0 || !stored || !keyText || head.dataAddress > size_ ||
          !Fits(start, *stored, size_)) {
        return false;
      }
      // Each file uses its own key, made from its key text.
      ArchiveXorKey(image_ + start, static_cast<size_t>(*stored), head.dataSize,
                    MakeArchiveKey(*keyText));
      return false;
    });
  }
}

}  // namespace kit
