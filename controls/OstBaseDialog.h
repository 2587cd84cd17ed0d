// The makers' dialog base: its own modal loop, pseudo-modal and self-owned modeless use, the
// caption help button with texts from HelpID.cfg, accelerators, and shaded push buttons.
#pragma once

#include "common/resources/CommonResources.h"
#include "controls/KtDataTip.h"
#include "controls/OstCtrlManager.h"
#include "platform/controls/Accelerator.h"
#include "platform/controls/Dialog.h"

#include <cstdint>
#include <optional>
#include <string>

// The class library's idle message to a dialog in its modal loop.
inline constexpr plat::MsgId WM_KICKIDLE = 0x036A;
inline constexpr plat::MsgId WM_ENTERIDLE = 0x0121;
// RunModalLoop flags: no WM_ENTERIDLE to the parent, no WM_KICKIDLE, show when first idle.
inline constexpr std::uint32_t MLF_NOIDLEMSG = 0x1;
inline constexpr std::uint32_t MLF_NOKICKIDLE = 0x2;
inline constexpr std::uint32_t MLF_SHOWONIDLE = 0x4;
// The window flags of the modal loop.
inline constexpr std::uint32_t WF_CONTINUEMODAL = 0x10;
inline constexpr std::uint32_t WF_MODALLOOP = 0x08;
inline constexpr std::uint32_t DS_NOIDLEMSG = 0x100;
// ShowDialog's end commands.
inline constexpr int kShowDialogCancel = 18;
inline constexpr int kShowDialogOk = 273;
// The help button's picture.
inline constexpr std::uint32_t kIdbHelpButton = 28637;
inline constexpr std::uint32_t kDataTipPinned = 0x01000000;
inline constexpr const char* kHelpIdFile = "HelpID.cfg";

// The program's file name with its extension, as help keys name it.
const std::string& ProgramFileName();
// Whether a screen point lies in the help zone of a window rectangle: 16 pixels wide, ending 58
// pixels left of the right edge, over the full height.
bool InHelpZone(const plat::Rect& window, plat::Point screenPt);

class COstBaseDialog : public plat::Dialog {
public:
    COstBaseDialog();
    explicit COstBaseDialog(plat::DialogTemplate tpl, plat::Window* parent = nullptr);
    ~COstBaseDialog() override;

    // The modal result; -1 when the template cannot be built or the loop failed.
    virtual int DoModal();
    // Modeless, as a top-level window of its own when parent is null.
    virtual bool CreateModeless() { return false; }
    bool Create(plat::Window* parent = nullptr) { return createModeless(parent); }
    virtual int ShowDialog(int nCmd);
    virtual void StopModalState();
    int ShowWindowEx(int nCmd);
    int RunModalLoop(std::uint32_t flags);
    void EndModalLoop(int result);
    // The owner's pointer variable: while it points at this dialog the dialog is self-owned.
    void SetOwnerSlot(COstBaseDialog** slot) { m_ppOwnerSlot = slot; }
    void SetAccelerators(std::optional<plat::AcceleratorTable> table) { m_hAccel = std::move(table); }

    std::uint32_t m_nFlags = 0;
    int m_nModalResult = -1;
    bool m_bEndFlag = false;
    std::uint32_t HelpId() const { return m_nHelpId; }
    const COstCtrlManager& ControlManager() const { return m_ctrlManager; }

    virtual bool OnHelpInfo() { return true; }
    virtual void OnHelp() {}
    virtual void OnNcLButtonDown(int hitTest, plat::Point screenPt);
    virtual void OnPostNcDestroy() {}
    virtual void OnBeforeCancel() {}
    virtual plat::LParam OnOpenDataTip(plat::WParam w, plat::LParam l);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onDestroy() override;
    void onNcDestroy() override;
    void onNcLButtonDown(int hitTest, plat::Point screenPt) override { OnNcLButtonDown(hitTest, screenPt); }
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool hasOwnModalLoop() const override { return true; }
    int runOwnModalLoop() override;

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK();
    virtual void OnCancel();
    // Ends a modal dialog (the class library's EndDialog).
    void EndDialog(int result);
    bool IsSelfOwned() const { return m_ppOwnerSlot && *m_ppOwnerSlot; }

private:
    std::optional<plat::AcceleratorTable> m_hAccel;
    COstBaseDialog** m_ppOwnerSlot = nullptr;
    COstCtrlManager m_ctrlManager;
    std::uint32_t m_nHelpId = 0;
    plat::LocalLoop* m_loop = nullptr;
};
