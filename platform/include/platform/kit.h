// The media kit: window, drawing, fonts, debug text, files, clock, input and
// sound, offered to the game as plain functions. The game includes only this
// header; which backend answers the calls is decided before the game starts.
//
// Handles: 0 is never valid and -1 means "none". Images, fonts, files and
// sounds are separate kinds, so one release operation tells them apart.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

#if defined(__GNUC__)
#define KIT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KIT_PRINTF(fmt, args)
#endif

// --- The game's entry, called by the kit once a backend is in place. -------
// Implemented by the game; its result is the program's exit code.
int GameMain();

// --- Start-up settings and life cycle ---------------------------------------
int SetWindowIconResource(int resourceId);
int SetArchiveExtension(const char* extension);
int SetArchiveKey(const char* keyText);  // null unsets the key
int SetUseArchive(int flag);
int SetLogFileOutput(int flag);
int SetStringCodePage(int codePage);
int ChangeWindowMode(int windowed);
int StartKit();  // 0 on success, -1 on failure
int StopKit();
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int MoveWindowTo(int x, int y);
int SetClearColor(int r, int g, int b);
int SetWindowTitle(const char* title);
int SetDefaultFontWeight(int weight);
int SetDefaultFontStyle(int style);
int WaitForAnyKey();

// --- Frame ------------------------------------------------------------------
constexpr int kBackBuffer = -2;
int SetRenderTarget(int target);
int PresentFrame();       // non-zero on failure
int PumpMessages();       // non-zero when the program must end
int ClearRenderTarget();  // non-zero on failure
int64_t GetMicroseconds();

// --- Images and drawing -----------------------------------------------------
int LoadImageFile(const char* path, int flags);  // handle or -1
// Cuts one image file into `count` tiles, row by row; -1 and no valid handle
// in `handles` when the file cannot be loaded.
int LoadImageTiles(const char* path, int count, int across, int down, int tileWidth,
                   int tileHeight, int* handles);
// Starts decoding a file that a later load will ask for, off the game thread.
int PrefetchImageFile(const char* path);
int GetImageSize(int image, int* width, int* height);
int GetImageSizeF(int image, float* width, float* height);

// Draws the image centred on (x, y), scaled and turned clockwise by `angle`
// radians; the integer form centres it on a whole pixel.
int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                     int mirrorX, int mirrorY);
int DrawImageRotatedF(float x, float y, double scale, double angle, int image, int transparent,
                      int mirrorX, int mirrorY);
// Stretches the whole image onto four points, clockwise from its top-left.
int DrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  int image, int transparent);

enum KitBlendMode { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };
// The parameter (0..255) scales the drawing's alpha; it holds for every later
// draw until it is set again.
int SetBlendMode(int mode, int parameter);
// Multiplies later drawing per channel by value / 255.
int SetTintColor(int r, int g, int b);

uint32_t PackColor(int r, int g, int b);
int DrawRectSmooth(float x1, float y1, float x2, float y2, uint32_t colour, int filled,
                   float thickness);
int DrawCircleSmooth(float cx, float cy, float radius, int segments, uint32_t colour, int filled,
                     float thickness);

// --- Fonts and text ---------------------------------------------------------
constexpr int kFontTypeAntialiasing = 2;
constexpr int kFontTypeAntialiasingEdge = 3;
// An empty face name takes the default Japanese system face.
int CreateFontToHandle(const char* faceName, int size, int thickness, int fontType);
int QueryFontState(int font, int* size, int* thickness, int* fontType);
int GetFontPixelSize(int font);
// Text is UTF-8; a line feed starts a new line. An edge colour of 0 means none.
int DrawStringAt(float x, float y, const char* text, uint32_t colour, int font,
                 uint32_t edgeColour = 0, int vertical = 0);
int DrawFormattedStringAt(float x, float y, uint32_t colour, int font, const char* format, ...)
    KIT_PRINTF(5, 6);

// On-screen debug text, drawn over the whole frame: a bounded buffer that the
// game appends to and clears. Outside text goes in as a "%s" argument.
constexpr int kDebugTextCapacity = 2048;
int PrintDebugText(const char* format, ...) KIT_PRINTF(1, 2);
int ClearDebugText();

