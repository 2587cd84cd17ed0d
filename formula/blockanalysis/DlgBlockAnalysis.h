// Block analysis: per block of a block group, the statistics of the projects' formula values
// that the main program computes per instrument, with sorting, export and distribution charts.
#pragma once

#include "controls/BaseListCtrl.h"
#include "controls/OstTabCtrl.h"
#include "formula/blockanalysis/BlockStatistics.h"
#include "formula/manager/FormulaRequestDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formula {

class CDlgBlockPicAnalysis;

inline constexpr uint32_t kDlgBlockAnalysisId = 7008;
inline constexpr int kIdBlockTabs = 1080;
inline constexpr int kIdBlockList = 1104;
inline constexpr int kIdBlockStart = 7036;
inline constexpr int kIdBlockAdd = 7037;
inline constexpr int kIdBlockSave = 7055;
inline constexpr int kIdBlockClose = 7057;
inline constexpr int kIdBlockHint = 7056;
inline constexpr uint32_t kIdrBlockProjectMenu = 7014;
inline constexpr uint32_t kCmdBlockAddColumn = 32784;
inline constexpr uint32_t kCmdBlockEditColumn = 32785;
inline constexpr uint32_t kCmdBlockDeleteColumn = 32786;
inline constexpr const char* kBlockAnalysisCaption = "板块分析 ";
inline constexpr const char* kBlockNeedProject = "请增加项目(列)再开始计算!";
inline constexpr const char* kBlockDeleteAsk = "确实要删除第%d列:\"%s\"吗？";
inline constexpr const char* kBlockExportFailed = "不能写入文件：";

// The requests of block analysis to the main program ("Compile Data" codes).
inline constexpr plat::WParam kBlockAskTabs = 0x0A;
inline constexpr plat::WParam kBlockAskCalc = 0x0B;
inline constexpr plat::WParam kBlockGone = 0x0C;
inline constexpr plat::WParam kBlockAskProgress = 0x0D;
inline constexpr plat::WParam kBlockAskProgressEnd = 0x0E;
inline constexpr plat::WParam kBlockRegister = 0x16;

// The header menu of block analysis (menu 7014, popup "PROJECT").
std::optional<plat::Menu> BlockProjectMenu();
// Registers menu 7014 under the library's module once.
void RegisterBlockAnalysisResources();

class CDlgBlockAnalysis : public CFormulaRequestDialog {
public:
    CDlgBlockAnalysis(plat::Window* parent, const ExpressRequest* request, int unused = 0);
    ~CDlgBlockAnalysis() override;

    // The answers of the main program (and code 10 of the header); always 0.
    plat::LParam OnCompileData(plat::WParam code, plat::LParam l);

    // "开始分析" on the current tab.
    void OnStart();
    // "增加项目" / "增加新列", "编辑本列", "删除本列".
    void OnAddColumn();
    void OnEditColumn();
    void OnDeleteColumn();
    // "保存结果" to the chosen file; a failure is shown.
    bool Export(const std::string& path);
    void OnExport();
    // A click on the header of column c, a double click on a cell, a tab chosen.
    void OnSortColumn(int column);
    void OnListDoubleClick(int row, int column);
    void OnTabSelected(int tab);

    const std::vector<ListColHandName>& Columns() const { return m_columns; }
    const ListDrowData* TabData(int tab) const;
    const TabStockSortData* TabIndex(int tab) const;
    int CurrentColumn() const { return m_nCurColumn; }
    const std::vector<std::string>& FormulaList() const { return m_formulas; }
    const BlockTypeList* Tabs() const { return m_pTabs; }
    int CurrentTab() const;
    CBaseListCtrl& List() { return m_list; }
    COstTabCtrl& TabStrip() { return m_tabs; }
    const std::vector<std::unique_ptr<CDlgBlockPicAnalysis>>& Charts() const { return m_charts; }
    // The definitions file: Setting/blockanalyse.def.
    std::string DefinitionsPath() const { return m_strDefPath; }

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;
    void onSize(uint32_t type, int cx, int cy) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void Layout();
    void EnableButtons(bool enable);
    void InsertColumns();
    void ShowTab(int tab);
    void TakeTabs(BlockTypeList* tabs);
    void FillRows(int tab);
    void RebuildFormulaList();
    void ReadDefinitions();
    void WriteDefinitions();
    // After a change of the projects: every tab back to its fixed columns.
    void ResetResults();
    bool IsProjectColumn(int column) const;

    BlockTypeList* m_pTabs = nullptr;
    std::vector<ListColHandName> m_columns;
    std::vector<std::unique_ptr<ListDrowData>> m_data;
    std::vector<int32_t> m_asked;
    std::vector<std::unique_ptr<TabStockSortData>> m_indexes;
    std::vector<std::string> m_formulas;
    std::vector<std::unique_ptr<CDlgBlockPicAnalysis>> m_charts;
    std::string m_strDefPath;
    int m_nCurColumn = 0;
    int m_nUnused = 0;
    bool m_gone = false;
    COstTabCtrl m_tabs;
    CBaseListCtrl m_list;
};

} // namespace formula
