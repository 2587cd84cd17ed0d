#include "comm/settings/LoginPos.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "platform/base/Profile.h"
#include "platform/controls/Dialog.h"

#include <cstdlib>

namespace {

// The value is read as into a buffer of this many characters.
constexpr std::size_t kValueBuffer = 256;
constexpr std::size_t kRectFields = 4;
constexpr int kModeHideAll = 1;

int Number(const std::string& field) { return int(std::strtol(field.c_str(), nullptr, 10)); }

std::string PositionFile() { return GetUserDataPath(kFolderSetting) + kLoginPosFile; }

}  // namespace

plat::Rect ReadLoginPos(const std::string& key, int& visible, std::string& text)
{
    text.clear();
    const std::string file = PositionFile();
    const std::string value = plat::profile::readString(kLoginPosSection, key, "", file, kValueBuffer);
    std::vector<std::string> fields;
    SplitStringToArray(value, ",", fields);
    if (fields.size() < kRectFields) {
        plat::profile::writeString(kLoginPosSection, key, "", file);
        return {};
    }
    const int x = Number(fields[0]);
    const int y = Number(fields[1]);
    plat::Rect rect{x, y, x + Number(fields[2]), y + Number(fields[3])};
    if (fields.size() > kRectFields)
        visible = Number(fields[4]);
    if (fields.size() > kRectFields + 1)
        text = fields[5];
    return rect;
}

void PlaceSkinnedControl(plat::Dialog& dialog, int id, const std::string& key, std::vector<ControlItem>& items,
                         int mode)
{
    plat::Window* control = dialog.item(id);
    int visible = 1;
    std::string text;
    const plat::Rect rect = ReadLoginPos(key, visible, text);
    if (rect.isEmpty()) {
        if (control)
            control->show(plat::SW_HIDE);
        return;
    }
    items.push_back(ControlItem{rect, id, text});
    if (!control)
        return;
    control->show(mode != kModeHideAll && visible ? plat::SW_SHOW : plat::SW_HIDE);
    control->moveWindow(rect);
    control->invalidate();
}
