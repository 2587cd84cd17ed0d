// The page's kind, mode and state: which page it is, whether it is active or current, and where
// it sits (a split, a multi-view frame, a container).
#pragma once

#include <string>

namespace formula {
struct FormulaParamInfo;
}

class PaneState {
public:
    virtual int GetViewKind(const formula::FormulaParamInfo* record = nullptr) const = 0;
    virtual void SetViewKind(int kind) = 0;
    virtual bool IsViewKind(int kind) const = 0;
    virtual bool IsViewMode(int mode) const = 0;
    virtual bool IsSpecialState() = 0;
    virtual int TestState(int mask) = 0;
    virtual int TestStateEx(int mask) = 0;
    virtual bool IsViewActive() = 0;
    virtual bool IsPageActive() = 0;
    virtual bool IsCurrentView() = 0;
    virtual bool IsInSplitFrame() = 0;
    virtual bool IsInMultiViewFrame() = 0;
    virtual bool IsContainerPane() = 0;
    virtual bool IsDataFromView() = 0;
    // A ranking report page, and the ranking of one block's instruments.
    virtual bool IsSortReportView() { return false; }
    virtual bool IsBlockSortReportView() { return false; }
    virtual std::string GetTitleText() = 0;

protected:
    ~PaneState() = default;
};
