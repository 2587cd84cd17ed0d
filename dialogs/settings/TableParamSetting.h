// "参数设置": the five interval lengths, in days, of the strength report's columns.
#pragma once

#include "controls/OstBaseDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTableParamSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10101;
    static constexpr int kLengthCount = 5;
    static constexpr int kDefaultId = 3;
    // Edits and their hidden spins, length 1 to 5.
    static constexpr std::array<std::uint32_t, kLengthCount> kEditIds{10038, 10039, 10037, 10040, 10041};
    static constexpr std::array<std::uint32_t, kLengthCount> kSpinIds{10256, 10257, 10254, 10258, 10259};
    // What OK accepts; lengths 2 and 3 are bounded as their warnings read.
    static constexpr std::array<int, kLengthCount> kUpperBounds{20, 60, 120, 180, 360};
    static constexpr std::array<int, kLengthCount> kDefaults{3, 5, 10, 20, 60};

    // lengths: the report's array (may be null); the dialog works on a copy of five.
    CTableParamSetting(plat::Window* parent, std::vector<int>* lengths);
    ~CTableParamSetting() override;

    const std::vector<int>& GetLengths() const { return m_lengths; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void ShowLengths();

    std::vector<int>* m_pCallerLengths = nullptr;
    std::vector<int> m_lengths;
};

// "区间N设置错误，只能设置1~M之间的值!" of a length (0-based).
std::string IntervalLengthWarning(int index);

// Registers "CTableParamSetting a,b,c,d,e": the answer is the five lengths the same way when the
// dialog ends with IDOK.
void RegisterTableParamOpener();
