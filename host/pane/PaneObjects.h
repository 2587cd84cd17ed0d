// The objects a page holds: its drawing objects (not owned) and their selection, its figures
// and panes, their flags and the indicator groups they load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TechUnionItem;
class CKtDrawObj;

// The seven pane pairs of a page, in table order.
enum class ViewPane : int {
    TechAnalysis = 0, // CCutTechAnalysis
    StockTrend,       // CCutStockTrend
    IndexTrend,       // CCutMajorIndexTrend
    IndexAdl,         // CCutMajorIndexADLBBI
    MultiIndexA,      // CCutMulIndex
    MultiIndexB,      // CCutMulIndex
    ShSzIndex,        // CCutSHSZIndex
};
inline constexpr int kViewPaneCount = 7;

class PaneObjects {
public:
    virtual void AddDrawObject(CKtDrawObj* object) = 0;
    virtual int RemoveDrawObject(CKtDrawObj* object) = 0;
    virtual void RemoveAllDrawObjects() = 0;
    virtual std::vector<CKtDrawObj*>* GetDrawObjectList() = 0;
    virtual void SelectObject(CKtDrawObj* object, bool add) = 0;
    virtual bool IsObjectSelected(CKtDrawObj* object) = 0;
    // The object of the page with the id (0: the current pane); null when none.
    virtual CKtDrawObj* FindObjectById(std::int32_t id) = 0;
    virtual CKtDrawObj* GetMainFigure() = 0;
    virtual CKtDrawObj* GetSubFigure() = 0;
    virtual CKtDrawObj* GetRightManager() const = 0;
    virtual CKtDrawObj* GetCurrentPane() const = 0;
    // The pane of a kind: the page's own one, else the linked one.
    virtual CKtDrawObj* GetPane(ViewPane which) const = 0;
    virtual CKtDrawObj* RouteRightPaneCommand(std::uint32_t id) = 0;
    // The trend pane of the view kind; null when the page has none.
    virtual CKtDrawObj* GetTrendPane(int kind) = 0;
    virtual void SetObjectsFlag(int bits, bool currentOnly) = 0;
    virtual void ClearObjectsFlag(int bits, bool currentOnly) = 0;
    // The indicator group of the key onto the items; 0 when the page keeps none.
    virtual int LoadIndicatorGroup(const std::string& key, std::vector<std::unique_ptr<TechUnionItem>>* items,
        const std::string& section, const std::string& file) = 0;

protected:
    ~PaneObjects() = default;
};
