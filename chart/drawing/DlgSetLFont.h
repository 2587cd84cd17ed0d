// The text page of a drawn text ("文字"): the text in its font and colour, and the font dialog.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"
#include "controls/OstEdit.h"

#include <memory>

namespace plat {
class Font;
}

class CDlgSetLFont : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10358;
    static constexpr int kTextEditId = 10514;
    static constexpr int kFontButtonId = 10515;

    CDlgSetLFont(PaneHost* view, CDrawLine* line);
    ~CDlgSetLFont() override;

    // Preset by the opener: the font record (the page's own copy when none is given), the
    // text, the pen (its colour is the text's) and the pen target.
    DrawLineFont* m_pFontRecord = nullptr;
    DrawLineFont m_font;
    std::string m_strText;
    DrawLinePen m_pen{0, 1, 0, 255};
    DrawLinePen* m_pPenTarget = nullptr;

    COstEdit& Edit() { return m_edit; }
    const plat::Font* GetShownFont() const { return m_pShownFont.get(); }
    // A chosen font (the font dialog's answer): face, size, bold only at weight 700.
    void TakeFont(const std::string& face, int height, int weight, bool italic, bool underline, std::uint32_t color);
    void ChooseFont();
    bool onApply() override;

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    DrawLineFont& Record() { return m_pFontRecord ? *m_pFontRecord : m_font; }
    void RemakeFont();
    COstEdit m_edit;
    std::unique_ptr<plat::Font> m_pShownFont;
};
