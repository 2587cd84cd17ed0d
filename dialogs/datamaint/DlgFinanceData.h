// The ex-rights and finance data dialog ("财务/除权数据"): an instrument's ex-rights records with
// add, modify and delete, the import of a *.PWR ex-rights file and of a *.FIN finance file; the
// one-record editor ("除权数据"); and the switch of the records' enable flag.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <string>

#include "common/instruments/ExRightData.h"

class PageAccess;
struct StockUserInfo;

class CDlgExRight : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 195;
    static constexpr int kDateId = 10084;
    static constexpr int kDividendId = 1216;
    static constexpr int kBonusId = 1211;
    static constexpr int kRightsPriceId = 1213;
    static constexpr int kRightsId = 1212;
    static constexpr int kAddMode = 1;
    static constexpr int kModifyMode = 2;

    CDlgExRight(plat::Window* parent, int mode);

    int m_nMode = kAddMode;
    ChuQuanData m_record;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDlgFinanceData : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 229;
    static constexpr int kNameLabelId = 10082;
    static constexpr int kExRightListId = 1205;
    static constexpr int kStockListId = 1037;
    static constexpr int kAddId = 1014;
    static constexpr int kModifyId = 1015;
    static constexpr int kDeleteId = 1016;
    static constexpr int kImportExRightsId = 1083;
    static constexpr int kImportFinanceId = 1562;
    static constexpr int kHiddenIds[3] = {1084, 1611, 1561};
    static constexpr std::uint8_t kModalMode = 1;
    static constexpr std::uint8_t kModelessMode = 0;
    static constexpr std::uint8_t kFullListMode = 2;

    CDlgFinanceData(plat::Window* parent, COstBaseDialog** ownerSlot, std::uint8_t mode,
                    std::uint32_t templateId = kDialogId);

    // Shows the instrument (the dialog keeps the pointer; the stock table owns the record).
    void SetStock(StockUserInfo* stock);
    StockUserInfo* GetStock() const { return m_pStock; }

    COstListCtrlBase m_exRightList;
    COstListCtrlBase m_stockList;
    COstBaseDialog** m_ppOwnerSlot = nullptr;
    StockUserInfo* m_pStock = nullptr;
    std::uint8_t m_nMode = kModalMode;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnImportExRights();
    void OnImportFinance();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void ShowStock();
    void SetRowTexts(int row, const ChuQuanData& record);
    std::string AskImportPath(const char* filter, const char* extension);
};

// The records of one instrument (their enable flag set to flag) handed to the view's update:
// 3 without a view, -1 without an instrument, -2 when it has no records, else 0.
int ApplyExRightFlag(PageAccess* view, StockUserInfo* stock, std::uint8_t flag);
// "Compile Update Data" to the current child frame with its own number and the changed data;
// nothing without a child frame.
void NotifyExRightChange(const void* changed);
// A value per share as the dialogs show it: "%.3f" without trailing zeros and point.
std::string ExRightValueText(double value);
