// "阶段排序": the date range, sort key, instrument range and (for a user key) formula that the
// period statistics report ranks instruments by; OK hands them to the current child frame.
#pragma once

#include "common/bindings/ExpressRequest.h"
#include "controls/OstBaseDialog.h"
#include "dialogs/tools/StockRangeList.h"
#include "platform/controls/DateTimeCtrl.h"
#include "quote/reports/GridPhaseReport.h"

#include <array>
#include <cstdint>
#include <memory>

namespace formula {
class CExpression;
}
struct StockUserInfo;

// The record handed to the child frame and on to the period report (the report's own record).
using PhaseSortRequest = PhaseSettingsRecord;

class CPhaseSortItem : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 398;
    static constexpr int kStartId = 1781;
    static constexpr int kEndId = 1782;
    static constexpr int kRangeTextId = 1364;
    static constexpr int kFormulaTextId = 10299;
    static constexpr int kChooseRangeId = 1654;
    static constexpr int kExactId = 10300;
    static constexpr std::uintptr_t kPhaseSortCode = 0x46;
    // Sort-type radio buttons in template order and the report kinds they ask for.
    static constexpr std::array<int, 6> kSortIds{1336, 1877, 1878, 1370, 1163, 1164};
    static constexpr std::array<std::int32_t, 6> kSortKinds{
        kPhaseKindChange, kPhaseKindSwing, kPhaseKindTurnover, kPhaseKindVolumeRatio, kPhaseKindChange, kPhaseKindUser};
    static constexpr int kUserSort = 5;

    // startDate and endDate in day form, 0 when the opener gives none.
    CPhaseSortItem(plat::Window* parent, int startDate = 0, int endDate = 0);
    ~CPhaseSortItem() override;

    int GetSortType() const { return m_nSortType; }
    const formula::CExpression* GetFormula() const { return m_pFormula; }
    plat::DateTimeCtrl& StartPicker() { return m_start; }
    plat::DateTimeCtrl& EndPicker() { return m_end; }
    // Appends copies of the entries (when copy) and shows the range's names.
    void SetRange(const std::vector<formula::StockArea*>* entries, bool copy);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void describeModal(plat::ModalRequest& req) const override;

    // Whether the current child frame has an active page; *stock its current instrument.
    virtual bool ActivePageStock(StockUserInfo** stock);
    // Runs the formula library's chooser on the request.
    virtual void OpenFormulaChooser(ExpressRequest& request);

private:
    void OnSortType();
    void ChooseFormula();
    void EnableFormulaText();
    // Every entry with a market id takes its market's name.
    void NameRangeEntries();

    plat::DateTimeCtrl m_start;
    plat::DateTimeCtrl m_end;
    int m_nSortType = 0;
    int m_nPreviousSortType = 0;
    int m_nExactRights = 0;
    int m_nStartDate;
    int m_nEndDate;
    formula::CExpression* m_pFormula = nullptr;
    formula::CExpression* m_pChosen = nullptr;  // the chooser's result field, kept between choices
};

// The process-wide range of the dialog: made on first use, gone with the dialog.
std::unique_ptr<StockRangeList>& PhaseSortRange();

// Registers "CPhaseSortItem" (29895, the interval statistics dialog) and "CPhaseSortItem
// <start> <end>" (29918: the dates given, the active phase report's range copied in).
void RegisterPhaseSortOpener();
