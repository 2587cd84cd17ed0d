#include "view/KtSplitViewBase.h"

#include "view/core/ST_SplitterWnd.h"

namespace {

constexpr int kUnitWidthLocked = 0x2000;
constexpr int kUnitHeightLocked = 0x4000;

} // namespace

ST_SplitterWnd* CKtSplitViewBase::GetInnerSplitter() const
{
    for (plat::Window* child : children())
        if (auto* split = dynamic_cast<ST_SplitterWnd*>(child)) return split;
    return nullptr;
}

bool CKtSplitViewBase::IsWidthLocked() { return !GetInnerSplitter() && TestViewStyle(kUnitWidthLocked); }

bool CKtSplitViewBase::IsHeightLocked() { return !GetInnerSplitter() && TestViewStyle(kUnitHeightLocked); }

bool CKtSplitViewBase::IsSizeLocked() { return TestViewStyle(kUnitWidthLocked | kUnitHeightLocked) != 0; }
