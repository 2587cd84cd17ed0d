// The child frame of the program's pages, as the document templates name it.
#pragma once

#include "frame/KtChildFrame.h"
#include "host/pagefile/PageFile.h"

#include <cstdint>
#include <vector>

// The message that answers a pointer to the frame's page name (a std::string, in-process only).
inline constexpr plat::MsgId kMsgGetPageName = 0x80EA;
// Dialog bars the frame asks for: the right-side bar of a quote page and the Level-2 bars.
inline constexpr std::uint16_t kBarRightSide = 4096;
inline constexpr std::uint16_t kBarLevel2Queue = 4104;
inline constexpr std::uint16_t kBarLevel2Detail = 4105;
inline constexpr std::uint16_t kBarLevel2Extra = 4112;
// View types the client creation sets apart.
inline constexpr int kViewTypeQuotePage = -1;

class CChildFrame : public CKtChildFrame {
public:
    CChildFrame();
    ~CChildFrame() override;
    // Leaves the main child frame pointer (the frame is being reset).
    void ResetMainChildFrame();

protected:
    // The frame's pop-up menus draw in the XP look (it opts in when it is created).
    int onCreate() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;

    // The page kind by the hosted view's class, the search page's splitter, the frame's share of
    // a page file, maximised activation and the menus of the active frame.
public:
    // The client of the view class: the view type by class (or base), the search page's two
    // panes, the quote pages' page view and bars; null when the view or a pane fails.
    plat::View* onCreateClient(const std::string& viewClass, plat::Document* doc) override;
    // Page name and id of the view type, the rest from the page attributes file.
    virtual bool LoadPageAttributes(PageRecord& record);
    // Always maximised; registered under its page name again.
    void ActivateFrame(int showCommand);
    void ActivateFrameWindow() override { ActivateFrame(-1); }
    void ApplyFrameMenus(int flag) override;
    void PrepareDestroy() override;
    // The frame's placement in a page file: eleven 32-bit values.
    int SerializeFrame(plat::Archive& ar) override;
    FramePlacement GetFramePlacement() const;
    // Moves a rectangle off the reference screen back and applies the placement, unless the
    // page has no id (-1); true when applied.
    bool ApplyFramePlacement(FramePlacement placement, int screenWidth);
    bool GetPagePlacement(FramePlacement* placement) const override;
    bool ApplyPagePlacement(const FramePlacement& placement, int screenWidth) override
    {
        return ApplyFramePlacement(placement, screenWidth);
    }
    // The style the frame is made with: no thick frame or border, maximised.
    static std::uint32_t PreCreateWindow(std::uint32_t style);
    // Every way of making the frame (the page templates too) takes that style.
    std::uint32_t creationStyle(std::uint32_t style) const override { return PreCreateWindow(style); }
    // Makes the frame in the main frame's client: the title is the first line of the string
    // resource of the id, the icon the id's icon when there is one. False when it can't be made.
    bool LoadFrame(std::uint32_t resourceId, std::uint32_t style, plat::MdiFrame& main);
    // The main frame's title follows; with the add-to-title style it is published for other
    // programs. The frame's own caption stays.
    void OnUpdateFrameTitle(bool addToTitle);
    // The bar types the frame asked the bar factory for, in order.
    const std::vector<std::uint16_t>& GetRequestedBars() const { return m_requestedBars; }
    // The view type of a view class (by class name, or a split view by its base); `current`
    // when the table has no row for it.
    static int ViewTypeOfClass(const std::string& viewClass, const plat::View* view, int current);

protected:
    void onMdiActivate(bool activate, plat::MdiChild* activated, plat::MdiChild* deactivated) override;
    // Makes the view of the class as the frame's client (the split frames host it apart).
    virtual plat::View* CreateClientView(const std::string& viewClass, plat::Document* doc);

private:
    plat::View* CreateSearchPanes(plat::Document* doc);
    void CreatePageBars(std::initializer_list<std::uint16_t> types);
    std::vector<std::uint16_t> m_requestedBars;
};

// The main child frame (the last one built), null when none.
CChildFrame* GetMainChildFrame();

// Enters the child frame classes in the class registry (start-up, before the templates).
void RegisterChildFrameClasses();

// The maker of a frame's dialog bar by type (the dialog-bar registry installs it); null: the
// frame only records what it asked for.
using FrameBarFactory = plat::ControlBar* (*)(CKtChildFrame& frame, std::uint16_t type);
void SetFrameBarFactory(FrameBarFactory factory);
