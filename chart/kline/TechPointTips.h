// The K-line page's tip texts: the time and value the cross labels show, the title and text of
// the data tip, and what the page tells about a point (the figure under it becomes the page's
// hit figure). It reads the page's figures, bars, instrument and period.
#pragma once

#include <string>

#include "common/UpdateProgramThread.h"
#include "platform/paint/Geometry.h"

class CCutTechAnalysis;
class CDrawTechKLine;
struct TechPointInfo;

class TechPointTips {
public:
    explicit TechPointTips(CCutTechAnalysis& page) : page_(page) {}

    DataTipInfo& Info() { return info_; }
    const DataTipInfo& Info() const { return info_; }
    // The time and value texts the cross labels show.
    void SetCrossTexts(const std::string& time, const std::string& value)
    {
        info_.extra1 = time;
        info_.extra2 = value;
    }
    void ClearCrossTexts() { SetCrossTexts({}, {}); }
    const std::string& GetCrossTimeText() const { return info_.extra1; }
    const std::string& GetCrossValueText() const { return info_.extra2; }

    // The first shown figure under the point becomes current and fills the tip texts for the
    // bar (a negative one is taken from the point); the bar used, -1 over no figure.
    int UpdatePointInfo(int x, int y, int bar);
    // The bar under the point (its tip texts updated), the instrument, the tip's value and the
    // period; always 1.
    int GetPointInfo(int x, int y, TechPointInfo* out);
    // The figure's tip for the bar into the tip texts, with its mark tip when it has no text
    // of its own.
    void ShowPointTip(CDrawTechKLine* figure, int bar, plat::Point at);

private:
    CCutTechAnalysis& page_;
    DataTipInfo info_;
};
