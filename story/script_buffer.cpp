#include "story/script_buffer.h"

#include <cstring>

#include "platform/kit.h"
#include "story/split_fields.h"

namespace {

constexpr int kLineLimit = kScriptLineSize - 1;  // bytes of one line, the zero excluded

// Closes the file and leaves no half-loaded script behind.
int FailLoad(int file, char (*lines)[kScriptLineSize], int slotCount) {
  ReleaseHandle(file);
  std::memset(lines, 0, sizeof(*lines) * static_cast<size_t>(slotCount));
  return -1;
}

bool IsBlank(int byte) { return byte == ' ' || byte == '\t'; }

// A script saved as UTF-16 would load as lines that run nothing: its name,
// when the bytes read so far show it, or null. `offset` counts from 1.
const char* Utf16Form(size_t offset, int byte, int firstByte) {
  if (offset == 2 && firstByte == 0xFF && byte == 0xFE) return "UTF-16 LE";
  if (offset == 2 && firstByte == 0xFE && byte == 0xFF) return "UTF-16 BE";
  if (byte == 0) return "UTF-16 (ゼロのバイトを含む)";
  return nullptr;
}

bool EndsUtf8Mark(size_t offset, const char* line, int length) {
  return offset == 3 && length == 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0;
}

// The index of the first counted line "@@label:<label>", or -1. `fields` is
// left holding the split of the last line examined.
int ScanForLabel(const ScriptBuffer& buffer, const char* label, char (*fields)[kFieldSize]) {
  for (int i = 0; i < buffer.lineCount && i < kScriptLines; ++i) {
    SplitFields(buffer.lines[i], fields, ':', 2);
    if (std::strcmp(fields[0], "@@label") == 0 &&
        std::strncmp(fields[1], label, kScriptLineSize) == 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace

void ScriptBuffer::Init() {
  mode = 2;
  waitCnt = 0.0f;
  waitTime = 0.0f;
  state = 0;
  line = 0;
  std::memset(lines, 0, sizeof lines);
  lineCount = 0;
  fileName.clear();
}

void ScriptBuffer::Free() { std::string().swap(fileName); }

int ScriptBuffer::Load(const std::string& path) {
  const int32_t keptReturnPoint = returnPoint;
  Init();
  returnPoint = keptReturnPoint;
  const int count = LoadScriptLines(path, "@@leadEnd", lines, kScriptLines);
  if (count < 0) return -1;
  lineCount = count;
  fileName = path;
  return 1;
}

int LoadScriptLines(const std::string& path, const char* endLine, char (*lines)[kScriptLineSize],
                    int slotCount) {
  std::memset(lines, 0, sizeof(*lines) * static_cast<size_t>(slotCount));
  const int file = OpenReadFile(path.c_str(), 0);
  if (file == 0) {
    PrintDebugText("スクリプト %s を読み込みませんでした\n", path.c_str());
    return -1;
  }

  int count = 0;      // lines counted, which is also the slot being filled
  int length = 0;     // bytes of the line being read
  size_t offset = 0;  // bytes read
  int firstByte = -1;
  for (;;) {
    const int byte = ReadFileByte(file);
    // The byte that reaches the end of the file is never used: a script ends
    // with its end line and its final line break.
    if (IsFileAtEnd(file) || byte < 0) break;
    if (++offset == 1) firstByte = byte;
    if (const char* form = Utf16Form(offset, byte, firstByte)) {
      PrintDebugText("スクリプト %s は %s で保存されています（UTF-8 で保存してください）\n",
                     path.c_str(), form);
      return FailLoad(file, lines, slotCount);
    }
    if (byte == '\r') continue;
    if (length == 0 && IsBlank(byte)) continue;
    if (length >= kLineLimit) {
      PrintDebugText("error: 文字数が多すぎます(LINE:%d)", count);
      return FailLoad(file, lines, slotCount);
    }
    if (byte != '\n') {
      if (count >= slotCount) {
        PrintDebugText("スクリプト %s の行数が多すぎます\n", path.c_str());
        return FailLoad(file, lines, slotCount);
      }
      lines[count][length++] = static_cast<char>(byte);
      // A UTF-8 byte-order mark is no part of the first line.
      if (EndsUtf8Mark(offset, lines[count], length)) {
        std::memset(lines[count], 0, 3);
        length = 0;
      }
      continue;
    }
    if (length == 0) continue;  // empty lines take no slot
    lines[count][length] = '\0';
    if (std::strcmp(lines[count], endLine) == 0) break;
    ++count;
    length = 0;
  }
  ReleaseHandle(file);
  return count;
}

void Goto_Line(ScriptBuffer& buffer, const char* label) {
  buffer.state = 0;
  if (buffer.lineCount == 0) return;
  char fields[2][kFieldSize];
  const int found = ScanForLabel(buffer, label, fields);
  if (found < 0) {
    PrintDebugText("エラーGoto_Line：ラベルが見つかりませんでした：%s：%s\n", fields[1], label);
  }
  buffer.line = found < 0 ? 0 : found;
}

int FindLabel(const ScriptBuffer& buffer, const char* label) {
  char fields[2][kFieldSize];
  return ScanForLabel(buffer, label, fields);
}
