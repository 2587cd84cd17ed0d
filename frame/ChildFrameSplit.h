// The frames of the split page and of the super-stock page: their page view lays out and draws
// the whole frame, so the frame neither lays out, draws, nor builds code lists.
#pragma once

#include "frame/ChildFrame.h"

#include <cstdint>
#include <memory>
#include <string>

// The layout flag the super-stock menu sets before a layout file is loaded.
inline constexpr std::uint32_t kSuperStockLayoutFlag = 0x4000000;

class CChildFrameSplit : public CChildFrame {
public:
    CChildFrameSplit();
    ~CChildFrameSplit() override;

    void RecalcSplitLayout() override {}
    int IsSplitPageFrame() override { return 1; }
    int BuildPageCodes(std::vector<StockUserInfo*>*, int, PagePacketList*, std::vector<std::uint16_t>*) override
    {
        return 0;
    }
    void RefreshCodeLists() override {}
    // A layout file is accepted and nothing is loaded.
    virtual bool LoadLayoutFile(const std::string& path, int a, int b, int c) { return true; }
    // The frame's page command: the placeholder view registers and hides, and a page without a
    // unit gets one, empty, filling the frame. Returns the frame's unit.
    class CKtSplitViewBase* TakePageCommand();
    // However the page was opened (the menu, a page file, the new-page list), a placeholder
    // gets the page command once the page is made.
    void OnPageOpened() override;

    std::uint32_t m_dwLayoutFlags = 0;

protected:
    // The view sits in a plain client window that keeps it where the page put it.
    plat::View* CreateClientView(const std::string& viewClass, plat::Document* doc) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override {}
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }

private:
    std::unique_ptr<plat::Window> m_pClientHost;
};

// The message whose frame handler the split frames keep off (answered 0).
inline constexpr plat::MsgId kSplitFrameBlockedMessage = 0x464;
