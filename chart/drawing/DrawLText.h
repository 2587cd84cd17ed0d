// The text tool ("文本"): one line of text on its anchor, its box the text's width + 16; its
// record keeps the text as 256 bytes of GBK.
#pragma once

#include "chart/drawing/DrawLine.h"

#include <memory>
#include <string>

namespace plat {
class Font;
}

class CDrawLEdit;

class CDrawLText : public CDrawLine {
public:
    static constexpr int kTextBytes = 256;
    static constexpr int kBoxPadding = 16;
    static constexpr const char* kDefaultText = "请输入文本";

    CDrawLText(const plat::Rect& rect, CKtMinuteFigure* owner);
    ~CDrawLText() override;
    const char* GetRuntimeClass() const override { return "CDrawLText"; }

    // The line's record, then the text flag (int32) and the text (256 bytes, GBK).
    void Serialize(plat::Archive& ar) override;
    int GetHandleCursor(int handle) const override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // Inside the box: the whole text (-1), the grab point always taken; outside it, with extra1
    // set, an open edit box ends its edit.
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // The arrow keys move the text by the key step; every other key opens the edit box.
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    // One space, then the text trimmed at both ends.
    void DrawShape(plat::Dc* dc) override;
    // The text (cut to 255 bytes of GBK at a whole character); the font made again.
    void SetText(const std::string& text) override;

    // Opens the edit box over the text on the view's window, for the key typed (1: keep what
    // the box holds); tab, escape, navigation and function keys open nothing.
    void BeginEdit(std::uint32_t key, PaneHost* view);
    CDrawLEdit* GetEdit() const { return m_pEdit.get(); }
    // A typed text: nothing when unchanged, else taken and the box committed at its width.
    void CommitText(const std::string& typed);
    const std::string& GetText() const { return m_strText; }
    // The text as drawn: a space and the trimmed text.
    std::string ShownText() const;
    // The text cut so that its GBK form fits 255 bytes.
    static std::string CutText(const std::string& text);

    std::int32_t m_nTextFlag = 0;

private:
    plat::Font* TextFont() const;
    // The text's extent in the tool's font on the view's window (a memory Dc without one).
    plat::Size MeasureInFont(const std::string& text, PaneHost* view) const;
    void RemakeFont();
    std::string m_strText;
    std::unique_ptr<plat::Font> m_pFont;
    // Declared after the font: the box goes first.
    std::unique_ptr<CDrawLEdit> m_pEdit;
};
