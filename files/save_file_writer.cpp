/*
 * Turns each save call into a kit request: both whole-file writes share HandOver, which turns
 * oversized text into a failure and reports refused hand-overs at once, while later writer
 * failures surface through ReportFailedSaveWrites.
 */
#include "files/save_file_writer.h"

#include <climits>

#include "platform/kit.h"

namespace {

constexpr const char* kRefusedSuffix = ".bad";

void SayNotWritten(const char* path) { PrintDebugText("%sが書き込めませんでした\n", path); }

int HandOver(const std::string& path, std::string_view text, int flags) {
  // The kit takes an int length; the save files are a few hundred bytes.
  const bool fits = text.size() <= static_cast<size_t>(INT_MAX);
  const int size = static_cast<int>(text.size());
  // Oversized text never reaches the kit; its -1 ticket takes the refusal path below, so callers
  // see one failure value.
  const int ticket = fits ? WriteFileWhole(path.c_str(), text.data(), size, flags) : -1;
  if (ticket < 0) SayNotWritten(path.c_str());
  return ticket;
}

}  // namespace

int WriteSaveFileWhole(const std::string& path, std::string_view text) {
  return HandOver(path, text, 0);
}

int CreateSaveFileWhole(const std::string& path, std::string_view text) {
  return HandOver(path, text, kWriteIfMissing);
}

void KeepRefusedSaveFile(const std::string& path) {
  const std::string kept = path + kRefusedSuffix;
  KeepFileAs(path.c_str(), kept.c_str());
  PrintDebugText("%sは読めないので、上書きしないよう%sに移します\n", path.c_str(), kept.c_str());
}

void RemoveStaleSaveTemporary(const std::string& path) { RemoveUnfinishedWrites(path.c_str()); }

void ReportFailedSaveWrites() {
  // Drains the queued failures, stopping at the first result other than 1.
  char path[256];
  while (TakeFailedFileWrite(path, sizeof path) == 1) SayNotWritten(path);
}
