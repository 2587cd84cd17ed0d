// Pictures of windows as .bmp files (a 32-bit DIB behind the file header) and the program's
// icon as an .ico file: exported, or replaced for a copy of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/resources/CommonResources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Image.h"

namespace plat {
class Window;
}

// A DIB as it sits in memory: the 40-byte header, one colour entry, the rows bottom-up.
using DibBlock = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kDibHeaderSize = 40;
inline constexpr std::uint32_t kDibHeaderAndColour = kDibHeaderSize + 4;  // 44
inline constexpr std::uint32_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

// The client area as a .bmp; false when nothing could be captured or written.
bool SaveWindowAsBitmap(const std::string& path, plat::Window& window);
// Null for BI_BITFIELDS or an empty bitmap. The palette means nothing at 32 bits per pixel and
// is accepted for the callers' sake.
std::optional<DibBlock> BitmapToDIB(const plat::Bitmap& bitmap, std::uint32_t compression,
                                    const std::vector<plat::Color>* palette = nullptr);
// Writes the file header and the DIB; false without a DIB or when the file can't be written.
bool SaveDIBToFile(const std::string& path, const DibBlock* dib);
// The same for a picture the program draws again whenever it is missing: written whole, without
// waiting for the disk.
bool SaveDIBToCacheFile(const std::string& path, const DibBlock* dib);

// The program's own pictures: drawn and saved as a .bmp (its folder made) only when the file is
// missing, so a user's picture is never replaced. True when one was written.
bool SaveImageIfMissing(const std::string& path, const std::function<plat::Image()>& draw);

// Program files here carry no icon resources: a program's icon group is the .ico beside it
// (its name with the extension .ico), else, for the running program, its built-in icon.
std::string ProgramIconPath(const std::string& programPath);
// Writes the running program's icon group; false (and no file) without one.
bool ExportProgramIcon(const std::string& icoPath);
// Checks an .ico against the copy's icon group as the icon patch did and installs it beside the
// copy; 1 done, 0 a path missing, -1 the copy can't be opened, -2 the .ico can't be opened or
// isn't one, -5 out of memory, -7 the copy has no icon group, -8 type or image count differ,
// -9 an image is larger than the group's.
int ReplaceProgramIcon(const std::string& programCopy, const std::string& icoPath);
// The text the tool command shows for a result ("%s" filled with the file).
std::string ReplaceProgramIconText(int result, const std::string& file);
