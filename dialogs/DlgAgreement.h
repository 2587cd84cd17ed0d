// The agreement dialog: a caption, the agreement's text to read, and the user's acceptance.
#pragma once

#include "controls/OstBaseDialog.h"

#include <string>

class CDlgAgreement : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 9972;
    static constexpr int kTextId = 9973;

    explicit CDlgAgreement(plat::Window* parent = nullptr);

    // Runs the dialog with the caption and the text; 1 when the user accepted, else 0.
    int ShowAgreement(const std::string& caption, const std::string& text, int reserved1, int reserved2);

protected:
    bool OnInitDialog() override;

private:
    std::string m_strCaption;
    std::string m_strText;
};
