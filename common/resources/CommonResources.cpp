#include "common/resources/CommonResources.h"

#include "common/RunLog.h"
#include "common/resources/CommonImages.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "platform/controls/Resources.h"

#include <mutex>

namespace {

const plat::StringResource kStrings[] = {
    {kStrProgramTitle, "Orvex行情分析终端"},
    {kStrDataPathSection, "数据读取路径"},
    {kStrAfterHoursDataKey, "盘后数据"},
    {kStrInfoDataPathKey, "当前缺省资讯数据路径"},
    // Quote fields: the column titles of the field ids.
    {10048, "开盘"},
    {10049, "现价"},
    {10050, "涨跌"},
    {10051, "总手"},
    {10052, "现手"},
    {10053, "最高"},
    {10054, "最低"},
    {10055, "买价"},
    {10056, "卖价"},
    {10057, "涨幅%"},
    {10059, "昨收"},
    {10060, "量比"},
    {10061, "委买价"},
    {10062, "委买量"},
    {10063, "委卖价"},
    {10064, "委卖量"},
    {10065, "内盘"},
    {10066, "外盘"},
    {10067, "金额"},
    {10069, "均价"},
    {10070, "振幅"},
    {10071, "委比"},
    {10072, "委差"},
    {10102, "买一价"},
    {10103, "买一量"},
    {10104, "买二价"},
    {10105, "买二量"},
    {10106, "买三价"},
    {10107, "买三量"},
    {10108, "买四价"},
    {10109, "买四量"},
    {10110, "买五价"},
    {10111, "买五量"},
    {10112, "卖一价"},
    {10113, "卖一量"},
    {10114, "卖二价"},
    {10115, "卖二量"},
    {10116, "卖三价"},
    {10117, "卖三量"},
    {10118, "卖四价"},
    {10119, "卖四量"},
    {10120, "卖五价"},
    {10121, "卖五量"},
    {10122, "换手率"},
    {10123, "5日均量"},
    {10124, "市盈率"},
};

} // namespace

std::span<const plat::StringResource> CommonStringTable() { return kStrings; }

void RegisterCommonResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    plat::resources::setFaultHandler([](const std::string& message) { WriteRunLog(message); });
    // Each part on its own: a string of the same id registered by another part of the program
    // must not keep the cursor and the image strip out.
    if (!plat::resources::contains(plat::ResourceKind::String, kStrProgramTitle))
        plat::resources::addStrings(kStrings);
    if (!plat::resources::contains(plat::ResourceKind::Cursor, CPublicData::kCursorResource))
        plat::resources::addCursor(CPublicData::kCursorResource, DrawPanCursor, kPanCursorHotSpot);
    if (!plat::resources::contains(plat::ResourceKind::Bitmap, SharedImageList::kBitmapResource))
        plat::resources::addBitmap(SharedImageList::kBitmapResource, DrawSharedImageStrip);
}
