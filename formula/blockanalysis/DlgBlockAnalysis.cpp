#include "formula/blockanalysis/DlgBlockAnalysis.h"

#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "controls/OstFileDialogBase.h"
#include "formula/blockanalysis/DlgAddProjectToBlock.h"
#include "formula/blockanalysis/DlgBlockPicAnalysis.h"
#include "formula/data/DragDataInfo.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace formula {

namespace {

constexpr const char* kBlockColumnName = "板块名";
constexpr const char* kBlockColumnCount = "股票数";
constexpr const char* kBlockExportFilter = "分析结果输出文件(*.Bak)|*.Bak|所有文件|*.*||";
// The drag code of a block name: none of the main program's own.
constexpr plat::WParam kBlockNameDragOffset = 102;

plat::DialogTemplate BlockAnalysisTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgBlockAnalysisId;
    t.caption = kBlockAnalysisCaption;
    t.rect = {0, 0, 400, 260};
    t.style |= plat::WS_THICKFRAME | plat::WS_MAXIMIZEBOX | plat::WS_MINIMIZEBOX;
    t.defPushButton("开始分析", kIdBlockStart, {170, 240, 50, 14});
    t.pushButton("增加项目", kIdBlockAdd, {225, 240, 50, 14});
    t.pushButton("保存结果", kIdBlockSave, {280, 240, 50, 14});
    t.pushButton("关闭", kIdBlockClose, {340, 240, 50, 14});
    t.ltext("双击表或右键单击表头！", kIdBlockHint, {10, 242, 120, 9});
    return t;
}

plat::MenuTemplate ProjectMenuTemplate()
{
    using plat::menuItem;
    using plat::menuPopup;
    return {{menuPopup("PROJECT", {menuItem(kCmdBlockAddColumn, "增加新列"), menuItem(kCmdBlockEditColumn, "编辑本列"),
                                   menuItem(kCmdBlockDeleteColumn, "删除本列")})}};
}

std::string CountText(double value)
{
    if (value == 0)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(value));
    return text;
}

} // namespace

void RegisterBlockAnalysisResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!plat::resources::contains(plat::ResourceKind::Menu, kIdrBlockProjectMenu, {}, kQuillonModule))
            plat::resources::addMenu(kIdrBlockProjectMenu, ProjectMenuTemplate(), kQuillonModule);
    });
}

std::optional<plat::Menu> BlockProjectMenu()
{
    RegisterBlockAnalysisResources();
    std::optional<plat::Menu> menu = plat::resources::menu(kIdrBlockProjectMenu, kQuillonModule);
    if (!menu)
        return std::nullopt;
    plat::Menu* popup = menu->getSubMenu(0);
    if (!popup)
        return std::nullopt;
    return *popup;
}

CDlgBlockAnalysis::CDlgBlockAnalysis(plat::Window* parent, const ExpressRequest* request, int unused)
    : CFormulaRequestDialog(kDlgBlockAnalysisId, kBlockAnalysisCaption, parent, request), m_nUnused(unused)
{
    setTemplate(BlockAnalysisTemplate());
    ListColHandName name;
    name.name = kBlockColumnName;
    m_columns.push_back(name);
    name.name = kBlockColumnCount;
    m_columns.push_back(name);
    m_strDefPath = GetUserDataPath(kFolderSetting) + kBlockDefinitionsFile;
}

CDlgBlockAnalysis::~CDlgBlockAnalysis()
{
    m_charts.clear();
    m_list.destroy();
    m_tabs.destroy();
    destroy();
}

