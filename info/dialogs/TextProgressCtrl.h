// A progress bar that paints its own filled part and a centred text (the percentage unless a
// text was set), the text in one colour over the bar and in another over the rest.
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/paint/Color.h"

#include <string>

class CTextProgressCtrl : public plat::ProgressCtrl, public plat::ControlPainter {
public:
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;
    CTextProgressCtrl(const CTextProgressCtrl&) = delete;
    CTextProgressCtrl& operator=(const CTextProgressCtrl&) = delete;

    void SetRange(int minimum, int maximum);
    // The previous position, or -1 when the window does not exist; repaints only when the
    // filled width changes.
    int SetPos(int position);
    int GetPos() const { return m_nPos; }
    void ShowText(bool on);
    void SetBarColour(plat::Color bar, plat::Color barText);
    void SetBkColour(plat::Color back, plat::Color backText);
    const std::string& GetCustomText() const { return m_strText; }
    // How many repaints the bar asked for (a new filled width, a new text or text switch).
    int GetRepaintCount() const { return m_nRepaints; }

    void paint(plat::Control& control, plat::Dc& dc, const plat::Rect& rect, std::uint32_t state) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }
    void onSize(std::uint32_t type, int cx, int cy) override;

private:
    int FilledWidth(int width) const;
    void Repaint();

    int m_nPos = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    bool m_bShowText = true;
    std::string m_strText;
    plat::Color m_crBar, m_crBarText, m_crBack, m_crBackText;
    int m_nLastWidth = -1;
    int m_nRepaints = 0;
};
