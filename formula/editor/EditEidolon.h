// The parameter wizard's window: a text whose "Param#n" markers become spin boxes of the
// formula's numeric parameters, flowing (text form) or one parameter a line (line form).
#pragma once

#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace formula {

class CExpression;
class CSpinEditEx;

inline constexpr const char* kWizardMarker = "Param#";
inline constexpr const char* kNoParameters = "无参数配置！";

class CEditEidolon : public plat::Window {
public:
    // One laid-out piece: a text, the spin box after it (or none) and the text after that.
    struct DrawData {
        plat::Rect beforeRect;
        std::string before;
        plat::Rect afterRect;
        std::string after;
        CSpinEditEx* spin = nullptr;
    };

    CEditEidolon();
    ~CEditEidolon() override;

    bool Create(plat::Window& parent, const plat::Rect& rect, uint32_t id, uint32_t style, uint32_t exStyle = 0);
    void SetFont(const plat::Font& font, bool redraw = true);
    const plat::Font& Font() const { return m_font; }
    // The text form; with focus the first spin box takes the focus.
    void SetWizardText(const std::string& text, CExpression* formula, bool focus);
    // The line form: "label Param#n rest" lines, labels right-aligned.
    void SetParamLines(const std::vector<std::string>& lines, CExpression* formula, bool focus);
    void ClearText();
    CSpinEditEx* SpinEdit(int index) const;
    // Every shown box's number put inside its range, a box naming the range for each one that
    // was not; false when one was not.
    bool TakeRanges();

    const std::string& Text() const { return m_text; }
    int SpinEditCount() const { return static_cast<int>(m_spins.size()); }
    const std::vector<std::unique_ptr<DrawData>>& Runs() const { return m_runs; }
    bool NoParameters() const { return m_noParams != 0; }
    int LineCount() const { return m_lineCount; }
    int LineHeight() const { return m_lineHeight; }
    int ContentHeight() const { return m_contentHeight; }
    int ScrollPosition() const { return m_scroll; }
    CExpression* Formula() const { return m_formula; }

protected:
    int onCreate() override;
    void onSize(uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void MeasureMarker();
    int TextWidth(const std::string& text) const;
    void EnsureSpinEdits(int count);
    void LayOutLines(bool focus);
    void LayOutText(bool focus);
    // Places the text and boxes in the client width (the text form's runs).
    void FlowText();
    void LayOutAgain(bool focus);
    // Shows the scroll bar when the content does not fit with one more line.
    void UpdateScrollBar();
    void OnVScroll(int code);
    void ShowNoParameters();
    // The spin box of the marker's digit, bound to its parameter, or none.
    CSpinEditEx* BindSpin(char digit);
    int Gap() const { return (m_lineHeight / 3) * 2; }

    std::string m_text;
    std::vector<std::string> m_lines;
    bool m_lineForm = false;
    std::vector<std::unique_ptr<CSpinEditEx>> m_spins;
    CExpression* m_formula = nullptr;
    std::vector<std::unique_ptr<DrawData>> m_runs;
    int m_laidOut = 0;
    int m_lineCount = 0;
    int m_contentHeight = 0;
    int m_lineHeight = 0;
    int m_scroll = 0;
    int m_spinWidth = 0;
    int m_spinHeight = 0;
    uint8_t m_noParams = 0;
    plat::Font m_font;
};

} // namespace formula
