// The K-line page's cross cursor beside what the base draws: the cursor bar handed to the data
// window, the cost distribution and the view; the bar the indicator titles name; the cross
// toggled by a click; the second cursor of the interval keys, the bar a right-click menu was
// opened on and the date a zoom keeps the cursor on.
#pragma once

#include "platform/paint/Geometry.h"

class CCutTechAnalysis;
class AnalisysObjData;
class PaneHost;

class TechCrossCursor {
public:
    explicit TechCrossCursor(CCutTechAnalysis& page) : page_(page) {}

    void SetCrossBarIndex(int index);
    // The cursor bar to the data window, the cost distribution and the view.
    void UpdateCursorData(PaneHost* view);
    // The distribution beside the chart for the bar (-1: the cursor's) of the data set (null:
    // the main one).
    void UpdateCostDistribution(AnalisysObjData* data, int barIndex);
    // A click on a K-line figure turns the cross on or off where it was made.
    void ToggleCrossAt(int x, int y, PaneHost* view);
    // The bar the titles name: the cross's or a search's, else the one under a pointer resting
    // on the chart, else the newest (last).
    int TitleBar(int last) const;
    // The bar under the pointer while it rests on the chart; -1 elsewhere.
    int RestingPointerBar() const;
    // Without the cross the titles follow the pointer over the chart, the newest bar elsewhere.
    void FollowRestingPointer(PaneHost* view);

    int GetSecondCursorIndex() const;
    void SetSecondCursorIndex(int index);
    // Where the last mouse move went: the interval keys start there without a second cursor.
    plat::Point GetLastMovePoint() const { return lastMove_; }
    void SetLastMovePoint(plat::Point at) { lastMove_ = at; }
    // The bar under a right-click that opened the figure's menu; -1 before one.
    int GetMenuBarIndex() const { return menuBar_; }
    void SetMenuBarIndex(int bar) { menuBar_ = bar; }
    // The date of the cross's bar a zoom keeps; taking it clears it.
    int GetCursorDate() const { return cursorDate_; }
    void SetCursorDate(int date) { cursorDate_ = date; }
    int TakeCursorDate()
    {
        const int date = cursorDate_;
        cursorDate_ = 0;
        return date;
    }

private:
    CCutTechAnalysis& page_;
    plat::Point lastMove_{0, 0};
    int menuBar_ = -1;
    int cursorDate_ = 0;
};
