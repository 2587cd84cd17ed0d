// The floating profit/loss calculator: trades per instrument, realised profit after tax, the
// floating profit of what is held from the latest prices, funds, and the history files.
#pragma once

#include "controls/OstBaseDialog.h"
#include "dialogs/blocks/YkInfo.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <string>
#include <vector>

struct CommEventRecord;
struct StockUserInfo;
namespace plat {
class Archive;
}

inline constexpr const char* kYkCalcSection = "浮动盈亏计算器";
inline constexpr const char* kYkCalcTaxKey = "税率";
// The tag of the calculator's price requests, in the serial byte of their header.
inline constexpr std::uint8_t kYkPriceTag = 0x67;
inline constexpr std::uint16_t kYkPriceRequest = 0x0201;

class CTorYKCalcDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 30860;
    static constexpr int kLoadId = 1000;
    static constexpr int kSaveId = 1001;
    static constexpr int kSaveAsId = 1002;
    static constexpr int kAmountEditId = 1003;
    static constexpr int kAppendFundsId = 1004;
    static constexpr int kTotalFundsId = 1031;
    static constexpr int kRemainFundsId = 1032;
    static constexpr int kTaxButtonId = 10349;
    static constexpr int kTaxTextId = 1033;
    static constexpr int kListId = 10158;
    static constexpr int kChooseId = 10003;
    static constexpr int kStockComboId = 1020;
    static constexpr int kPriceEditId = 1027;
    static constexpr int kQuantityEditId = 1034;
    static constexpr int kBuyRadioId = 1028;
    static constexpr int kSellRadioId = 10324;
    static constexpr int kCalculateId = 1012;
    static constexpr int kResultId = 1036;
    static constexpr int kAddId = 10009;
    static constexpr int kTakeOutId = 1017;
    static constexpr int kClearId = 1018;
    static constexpr int kExitId = 10081;
    static constexpr int kAmountMaxChars = 9;

    explicit CTorYKCalcDlg(plat::Window* parent = nullptr);
    ~CTorYKCalcDlg() override;

    // The history file: written when the archive stores; read (records emptied first) when it
    // loads. False when the bytes were too few (no records are then kept).
    virtual bool Serialize(plat::Archive& ar);

    void OnLoad();
    void OnSave();
    void OnSaveAs();
    void OnAppendFunds();
    void OnTaxChange();
    void OnCalculate();
    void OnClear();
    void OnChoose();
    // Enters (add) or takes back a trade of the chosen instrument, or with recalcOnly recomputes
    // the record at index with the current rate. False when refused.
    bool ApplyTrade(bool add, bool recalcOnly, int index = -1);
    void RequestPrices(const CodeInfo* keys, int count);
    // 1 when the event was a price answer of this dialog.
    int OnPriceAnswer(const CommEventRecord* event);
    void AddStock(StockUserInfo* stock);
    void SelectRow(int row);
    // Loads or saves the history at path; false (with the message shown) on a failure.
    bool LoadHistory(const std::string& path);
    bool SaveHistory(const std::string& path);

    std::vector<tagYkInfo> m_arrRecords;
    std::vector<StockUserInfo*> m_arrStocks;  // the stock table's, never owned
    std::vector<CodeInfo> m_arrStockKeys;
    std::string m_strAmount;
    double m_dTotalFunds = 0;
    double m_dRemainFunds = 0;
    float m_fTaxRate = 10.0f;
    float m_fPrice = 0;
    int m_nQuantity = 0;
    int m_nSide = 0;  // 0 buy, 1 sell
    std::string m_strTax;
    std::string m_strResult;
    std::string m_strHistoryPath;
    CodeInfo m_receivedKey;
    plat::ListView m_list;
    plat::ComboBox m_combo;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool OnInitDialog() override;
    // Enter: the focused button's command, else the add command; the controls are read there.
    void onOK() override { OnOK(); }
    void OnOK() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void RebuildList();
    void SetRowTexts(int row, const tagYkInfo& record);
    void ShowCaptionFor(const std::string& entry);
    void ShowTaxText();
    void ShowResult();
    void RecomputeRemainingFunds();
    // The path the file dialog chose, or "" when cancelled.
    std::string AskHistoryPath(bool open);
    void Refuse(const char* text);
};
