// "参数优选设置": the optimisation ranges of a formula's first four parameters, edited on a copy
// that reaches the caller's settings only when their combinations stay within the limit.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/tradetest/ExchSettings.h"

#include <cstdint>

namespace formula {

inline constexpr uint32_t kDlgExchParamSetId = 7122;
inline constexpr int kIdParamSetMark = 7082;   // + row
inline constexpr int kIdParamSetLabel = 50011; // + 10 row: "最小值", then "最大值", "测试步长"
inline constexpr int kIdParamSetEdit = 40011;  // + 10 row: minimum, then maximum, step
inline constexpr int kIdParamSetCount = 1416;
inline constexpr int kIdParamSetAccept = 3;
inline constexpr int kParamSetRows = 4;
inline constexpr int64_t kMaxCombinations = 10000;

class CDlgExchParamSet : public COstBaseDialog {
public:
    // The working copy is made from the caller's settings (empty without them).
    CDlgExchParamSet(plat::Window* parent, TExchOptimize* settings);

    const TExchOptimize& Working() const { return m_working; }
    int Dirty() const { return m_dirty; }
    // "总共要进行%d次计算", or the text for a formula without parameters.
    std::string CountText() const;

protected:
    bool onInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    void EnableRow(int row, bool on);
    void ReadRow(int row);
    void Accept();

    TExchOptimize m_working;
    TExchOptimize* m_pSettings = nullptr;
    int m_dirty = 0;
    bool m_loading = false;
};

} // namespace formula
