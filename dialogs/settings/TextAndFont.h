// The drawn-text page "字体": the text of a text object shown in its font, and the font button
// that changes the caller's font description.
#pragma once

#include "controls/OstEdit.h"
#include "controls/OstPropertyPage.h"

#include <cstdint>
#include <memory>
#include <string>

struct DrawLineFont;
namespace plat {
class Font;
}

class CTextAndFont : public COstPropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 30921;
    static constexpr std::uint32_t kTextLabelId = 10315;
    static constexpr std::uint32_t kTextEditId = 10346;
    static constexpr std::uint32_t kFontButtonId = 10070;

    CTextAndFont();
    ~CTextAndFont() override;

    // Opens the font dialog on the described font and takes the choice into the description.
    void OnFontButton();
    bool onApply() override;
    const plat::Font* PreviewFont() const { return m_pPreviewFont.get(); }

    DrawLineFont* m_pFont = nullptr;  // the caller's; without it the page is not used
    std::string m_strText;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void RemakePreviewFont();

    COstEdit m_edit;
    std::unique_ptr<plat::Font> m_pPreviewFont;
};
