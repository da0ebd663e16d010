/*
 * Walks the PackFolder tree breadth-first, giving each folder a directory record and each entry a
 * file head, while names go into one block and coded file bytes into another. Finish lays out the
 * archive as the header, then all file data, then the header block: the names, the file table and
 * the directory table. The header block can be LZ- then Huffman-coded and keyed. Each file is
 * keyed with the archive's key text, its own upper-cased name, then its folders' upper-cased
 * names. The first failure empties the archive and returns the error.
 */
#include "tools/pack/archive_writer.h"

#include <algorithm>
#include <deque>
#include <map>

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_names.h"
#include "tools/pack/huffman_encoder.h"
#include "tools/pack/lz_encoder.h"

namespace {

using kit::ArchiveDirectory;
using kit::ArchiveFileHead;

constexpr int kCodePage = 932;

// One entry of a folder, in the order the archive lists them.
struct Item {
  const PackFolder* folder = nullptr;
  const PackFile* file = nullptr;
  // Exactly one of folder and file is set.
  const std::string& name() const { return folder != nullptr ? folder->name : file->name; }
};

std::vector<Item> ItemsOf(const PackFolder& folder) {
  std::vector<Item> items;
  for (const PackFolder& sub : folder.folders) items.push_back({&sub, nullptr});
  for (const PackFile& file : folder.files) items.push_back({nullptr, &file});
  // Names compare byte by byte. A folder and a file with the same name keep their order, folder
  // first, because folders are pushed first and the sort is stable.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.name() < b.name(); });
  return items;
}

class Writer {
 public:
  explicit Writer(const PackOptions& options) : options_(options) {
    // The text is cut to kMaxArchiveKeyText bytes; both the header block and every file key start
    // with this cut text.
    if (options.keyText) keyText_ = options.keyText->substr(0, kit::kMaxArchiveKeyText);
  }

  PackResult Run(const PackFolder& root) {
    // A queued folder: its record, and its own and its ancestors' upper-cased
    // names (innermost first), which every file key inside it ends with.
    struct Pending {
      const PackFolder* folder;
      size_t record;
      std::string keySuffix;
      std::string path;
    };
    uint64_t rootName = 0;
    std::string rootUpper;
    if (!AddName(root.name, "", &rootName, &rootUpper)) return Fail();
    // The root has file head 0, whose record field is 0, and directory record 0, which has no
    // parent.
    files_.push_back(FolderHead(rootName, root.written, 0));
    directories_.push_back(ArchiveDirectory{0, kit::kArchiveNone, 0, 0});
    std::deque<Pending> queue{{&root, 0, "", ""}};
    while (!queue.empty()) {
      const Pending current = queue.front();
      queue.pop_front();
      const std::vector<Item> items = ItemsOf(*current.folder);
      // `record` is used only before the loop, since the push_back calls inside the loop may move
      // directories_.
      ArchiveDirectory& record = directories_[current.record];
      record.count = items.size();
      // A folder's entries are pushed one after another, so its first entry's byte offset in the
      // file table is the table's size at this point.
      record.firstEntry = files_.size() * kit::kArchiveFileHeadSize;
      // Keyed on whether the entry is a folder, so a folder and a file with the same upper-cased
      // name do not warn; two files such as "a.png" and "A.PNG" do.
      std::map<std::pair<bool, std::string>, std::string> seen;
      for (const Item& item : items) {
        const std::string path = current.path + item.name();
        uint64_t nameOffset = 0;
        std::string upper;
        if (!AddName(item.name(), path, &nameOffset, &upper)) return Fail();
        const auto [previous, fresh] = seen.emplace(std::make_pair(item.folder != nullptr, upper), path);
        if (!fresh) {
          result_.warnings.push_back(path + ": same name as " + previous->second +
                                     " but for letter case; the archive only finds the first");
        }
        if (item.folder != nullptr) {
          const size_t sub = directories_.size();
          const uint64_t own = files_.size() * kit::kArchiveFileHeadSize;
          files_.push_back(FolderHead(nameOffset, item.folder->written,
                                      sub * kit::kArchiveDirectorySize));
          // A folder's head points at its directory record; that record points back at the head
          // and at its parent's record, all as byte offsets into their tables.
          directories_.push_back(
              ArchiveDirectory{own, current.record * kit::kArchiveDirectorySize, 0, 0});
          // The suffix grows innermost first: folder "Img" inside "Data" gets "IMGDATA", so file
          // "a.png" in it is keyed with the key text plus "A.PNGIMGDATA".
          queue.push_back({item.folder, sub, upper + current.keySuffix, path + "/"});
          continue;
        }
        ArchiveFileHead head;
        head.nameOffset = nameOffset;
        head.created = head.written = item.file->written;
        if (!AddData(*item.file, keyText_ + upper + current.keySuffix, path, &head)) return Fail();
        files_.push_back(head);
      }
    }
    return Finish();
  }

