#include "app/bars/BarResources.h"

#include "app/resources/PictureTile.h"

#include "host/CommandIds.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

#include <initializer_list>

namespace {

const plat::StringResource kPrompts[] = {
    {kCmdSelectInstrument, "选择股票\n股票"}, {kCmdIntraday, "分时走势图\n分时"},
    {kCmdPeriodDay, "分析周期\n周期"},        {kCmdChooseIndicator, "分析指标\n指标"},
    {kCmdPanChart, "图形平移\n平移"},         {kCmdRightPanel, "隐藏/显示右边信息栏\n信息"},
    {kCmdSelStockFirst, "智能选股\n选股"},    {kCmdSystemIndication, "系统指示\n系统"},
    {kCmdAlarmManager, "预警系统\n预警"},     {kCmdTechSortReplace, "指标排序\n排序"},
    {kCmdFormulaManager, "公式管理\n公式"},
};

constexpr int kTile = kMainToolBarImage;

const plat::Color kInk = plat::rgb(0, 0, 128);
const plat::Color kRise = plat::rgb(200, 30, 30);
const plat::Color kFall = plat::rgb(0, 140, 60);
const plat::Color kPaper = plat::rgb(255, 255, 255);

// What each command does, in a picture the trader knows from the charts.
void DrawMainToolPicture(PictureTile& t, std::uint32_t command)
{
    const plat::Pen ink(plat::PS_SOLID, 1, kInk);
    const plat::Pen rise(plat::PS_SOLID, 2, kRise);
    const plat::Pen fall(plat::PS_SOLID, 2, kFall);
    const plat::Brush paper = plat::Brush::solid(kPaper);
    const plat::Brush none = plat::Brush::null();
    const plat::Pen oldPen = t.dc.selectPen(ink);
    const plat::Brush oldBrush = t.dc.selectBrush(none);
    switch (command) {
    case kCmdSelectInstrument:  // 选择股票: a list and a magnifier over it
        t.dc.selectBrush(paper);
        t.rect(3, 3, 15, 19);
        for (int y : {7, 10, 13}) t.line(5, y, 13, y);
        t.ellipse(11, 10, 20, 19);
        t.dc.selectPen(rise);
        t.line(18, 18, 22, 22);
        break;
    case kCmdIntraday:  // 分时走势: the day's price line over its volume bars
        t.rect(2, 2, 22, 22);
        t.dc.selectPen(rise);
        t.lines({{3, 13}, {7, 9}, {10, 11}, {14, 5}, {17, 8}, {21, 6}});
        t.dc.selectPen(ink);
        for (int x : {5, 9, 13, 17}) t.line(x, 21, x, 17 + (x % 3));
        break;
    case kCmdPeriodDay:  // 分析周期: a calendar page
        t.dc.selectBrush(paper);
        t.rect(3, 4, 21, 21);
        t.fill(4, 5, 20, 9, kRise);
        for (int y : {11, 15, 18})
            for (int x : {6, 10, 14, 17}) t.fill(x, y, x + 2, y + 2, kInk);
        break;
    case kCmdChooseIndicator:  // 分析指标: a curve in an indicator pane with its zero line
        t.rect(2, 4, 22, 20);
        t.line(3, 12, 21, 12);
        t.dc.selectPen(rise);
        t.lines({{3, 16}, {7, 8}, {11, 7}, {15, 14}, {18, 17}, {21, 10}});
        break;
    case kCmdPanChart:  // 图形平移: arrows both ways
        t.dc.selectBrush(plat::Brush::solid(kInk));
        t.polygon({{2, 12}, {8, 6}, {8, 10}, {16, 10}, {16, 6}, {22, 12}, {16, 18}, {16, 14}, {8, 14}, {8, 18}});
        break;
    case kCmdRightPanel:  // 右边信息栏: a window with its right panel shaded
        t.dc.selectBrush(paper);
        t.rect(2, 3, 22, 21);
        t.fill(15, 4, 21, 20, plat::rgb(96, 160, 224));
        t.line(15, 4, 15, 20);
        break;
    case kCmdSelStockFirst:  // 智能选股: a funnel with the picks below
        t.dc.selectBrush(plat::Brush::solid(plat::rgb(96, 160, 224)));
        t.polygon({{3, 4}, {21, 4}, {14, 12}, {14, 19}, {10, 21}, {10, 12}});
        break;
    case kCmdSystemIndication:  // 系统指示: the buy and sell marks on candles
        t.fill(5, 8, 9, 18, kRise);
        t.line(7, 5, 7, 21);
        t.fill(15, 5, 19, 14, kFall);
        t.line(17, 3, 17, 17);
        t.dc.selectBrush(plat::Brush::solid(kRise));
        t.polygon({{7, 22}, {4, 24}, {10, 24}});
        t.dc.selectBrush(plat::Brush::solid(kFall));
        t.polygon({{17, 1}, {14, 0}, {20, 0}});
        break;
    case kCmdAlarmManager:  // 预警系统: a bell
        t.dc.selectBrush(plat::Brush::solid(plat::rgb(240, 200, 40)));
        t.polygon({{12, 3}, {17, 7}, {18, 15}, {21, 18}, {3, 18}, {6, 15}, {7, 7}});
        t.ellipse(10, 18, 15, 22);
        break;
    case kCmdTechSortReplace:  // 指标排序: bars from high to low
        t.fill(3, 5, 7, 21, kRise);
        t.fill(9, 9, 13, 21, kRise);
        t.fill(15, 14, 19, 21, kFall);
        t.line(2, 21, 22, 21);
        break;
    case kCmdFormulaManager:  // 公式管理: the formula sign
        t.dc.selectBrush(paper);
        t.rect(2, 2, 22, 22);
        t.text(4, 3, "fx", 14, kInk);
        break;
    default:  // a command without a picture of its own: a plain button face
        t.rect(4, 4, 20, 20);
        break;
    }
    t.dc.selectPen(oldPen);
    t.dc.selectBrush(oldBrush);
}

// One tile per button, on the transparent grey.
plat::Image DrawMainToolBarStrip()
{
    const std::vector<std::uint32_t>& commands = MainToolBarCommands();
    plat::Bitmap b(kTile * int(commands.size()), kTile);
    b.fill(plat::rgb(192, 192, 192));
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(b);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        PictureTile tile{dc, int(i) * kTile};
        DrawMainToolPicture(tile, commands[i]);
    }
    dc.selectBitmap(old);
    return plat::Image(b);
}

} // namespace

const std::vector<std::uint32_t>& MainToolBarCommands()
{
    static const std::vector<std::uint32_t> commands = {
        kCmdSelectInstrument, kCmdIntraday,         kCmdPeriodDay,    kCmdChooseIndicator,
        kCmdPanChart,         kCmdRightPanel,       kCmdSelStockFirst, kCmdSystemIndication,
        kCmdAlarmManager,     kCmdTechSortReplace,  kCmdFormulaManager};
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
