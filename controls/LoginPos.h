// The position file Setting/LoginPos.cfg of the skinned windows: where each control and hot
// area of a window goes, whether its control shows, and its texts; one section per window.
#pragma once

#include "platform/paint/Geometry.h"

#include <string>
#include <vector>

namespace plat {
class Dialog;
}

inline constexpr const char* kLoginPosFile = "LoginPos.cfg";
// The connecting splash and the communication library's login page share this section.
inline constexpr const char* kLoginPosSection = "LoginPostionSetting";

// One placement: rectangle in client coordinates, control or hot-area id, text (field 6).
struct ControlItem {
    plat::Rect rect;
    int id = 0;
    std::string text;
};
// The registration and password windows name the same record so.
using Re_ControlItem = ControlItem;

// Setting/LoginPos.cfg under the program folder.
std::string GetLoginPosPath();

// Reads "x,y,width,height[,flag[,text[,tip]]]" of the key into a rectangle; item.text gets
// field 6 (emptied first), *tip field 7 when asked for, flag field 5 (left alone when absent).
// A value of fewer than four fields is written back empty (so the file lists every key asked
// for) and gives an empty rectangle. Fields that are no numbers read as 0.
plat::Rect ReadControlPos(const std::string& section, const std::string& key, ControlItem& item, int& flag,
                          std::string* tip = nullptr);

// What the fifth field does to the item's control.
enum class ControlPosFlag {
    Ignore,      // read and ignored: a placed control shows
    HideWhenZero // 0 hides the placed control (the login windows)
};

// Reads the key's item, binds it to the id and to the parent's control of that id (hot areas
// have none), and appends it. An empty rectangle (missing key, too few fields, no width or
// height) hides the control and appends nothing. True when the item was appended.
bool AddControlItem(plat::Dialog* parent, int id, const std::string& section, const std::string& key,
                    std::vector<ControlItem>& items, ControlPosFlag flagUse = ControlPosFlag::Ignore);
