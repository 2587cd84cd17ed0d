// "修改服务器数据": the operator corrects or deletes one bar of one instrument on the quote
// server for one period; the finished bar goes to the parent's sender.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/tools/PanHouBar.h"

#include <cstdint>
#include <string>

class CUpdatePanHouData : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 30862;
    static constexpr int kCodeId = 10036;
    static constexpr int kDateId = 10132;
    static constexpr int kNoteId = 10186;
    static constexpr int kOpenId = 1158;
    static constexpr int kHighId = 1159;
    static constexpr int kLowId = 1160;
    static constexpr int kCloseId = 1161;
    static constexpr int kVolumeId = 1162;
    static constexpr int kAmountId = 1163;
    static constexpr int kSendId = 1017;
    static constexpr int kClearId = 1016;

    // sender receives the bars (the download dialog; may be null); ownerSlot, when given, is
    // cleared when the window goes. Nothing is created here: Create or DoModal shows it.
    CUpdatePanHouData(plat::Window* parent, PanHouBarSender* sender, CUpdatePanHouData** ownerSlot, int periodKind);
    ~CUpdatePanHouData() override;
    // What the download dialog does for a period choice: a new window of its own, shown at once,
    // that deletes itself when closed (ownerSlot, when given, is cleared then). Null when the
    // window can't be made.
    static CUpdatePanHouData* Open(plat::Window* parent, PanHouBarSender* sender, int periodKind,
                                   CUpdatePanHouData** ownerSlot = nullptr);

    // "修改" and the name of the period kind ("修改" alone for an unknown kind).
    static std::string CaptionOfKind(int periodKind);
    // The bar the seven fields give for a price unit (see the field rules in the .cpp).
    PanHouBar ReadBar(int priceUnit) const;
    const StockUserInfo& GetStock() const { return m_stock; }
    int GetPeriodKind() const { return m_nPeriodKind; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onNcDestroy() override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void SendBar();
    void ClearFields();

    PanHouBarSender* m_pSender = nullptr;
    CUpdatePanHouData** m_ppSlot = nullptr;
    int m_nPeriodKind = 0;
    StockUserInfo m_stock;
    bool m_bSelfOwned = false;
};
