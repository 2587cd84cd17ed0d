// The K-line page's zoom: the bar width level (stored in the user settings), the zoom records
// the figures hand over with the steps Esc takes back, the main pane's shared vertical range and
// the scroll past the newest bar.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/figures/ZoomRecord.h"

class CCutTechAnalysis;
class PaneHost;

// The zoom steps of a page: fewer on the finance-indicator page (passive mode 1).
int TechZoomStepCount(bool passive);

class TechPageZoom {
public:
    explicit TechPageZoom(CCutTechAnalysis& page) : page_(page) {}

    // A step of the bar width level (0 applies the stored level again, forced even when it is
    // the page's); the most any figure answered.
    int ZoomKLine(int step, PaneHost* view, int force);
    int GetLevel() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    int GetZoomStepCount() const;

    // A record of key 0x400 (stretch, reset) or 0x401 (selection): every figure applies it and
    // the undo record is kept as a zoom step that Esc takes back; the level is the answer.
    int TakeZoomRecord(std::uint32_t key, const ZoomRecord& record, const ZoomRecord* undo);
    int GetPendingZoomSteps() const { return int(steps_.size()); }
    void ClearSteps() { steps_.clear(); }
    // The newest step taken back by every figure; false when none is kept.
    bool TakeBackStep();

    // The main pane's other figures take the first one's vertical range (mode 0).
    void SyncYZoom(int mode);
    // The sum of the figures' answers to ScrollPastEnd.
    int ScrollFiguresPastEnd(int step, bool reset);

private:
    CCutTechAnalysis& page_;
    int level_ = 10;
    std::vector<ZoomRecord> steps_;
};
