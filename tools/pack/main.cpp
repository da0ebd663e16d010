// pack: packs a folder, with everything under it, into an archive that the
// game reads in its place.
//
//   pack [options] <folder> <archive>
//
// See Usage() for the options.
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/pack/archive_writer.h"
#include "tools/pack/folder_reader.h"

namespace fs = std::filesystem;

namespace {

// Writes to stderr; used both for --help, which then exits with 0, and when the command line does
// not name exactly a folder and an archive.
void Usage() {
  std::fputs(
      "usage: pack [options] <folder> <archive>\n"
      "Packs <folder> and everything under it into <archive>. The game reads an\n"
      "archive named after a folder with the extension .dxa in place of that folder\n"
      "(data/trial.dxa for data/trial).\n"
      "\n"
      "options:\n"
      "  --key TEXT            key the archive with TEXT (at most 63 bytes are used); the\n"
      "                        game reads archives keyed with its GAME_ARCHIVE_KEY.\n"
      "                        Without it the archive is not keyed.\n"
      "  --coding CODING       how every file is stored: stored, lz, huffman or\n"
      "                        lz+huffman (default lz)\n"
      "  --code PATTERN=CODING the coding of the files whose path inside the folder\n"
      "                        matches PATTERN (shell wildcards, \"*\" crosses \"/\");\n"
      "                        may be repeated, the last match wins\n"
      "  --huffman-part N      Huffman-code only the first and last N KiB of each\n"
      "                        Huffman-coded file (1 to 254); the default codes them whole\n",
      stderr);
}

// Matches whole, case-sensitive names only, so "LZ" or "lz " give nothing and the caller reports
// the text as unknown.
std::optional<EntryCoding> ParseCoding(const std::string& text) {
  if (text == "stored") return EntryCoding::Stored;
  if (text == "lz") return EntryCoding::Lz;
  if (text == "huffman") return EntryCoding::Huffman;
  if (text == "lz+huffman") return EntryCoding::LzHuffman;
  return std::nullopt;
}

// The rules stay in command-line order because the chooser in main applies every one and the last
// match wins; coding is what a path gets when no rule matches.
struct Arguments {
  std::string folder;
  std::string archive;
  PackOptions options;
  EntryCoding coding = EntryCoding::Lz;
  std::vector<std::pair<std::string, EntryCoding>> rules;
};

// Empty, with the reason printed, on a bad command line.
std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Checked before any branch reads argv[++i], so a value-taking option given last is reported
    // instead of read past the arguments.
    const bool takesValue = option == "--key" || option == "--coding" || option == "--code" ||
                            option == "--huffman-part";
    if (takesValue && i + 1 >= argc) {
      std::fprintf(stderr, "pack: %s needs a value\n", option.c_str());
      return std::nullopt;
    }
    if (option == "--key") {
      arguments.options.keyText = argv[++i];
    } else if (option == "--coding") {
      const std::optional<EntryCoding> coding = ParseCoding(argv[++i]);
      if (!coding) {
        std::fprintf(stderr, "pack: unknown coding \"%s\"\n", argv[i]);
        return std::nullopt;
      }
      arguments.coding = *coding;
    } else if (option == "--code") {
      const std::string rule = argv[++i];
      // The last '=' splits, so a pattern may itself hold '=': "a=b=lz" gives pattern "a=b" and
      // coding lz, while "a=b" fails because "b" is no coding.
      const size_t equals = rule.rfind('=');
      const std::optional<EntryCoding> coding =
          equals == std::string::npos ? std::nullopt : ParseCoding(rule.substr(equals + 1));
      if (!coding) {
        std::fprintf(stderr, "pack: \"%s\" is not PATTERN=CODING\n", rule.c_str());
        return std::nullopt;
      }
      arguments.rules.emplace_back(rule.substr(0, equals), *coding);
    } else if (option == "--huffman-part") {
      char* end = nullptr;
      // The end check rejects trailing text such as "12k"; an empty value parses as 0 with end at
      // its start and falls to the range check, as does an overflowing one.
      const long kilobytes = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || kilobytes < 1 || kilobytes > 254) {
        std::fprintf(stderr, "pack: --huffman-part takes 1 to 254\n");
        return std::nullopt;
      }
      // The range check above keeps the value within uint8_t.
      arguments.options.huffmanKilobytes = static_cast<uint8_t>(kilobytes);
    } else if (option == "--help" || option == "-h") {
      Usage();
      std::exit(0);
    } else if (!option.empty() && option[0] == '-') {
      std::fprintf(stderr, "pack: unknown option %s\n", option.c_str());
      return std::nullopt;
    } else {
      positional.push_back(option);
    }
  }
  if (positional.size() != 2) {
    Usage();
    return std::nullopt;
  }
  arguments.folder = positional[0];
  arguments.archive = positional[1];
  return arguments;
}

// True when `inner` is `outer` or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // weakly_canonical needs only the existing part of a path, so the archive may not exist yet, and
  // ".." or links cannot hide that it lies inside the folder.
  const fs::path a = fs::weakly_canonical(inner);
  const fs::path b = fs::weakly_canonical(outer);
  // Compares whole components: with outer /a/b, inner /a/b/c.dxa leaves no component of outer
  // unmatched and counts as within, while /a/bc does not, since "bc" differs from "b".
  auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return mismatch.first == b.end();
}

// Writes through a temporary file, so a failed run leaves an existing
// archive as it was.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary sits beside the target, so the rename stays within one folder.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code failure;
  // Only reached once the whole archive was written, and it replaces any archive already at the
  // path.
  fs::rename(temporary, path, failure);
  return !failure;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = Parse(argc, argv);
  if (!arguments) return 2;
  // An archive inside the folder would be read into the next run's archive.
  if (IsWithin(arguments->archive, arguments->folder)) {
    std::fprintf(stderr, "pack: the archive must not lie inside the folder it packs\n");
    return 2;
  }
  // Called by ReadFolder for each path; flags 0 leave "/" unspecial, which is why "*" crosses "/"
  // as the usage says.
  const auto choose = [&](const std::string& path) {
    EntryCoding coding = arguments->coding;
    for (const auto& [pattern, ruled] : arguments->rules) {
      if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) coding = ruled;
    }
    return coding;
  };
  std::string error;
  const std::optional<PackFolder> root = ReadFolder(arguments->folder, choose, &error);
  if (!root) {
    std::fprintf(stderr, "pack: %s\n", error.c_str());
    return 1;
  }
  // Warnings are printed even when an error follows, then nothing is written.
  const PackResult result = WriteArchive(*root, arguments->options);
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "pack: warning: %s\n", warning.c_str());
  }
  if (!result.error.empty()) {
    std::fprintf(stderr, "pack: %s\n", result.error.c_str());
    return 1;
  }
  if (!WriteFile(arguments->archive, result.archive)) {
    std::fprintf(stderr, "pack: cannot write %s\n", arguments->archive.c_str());
    return 1;
  }
  return 0;
}
