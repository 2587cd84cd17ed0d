// One financial field of one instrument drawn as a row of 3-D bars, one per report date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"

namespace plat {
class Window;
}

// One bar of the figure.
struct GFFITEMEX {
    GFFITEMEX();

    double value = 0.0;
    std::int32_t date = 0; // yyyymmdd
    std::int32_t reserved1[4] = {};
    std::int16_t barDepth = 0; // 0 or less: the bar width
    std::int16_t barWidth = 0; // 0 or less: the column width / 8
    std::int32_t reserved2 = 0;
    plat::Color barColour = 0;
    plat::Color topColour = 0;
    plat::Color sideColour = 0;
    plat::Color valueTextColour = 0;
    const plat::Font* valueFont = nullptr; // null: the figure's font
    plat::Color dateTextColour = 0;
    const plat::Font* dateFont = nullptr;
    plat::Color textBackground = 0;
    std::int32_t reserved3[2] = {};
};

// A field's base unit from the finance view's field table.
struct FinanceUnitDescriptor {
    std::int32_t divisor = 1;
    std::string unitText;
};

// "__" for 0; else |value| / divisor with five decimals below 1, "%4.2f" from 1, or as an
// integer with decimals 0; a leading "-" for a negative value.
void FormatFinanceValue(std::string& out, double value, int decimals, int divisor, bool percent);

class CKtGraphicFinanceFigure : public CKtDrawObj {
public:
    static constexpr plat::Color kDefaultBarColour = plat::rgb(0, 192, 0);
    static constexpr plat::Color kNegativeTopColour = plat::rgb(212, 212, 212);
    static constexpr plat::Color kWhite = plat::rgb(255, 255, 255);
    static constexpr int kTitlePadding = 8;

    CKtGraphicFinanceFigure();
    ~CKtGraphicFinanceFigure() override;

    const char* GetRuntimeClass() const override { return "CKtGraphicFinanceFigure"; }
    void Serialize(plat::Archive& ar) override;
    void Release() override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int ShowInfoMine(int a, int b, int c, int d, int e) override { return d != 0; }
    int GetTipText(int a, int b, int c, int d) override { return 1; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override {}

    // --- new virtual operations, in slot order ---
    virtual int ReservedQueryA() { return 0; }
    virtual int ReservedQueryB() { return 0; }
    virtual void DrawItem(plat::Dc* dc, int index);
    virtual void ReservedHook() {}

    // --- what the finance view calls ---
    void Init();
    // The figure's own mode with a redraw flag; the one-argument page mode stays the base's.
    using CKtDrawObj::SetDisplayMode;
    void SetDisplayMode(int mode, bool redraw);
    void SetDataSource(void* source);
    void SetUnitInfo(const FinanceUnitDescriptor* descriptor);
    // Rows: a yyyymmdd date word followed by 32-bit floats.
    void SetData(const std::vector<std::vector<std::uint32_t>>* rows);
    void SetTitle(const std::string& text);
    void SetItemColours(int index, plat::Color bar, plat::Color top, plat::Color side, bool redraw);
    void InvalidateIn(plat::Window* window);
    int GetTipTextAt(std::string& text, plat::Point point);
    // 0 without items; else sets *divisor and the display unit text and answers 1.
    int GetDisplayUnit(int* divisor);
    int HitItem(plat::Point point) const;
    plat::Rect GetItemRect(int index) const;

    void SetOwnerWindow(plat::Window* window) { m_pOwnerWnd = window; }
    void SetFieldIndex(int index) { m_nFieldIndex = index; }
    void SetFigureView(PaneHost* view);
    const std::string& GetTitle() const { return m_strTitle; }
    int GetFieldIndex() const { return m_nFieldIndex; }
    void* GetDataSource() const { return m_pDataSource; }
    int GetDecimals() const { return m_nDecimals; }
    void SetDecimals(int decimals) { m_nDecimals = decimals; }
    int GetTitleHeight() const { return m_nTitleHeight; }
    plat::Color GetBorderColour() const { return m_crBorder; }
    int GetDisplayModeValue() const { return m_nDisplayMode; }
    int GetUnitDivisor() const { return m_nUnitDivisor; }
    const std::string& GetUnitText() const { return m_strUnitText; }
    int GetItemCount() const { return int(m_items.size()); }
    GFFITEMEX* GetItem(int index) const;
    // The date label (the year alone after June) and the value label of an item.
    void FormatItemTexts(int index, std::string& date, std::string& value) const;

private:
    void DrawTitle(plat::Dc& dc, plat::Rect& r);
    void LayoutItem(plat::Dc& dc, const plat::Rect& column, plat::Rect& dateBand, plat::Rect& valueBand,
                    plat::Rect& barArea) const;
    void GetBarSize(int columnWidth, int* width, int* depth) const;
    void DrawDateText(plat::Dc& dc, int index, const plat::Rect& band, const std::string& text);
    void DrawValueText(plat::Dc& dc, int index, const plat::Rect& band, const std::string& text);
    void DrawBar(plat::Dc& dc, int index, plat::Rect& area);
    void GetValueRange(double* largest, double* smallest) const;
    // The font drawn with: the settings object's while printing, else the given one.
    const plat::Font& PickFont(const plat::Dc& dc, const plat::Font* own) const;
    void InvalidateOwner();

    FinanceUnitDescriptor m_unit;
    std::int32_t m_nDisplayMode = 1;
    std::int32_t m_nReserved1 = 1;
    plat::Font m_font;
    plat::Rect m_rectDraw;
    plat::Color m_crColour = plat::rgb(128, 0, 0);
    plat::Color m_crBackground = 0xFF000000;
    plat::Color m_crBorder = plat::rgb(128, 0, 0);
    std::string m_strTitle;
    plat::Font m_titleFont;
    plat::Color m_crTitleText = plat::rgb(129, 192, 0);
    plat::Color m_crTitleBackground = plat::rgb(128, 0, 0);
    std::int32_t m_nTitleHeight = 0;
    plat::Window* m_pOwnerWnd = nullptr;
    std::vector<std::unique_ptr<GFFITEMEX>> m_items;
    std::int32_t m_nFieldIndex = -1;
    void* m_pDataSource = nullptr;
    std::int32_t m_nReserved2[2] = {};
    std::int32_t m_nUnitDivisor = 10000;
    std::int32_t m_nDecimals = 2;
    PaneHost* m_pFigureView = nullptr;
    std::string m_strUnitText;
    std::int32_t m_nReserved3 = -1;
};
