// The login position file Setting/LoginPos.cfg: where each control and hot area of the
// skinned login page goes, whether it shows, and its text.
#pragma once

#include "platform/paint/Geometry.h"

#include <string>
#include <vector>

namespace plat {
class Dialog;
}

inline constexpr const char* kLoginPosFile = "LoginPos.cfg";
inline constexpr const char* kLoginPosSection = "LoginPostionSetting";

// One placement: rectangle in client coordinates, control or hot-area id, text.
struct ControlItem {
    plat::Rect rect;
    int id = 0;
    std::string text;
};

// "x,y,width,height[,visible[,text]]". A value of fewer than four fields is written back empty
// (so the file lists every key asked for) and gives an empty rectangle.
plat::Rect ReadLoginPos(const std::string& key, int& visible, std::string& text);
// Places the dialog's control of the id (hot areas have none) from the key's entry and appends
// its item; an empty rectangle hides the control and adds nothing. Mode 1 hides every control.
void PlaceSkinnedControl(plat::Dialog& dialog, int id, const std::string& key, std::vector<ControlItem>& items,
                         int mode);