bool CDlgBlockAnalysis::onInitDialog()
{
    CFormulaRequestDialog::onInitDialog();
    m_strDefPath = GetUserDataPath(kFolderSetting) + kBlockDefinitionsFile;
    try {
        const plat::Rect client = clientRect();
        m_tabs.Create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{10, 10, client.right - 10, 35}, *this, kIdBlockTabs);
        m_list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS,
                      plat::Rect{10, 40, client.right - 10, client.bottom - 30}, *this, kIdBlockList);
        if (plat::Window* hint = item(kIdBlockHint))
            hint->show(plat::SW_HIDE);
        Layout();
        SendCompileDataToMain(kBlockRegister, reinterpret_cast<plat::LParam>(this));
        SendCompileDataToMain(kBlockAskTabs, 0);
        ReadDefinitions();
        m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_FLATSB);
        if (m_pTabs)
            for (size_t i = 0; i < m_pTabs->size(); ++i)
                m_tabs.insertItem(int(i), (*m_pTabs)[i] ? (*m_pTabs)[i]->name : std::string());
        m_tabs.setCurSel(0);
        ShowTab(0);
        InsertColumns();
        ShowTab(0);
        if (m_list.SubclassHeader(0))
            m_list.GetHeader()->SetMenuSource([](int) { return BlockProjectMenu(); });
        RebuildFormulaList();
    } catch (const std::exception&) {
        plat::messageBox(this, "Error!");
    }
    return true;
}

void CDlgBlockAnalysis::Layout()
{
    if (!m_tabs.exists())
        return;
    const plat::Rect client = clientRect();
    const int w = client.width();
    m_tabs.moveWindow(10, 10, w - 20, 25);
    plat::Window* close = item(kIdBlockClose);
    if (!close)
        return;
    const plat::Rect size = close->windowRect();
    const int bw = size.width(), bh = size.height();
    const int top = client.bottom - 5 - bh;
    int right = w - 10;
    close->moveWindow(right - bw, top, bw, bh);
    right -= bw + 10;
    const int others[] = {kIdBlockSave, kIdBlockAdd, kIdBlockStart};
    for (int id : others) {
        if (plat::Window* button = item(id))
            button->moveWindow(right - bw, top, bw, bh);
        right -= bw + 5;
    }
    if (m_list.exists())
        m_list.moveWindow(10, 40, w - 20, std::max(0, top - 5 - 40));
}

void CDlgBlockAnalysis::onSize(uint32_t type, int cx, int cy)
{
    CFormulaRequestDialog::onSize(type, cx, cy);
    Layout();
}

void CDlgBlockAnalysis::EnableButtons(bool enable)
{
    for (int id : {kIdBlockStart, kIdBlockAdd, kIdBlockSave})
        if (plat::Window* button = item(id))
            button->enable(enable);
    if (m_tabs.exists())
        m_tabs.enable(enable);
}

void CDlgBlockAnalysis::InsertColumns()
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    while (m_list.columnCount() > 0)
        m_list.deleteColumn(0);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_list.insertColumn(int(i), m_columns[i].name, i == 0 ? plat::LVCFMT_CENTER : plat::LVCFMT_RIGHT,
                            m_columns[i].width);
}

const ListDrowData* CDlgBlockAnalysis::TabData(int tab) const
{
    return tab >= 0 && size_t(tab) < m_data.size() ? m_data[size_t(tab)].get() : nullptr;
}

const TabStockSortData* CDlgBlockAnalysis::TabIndex(int tab) const
{
    return tab >= 0 && size_t(tab) < m_indexes.size() ? m_indexes[size_t(tab)].get() : nullptr;
}

int CDlgBlockAnalysis::CurrentTab() const { return m_tabs.exists() ? std::max(0, m_tabs.getCurSel()) : 0; }

void CDlgBlockAnalysis::ShowTab(int tab)
{
    if (!m_list.exists())
        return;
    m_list.deleteAllItems();
    const ListDrowData* data = TabData(tab);
    if (!data)
        return;
    for (size_t i = 0; i < data->rows.size(); ++i) {
        const LineDrowData& row = data->rows[i];
        const int at = m_list.insertItem(int(i), row.name);
        m_list.setItemData(at, i);
        m_list.setItemText(at, 1, CountText(row.values.empty() ? 0 : row.values[0]));
        for (int k = kFixedColumns; k < data->columns && size_t(k) < m_columns.size(); ++k) {
            const double v = size_t(k - 1) < row.values.size() ? row.values[size_t(k - 1)] : 0.0;
            m_list.setItemText(at, k, FormatBlockValue(v, m_columns[size_t(k)].format));
        }
    }
}

