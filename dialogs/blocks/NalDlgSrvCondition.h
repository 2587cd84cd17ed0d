// The server screening results "系统选股": the quote server's named conditions from
// Setting/condition.ini in tabs, the instruments the server finds for the chosen one, and
// their prices.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"
#include "platform/base/HandleTable.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabCtrl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CodeInfo;
struct CommEventRecord;
struct StockUserInfo;

inline constexpr const char* kConditionFileName = "condition.ini";
inline constexpr const char* kConditionNotesSection = "说明";
inline constexpr std::uint16_t kScreeningRequestType = 0x0408;
inline constexpr std::size_t kScreeningLengthAt = 48;
inline constexpr std::size_t kScreeningCodesAt = 56;

// The codes of a screening answer: the length at 48 must be at least 4, its part past 4 whole
// codes of 8 bytes, and all of them inside the packet; otherwise there are none.
std::vector<CodeInfo> ReadScreeningCodes(const std::uint8_t* data, std::size_t size);

class NalDlgSrvCondition : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30866;
    static constexpr int kTabId = 1100;
    static constexpr int kConditionListId = 1038;
    static constexpr int kResultListId = 1037;
    static constexpr int kDescriptionId = 10409;
    static constexpr int kTreeId = 10306;
    static constexpr int kDescriptionButtonId = 10408;
    static constexpr int kTrendButtonId = 3;
    static constexpr int kTechButtonId = 4;
    static constexpr int kCloseButtonId = 2;
    // Result columns.
    static constexpr int kColumnCode = 0;
    static constexpr int kColumnName = 1;
    static constexpr int kColumnLast = 2;
    static constexpr int kColumnOpen = 3;
    static constexpr int kColumnGain = 4;

    // Creates the window at once and shows it; it clears *slot and deletes itself once its
    // window is gone.
    NalDlgSrvCondition(plat::Window* parent, COstBaseDialog** slot);
    ~NalDlgSrvCondition() override;

    void OnGroupChosen();
    void OnConditionChosen(int item);
    // A data event of this dialog's requests or a push; 1 when it was used.
    int OnCommData(const CommEventRecord* event);
    void ShowResults(const std::uint8_t* data, std::size_t size);
    void UpdatePrices(const std::uint8_t* data, std::size_t size);
    void UpdatePushedPrices(const std::uint8_t* data, std::size_t size);

    std::uint32_t Tag() const { return m_hTag; }
    const std::string& Description() const { return m_strDescription; }
    bool DescriptionShown() const { return m_bDescriptionShown; }
    const std::vector<StockUserInfo*>& Instruments() const { return m_stocks; }
    plat::TabCtrl& Tabs() { return m_tab; }
    plat::ListView& Conditions() { return m_conditions; }
    COstListCtrlBase& Results() { return m_results; }
    static std::string ConditionFile();

protected:
    bool OnInitDialog() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void OnOK() override {}

private:
    void SendScreening(const std::string& name);
    void RequestPrices();
    void SetPriceCells(int row, const StockUserInfo& stock, std::int32_t last, std::int32_t open, bool haveOpen);
    int RowOfCode(const CodeInfo& code) const;
    StockUserInfo* SelectedInstrument() const;
    void SwitchPage();
    void ShowDescriptionOrList();
    void Layout();

    std::string m_strDescription;
    bool m_bDescriptionShown = false;
    std::vector<StockUserInfo*> m_stocks;
    plat::HandleTable::Handle m_hTag = plat::HandleTable::kNoHandle;
    plat::Window* m_pCreator = nullptr;  // the child frame it was made for
    plat::TabCtrl m_tab;
    plat::ListView m_conditions;
    COstListCtrlBase m_results;
};

// The single dialog, or null.
NalDlgSrvCondition* FindServerScreening();
// The commands' opener "NalDlgSrvCondition": makes the dialog (parent = the child frame) when
// none exists; while one exists it does nothing.
void RegisterServerScreeningOpener();
