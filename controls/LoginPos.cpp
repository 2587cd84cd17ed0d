#include "controls/LoginPos.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "platform/base/Profile.h"
#include "platform/controls/Dialog.h"

#include <cstdlib>

namespace loginpos_detail {

// The value is read as into a buffer of this many characters.
constexpr std::size_t kValueBuffer = 256;
constexpr std::size_t kRectFields = 4;

int Number(const std::string& field) { return int(std::strtol(field.c_str(), nullptr, 10)); }

}  // namespace loginpos_detail

std::string GetLoginPosPath() { return GetUserDataPath(kFolderSetting) + kLoginPosFile; }

plat::Rect ReadControlPos(const std::string& section, const std::string& key, ControlItem& item, int& flag,
                          std::string* tip)
{
    using namespace loginpos_detail;
    item.text.clear();
    const std::string file = GetLoginPosPath();
    const std::string value = plat::profile::readString(section, key, "", file, kValueBuffer);
    std::vector<std::string> fields;
    SplitStringToArray(value, ",", fields);
    if (fields.size() < kRectFields) {
        // Put down empty, as a place to fill in; one that is so already stays unwritten.
        if (!value.empty() || !plat::profile::hasKey(section, key, file))
            plat::profile::writeString(section, key, "", file);
        return {};
    }
    const int x = Number(fields[0]);
    const int y = Number(fields[1]);
    const plat::Rect rect{x, y, x + Number(fields[2]), y + Number(fields[3])};
    if (fields.size() > kRectFields)
        flag = Number(fields[4]);
    if (fields.size() > kRectFields + 1)
        item.text = fields[5];
    if (tip && fields.size() > kRectFields + 2)
        *tip = fields[6];
    return rect;
}

bool AddControlItem(plat::Dialog* parent, int id, const std::string& section, const std::string& key,
                    std::vector<ControlItem>& items, ControlPosFlag flagUse)
{
    plat::Window* control = parent && id > 0 ? parent->item(id) : nullptr;
    ControlItem item;
    int flag = 1;
    const plat::Rect rect = ReadControlPos(section, key, item, flag, nullptr);
    if (rect.width() <= 0 || rect.height() <= 0) {
        if (control)
            control->show(plat::SW_HIDE);
        return false;
    }
    item.id = id;
    item.rect = rect;
    items.push_back(std::move(item));
    if (!control)
        return true;
    const bool visible = flagUse == ControlPosFlag::Ignore || flag != 0;
    control->show(visible ? plat::SW_SHOW : plat::SW_HIDE);
    control->moveWindow(rect);
    control->invalidate();
    return true;
}