void CDlgBlockAnalysis::FillRows(int tab)
{
    if (!m_pTabs || tab < 0 || size_t(tab) >= m_pTabs->size() || size_t(tab) >= m_data.size())
        return;
    const BlockTypeInfo* type = (*m_pTabs)[size_t(tab)].get();
    ListDrowData& data = *m_data[size_t(tab)];
    data.columns = kFixedColumns;
    if (!type)
        return;
    for (const auto& block : type->blocks) {
        LineDrowData row;
        row.name = block ? block->name : std::string();
        row.values.assign(m_columns.size() - 1, 0.0);
        row.values[0] = block ? double(block->stocks.size()) : 0.0;
        data.rows.push_back(std::move(row));
    }
}

void CDlgBlockAnalysis::TakeTabs(BlockTypeList* tabs)
{
    m_pTabs = tabs;
    m_asked.clear();
    m_indexes.clear();
    m_data.clear();
    const size_t count = tabs ? tabs->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        m_asked.push_back(0);
        m_indexes.push_back(std::make_unique<TabStockSortData>());
        m_data.push_back(std::make_unique<ListDrowData>());
    }
    FillRows(0);
    EnableButtons(true);
}

void CDlgBlockAnalysis::RebuildFormulaList()
{
    m_formulas.clear();
    for (size_t k = kFixedColumns; k < m_columns.size(); ++k)
        m_formulas.push_back(m_columns[k].formula);
    if (m_pTabs)
        for (auto& type : *m_pTabs)
            if (type)
                type->formulaNames = &m_formulas;
}

plat::LParam CDlgBlockAnalysis::OnCompileData(plat::WParam code, plat::LParam l)
{
    switch (code) {
    case 0:
        TakeTabs(reinterpret_cast<BlockTypeList*>(l));
        break;
    case 1: {
        const int tab = int(l);
        if (!m_pTabs || tab < 0 || size_t(tab) >= m_pTabs->size() || size_t(tab) >= m_data.size())
            break;
        const BlockTypeInfo* type = (*m_pTabs)[size_t(tab)].get();
        if (!type)
            break;
        // The tab's instruments are final now, whenever the answer comes.
        m_indexes[size_t(tab)]->Rebuild(type->stocks);
        ComputeBlockStatistics(*type, *m_indexes[size_t(tab)], m_columns, *m_data[size_t(tab)],
                               [](int p) { SendCompileDataToMain(kBlockAskProgress, p); });
        SendCompileDataToMain(kBlockAskProgressEnd, 0);
        if (m_tabs.exists())
            m_tabs.setCurSel(tab);
        ShowTab(tab);
        EnableButtons(true);
        break;
    }
    case 2:
        FillRows(int(l));
        break;
    case 3:
        if (plat::Window* start = item(kIdBlockStart); start && !start->isEnabled())
            EnableButtons(true);
        break;
    case kHeaderColumnCode:
        m_nCurColumn = int(l);
        break;
    default:
        break;
    }
    return 0;
}

plat::LParam CDlgBlockAnalysis::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileData))
        return OnCompileData(w, l);
    return CFormulaRequestDialog::onMessage(msg, w, l);
}

void CDlgBlockAnalysis::OnStart()
{
    const int tab = CurrentTab();
    if (m_columns.size() <= size_t(kFixedColumns)) {
        plat::messageBox(this, kBlockNeedProject);
        return;
    }
    if (!m_pTabs || size_t(tab) >= m_pTabs->size() || !(*m_pTabs)[size_t(tab)] ||
        (*m_pTabs)[size_t(tab)]->blocks.empty())
        return;
    EnableButtons(false);
    SendCompileDataToMain(kBlockAskCalc, tab);
    if (m_pTabs && size_t(tab) < m_pTabs->size() && size_t(tab) < m_indexes.size() && (*m_pTabs)[size_t(tab)])
        m_indexes[size_t(tab)]->Rebuild((*m_pTabs)[size_t(tab)]->stocks);
}

void CDlgBlockAnalysis::ResetResults()
{
    for (auto& data : m_data) {
        data->columns = kFixedColumns;
        for (LineDrowData& row : data->rows)
            row.values.resize(m_columns.size() - 1, 0.0);
    }
}

bool CDlgBlockAnalysis::IsProjectColumn(int column) const
{
    return column >= kFixedColumns && size_t(column) < m_columns.size();
}

