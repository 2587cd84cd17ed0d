#include "simtrade/ticket/TicketPaint.h"

#include "platform/paint/Dc.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinControls.h"

void DrawTicketTitle(plat::Dc& dc, int width, int height, const std::string& title)
{
    // Nothing is erased before the skinned paint: the body fill covers the client area.
    dc.fillSolidRect(plat::Rect{0, 0, width, height}, kTicketBodyColor);
    CRenderManager& skin = *CRenderManager::GetInstance();
    if (const CImageEx* image = skin.GetImage(kTicketTitleImage))
        image->DrawImage(dc, plat::Rect{1, 1, width - 1, kTicketTitleHeight});
    CRenderManager::TextOut(dc, 5, 5, title, skin.GetFont(0), kTicketTextColor);
}

void DrawTicketText(plat::Dc& dc, int x, int y, const std::string& text, plat::Color color)
{
    CRenderManager::TextOut(dc, x, y, text, CRenderManager::GetInstance()->GetFont(1), color);
}

void DrawTicketFrame(plat::Dc& dc, int width, int height)
{
    CRenderManager::DrawRect(dc, plat::Rect{0, 0, width, height}, 1, kTicketFrameColor);
}

void SkinTicketButton(CSkinButton& button)
{
    const auto& i = kTicketButtonImages;
    button.SetBackImage(i[0], i[1], i[2], i[3]);
}

void SkinTicketRadio(CSkinButton& button)
{
    const auto& i = kTicketRadioImages;
    button.SetCheckImage(i[0], i[1], i[2], i[3]);
    // Black like the labels: the skin's light text would vanish on the ticket's light body.
    button.SetTextColor(plat::rgb(0, 0, 0));
}

void SkinTicketClose(CSkinButton& button)
{
    // No pressed or focus picture of its own: the normal one stands for them.
    button.SetBackImage(kTicketCloseNormalImage, kTicketCloseHotImage, kTicketCloseHotImage, kTicketCloseNormalImage);
}

void SkinTicketCombo(CSkinComboBox& combo)
{
    combo.SetFrameImages(kTicketComboFrameImages[0], kTicketComboFrameImages[1]);
    const auto& a = kTicketComboArrowImages;
    combo.SetArrowImages(a[0], a[1], a[2]);
    combo.SetArrowWidth(kTicketComboArrowWidth);
    combo.SetItemHeight(kTicketComboItemHeight);
}

void SkinTicketEdit(CSkinEdit& edit) { edit.SetFrameImages(kTicketEditFrameImages[0], kTicketEditFrameImages[1]); }
