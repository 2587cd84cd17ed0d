// The horizontal splitter a chart page drags between the figures above and below it.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/objects/KtDrawObj.h"

class CDrawYSplitter : public CKtDrawObj {
public:
    CDrawYSplitter() = default;
    CDrawYSplitter(const plat::Rect& rect, CKtView* view, CKtBase* page);

    const char* GetRuntimeClass() const override { return "CDrawYSplitter"; }
    // The neighbours are kept by object id; the answer is the object.
    CKtBase* AddTopObj(CKtBase* object) override;
    CKtBase* AddBottomObj(CKtBase* object) override;
    void ResetLinks() override;
    // The splitter spans the width of its neighbours' union and sits on the top one's bottom.
    void UpdateLayout() override;

    const std::vector<std::int32_t>& GetTopIds() const { return m_topIds; }
    const std::vector<std::int32_t>& GetBottomIds() const { return m_bottomIds; }

private:
    CKtBase* FindNeighbour(std::int32_t id) const;

    std::vector<std::int32_t> m_topIds;
    std::vector<std::int32_t> m_bottomIds;
};
