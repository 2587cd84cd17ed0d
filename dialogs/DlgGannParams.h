// The Gann parameter dialogs: "江恩正方参数设置" (10144) edits a square's record and
// "江恩六角参数设置" (10146) a hexagon's; the Gann object applies the record after OK.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimeCtrl.h"

#include <cstdint>
#include <string>

// What the square's dialog edits, in this order.
struct GannSquareParams {
    double startPrice = 0;
    double step = 0;
    std::int32_t cells = 0;        // 7, 9, ..., 25
    std::int32_t arrangement = 0;  // 0 counter-clockwise, 1 plain
    std::int32_t algorithm = 0;    // 0 resistance, 1 support
    std::int32_t showNumbers = 0;
};

// What the hexagon's dialog edits, in this order.
struct GannHexagonParams {
    double startPrice = 0;
    double factor = 0;
    std::int32_t startDate = 0;  // YYYYMMDD
};

// The number check of both dialogs: trimmed, only digits, '+', '-' and (when decimals are
// allowed) '.'; an empty text passes and reads as 0.
bool IsGannNumberText(const std::string& text, bool decimals);

class CDlgGannSquareParam : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10144;
    static constexpr int kStartPriceId = 10295;
    static constexpr int kStepId = 10296;
    static constexpr int kCellsId = 10297;
    static constexpr int kAlgorithmId = 10042;
    static constexpr int kArrangementId = 10043;
    static constexpr int kShowNumbersId = 10131;

    CDlgGannSquareParam(GannSquareParams* record, plat::Window* parent);

    plat::ComboBox m_comboStep;
    plat::ComboBox m_comboCells;
    plat::ComboBox m_comboAlgorithm;
    plat::ComboBox m_comboArrangement;
    plat::Button m_checkNumbers;
    COstEdit m_editStartPrice;
    GannSquareParams* m_pRecord = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDlgGannHexagon : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10146;
    static constexpr int kDateId = 10132;
    static constexpr int kStartPriceId = 10036;
    static constexpr int kFactorId = 10042;

    CDlgGannHexagon(GannHexagonParams* record, plat::Window* parent);

    plat::DateTimeCtrl m_date;
    COstEdit m_editStartPrice;
    plat::ComboBox m_comboFactor;
    GannHexagonParams* m_pRecord = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