 private:
  static ArchiveFileHead FolderHead(uint64_t nameOffset, uint64_t written, uint64_t record) {
    ArchiveFileHead head;
    head.nameOffset = nameOffset;
    head.attributes = kit::kArchiveAttributeFolder;
    head.created = head.written = written;
    head.dataAddress = record;
    return head;
  }

  // Warnings and the error are kept; only the image is dropped.
  PackResult Fail() {
    result_.archive.clear();
    return std::move(result_);
  }

  // Appends a name entry: the upper-cased name's key, then the name as given.
  bool AddName(const std::string& name, const std::string& path, uint64_t* offset,
               std::string* upper) {
    const std::optional<std::string> asGiven = kit::ConvertToCodePage(name, kCodePage);
    const std::optional<std::string> upperCased =
        kit::ConvertToCodePage(kit::UpperCaseAscii(name), kCodePage);
    const std::optional<kit::ArchiveNameKey> key =
        upperCased ? kit::ArchiveMakeNameKey(*upperCased) : std::nullopt;
    if (!asGiven || !key) {
      result_.error = path + ": the name cannot be written in code page 932 (or is over 1024 bytes)";
      return false;
    }
    *offset = names_.size();
    *upper = *upperCased;
    // Name entry layout: the key's unit count and sum as 16-bit little-endian values, the key
    // bytes, the name as given, a zero byte, then zeros up to a multiple of 4 (a 13-byte entry
    // grows to 16).
    uint8_t counts[4];
    kit::StoreLe16(counts, key->units);
    kit::StoreLe16(counts + 2, key->sum);
    names_.insert(names_.end(), counts, counts + 4);
    names_.insert(names_.end(), key->bytes.begin(), key->bytes.end());
    names_.insert(names_.end(), asGiven->begin(), asGiven->end());
    names_.push_back(0);
    names_.resize((names_.size() + 3) / 4 * 4, 0);
    return true;
  }

  bool AddData(const PackFile& file, const std::string& keyText, const std::string& path,
               ArchiveFileHead* head) {
    const std::vector<uint8_t>& data = file.data;
    // Offsets are within the data block, which Finish places right after the header.
    head->dataAddress = data_.size();
    head->dataSize = data.size();
    // An empty file has no bytes to code (or key); it is stored.
    const EntryCoding coding = data.empty() ? EntryCoding::Stored : file.coding;
    std::vector<uint8_t> stored = data;
    if (coding == EntryCoding::Lz || coding == EntryCoding::LzHuffman) {
      std::optional<std::vector<uint8_t>> lz = EncodeArchiveLz(data.data(), data.size());
      if (!lz) {
        result_.error = path + ": too large for LZ coding (4 GiB or more)";
        return false;
      }
      head->lzSize = lz->size();
      // For LzHuffman, the Huffman step below codes this LZ output, not the original bytes.
      stored = std::move(*lz);
    }
    if (coding == EntryCoding::Huffman || coding == EntryCoding::LzHuffman) {
      stored = HuffmanCode(stored, head);
    }
    if (options_.keyText) {
      if (keyText.size() > kit::kMaxArchiveFileKeyText) {
        result_.error = path + ": the path is too long to be keyed";
        return false;
      }
      // The whole stored form is keyed, coded or not, and dataSize, the original length, goes with
      // it.
      kit::ArchiveXorKey(stored.data(), stored.size(), head->dataSize,
                         kit::MakeArchiveKey(keyText));
    }
    data_.insert(data_.end(), stored.begin(), stored.end());
    return true;
  }