// --- Files of the data tree (read-only) -------------------------------------
// Paths are relative to the game's folder; "\" separates like "/", and a path
// that does not exist as written is matched case-insensitively.
int OpenReadFile(const char* path, int flags);  // handle, 0 on failure
int PrefetchFile(const char* path);  // reads the file ahead of OpenReadFile
// Copies a file read ahead into `buffer` (at most bufferSize - 1 bytes and a
// zero) without using it up: OpenReadFile still takes it. The bytes copied;
// -1 while it is still being read, or when no read-ahead of it waits.
int PeekReadAheadFile(const char* path, char* buffer, int bufferSize);
// Reads one line without its line break into `buffer`, which always ends with
// a zero; the rest of a longer line is dropped. A byte-order mark selects the
// encoding (UTF-8, UTF-16 LE or BE, converted to UTF-8). Returns the stored
// length, 0 for an empty line, -1 at the end of the file.
int ReadTextLine(char* buffer, int bufferSize, int file);
int ReadFileByte(int file);  // next byte, -1 at the end or on error
int ReadFileBlock(void* buffer, int size, int file);  // bytes read (0 at the end), -1 on error
int IsFileAtEnd(int file);   // 1 exactly when the read position equals the size
int ReleaseHandle(int handle);

// --- Files the game writes --------------------------------------------------
// Its saves and settings, by paths relative to the game's folder. The kit's
// writer thread carries the writes out, one at a time in the order given, so
// the caller hands the bytes over and goes on; each write replaces its file
// whole (a temporary file, synced and renamed over it, the folder synced) or
// leaves the old file as it was. The calls that queue give a ticket (> 0), -1
// for bad arguments. A read waits for the queued writes of its file, and
// StopKit for them all.
constexpr int kWriteIfMissing = 1;  // writes only when nothing at all is at the path
int WriteFileWhole(const char* path, const void* bytes, int size, int flags = 0);
// Renames the file to `keptPath`, replacing what was kept there; when that
// fails the file's later writes fail too, so it is never written over.
int KeepFileAs(const char* path, const char* keptPath);
int RemoveUnfinishedWrites(const char* path);  // temporary files of a write killed midway
constexpr int kWriteDone = 1;
constexpr int kWritePending = 0;
constexpr int kWriteFailed = -1;
constexpr int kWriteUnknown = -2;  // no such ticket, or one finished long ago
int GetFileWriteResult(int ticket);
// The path of the oldest failed write not taken yet (cut to fit): 1; none: 0.
int TakeFailedFileWrite(char* path, int pathSize);
int WaitForFileWrites();  // every write queued so far is done
// The file whole in `buffer`: its length, or one of these.
constexpr int kFileMissing = -1;     // nothing at all at the path
constexpr int kFileTooLarge = -2;    // longer than bufferSize
constexpr int kFileUnreadable = -3;  // a folder, no permission, a failed read
int ReadFileWhole(const char* path, char* buffer, int bufferSize);

// --- Input ------------------------------------------------------------------
// Key codes are the classic PC keyboard scan codes (platform/key_codes.h).
int ReadKeyboard(uint8_t keys[256]);  // 1 down, 0 up, by key code
int IsKeyDown(int keyCode);           // 1 while the key is down
// Pad 1's button word: bit 0 down, 1 left, 2 right, 3 up, buttons from bit 4.
int ReadPadButtons(int pad);
int ReadMouseButtons();  // 1 left, 2 right, 4 middle, 8 fourth, 16 fifth
int ReadMousePosition(int* x, int* y);
// Wheel notches turned since the last call (positive forward); a non-zero
// `reset` starts the count again.
int ReadMouseWheel(int reset);

// --- Sound ------------------------------------------------------------------
// Sounds are Ogg Vorbis files of the data tree, decoded by the kit; volumes
// run 0..255 (full volume when loaded). Calls with the handle -1 or 0 are
// ignored.
constexpr int kPlayBackground = 1;  // once, in the background
constexpr int kPlayLoop = 3;        // looped, in the background
// `playBuffers` voices of one sound may sound at once; each start takes the
// next of them.
int LoadSoundFile(const char* path, int playBuffers, int unused = -1);  // handle or -1
int PrefetchSoundFile(const char* path);  // decodes ahead of LoadSoundFile
int StartSound(int sound, int playType, int fromTop);
int StopSound(int sound, int unused = 0);
int SetSoundVolume(int volume, int sound);
