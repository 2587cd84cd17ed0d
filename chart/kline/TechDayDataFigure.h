// The technical-analysis page as the bar data maintenance window sees it, the one such window
// of the process, and the record the page's "修改数据" command hands its view.
#pragma once

#include <cstdint>

#include "dialogs/operator/DayDataUpdate.h"
#include "host/CommandIds.h"

class CCutTechAnalysis;
class CKtBase;

class CTechDayDataFigure : public CDayDataFigure {
public:
    explicit CTechDayDataFigure(CCutTechAnalysis* page) : m_pPage(page) {}

    // The page's period code (1-9 as the window counts them; the page's further ones are
    // periods the window neither stores nor sends).
    int GetPeriodKind() const override;
    // The main data set's shown bars.
    const std::vector<StockDay>* GetBars() const override;
    void ReplaceBars(std::vector<StockDay> bars) override;
    // The page's cursor bar.
    int GetSelectedBar() const override;
    std::string FormatBarDate(int bar) const override;
    // The request record's instrument; before any request, the main data set's or the page's.
    CodeInfo GetRequestInstrument() const override;
    void SetInstrument(const CodeInfo& code) override;
    void MarkBarsFromFile() override;
    void AskData() override;

    CCutTechAnalysis* GetPage() const { return m_pPage; }

private:
    CCutTechAnalysis* m_pPage;
};

// The bar data maintenance window now open (null: none); it clears this itself when it goes.
CDayDataUpdate*& TechDayDataWindow();

// The page command's request to its view: the page, the place that receives the new window and
// the figure the window works on.
struct DayDataWindowRecord {
    CKtBase* page = nullptr;
    std::uint32_t kind = kCmdModifyData;
    CDayDataUpdate** window = nullptr;
    CDayDataFigure* value = nullptr;
};
