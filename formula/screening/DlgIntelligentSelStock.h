// Intelligent screening "智能选股": ready-made screenings by group on tabs; a chosen screening's
// stocks go into the main program's result grid inside the dialog.
#pragma once

#include "common/settings/IntelligentSelect.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

inline constexpr uint32_t kDlgIntelligentSelStockId = 7082;
inline constexpr int kIdIntelligentTabs = 1080;
inline constexpr int kIdIntelligentList = 7040;
inline constexpr int kIdIntelligentToBlock = 10079;
inline constexpr int kIdIntelligentNotesButton = 10080;
inline constexpr int kIdIntelligentCount = 7074;
inline constexpr int kIdIntelligentResultArea = 10078;
inline constexpr int kIdIntelligentNotes = 1200;
inline constexpr const char* kIntelligentBatchGroup = "批量选股";
inline constexpr uint16_t kSelIntelligentBatch = 0x8000;

class CDlgIntelligentSelStock : public COstBaseDialog {
public:
    CDlgIntelligentSelStock(plat::Window* parent, const ExpressRequest* request);
    ~CDlgIntelligentSelStock() override;

    const SelStockRequest& Request() const { return m_request; }
    const UnionSelCondition& Batch() const { return m_union; }
    // Fills the list with the screenings of a group tab.
    void ChooseGroup(int tab);
    // Shows a screening's notes and hands its stocks to the result grid.
    void ChooseScreening(int item);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void RunBatch();
    void FreeItems();

    ExpressRequest m_open;
    COstTabCtrl m_tabs;
    std::vector<std::string> m_groups;
    std::vector<std::unique_ptr<std::string>> m_names; // the items' data
    UnionSelCondition m_union;
    SelStockRequest m_request;
};

// The settings-folder file, made empty when missing.
std::string IntelligentFilePath(const char* name);

} // namespace formula
