// The multi-chart page's layout: the option's rows and columns, the splitter and its panes.
#include "view/views/ViewMulti.h"

#include "common/settings/PublicData.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/core/ST_SplitterWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kOptionMultiLayout = 26187;
constexpr const char* kMultiLayoutDefault = "2*2";
// The splitter's hit codes address at most 15 rows and 15 columns.
constexpr int kMultiLayoutMax = 15;
constexpr std::uint32_t kFlagsRankGrid = 256;
constexpr std::uint32_t kFlagsMultiStock = 512;
constexpr std::uint32_t kFlagsAltSplit = 1024;
constexpr std::uint32_t kFlagsMultiPeriod = 2048;
constexpr std::uint32_t kMultiSplitterId = 0xE900;

void RegisterMultiPaneClasses()
{
    static const bool done = [] {
        plat::ClassRegistry::add<plat::View, CViewMulti>("CViewMulti");
        plat::ClassRegistry::add<plat::Window, COstGridTableSpe>("COstGridTableSpe");
        return true;
    }();
    (void)done;
}

} // namespace

MultiChartGrid ParseMultiChartLayout(const std::string& option)
{
    const std::string text = option.empty() ? std::string(kMultiLayoutDefault) : option;
    const std::size_t star = text.find('*');
    if (star == std::string::npos) return {2, 3};
    const std::string second = text.substr(star + 1);
    long rows = std::strtol(text.substr(0, star).c_str(), nullptr, 10);
    long cols = std::strtol(second.substr(0, second.find('*')).c_str(), nullptr, 10);
    if (rows * cols <= 1) return {1, 2};
    // Negative or huge numbers cannot reach the splitter: clamped, then tested again.
    rows = std::clamp<long>(rows, 1, kMultiLayoutMax);
    cols = std::clamp<long>(cols, 1, kMultiLayoutMax);
    if (rows * cols <= 1) return {1, 2};
    return {int(rows), int(cols)};
}

int CViewMulti::SetLayout(const std::string& paneClass, std::uint32_t command, formula::FormulaParamInfo* record, void* extra)
{
    if (paneClass.empty()) return 0;
    RegisterMultiPaneClasses();
    if (PageFrame* frame = GetPageFrame()) frame->SetFocusView(nullptr);
    ResetPanes();
    if (Split().Slot()) {
        if (Split().Slot()->exists()) Split().Slot()->destroy();
        Split().Slot().reset();
    }
    m_layoutPanes.clear();
    m_ownedPanes.clear();

    MultiChartGrid grid;
    switch (command) {
    case kCmdRankGrid:
    case kCmdRankGridAlt:
        m_dwPageFlags = kFlagsRankGrid;
        break;
    case kCmdMultiStock:
        m_dwPageFlags = kFlagsMultiStock;
        if (OstSettingProperty* option = GetPublicData()->LookupSetting(kOptionMultiLayout))
            grid = ParseMultiChartLayout(option->strValue);
        break;
    case kCmdMultiPeriod:
        m_dwPageFlags = kFlagsMultiPeriod;
        grid = {2, 4};
        break;
    default:
        return 0;
    }

    auto splitter = std::make_unique<ST_SplitterWnd>();
    if (!splitter->createStatic(*this, grid.rows, grid.cols, plat::WS_CHILD | plat::WS_VISIBLE, kMultiSplitterId)) {
        if (splitter->exists()) splitter->destroy();
        return 0;
    }
    Split().Slot() = std::move(splitter);
    Split().Slot()->SetSplitStyle(TestPageFlags(int(kFlagsAltSplit)) ? kSplitStyleGridAlt : kSplitStyleGrid);

    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            plat::Window* pane = Split().Slot()->createView(row, col, paneClass, plat::Size{0, 0}, nullptr);
            if (!pane) {
                std::unique_ptr<plat::Window> window = plat::ClassRegistry::create<plat::Window>(paneClass);
                if (!window || !window->createChild(*Split().Slot(), plat::Rect{}, Split().Slot()->idFromRowCol(row, col),
                                   plat::WS_CHILD | plat::WS_VISIBLE) ||
                    !Split().Slot()->setPane(row, col, *window))
                    continue;
                pane = window.get();
                m_ownedPanes.push_back(std::move(window));
            }
            m_layoutPanes.push_back(pane);
            if (!TestPageFlags(int(kFlagsRankGrid))) {
                if (auto* multi = dynamic_cast<CViewMulti*>(pane)) {
                    multi->SetPageFlags(m_dwPageFlags);
                    multi->onInitialUpdate();
                }
            }
        }
    }
    Split().Slot()->RecalcLayout();
    FillPanes(command, record, command, extra);
    return 0;
}
