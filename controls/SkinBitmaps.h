// Skin bitmaps under the program folder: the folder of a face, the path of one of its images,
// measuring and drawing one, and making the program's own caption-button images.
#pragma once

#include "platform/paint/Dc.h"

#include <cstddef>
#include <string>

// "<program folder>Face/<face>/", or with a non-zero sub "<program folder>Face/<face>/<sub>/".
std::string GetSkinFolder(int face, int sub);
// "<skin folder of face>images/<name>".
std::string GetSkinImagePath(const std::string& name, int face);
// With face > 0 the name is a skin image's name, else a path. TRUE with the size when it loads.
bool GetSkinBitmapInfo(plat::Size* out, const std::string& name, int face);
// Copies the bitmap unscaled with its top-left corner at (x, y) (mode 0, the only one); FALSE
// when the file is missing or unreadable.
bool DrawSkinBitmap(plat::Dc& dc, int x, int y, const std::string& name, int face, int mode);

// The caption-button images of faces 2 and 4 that are missing are drawn and saved (first
// start); the number written.
int EnsureCaptionButtonSkins();

// The stretched skin painter of the title strips and panels.
// Stretches the whole image over (x, y, width, height); with face < 0 the name is a path.
// FALSE when it does not load. The file is read once while it stays the same, and its stretch
// to the last size drawn is kept with it.
bool DrawSkinBitmap(plat::Dc& dc, int x, int y, int width, int height, const std::string& name,
                    int face);
// The skin files read from the disk since the start (tests see a picture kept).
std::size_t SkinFileReadsForTests();

// While one lives, each kept skin file is looked at on the disk once: a pass that lays out and
// measures the caption buttons again and again stats each file once. A file replaced meanwhile is
// read at the first look after the outermost scope ends.
class SkinFileLookScope {
public:
    SkinFileLookScope();
    ~SkinFileLookScope();
    SkinFileLookScope(const SkinFileLookScope&) = delete;
    SkinFileLookScope& operator=(const SkinFileLookScope&) = delete;
};

// The skinned windows' images are those of face 3.
inline constexpr int kSkinnedWindowFace = 3;
// Stretches the face-3 image of the name over the rectangle; nothing is drawn (FALSE) when it
// does not load.
bool DrawSkinImage(plat::Dc& dc, const plat::Rect& rect, const std::string& name);
