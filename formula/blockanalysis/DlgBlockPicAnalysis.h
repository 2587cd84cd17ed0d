// The distribution chart of one project over one block and its whole block group: two
// horizontal histograms over 100 value classes and the block's instruments with their values.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/blockanalysis/BlockStatistics.h"

#include <array>
#include <cstdint>
#include <string>

namespace formula {

inline constexpr uint32_t kDlgBlockPicId = 7009;
inline constexpr int kIdPicList = 7040;
inline constexpr int kIdPicFrame = 7054;
inline constexpr int kPicClasses = 100;
inline constexpr plat::Color kPicBlockColor = plat::rgb(255, 0, 0);
inline constexpr plat::Color kPicGroupColor = plat::rgb(0, 255, 0);

// The value range of a project over a tab: from the smallest to the largest value, the top
// moved up by a hundredth of its size (by 1 when it is 0) so that the largest value has a class.
struct PicValueRange {
    double minimum = 0;
    double maximum = 0;
    double Width() const { return (maximum - minimum) / kPicClasses; }
    // The class of a value, -1 for none.
    int ClassOf(double value) const;
};
PicValueRange PicRangeOf(const BlockTypeInfo& tab, int formulaIndex);
// The count that spans the full width: M + M/10 + 1.
int32_t PicScaleOf(const std::array<int32_t, kPicClasses>& classes);
// The power of 10 that brings both ends to at most two digits.
int64_t PicDivisorOf(double minimum, double maximum);
// "X%d亿", "X%d百万", "X%d万", "X%d千", "X%d百" or "X%d" of a divisor.
std::string PicUnitLabel(int64_t divisor);

class CDlgBlockPicAnalysis : public COstBaseDialog {
public:
    CDlgBlockPicAnalysis(plat::Window* parent, BlockTypeInfo* tab, const TabStockSortData* index, int block,
                         int column);

    const std::array<int32_t, kPicClasses>& BlockClasses() const { return m_blockClasses; }
    const std::array<int32_t, kPicClasses>& GroupClasses() const { return m_groupClasses; }
    int32_t BlockScale() const { return m_nBlockScale; }
    int32_t GroupScale() const { return m_nGroupScale; }
    double Minimum() const { return m_range.minimum; }
    double Maximum() const { return m_range.maximum; }
    int SelectedClass() const { return m_nSelected; }
    const plat::Rect& ChartRect() const { return m_rcChart; }
    // A double click on a list entry: the instrument is shown and its class marked.
    void OnListDoubleClick();

protected:
    bool onInitDialog() override;
    void onPaint(plat::Dc& dc) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    void onCancel() override;

private:
    void PaintChart(plat::Dc& dc);
    void PaintMarkers(plat::Dc& dc);

    BlockTypeInfo* m_pTab = nullptr;
    const TabStockSortData* m_pIndex = nullptr;
    plat::Color m_background = plat::kNoColor;
    std::string m_strCaption;
    int m_nBlock = 0;
    int m_nFormula = 0;
    int m_nSelected = 0;
    std::array<int32_t, kPicClasses> m_blockClasses{};
    std::array<int32_t, kPicClasses> m_groupClasses{};
    int32_t m_nBlockScale = 1;
    int32_t m_nGroupScale = 1;
    PicValueRange m_range;
    plat::Rect m_rcChart;
    double m_vStep = 0;
    double m_hStep = 0;
};

} // namespace formula
