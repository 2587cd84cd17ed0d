// The workspace as the child frames give it: each call goes to the frame the finder names as
// current at that moment (the program passes its current child frame; tests their own).
#pragma once

#include "host/Workspace.h"

#include <functional>

class CKtChildFrame;
class CViewCutPage;
struct StockUserInfo;

// Lays the instrument over the page's chart, as 叠加股票 does: the page's drop message with the
// page in its second word and the instrument in its third.
bool OverlayOnPage(CViewCutPage* page, StockUserInfo* instrument);

class FrameWorkspace final : public Workspace {
public:
    using CurrentFrameFinder = std::function<CKtChildFrame*()>;
    explicit FrameWorkspace(CurrentFrameFinder current);

    bool HasFrame() override;
    PageFrame* CurrentPageFrame() override;
    bool IsCurrentFrame(const plat::Window* window) override;
    plat::Window* Owner() override;
    plat::LParam SendToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) override;
    bool PostToFrame(plat::MsgId message, plat::WParam w, plat::LParam l) override;
    bool DropOnFrame(plat::WParam kind, formula::DragDataInfo& record) override;
    std::optional<plat::Rect> FrameRect() override;
    void UpdateMenu(plat::Menu* menu) override;
    std::uint32_t TrackFrameMenu(plat::Menu& menu, plat::Point at) override;
    bool IsLocalAnswer(const CommEventRecord* record) override;
    void PageCodes(std::vector<StockUserInfo*>& codes) override;
    PageAccess* CurrentPage() override;
    CViewInfo* CurrentInfoPage() override;
    CViewCutPage* CurrentQuotePage() override;
    bool OverlayOnCurrentPage(StockUserInfo* instrument) override;
    PaneHost* ActiveView() override;
    RangeReport* CurrentRangeReport() override;
    StockUserInfo* CurrentInstrument() override;
    PageAccess* PageOf(plat::Window* owner) override;
    StockUserInfo* InstrumentOf(plat::Window* page) override;
    bool RunCommandInFrameOf(plat::Window* window, std::uint32_t id) override;
    bool FocusInFrame(plat::Window* window) override;
    plat::MdiChild* ViewKindChildFrame(int kind) override;
    PageFrame* OpenViewKindFrame(int kind) override;
    PageAccess* OpenViewKindPage(int kind) override;
    OpenedPage OpenViewKindFramePage(int kind) override;
    CViewInfo* OpenViewKindInfoView(int kind) override;
    CKtHtmlView* OpenViewKindWebView(int kind) override;
    bool RunViewKindFrameCommand(int kind, std::uint32_t id) override;
    bool RunViewKindCommand(int kind, std::uint32_t id) override;
    bool DropOnViewKindFrame(int kind, plat::WParam dropKind, formula::DragDataInfo& record) override;
    void RunCommand(std::uint32_t id, bool post) override;
    void Refresh() override;
    void RefreshCodeLists() override;
    void RefreshAllFrames() override;
    plat::Window* FocusView() override;
    bool IsFocusView(const plat::Window* view) override;
    std::optional<StockUserInfo*> FocusRankingRow() override;
    bool IsPageOpen(const std::string& name) override;
    void Focus(plat::Window* view) override;
    void ShowReplay(const ReplayRecord& record) override;
    void HideReplay() override;
    void ActivateView(plat::Window* view, bool notify) override;
    void ActivateFrame(PageFrame* frame) override;
    int ActivatePage(plat::Window* page, int flag) override;
    int BuildFrameMenu(plat::Menu* menu, plat::Window* page, int force) override;
    void RefreshTechChart() override;
    int RunCommSettings() override;
    void OpenLayout(const std::string& name) override;
    void LoadLayout(const std::string& name, const CodeInfo* code) override;
    void NewLayout(plat::Window* owner) override;
    bool FrameIsViewType(int viewType) override;
    bool FrameOfWindowIsViewType(const plat::Window* window, int viewType) override;
    bool FrameIsSplitPage() override;
    CViewCutPage* OpenInstrumentInNewFrame(CViewCutPage* page) override;
    PageFrame* OpenInstrument(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) override;

private:
    CKtChildFrame* current() const;

    CurrentFrameFinder m_current;
};
