// The replay window's one child frame: a quote pane switched to the replay day beside a
// right-hand panel that starts with no width.
#pragma once

#include "frame/KtChildFrame.h"
#include "host/ReplayRecord.h"

#include <memory>
#include <optional>

class CKtView;

class CHisFrameWnd : public CKtChildFrame {
public:
    CHisFrameWnd();
    ~CHisFrameWnd() override;

    // Shows the day of the record (a copy is kept); 0.
    int ShowReplay(const ReplayRecord* record);
    // Page Up and Page Down step the replayed day.
    bool StepsWithPageKeys() const override { return true; }
    // The provider's formula slot carries the replay request (kind 40003).
    int EditFormula(void* record, int kind) override;
    // The splitter fills the client; the quote pane takes the whole width.
    void RecalcSplitLayout() override;
    int RebuildPageView(plat::Window* view, int kind) override { return 0; }
    // The quote pane asks for its data again.
    void RefreshCodeLists() override;
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;

    const ReplayRecord* GetReplayRecord() const { return m_record ? &*m_record : nullptr; }
    ReplayRecord* GetReplayRecord() { return m_record ? &*m_record : nullptr; }
    plat::Window* GetQuotePane() const;
    plat::Window* GetRightPane() const;
    const std::string& GetReplayTitle() const { return m_strTitle; }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    // The day commands are the replay window's.
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    bool CreatePanes();

    plat::WindowId m_quotePane = 0;
    plat::WindowId m_rightPane = 0;
    std::optional<ReplayRecord> m_record;
    std::string m_strTitle;
};
