// The HTML editor's paragraph dialog: spacing, indents, line height, letter spacing and
// alignment of the paragraph at the cursor, and the whole setting as one style text.
#pragma once

#include "controls/OstBaseDialog.h"

#include <string>

class CHyperParagraphProp : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10278;
    static constexpr int kSpaceBeforeId = 10419;
    static constexpr int kSpaceAfterId = 10420;
    static constexpr int kLeftIndentId = 10421;
    static constexpr int kRightIndentId = 10422;
    static constexpr int kAlignId = 10042;
    static constexpr int kTextIndentId = 10040;
    static constexpr int kLetterSpacingId = 10041;
    static constexpr int kLineHeightId = 10044;
    static constexpr int kLinePresetId = 10043;

    explicit CHyperParagraphProp(plat::Window* parent = nullptr);

    // The editor sets these before the dialog runs and reads them after OK.
    std::string m_strSpaceBefore;
    std::string m_strSpaceAfter;
    std::string m_strLeftIndent;
    std::string m_strRightIndent;
    int m_nAlign = -1;  // -1: none
    std::string m_strTextIndent;
    std::string m_strLetterSpacing;
    std::string m_strLineHeight;
    int m_nLinePreset = -1;  // -1: none

    // The editor reads the text as it stands, "stytle" included.
    std::string GetStyleText() const;

    // The preset drop-down's handlers (selection change, opened, closed).
    void OnPresetChange();
    void OnPresetDropDown();
    void OnPresetCloseUp();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    void ShowLineHeight();
};
