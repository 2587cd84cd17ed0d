// Mouse cursors: the standard shapes and cursors drawn by the project.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"

class QCursor;

namespace plat {

// Standard cursor ids.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;

class Cursor {
public:
    Cursor(); // the arrow
    Cursor(const Cursor&);
    Cursor& operator=(const Cursor&);
    ~Cursor();

    // A standard cursor; an unknown id gives the arrow.
    static Cursor standard(int id);
    // A cursor from a picture (its transparency kept) with the hot spot inside it.
    static Cursor fromImage(const Image& image, Point hotSpot);
    // A cursor drawn as rows of characters: 'X' black, 'o' white, anything else clear.
    static Cursor fromPattern(const std::vector<std::string>& rows, Point hotSpot);

    // The standard id, or 0 for a drawn cursor.
    int standardId() const { return id_; }
    Point hotSpot() const { return hotSpot_; }
    const Image& image() const { return image_; } // empty for standard cursors

    // The Qt cursor, for the window layer to show (it needs the GUI application).
    const QCursor& qcursor() const;

private:
    int id_ = IDC_ARROW;
    Point hotSpot_;
    Image image_;
    mutable std::shared_ptr<const QCursor> cursor_;  // made on first use
};

// The pointer position (getCursorPos/setCursorPos) lives with the input state of the window
// layer, because setting it must respect the pointer confinement of a drag.

} // namespace plat
