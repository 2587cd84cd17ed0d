// The Gann analysis pane: its code record and the Gann figure that record asks for.
#pragma once

#include "chart/CutPane.h"
#include "formula/data/FormulaParamInfo.h"

class CCutGannAnalysis : public CCutPane {
public:
    CCutGannAnalysis(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock)
        : CCutPane(rect, view, stock)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutGannAnalysis"; }
    // The figure kinds of the period word's low byte.
    static constexpr int kGannSquare = 112;
    static constexpr int kGannHexagon = 113;
    // Copies the record; null is ignored.
    void SetRecord(const formula::FormulaParamInfo* record)
    {
        if (record) m_record = *record;
    }
    const formula::FormulaParamInfo& GetRecord() const { return m_record; }
    // Shows the figure of the record's period low byte (the previous one is hidden); 0 for a kind
    // it does not know, else that kind.
    int CreateGannFigure(StockUserInfo* stock, CKtView* view)
    {
        const int kind = int(std::uint32_t(m_record.second) & 0xFF);
        if (stock) SetStockInfo(stock);
        m_nFigure = kind == kGannSquare || kind == kGannHexagon ? kind : 0;
        return m_nFigure;
    }
    int GetFigureKind() const { return m_nFigure; }

private:
    formula::FormulaParamInfo m_record;
    int m_nFigure = 0;
};
