// The flash-news page "Calder快讯": one flash-news list view over its whole client area.
#pragma once

#include "view/ViewCutPage.h"

#include <memory>
#include <string>

class CViewQuickinfo;
class QuickInfoDocument;

class CViewQuickInfoIndex : public CViewCutPage {
public:
    CViewQuickInfoIndex();
    ~CViewQuickInfoIndex() override;

    CViewQuickinfo* GetQuickInfoView() const { return m_pQuickInfo.get(); }
    // The document the list view is made with (tests); before creation.
    void SetListDocument(std::unique_ptr<QuickInfoDocument> document);
    std::string GetHelpIdText() const { return "[新闻快讯]"; }

    std::string m_strName = "Calder快讯";
    int m_nArchived = 0;

    void BuildContextMenu(std::uint32_t mode, int x, int y) override;
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    int RefreshPage(int code, int arg) override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void onTimer(std::uint32_t id) override {}
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    void SerializeSubView(plat::Archive& ar) override;

protected:
    void onDraw(plat::Dc& dc) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::unique_ptr<QuickInfoDocument> m_pDocument;
    std::unique_ptr<CViewQuickinfo> m_pQuickInfo;
};
