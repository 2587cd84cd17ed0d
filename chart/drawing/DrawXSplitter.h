// The vertical splitter a chart page drags between the figures left and right of it.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/objects/KtDrawObj.h"

class CDrawXSplitter : public CKtDrawObj {
public:
    CDrawXSplitter() = default;
    CDrawXSplitter(const plat::Rect& rect, CKtView* view, CKtBase* page);

    const char* GetRuntimeClass() const override { return "CDrawXSplitter"; }
    // The neighbours are kept by object id; the answer is the object.
    CKtBase* AddLeftObj(CKtBase* object) override;
    CKtBase* AddRightObj(CKtBase* object) override;
    void ResetLinks() override;
    // The splitter sits on the first left neighbour's right edge over the neighbours' height.
    void UpdateLayout() override;

    const std::vector<std::int32_t>& GetLeftIds() const { return m_leftIds; }
    const std::vector<std::int32_t>& GetRightIds() const { return m_rightIds; }

private:
    std::vector<std::int32_t> m_leftIds;
    std::vector<std::int32_t> m_rightIds;
};
