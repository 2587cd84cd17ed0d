#include "controls/KtDataTip.h"

namespace {

std::unique_ptr<CKtDataTip>& tipObject()
{
    static std::unique_ptr<CKtDataTip> tip;
    return tip;
}

plat::LogFont TipFont(bool bold)
{
    plat::LogFont lf;
    lf.faceName = "Arial";
    lf.height = -12;
    lf.weight = bold ? plat::FW_BOLD : plat::FW_NORMAL;
    return lf;
}

} // namespace

CKtDataTip::CKtDataTip()
    : titleFont(TipFont(true)), textFont(TipFont(false))
{
}

CKtDataTip* GetDataTip()
{
    auto& tip = tipObject();
    if (!tip)
        tip = std::make_unique<CKtDataTip>();
    return tip.get();
}

CKtDataTip* FindDataTip() { return tipObject().get(); }

void SetDataTipStyle(const plat::Font* textFont, const plat::Font* titleFont,
                     const plat::Color* textBackground, const plat::Color* textColour,
                     const plat::Color* titleBackground, const plat::Color* titleColour)
{
    CKtDataTip* tip = GetDataTip();
    if (textBackground)
        tip->textBackground = textBackground;
    if (textColour)
        tip->textColour = textColour;
    if (titleBackground)
        tip->titleBackground = titleBackground;
    if (titleColour)
        tip->titleColour = titleColour;
    if (textFont)
        tip->textFont = plat::Font(textFont->logFont());
    if (titleFont)
        tip->titleFont = plat::Font(titleFont->logFont());
}

CKtDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text,
                        uint32_t option, uint32_t ownerWindow, int* hide)
{
    if (hide) {
        if (CKtDataTip* tip = FindDataTip())
            tip->visible = false;
        return nullptr;
    }
    CKtDataTip* tip = GetDataTip();
    tip->anchorX = x;
    tip->anchorY = y;
    tip->title = title;
    tip->text = text;
    tip->flags = option;
    tip->owner = ownerWindow;
    tip->visible = true;
    return tip;
}
