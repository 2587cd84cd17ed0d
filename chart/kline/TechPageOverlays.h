// The instruments overlaid on a K-line page: each a data set of its own with a K-line figure on
// the main chart (or in a pane of its own), numbered for its colour; the one waiting for the
// page's first bars; and the list of overlays kept per instrument in KLineFlip.ini, restored
// when the instrument opens again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/instruments/StockUserInfo.h"

class CCutTechAnalysis;
class CDrawTechKLine;
class AnalisysObjData;
struct CodeInfo;
struct StockUserInfo;

class TechPageOverlays {
public:
    explicit TechPageOverlays(CCutTechAnalysis& page) : page_(page) {}

    // 0 when the instrument is overlaid (mode 1: in a pane of its own under the target id).
    int AddOverlay(const StockUserInfo* stock, std::int32_t target, const std::string& name, int mode,
                   CDrawTechKLine** out);
    bool HasDataSetFor(const StockUserInfo* stock) const;
    AnalisysObjData* FindDataSetByCode(const CodeInfo* code) const;
    bool IsOverlayNumberUsed(int n) const;
    // The instrument overlaid once the page holds its own bars.
    const StockUserInfo* GetPendingOverlay() const;
    void SetPendingOverlay(const StockUserInfo* stock);
    // The instrument's list in KLineFlip.ini: the stock added (1) or removed, or the list emptied.
    void UpdateOverlayList(const StockUserInfo* stock, int add);
    void RestoreOverlays();
    void LoadKLineFlips();
    int AddOverlayKLine(const StockUserInfo* stock, std::int32_t target, const std::string& name, int mode,
                        CDrawTechKLine** out);

private:
    // An overlay's new figure marked, coloured, bound and, on the target, in percentage
    // coordinates beside it.
    void PlaceOverlayFigure(CDrawTechKLine* figure, AnalisysObjData* data, int number, std::int32_t target,
                            bool onTarget);

    CCutTechAnalysis& page_;
    std::unique_ptr<StockUserInfo> pending_;
};
