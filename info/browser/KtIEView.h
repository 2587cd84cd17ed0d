// The information browser view: a web view that runs silently (no script error boxes) and
// gets ready for the tab that holds it.
#pragma once

#include "info/web/KtHtmlView.h"

#include <string>

class CKtIEView : public CKtHtmlView {
public:
    // Silent: the browser shows no dialogs of its own.
    void SetSilent(bool silent) { m_bSilent = silent; }
    bool IsSilent() const { return m_bSilent; }
    // Readies the view for its container (counted until the browser pages come).
    virtual void PrepareView() { ++m_nPrepared; }
    int GetPrepareCount() const { return m_nPrepared; }
    // The title of the shown page.
    virtual std::string GetBrowserTitle() const { return text(); }

private:
    bool m_bSilent = false;
    int m_nPrepared = 0;
};