void CDlgBlockAnalysis::OnAddColumn()
{
    enable(false);
    CDlgAddProjectToBlock add(this, 1, 0, {}, {}, {});
    if (add.DoModal() == plat::IDOK) {
        ListColHandName column;
        column.name = add.ResultName();
        column.formula = add.ResultFormula();
        column.method = add.ResultMethod();
        column.format = add.ResultFormat();
        m_columns.push_back(column);
        InsertColumns();
        ResetResults();
        ShowTab(CurrentTab());
        RebuildFormulaList();
    }
    enable(true);
}

void CDlgBlockAnalysis::OnEditColumn()
{
    if (!IsProjectColumn(m_nCurColumn))
        return;
    ListColHandName& column = m_columns[size_t(m_nCurColumn)];
    CDlgAddProjectToBlock edit(this, column.format, column.method, column.name, column.formula,
                               "修改" + column.name + "项目");
    if (edit.DoModal() != plat::IDOK)
        return;
    column.name = edit.ResultName();
    column.formula = edit.ResultFormula();
    column.format = edit.ResultFormat();
    column.method = edit.ResultMethod();
    InsertColumns();
    ResetResults();
    ShowTab(CurrentTab());
    RebuildFormulaList();
}

void CDlgBlockAnalysis::OnDeleteColumn()
{
    if (!IsProjectColumn(m_nCurColumn))
        return;
    char text[512];
    std::snprintf(text, sizeof text, kBlockDeleteAsk, m_nCurColumn, m_columns[size_t(m_nCurColumn)].name.c_str());
    if (plat::messageBox(this, text, "提示...", plat::MB_ICONINFORMATION | plat::MB_YESNO) != plat::IDYES)
        return;
    m_columns.erase(m_columns.begin() + m_nCurColumn);
    InsertColumns();
    ResetResults();
    ShowTab(CurrentTab());
    RebuildFormulaList();
}

bool CDlgBlockAnalysis::Export(const std::string& path)
{
    const ListDrowData* data = TabData(CurrentTab());
    const std::string text = data ? FormatBlockExport(m_columns, *data) : FormatBlockExport(m_columns, ListDrowData{});
    if (plat::writeFileAtomic(path, text))
        return true;
    plat::messageBox(this, kBlockExportFailed + path);
    return false;
}

void CDlgBlockAnalysis::OnExport()
{
    COstFileDialogBase dialog(false, "Bak", "BlockAnalyseResult", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                              kBlockExportFilter, this);
    if (dialog.doModal() != plat::IDOK)
        return;
    Export(dialog.getPathName());
}

void CDlgBlockAnalysis::OnSortColumn(int column)
{
    const ListDrowData* data = TabData(CurrentTab());
    if (!data || column < 0 || column >= data->columns)
        return;
    m_list.sortItems(
        [data, column](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) {
            if (a >= data->rows.size() || b >= data->rows.size())
                return 0;
            const LineDrowData& x = data->rows[a];
            const LineDrowData& y = data->rows[b];
            if (column == 0) {
                // The local code page's byte order, as the names compare there.
                const int c = plat::toGbk(x.name).compare(plat::toGbk(y.name));
                return c < 0 ? -1 : c > 0 ? 1 : 0;
            }
            const size_t k = size_t(column - 1);
            const double vx = k < x.values.size() ? x.values[k] : 0.0;
            const double vy = k < y.values.size() ? y.values[k] : 0.0;
            return vx > vy ? -1 : vx < vy ? 1 : 0;
        },
        0);
}

