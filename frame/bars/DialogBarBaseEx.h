// The information bar of page frames (bar type 4097): docked at the bottom, it holds the tabbed
// information page about the frame's stock.
#pragma once

#include "frame/bars/DlgToolBarBase.h"
#include "frame/bars/DialogBarRegistry.h"
#include "host/CommandIds.h"

#include <memory>

class COstSplitViewInfo;
struct CodeInfo;

inline constexpr const char* kInfoTabPageSection = "InfoTabPage";
inline constexpr std::uint16_t kInfoMineTabFlags = 101;
inline constexpr std::uint16_t kInfoCategoryTabFlags = 96;
inline constexpr int kInfoConfiguredTabType = 3;

class CDialogBarBaseEx : public CDlgToolBarBase {
public:
    static constexpr std::uint32_t kTemplateId = kDialogBarTemplate;
    static constexpr plat::Color kBackColour = plat::rgb(192, 192, 192);

    CDialogBarBaseEx();
    ~CDialogBarBaseEx() override;

    plat::Size GetDefaultSize() const override { return m_sizeDefault; }
    plat::Cursor CalcResizeRect(plat::Rect& rect, int size, int kind) const override;
    void DestroyChildren() override { ReleaseContents(); }
    virtual int OnInitBar(plat::WParam w, plat::LParam l);
    void LayoutContents();
    void ReleaseContents();
    // The quote page's current stock, shown by the tabs.
    void SetInfoStock(const StockUserInfo* stock, const CodeInfo* code);
    COstSplitViewInfo* GetInfoPage() const { return m_pInfoPage.get(); }

protected:
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onSize(std::uint32_t type, int cx, int cy) override;

private:
    void AddConfiguredTabs(const CodeInfo& code);
    plat::Size m_sizeDefault{200, 200};
    std::unique_ptr<COstSplitViewInfo> m_pInfoPage;
};
