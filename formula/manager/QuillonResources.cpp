#include "formula/manager/QuillonResources.h"

#include "platform/controls/Resources.h"
#include "platform/ui/Messages.h"
#include "platform/controls/ReadyImage.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

#include <mutex>

namespace formula {

namespace {

constexpr plat::Color kFrame = plat::rgb(128, 128, 128);
constexpr plat::Color kWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kBlack = plat::rgb(0, 0, 0);

plat::Rect Cell(int index, int inset) { return {index * kQuillonCell + inset, inset, (index + 1) * kQuillonCell - inset, kQuillonCell - inset}; }

// A strip of cells on the mask colour; each cell is drawn by the given painter.
template <typename Paint>
plat::Image DrawStrip(int cells, plat::Color mask, Paint paint)
{
    plat::Bitmap b(cells * kQuillonCell, kQuillonCell);
    b.fill(mask);
    plat::Dc dc;
    dc.selectBitmap(b);
    for (int i = 0; i < cells; ++i)
        paint(dc, i);
    dc.selectBitmap(plat::Bitmap());
    return plat::Image(b);
}

plat::Image DrawStates()
{
    return DrawStrip(kStateCells, kStatesMask, [](plat::Dc& dc, int i) {
        if (i == 0)
            return; // state 0 shows nothing
        const plat::Rect box = Cell(i, 2);
        dc.fillSolidRect(box, kWhite);
        dc.frameRect(box, plat::Brush(kFrame));
        if (i == 2) {
            dc.selectPen(plat::Pen(plat::PS_SOLID, 2, kBlack));
            dc.moveTo(i * kQuillonCell + 5, 8);
            dc.lineTo(i * kQuillonCell + 7, 11);
            dc.lineTo(i * kQuillonCell + 12, 5);
        } else if (i == 3) {
            dc.fillSolidRect(Cell(i, 5), kFrame); // partly checked
        }
    });
}

plat::Image DrawTabs()
{
    // One colour per kind: indicator, trading system, screening, coloured K-line.
    static const plat::Color colours[kTabCells] = {plat::rgb(0, 0, 192), plat::rgb(0, 128, 0), plat::rgb(192, 96, 0),
                                                   plat::rgb(192, 0, 192)};
    return DrawStrip(kTabCells, kTabsMask, [](plat::Dc& dc, int i) {
        dc.fillSolidRect(Cell(i, 3), colours[i]);
        dc.frameRect(Cell(i, 3), plat::Brush(kBlack));
    });
}

plat::Image DrawTreeImages()
{
    return DrawStrip(kTreeImageCells, kTreeImagesMask, [](plat::Dc& dc, int i) {
        // A page with a band whose colour follows the index, so neighbouring pictures differ.
        const plat::Rect page = Cell(i, 2);
        dc.fillSolidRect(page, kWhite);
        dc.frameRect(page, plat::Brush(kFrame));
        const auto shade = static_cast<uint8_t>(40 + (i * 53) % 200);
        dc.fillSolidRect({page.left + 2, page.top + 2, page.right - 2, page.top + 6},
                         plat::rgb(shade, static_cast<uint8_t>(255 - shade), static_cast<uint8_t>((i * 31) % 256)));
    });
}

plat::Image DrawCompileMarks()
{
    return DrawStrip(2, kTreeImagesMask, [](plat::Dc& dc, int i) {
        const int x = i * kQuillonCell;
        if (i == 0) {
            dc.selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(220, 0, 0)));
            dc.moveTo(x + 4, 4);
            dc.lineTo(x + 12, 12);
            dc.moveTo(x + 12, 4);
            dc.lineTo(x + 4, 12);
        } else {
            dc.selectPen(plat::Pen(plat::PS_SOLID, 2, plat::rgb(0, 160, 0)));
            dc.moveTo(x + 3, 8);
            dc.lineTo(x + 6, 12);
            dc.lineTo(x + 13, 4);
        }
    });
}

plat::Image DrawListImages()
{
    // A small book per cell, its spine coloured by the index.
    return DrawStrip(kListImageCells, kTreeImagesMask, [](plat::Dc& dc, int i) {
        const plat::Rect book = Cell(i, 3);
        dc.fillSolidRect(book, kWhite);
        dc.frameRect(book, plat::Brush(kFrame));
        const auto shade = static_cast<uint8_t>(60 + (i * 37) % 180);
        dc.fillSolidRect({book.left, book.top, book.left + 3, book.bottom}, plat::rgb(shade, 64, static_cast<uint8_t>(255 - shade)));
    });
}

plat::MenuTemplate EditMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    return {{menuPopup("文件(&F)", {menuItem(kEditCmdCompile, "编译公式"), menuItem(kEditCmdSaveExit, "保存/退出")}),
             menuPopup("编辑(&E)", {menuItem(kEditCmdInsertFunction, "插入函数"), menuItem(kEditCmdInsertFormula, "插入公式"), menuItem(kEditCmdFunctionManager, "函数管理")}),
             menuPopup("属性(&P)", {menuItem(kEditCmdUsageNotes, "用法注释"), menuItem(kEditCmdParamWizard, "参数精灵"), menuItem(kEditCmdRestoreDefaults, "恢复缺省"),
                                     menuItem(kCmdFinancialOutput, "设置公式为财务数据输出"), menuItem(kCmdProtected, "设置公式为保护")})}};
}

std::vector<plat::Accel> EditAccelerators()
{
    return {{plat::FVIRTKEY, plat::VK_F6, kEditCmdFocusEditor},
            {plat::FVIRTKEY, plat::VK_F7, 1006},
            {plat::FVIRTKEY | plat::FCONTROL, plat::VK_SPACE, 32774}};
}

} // namespace

void RegisterQuillonResources()
{
    // The registry is the platform's and outlives an unloaded library: the pictures are drawn
    // now and handed over made, so nothing of the library's code stays behind in it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbTreeImages, {}, kQuillonModule))
        return;
    plat::resources::addBitmap(kIdbTreeStates, plat::resources::readyImage(DrawStates()), kQuillonModule);
    plat::resources::addBitmap(kIdbManagerTabs, plat::resources::readyImage(DrawTabs()), kQuillonModule);
    plat::resources::addBitmap(kIdbTreeImages, plat::resources::readyImage(DrawTreeImages()), kQuillonModule);
    plat::resources::addBitmap(kIdbCompileMarks, plat::resources::readyImage(DrawCompileMarks()), kQuillonModule);
    plat::resources::addBitmap(kIdbListImages, plat::resources::readyImage(DrawListImages()), kQuillonModule);
    plat::resources::addMenu(kIdrEditMenu, EditMenu(), kQuillonModule);
    plat::resources::addAccelerators(kIdrEditAccelerators, EditAccelerators(), kQuillonModule);
}

} // namespace formula