  // The Huffman stream of `bytes` (all of them, or their head and tail when
  // only part is coded) followed by the uncoded middle.
  std::vector<uint8_t> HuffmanCode(const std::vector<uint8_t>& bytes, ArchiveFileHead* head) const {
    // With a span of 4 over 10 bytes, bytes 0–1 and 8–9 are Huffman-coded, and bytes 2–7 follow
    // the code as they are.
    const size_t span =
        static_cast<size_t>(kit::ArchiveHuffmanSpan(bytes.size(), options_.huffmanKilobytes));
    const size_t half = span / 2;
    std::vector<uint8_t> coded;
    if (span == bytes.size()) {
      coded = bytes;
    } else {
      coded.assign(bytes.begin(), bytes.begin() + half);
      coded.insert(coded.end(), bytes.end() - half, bytes.end());
    }
    std::vector<uint8_t> out = EncodeArchiveHuffman(coded.data(), coded.size());
    head->huffmanSize = out.size();
    if (span != bytes.size()) out.insert(out.end(), bytes.begin() + half, bytes.end() - half);
    return out;
  }

  PackResult Finish() {
    std::vector<uint8_t> block = names_;
    kit::ArchiveHeader header;
    // The file table follows the names in the block, and the directory table follows the file
    // table.
    header.fileTableOffset = block.size();
    for (const ArchiveFileHead& head : files_) {
      uint8_t bytes[kit::kArchiveFileHeadSize];
      kit::StoreArchiveFileHead(head, bytes);
      block.insert(block.end(), bytes, bytes + sizeof bytes);
    }
    header.directoryTableOffset = block.size();
    for (const ArchiveDirectory& record : directories_) {
      uint8_t bytes[kit::kArchiveDirectorySize];
      kit::StoreArchiveDirectory(record, bytes);
      block.insert(block.end(), bytes, bytes + sizeof bytes);
    }
    // The check comes before headSize is narrowed to 32 bits.
    if (block.size() > UINT32_MAX) {
      result_.error = "too many names for one archive";
      return Fail();
    }
    header.headSize = static_cast<uint32_t>(block.size());
    header.dataStart = kit::kArchiveHeaderSize;
    // The header block sits after the header and every file's stored bytes.
    header.headerBlockPosition = kit::kArchiveHeaderSize + data_.size();
    header.codePage = kCodePage;
    header.huffmanKilobytes = options_.huffmanKilobytes;
    if (!options_.keyText) header.flags |= kit::kArchiveFlagNotKeyed;
    std::vector<uint8_t> stored = std::move(block);
    if (options_.codeHeaderBlock) {
      std::optional<std::vector<uint8_t>> lz = EncodeArchiveLz(stored.data(), stored.size());
      if (!lz) {
        result_.error = "too many names for one archive";
        return Fail();
      }
      stored = EncodeArchiveHuffman(lz->data(), lz->size());
    } else {
      header.flags |= kit::kArchiveFlagPlainHeaderBlock;
    }
    if (options_.keyText) {
      // The header block is keyed with the archive's key text alone, from position 0.
      kit::ArchiveXorKey(stored.data(), stored.size(), 0, kit::MakeArchiveKey(keyText_));
    }
    std::vector<uint8_t>& archive = result_.archive;
    archive.resize(kit::kArchiveHeaderSize);
    kit::StoreArchiveHeader(header, archive.data());
    archive.insert(archive.end(), data_.begin(), data_.end());
    archive.insert(archive.end(), stored.begin(), stored.end());
    return std::move(result_);
  }

  const PackOptions& options_;
  std::string keyText_;
  std::vector<uint8_t> names_;
  std::vector<ArchiveFileHead> files_;
  std::vector<ArchiveDirectory> directories_;
  std::vector<uint8_t> data_;
  PackResult result_;
};

}  // namespace

PackResult WriteArchive(const PackFolder& root, const PackOptions& options) {
  return Writer(options).Run(root);
}
