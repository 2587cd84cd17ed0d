// The shares of a K-line page's height its panes take (the main pane first), the copy kept
// while a sub-chart is maximised, and the mode that says where they came from (3 while the
// copy is kept, 4 while a maximised sub-chart waits for its way back).
#pragma once

#include <array>
#include <cstddef>

class TechPaneRatios {
public:
    static constexpr std::size_t kCount = 36;
    using Ratios = std::array<float, kCount>;

    // No ratio in the first place (0): the panes keep their shares or take the default division.
    Ratios& Current() { return ratios_; }
    const Ratios& Current() const { return ratios_; }
    const float* GetPaneRatios() const { return ratios_.data(); }
    void SetPaneRatio(int index, float ratio)
    {
        if (index >= 0 && index < int(kCount))
            ratios_[std::size_t(index)] = ratio;
    }
    void ResetPaneRatios() { ratios_.fill(0.0f); }

    void BackupRatios() { saved_ = ratios_; }
    void RestoreBackup() { ratios_ = saved_; }
    const float* GetSavedRatios() const { return saved_.data(); }
    int GetRatioMode() const { return mode_; }
    void SetRatioMode(int mode) { mode_ = mode; }

private:
    Ratios ratios_{};
    Ratios saved_{};
    int mode_ = 0;
};
