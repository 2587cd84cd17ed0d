// The quote form of a Shanghai or Shenzhen instrument beside its chart: commission ratio and
// difference, the five-level book, prices, volumes and the derived values, in two blocks.
#pragma once

#include <cstdint>
#include <string>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRStockForm : public CDrawRTable {
public:
    // Form kinds: 0 the forex form's own, 1 stocks, 2 bonds, 3 funds.
    static constexpr int kKindForex = 0;
    static constexpr int kKindStock = 1;
    static constexpr int kKindBond = 2;
    static constexpr int kKindFund = 3;

    CDrawRStockForm(const plat::Rect& rect, int kind);
    ~CDrawRStockForm() override;

    const char* GetRuntimeClass() const override { return "CDrawRStockForm"; }
    void Serialize(plat::Archive& ar) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    // A new instrument shows the quote the program holds for it at once, before any answer.
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // 总手 as the first paint with figures after the form took its instrument showed it, and 总手
    // of the quote the program held at that paint (both empty before that paint).
    const std::string& FirstPaintVolume() const { return m_firstVolume; }
    const std::string& FirstPaintHeldVolume() const { return m_firstHeldVolume; }
    // Every form's next paint is a first one again: the panel was shown again on the same share.
    static void RetakeFirstPaints();
    // The round of first paints the form's record belongs to (one more each time it is retaken).
    unsigned FirstPaintRound() const { return m_firstRound; }

    bool IsKind(int kind) const { return m_nKind == kind; }
    int GetKind() const { return m_nKind; }
    // The lines of one block: 17 for bonds, else 18.
    int LineCount() const { return m_nKind == kKindBond ? 17 : 18; }

    virtual void BuildCells(PaneHost* view);
    // reference 0: the instrument's previous close.
    virtual void ApplyQuote(const StockRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc,
                            std::int32_t reference);

    // The text of a volume in shares for a lot size: whole lots up to 10000, then 万, then 亿.
    static std::string FormatVolume(std::uint32_t shares, int hand);
    // The style bits of the stock form, which the book and the extended table share: row titles,
    // explicit rows, the top and bottom frame lines by the page style, no cross by its bit 4.
    static void ApplyFormStyle(CKtBase& table);
    // The text of an amount in yuan.
    static std::string FormatAmount(double yuan);
    // 涨跌 and 幅度 of a last price against the reference (the missing-value text without both).
    static void ChangeTexts(std::int32_t last, std::int32_t reference, int priceUnit, int decimals, std::string* change,
                            std::string* percent);
    // 换手 of a volume in shares for the lot; the missing-value text without a finance record.
    static std::string TurnoverText(const CodeInfo& code, double volume, int hand);
    // 均价 of the record (bonds in tenths).
    static std::string AveragePriceText(const StockRealTimeRecord& record, std::uint16_t market, int priceUnit,
                                        int decimals, std::int32_t reference, int hand);
    // 量比 of the day's volume at the minute against the instrument's volume base (the five-day
    // average day's volume in the same unit).
    static std::string VolumeRatioText(const StockUserInfo& stock, double volume, int minuteIndex);

protected:
    int m_nKind = kKindStock;

private:
    void Repaint(PaneCanvas* view);
    // The instrument's real-time record and its other block as the program holds them.
    bool ReadHeldQuote(StockRealTimeRecord* record, QuoteOtherData* other);

    bool m_firstPainted = false;
    // The round of first paints this form's record belongs to.
    unsigned m_firstRound = 0;
    std::string m_firstVolume;
    std::string m_firstHeldVolume;
    bool TakeHistory(const std::uint8_t* packet, int length, PaneHost* view);
};
