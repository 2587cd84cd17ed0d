// The agreement dialog (9972 "和约"): an agreement text to read, accepted with "同意".
#pragma once

#include "controls/OstBaseDialog.h"

#include <string>

class CChatRichEd;

class CDlgAgreement : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 9972;
    static constexpr int kTextId = 1309;
    static constexpr const char* kTemplateCaption = "和约";

    explicit CDlgAgreement(plat::Window* parent = nullptr);

    // Takes the caption and the text when given, then runs the dialog: IDOK when the user
    // accepted, IDCANCEL otherwise.
    int ShowAgreement(const std::string& caption, const std::string& text);
    // The rich edit of the text, null before the window exists.
    CChatRichEd* TextView() const;

protected:
    bool OnInitDialog() override;

private:
    std::string m_strCaption;
    std::string m_strText;
};