void CDlgBlockAnalysis::OnListDoubleClick(int row, int column)
{
    const int tab = CurrentTab();
    const ListDrowData* data = TabData(tab);
    if (!data || row < 0 || column < 0 || column >= data->columns)
        return;
    const std::string name = m_list.getItemText(row, 0);
    if (column < kFixedColumns) {
        if (name.empty())
            return;
        DragDataInfo drag;
        drag.Clear();
        drag.SetText(name);
        const plat::MsgId message = plat::registerMessage(kMsgCompileDragData);
        plat::sendMessage(Library().mainWindow, message, plat::WParam(message) - kBlockNameDragOffset,
                          reinterpret_cast<plat::LParam>(&drag));
        return;
    }
    if (!m_pTabs || size_t(tab) >= m_pTabs->size() || !(*m_pTabs)[size_t(tab)])
        return;
    BlockTypeInfo* type = (*m_pTabs)[size_t(tab)].get();
    for (size_t b = 0; b < type->blocks.size(); ++b) {
        if (!type->blocks[b] || type->blocks[b]->name != name)
            continue;
        // Charts closed by the user go now.
        std::erase_if(m_charts, [](const std::unique_ptr<CDlgBlockPicAnalysis>& c) { return !c || !c->exists(); });
        auto chart = std::make_unique<CDlgBlockPicAnalysis>(this, type, m_indexes[size_t(tab)].get(), int(b), column);
        if (!chart->Create(this))
            return;
        // Centred on this dialog.
        const plat::Rect mine = windowRect();
        const plat::Rect its = chart->windowRect();
        chart->moveWindow(mine.left + (mine.width() - its.width()) / 2, mine.top + (mine.height() - its.height()) / 2,
                          its.width(), its.height());
        chart->show(plat::SW_SHOW);
        m_charts.push_back(std::move(chart));
        return;
    }
}

void CDlgBlockAnalysis::OnTabSelected(int tab)
{
    if (tab != 0 && tab >= 0 && size_t(tab) < m_asked.size() && !m_asked[size_t(tab)]) {
        m_asked[size_t(tab)] = 1;
        SendCompileDataToMain(kBlockAskTabs, tab);
    }
    ShowTab(tab);
}

bool CDlgBlockAnalysis::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdBlockStart: OnStart(); return true;
    case kIdBlockAdd:
    case kCmdBlockAddColumn: OnAddColumn(); return true;
    case kCmdBlockEditColumn: OnEditColumn(); return true;
    case kCmdBlockDeleteColumn: OnDeleteColumn(); return true;
    case kIdBlockSave: OnExport(); return true;
    case kIdBlockClose: destroy(); return true;
    case plat::IDOK: OnStart(); return true;
    default: return CFormulaRequestDialog::onCommand(id, code, from);
    }
}

bool CDlgBlockAnalysis::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header)
        return false;
    if (header->idFrom == uintptr_t(kIdBlockTabs) && header->code == plat::TCN_SELCHANGE) {
        OnTabSelected(m_tabs.getCurSel());
        return true;
    }
    if (header->idFrom == uintptr_t(kIdBlockList)) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        if (header->code == plat::LVN_COLUMNCLICK) {
            OnSortColumn(nm->iSubItem);
            return true;
        }
        if (header->code == plat::NM_DBLCLK) {
            OnListDoubleClick(nm->iItem, nm->iSubItem);
            return true;
        }
    }
    return CFormulaRequestDialog::onNotify(w, header, result);
}

void CDlgBlockAnalysis::onCancel() { destroy(); }

void CDlgBlockAnalysis::ReadDefinitions()
{
    std::string text;
    if (!plat::readFile(m_strDefPath, text))
        return;
    if (!plat::isValidUtf8(text))
        text = plat::fromGbk(text);
    ParseBlockDefinitions(text, m_columns);
}

void CDlgBlockAnalysis::WriteDefinitions()
{
    if (!plat::writeFileAtomic(m_strDefPath, FormatBlockDefinitions(m_columns)))
        WriteRunLog("block analysis: cannot write " + m_strDefPath);
}

void CDlgBlockAnalysis::onDestroy()
{
    if (!m_gone) {
        m_gone = true;
        // The charts read the tab records and the code indexes, which go now.
        for (auto& chart : m_charts)
            if (chart)
                chart->destroy();
        m_charts.clear();
        WriteDefinitions();
        m_columns.resize(kFixedColumns);
        m_data.clear();
        m_indexes.clear();
        if (m_pTabs)
            for (auto& type : *m_pTabs)
                if (type && type->formulaNames == &m_formulas)
                    type->formulaNames = nullptr;
        m_pTabs = nullptr;
        SendCompileDataToMain(kBlockGone, 0);
    }
    CFormulaRequestDialog::onDestroy();
}

} // namespace formula
