// What the K-line page's keys do beyond moving the chart: the cross cursor put on a bar, the
// keyboard lookup's result, the previous or next instrument of the list, the period keys and
// the zoom keys. The page's key handlers call it.
#pragma once

#include <cstdint>

class CCutTechAnalysis;
class PaneHost;

class TechPageKeyActions {
public:
    explicit TechPageKeyActions(CCutTechAnalysis& page) : page_(page) {}

    void MoveCrossToBar(int index, PaneHost* view);
    // The keyboard-lookup result on the page (plain Space, or the lookup window with 13, 13).
    int ConfirmKeyLookup(std::uint32_t a, std::uint32_t b, PaneHost* view);
    void StepInstrument(int next, PaneHost* view, bool* found);
    void RunPeriodKey(std::uint32_t a, std::uint32_t b, PaneHost* view, bool* declined);
    void ZoomByKey(int direction, PaneHost* view);

private:
    CCutTechAnalysis& page_;
};
