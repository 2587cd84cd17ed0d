// The Hong Kong options T-quote "港股期权": the calls of one underlying on the left, the strike
// in the middle and the puts on the right, one row per strike of a contract month. Nothing
// fills the option quotes or the months yet; the table builder waits for a data source.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/blocks/TorListCtrl.h"
#include "host/CommandIds.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Static.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

#pragma pack(push, 1)
// One option quote as the table builder reads it; prices are 32-bit floats.
struct KtQQStockRealTime {
    std::int32_t rowKey = 0;  // a strike's call and put carry the same key
    std::uint8_t unused4[10] = {};
    char optionType = 0;  // 'P' put, anything else call
    float strike = 0;
    float unused19 = 0;
    float open = 0;
    float high = 0;
    float figure31 = 0;
    float unused35 = 0;
    float figure39 = 0;
    float bid = 0;
    float ask = 0;
    float bidSize = 0;
    float askSize = 0;
    float figure59 = 0;
    std::uint8_t unused63[20] = {};
};
#pragma pack(pop)
static_assert(sizeof(KtQQStockRealTime) == 83, "the option quote record is 83 bytes");

// One contract month: its value and the first and last (inclusive) records in the quotes.
struct tagKtQQsrtDateInfo {
    std::int32_t month = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
};
static_assert(sizeof(tagKtQQsrtDateInfo) == 12, "the contract month record is 12 bytes");

// The arrays' serial form: the element count (32-bit), then the records as raw bytes. Reading
// takes whole records only; false (and nothing changed) for a short or bad image.
std::vector<std::uint8_t> SerializeOptionQuotes(const std::vector<KtQQStockRealTime>& quotes);
bool DeserializeOptionQuotes(const std::vector<std::uint8_t>& bytes, std::vector<KtQQStockRealTime>& quotes);
std::vector<std::uint8_t> SerializeContractMonths(const std::vector<tagKtQQsrtDateInfo>& months);
bool DeserializeContractMonths(const std::vector<std::uint8_t>& bytes, std::vector<tagKtQQsrtDateInfo>& months);

class CTorQZReportDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30859;
    static constexpr std::uint32_t kCommandId = kCmdWarrantReport;
    static constexpr int kModeButtonId = 10351;
    static constexpr int kUnderlyingComboId = 1006;
    static constexpr int kPickButtonId = 10003;
    static constexpr int kSheetComboId = 1007;
    static constexpr int kMonthComboId = 1008;
    static constexpr int kBuildButtonId = 1009;
    static constexpr int kLineId = 1004;
    static constexpr int kCallLabelId = 1003;
    static constexpr int kPutLabelId = 1002;
    static constexpr int kTableId = 1001;
    static constexpr int kMaxIndexUnderlyings = 20;
    static constexpr int kColumnCount = 15;

    explicit CTorQZReportDlg(plat::Window* parent = nullptr);
    ~CTorQZReportDlg() override;

    // Deletes the rows and columns and builds the columns of the chosen data sheet, then the
    // rows of the chosen contract month.
    void BuildTable();
    // Adds an instrument to its underlying list and the combo.
    void AddUnderlying(StockUserInfo* record, int market);
    void ToggleMode();
    void LayoutControls();

    std::uint8_t m_nIndexMode = 0;
    CodeInfo m_lastCode;
    std::vector<StockUserInfo*> m_arrIndexUnderlyings;
    std::vector<StockUserInfo*> m_arrStockUnderlyings;
    std::vector<KtQQStockRealTime> m_arrQuotes;
    std::vector<tagKtQQsrtDateInfo> m_arrMonths;
    CTorListCtrl m_table;
    plat::ComboBox m_underlyings;
    plat::ComboBox m_sheets;
    plat::ComboBox m_months;
    plat::Static m_callLabel;
    plat::Static m_putLabel;

protected:
    bool OnInitDialog() override;
    // Enter rebuilds the table like the build button.
    void OnOK() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void FillUnderlyingCombo();
    int AddComboItem(StockUserInfo* record);
    void FillRows(const tagKtQQsrtDateInfo& month, int sheet);
    void WriteCells(int row, const KtQQStockRealTime& quote, int sheet);
    void OnPick();
};

// Focuses the open T-quote or makes, centres and shows one; null when it can't be made.
CTorQZReportDlg* ShowTorQZReportDialog(plat::Window* frame);
CTorQZReportDlg* FindTorQZReportDialog();
// Ends the window (program end, tests).
void DestroyTorQZReportDialog();
// The commands' opener "CTorQZReportDlg".
void RegisterTorQZReportOpener();
