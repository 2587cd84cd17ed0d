// The star-field figure: every instrument of a category as a star placed by two column values.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/StarFieldItem.h"
#include "chart/figures/TipTextInfo.h"

// What the figure reads of its page.
class StarFieldSource {
public:
    virtual ~StarFieldSource() = default;
    // The items (sorted by x) and the number of instruments; null and 0 before the first build.
    virtual StarFieldItem* GetItems(int* count) = 0;
    virtual void GetAxisColumns(int* xColumn, int* yColumn) const = 0;
    virtual void SelectStock(StockUserInfo* stock, StarFieldItem* item) = 0;
};

class CDrawTStarField : public CDrawTechKLine {
public:
    // Inset of the stars from the plot area's sides, and the half size of a star.
    static constexpr int kStarInset = 8;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 10;

    CDrawTStarField();
    // Built by the page: no indicator, left margin 70, four columns and ten rows.
    explicit CDrawTStarField(StarFieldSource* source);

    const char* GetRuntimeClass() const override { return "CDrawTStarField"; }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override { return CKtMinuteFigure::SetRect(rect, view); }
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void RecalAxisScalePos(int mode) override;
    void SetFigureName(const std::string& text) override { m_strFigureName = text; }

    virtual CDoublePoint PointToValue(int x, int y) const;
    virtual plat::Point ValueToPoint(const CDoublePoint& v) const;

    void SetSource(StarFieldSource* source) { m_pSource = source; }
    void CalcValueRange(int first, int last);
    int FindItemsNear(std::vector<StarFieldItem*>* out, const CDoublePoint& v) const;
    int FindItemsAt(std::vector<StarFieldItem*>* out, int x, int y) const;
    // The tip for a point; false only without a record.
    bool FillTipText(TipTextInfo* tip, const plat::Point* point) const;
    // The axis decimals: none for the volume and share-count columns.
    int AxisDecimals(int column) const;
    std::string CountText() const;

    double GetMaxX() const { return m_maxX.value; }
    double GetMinX() const { return m_minX.value; }
    double GetMaxY() const { return m_dMaxY; }
    double GetMinY() const { return m_dMinY; }
    std::int32_t GetMaxXIndex() const { return m_nMaxXIndex; }
    std::int32_t GetMinXIndex() const { return m_nMinXIndex; }
    float GetColumnWidth() const { return m_fColumnWidth; }
    const std::vector<std::int32_t>& RowGrid() const { return m_rowGrid; }
    const std::vector<BarPos>& ColumnGrid() const { return m_columnGrid; }
    // The painter rectangle less the star inset.
    plat::Rect StarArea() const;

private:
    StarFieldItem* Items(int* count) const;
    void Columns(int* x, int* y) const;

    StarFieldSource* m_pSource = nullptr;
    std::int32_t m_nMaxXIndex = 0;
    formula::DoubleValue m_maxX{0.0};
    std::int32_t m_nMinXIndex = 0;
    formula::DoubleValue m_minX{0.0};
    double m_dMinY = 0.0;
    double m_dMaxY = 0.0;
    std::int32_t m_nColumns = kColumns;
    float m_fColumnWidth = 0.0f;
    std::int32_t m_nScaleDecimals = 2;
    std::vector<std::int32_t> m_rowGrid;
    std::vector<BarPos> m_columnGrid;
};
