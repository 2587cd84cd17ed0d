// The modeless progress window of long data tasks and statistics: a status text and a bar.
#pragma once

#include "platform/controls/Dialog.h"

#include <atomic>
#include <cstdint>
#include <string>

class CProgressDlg : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 102;
    static constexpr int kStatusId = 1001;
    static constexpr int kBarId = 1002;
    static constexpr int kBarRange = 1000;

    // ppSelf (may be null) points at this object while its window exists.
    CProgressDlg(plat::Window* parent, CProgressDlg** ppSelf);
    ~CProgressDlg() override;

    // Creates the window, hidden until the first progress shows it.
    bool Create();
    void SetStatusText(const std::string& text);
    const std::string& GetStatusText() const { return m_strStatus; }
    // The bar's position as a fraction of the whole (clamped into 0..1).
    void SetProgressPos(double fraction);
    double GetProgressPos() const { return m_dPos; }

    // What the task is (4 a data task, 6 a calculation, 3 a paused calculation).
    int m_nMode = 0;
    static constexpr int kModeDataTask = 4;
    // The running data task's flag (not owned): cancelling asks first while it is set, and a
    // Yes clears it so the task stops.
    std::atomic<int>* m_pTaskFlag = nullptr;

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;

private:
    plat::Window* m_parent = nullptr;
    CProgressDlg** m_ppSelf = nullptr;
    std::string m_strStatus;
    double m_dPos = 0;
};
