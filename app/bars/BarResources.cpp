#include "app/bars/BarResources.h"

#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"

namespace {

const plat::StringResource kPrompts[] = {
    {29878, "选择股票\n股票"},          {30013, "分时走势图\n分时"},
    {29849, "分析周期\n周期"},          {29862, "分析指标\n指标"},
    {29981, "图形平移\n平移"},          {29974, "隐藏/显示右边信息栏\n信息"},
    {29864, "智能选股\n选股"},          {29874, "系统指示\n系统"},
    {29869, "预警系统\n预警"},          {29870, "指标排序\n排序"},
    {30006, "公式管理\n公式"},
};

// One tile per button: a framed square with a mark that moves along, on the transparent grey.
plat::Image DrawMainToolBarStrip()
{
    const int tiles = int(MainToolBarCommands().size());
    plat::Bitmap b(kMainToolBarImage * tiles, kMainToolBarImage);
    b.fill(plat::rgb(192, 192, 192));
    for (int t = 0; t < tiles; ++t) {
        const int left = t * kMainToolBarImage;
        for (int i = 3; i < kMainToolBarImage - 3; ++i) {
            b.setPixel(left + i, 3, plat::rgb(48, 64, 128));
            b.setPixel(left + i, kMainToolBarImage - 4, plat::rgb(48, 64, 128));
            b.setPixel(left + 3, i, plat::rgb(48, 64, 128));
            b.setPixel(left + kMainToolBarImage - 4, i, plat::rgb(48, 64, 128));
        }
        const int mark = 6 + t % 12;
        for (int y = 8; y < 16; ++y) b.setPixel(left + mark, y, plat::rgb(200, 40, 40));
    }
    return plat::Image(b);
}

} // namespace

const std::vector<std::uint32_t>& MainToolBarCommands()
{
    static const std::vector<std::uint32_t> commands = {29878, 30013, 29849, 29862, 29981, 29974,
                                                        29864, 29874, 29869, 29870, 30006};
    return commands;
}

void RegisterBarResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::resources::addStrings(kPrompts);
    plat::resources::addBitmap(kMainToolBarBitmap, DrawMainToolBarStrip);
}
