// Fonts of the drawing layer, made from a LOGFONT-like description.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/paint/PaintConstants.h"

class QFont;

namespace plat {

// What a Part fills in to make a font. Height < 0: character height in pixels;
// height > 0: cell height in pixels; 0: the default size. Escapement in tenths of a degree.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = DEFAULT_CHARSET;
    std::string faceName; // UTF-8, e.g. "宋体" or "Arial"
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

struct TextMetrics {
    int height = 0;          // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - character height
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
};

// The LOGFONT height (negative: character height) of a size in points on the screen.
int fontHeightFromPoints(int points);

// A font value: copies share the resolved font.
class Font {
public:
    Font(); // the default GUI font (宋体-like, 12 pixels)
    explicit Font(const LogFont& lf);

    static Font create(const LogFont& lf) { return Font(lf); }
    static Font defaultGui();

    const LogFont& logFont() const { return lf_; }
    // The installed family the face name maps to.
    std::string resolvedFamily() const;
    TextMetrics metrics() const;

    // The installed family that stands in for a face name ("宋体" -> a CJK serif, "Arial" -> a sans).
    static std::string familyFor(const std::string& faceName);
    // The installed family a face's Chinese text is drawn in (a Latin face falls back to the
    // desktop's CJK family): the one a font picker shows for it.
    static std::string chineseFamilyFor(const std::string& faceName);

    const QFont& qfont() const;

    // The desktop's menu font as a description: pixel height (negative), weight, italic, face,
    // and GB2312_CHARSET when its family writes Simplified Chinese. Needs the application.
    static LogFont menuFont();
    // What menuFont answers from now on (tests); null goes back to the desktop's.
    static void setMenuFontForTests(const LogFont* lf);
    // Whether a font family of that name is installed (no stand-in counts).
    static bool isFamilyInstalled(const std::string& family);
    // The installed font families, sorted, each once (empty before the application exists).
    static std::vector<std::string> installedFamilies();
    // Whether text in that face shows in its own family or in the installed one standing in
    // for it (a face the system knows no stand-in for counts only when installed itself).
    static bool isFaceAvailable(const std::string& face);

private:
    LogFont lf_;
    // Resolved on first use (a Qt font needs the application), shared by copies made after.
    mutable std::shared_ptr<const QFont> font_;
};

} // namespace plat
