// The modeless progress window "请等待..." of long calculations and downloads: a status line, a
// bar, a log behind a details button and a stop button whose effect is the stop kind.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstProgressCtrl.h"
#include "dialogs/SendingDlgBase.h"
#include "host/ProgressDisplay.h"

#include <atomic>
#include <cstdint>
#include <string>

class CProgressDlg : public COstBaseDialog, public CSendingDlgBase, public ProgressDisplay {
public:
    static constexpr std::uint32_t kDialogId = 102;
    static constexpr int kStatusId = 1003;
    static constexpr int kBarId = 1000;
    static constexpr int kStopId = 2;
    static constexpr int kDetailsId = 10321;
    static constexpr int kLogId = 10320;
    // Stop kinds: ask while the calculation is busy, ask unless told not to, only hide.
    static constexpr int kModeDataTask = 4;
    static constexpr int kModeCalculation = 6;
    static constexpr int kModeHide = 999;

    // ppSelf (may be null) points at this object while its window exists; Create makes the
    // window, hidden until the caller shows it.
    CProgressDlg(plat::Window* parent, CProgressDlg** ppSelf);
    // Makes the window at once, shown.
    CProgressDlg(int value, CProgressDlg** ppSelf, plat::Window* parent, bool showDetails);
    ~CProgressDlg() override;

    bool Create();
    void SetStatusText(const std::string& text) override;
    const std::string& GetStatusText() const { return m_strStatus; }
    // Shows the text as the status line and appends it to the log.
    void AppendLog(const std::string& text);
    std::string GetLogText() const;
    void SetProgressPos(double fraction) override;
    // A flag makes the stop kind 4 with it as the busy flag; null only unties the flag.
    void StopRunThroughFlag(std::atomic<int>* flag) override;
    plat::Window* ProgressWindow() override { return this; }
    double GetProgressPos() const { return m_dPos; }
    // The stop button works and shows only while this is set.
    void SetCancelAllowed(bool allowed);
    // A packet of type 0x0201 while the filter is on.
    bool IsTrackedPacket(const void* packet, std::size_t size) const;
    bool IsClosed() const { return m_bClosed != 0; }
    // Whether the caller's busy flag is set.
    bool CalculationBusy() const { return m_pTaskFlag && m_pTaskFlag->load() != 0; }

    bool OnProgress(const SendingProgress& progress) override;

    // What the stop button does (1 at construction).
    int cancelKind = 1;
    int m_nValue = 0;
    int m_bNoConfirm = 0;
    int m_bPacketFilter = 0;
    int m_bShowDetails = 0;
    int m_bCancelAllowed = 1;
    // The caller's busy flag (not owned): kind 4 asks while it is set and clears it to stop.
    std::atomic<int>* m_pTaskFlag = nullptr;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnPostNcDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onDestroy() override;

private:
    void ClearCalculationBusy();
    void OnDetails();

    plat::Window* m_parent = nullptr;
    CProgressDlg** m_ppSelf = nullptr;
    COstProgressCtrl m_bar;
    std::string m_strStatus;
    std::string m_strLog;
    double m_dPos = 0;
    int m_bClosed = 0;
};
