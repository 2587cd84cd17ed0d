#include "controls/OstToolBarBase.h"

#include "common/AppServices.h"
#include "common/bindings/RegistryValues.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ToolTip.h"

#include <algorithm>
#include <cstring>

namespace {

} // namespace

COstToolBarBase::~COstToolBarBase() { FreeButtons(); }

bool COstToolBarBase::Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id,
                             std::uint32_t bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth,
                             int buttonHeight)
{
    if (!parent || !createCtrl(*parent, rect, id, style)) return false;
    SetupButtons(bitmapId, bitmapWidth, bitmapHeight, buttonWidth, buttonHeight);
    return true;
}

bool COstToolBarBase::SetupButtons(std::uint32_t bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth,
                                   int buttonHeight)
{
    setBitmapSize(plat::Size{bitmapWidth, bitmapHeight});
    setButtonSize(plat::Size{buttonWidth, buttonHeight});
    const int n = int(m_CommandList.size());
    if (const auto strip = plat::resources::bitmap(bitmapId)) {
        m_Bitmap = *strip;
        plat::ImageList images;
        if (bitmapWidth > 0 && images.createFromStrip(m_Bitmap, bitmapWidth)) setImageList(images);
    }
    m_Buttons.assign(std::size_t(n), plat::TbButton{});
    for (int i = 0; i < n; ++i) {
        plat::TbButton& b = m_Buttons[std::size_t(i)];
        b.bitmap = i;
        b.command = m_CommandList[std::size_t(i)];
        b.state = plat::TBSTATE_ENABLED;
        b.style = plat::TBSTYLE_BUTTON;
        addButton(b);
        OnButtonAdded(bitmapId, i);
    }
    return true;
}

int COstToolBarBase::HitTest(int x, int y)
{
    for (int i = 0; i < buttonCount(); ++i) {
        plat::TbButton b;
        getButton(i, &b);
        if (itemRect(i).contains(plat::Point{x, y})) return int(b.command);
    }
    return -1;
}

plat::LParam COstToolBarBase::SendCommand(plat::WParam w, plat::LParam l)
{
    AppServices* app = GetAppServices();
    plat::Window* main = app ? app->GetMainWnd() : nullptr;
    if (!main || !main->exists()) return 0;
    return main->send(plat::WM_COMMAND, w, l);
}

void COstToolBarBase::FreeButtons()
{
    m_Buttons.clear();
    m_CommandList.clear();
    m_Bitmap = plat::Image();
}

void COstToolBarBase::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    plat::ToolBarCtrl::onLButtonDown(flags, p);
    const int id = HitTest(p.x, p.y);
    // A separator has no command to send.
    if (id > 0) SendCommand(plat::WParam(id), 0);
}

std::string COstToolBarBase::TipText(std::uint32_t id)
{
    const std::optional<std::string> s = plat::resources::string(id);
    if (!s) return {};
    const std::string prompt = s->substr(0, s->find('\n'));
    return std::string(plat::utf8FirstChars(prompt, kToolTipTextLimit));
}

bool COstToolBarBase::OnNeedTextA(std::uint32_t id, plat::NotifyHeader* request, plat::LParam* result)
{
    auto* info = reinterpret_cast<plat::NmTtDispInfo*>(request);
    const std::string text = TipText(id);
    // The narrow request's buffer holds bytes: cut at a character boundary that fits.
    const std::string fitted = std::string(plat::utf8Cut(text, plat::kTipTextBuffer - 1));
    std::memcpy(info->szText, fitted.data(), fitted.size());
    info->szText[fitted.size()] = 0;
    if (result) *result = 0;
    return true;
}

bool COstToolBarBase::OnNeedTextW(std::uint32_t id, plat::NotifyHeader* request, plat::LParam* result)
{
    auto* info = reinterpret_cast<plat::NmTtDispInfo*>(request);
    info->text = TipText(id);
    info->szText[0] = 0;
    if (result) *result = 0;
    return true;
}

bool COstToolBarBase::onReflectNotify(plat::NotifyHeader* header, plat::LParam* result)
{
    auto& nm = *reinterpret_cast<plat::NmToolBar*>(header);
    switch (header->code) {
    case plat::TTN_NEEDTEXTW: return OnNeedTextW(std::uint32_t(header->idFrom), header, result);
    case plat::TTN_NEEDTEXTA: return OnNeedTextA(std::uint32_t(header->idFrom), header, result);
    case plat::TBN_GETBUTTONINFO: {
        if (int(nm.item) >= buttonCount()) {
            *result = 0;
            return true;
        }
        plat::TbButton b;
        getButton(int(nm.item), &b);
        if (nm.text && nm.textMax > 0) {
            const std::string s = plat::resources::string(b.command).value_or(std::string());
            const std::string cut = std::string(plat::utf8Cut(s, std::size_t(nm.textMax - 1)));
            std::memcpy(nm.text, cut.data(), cut.size());
            nm.text[cut.size()] = 0;
        }
        nm.tbButton = b;
        *result = 1;
        return true;
    }
    case plat::TBN_BEGINDRAG: *result = 0; return false;
    case plat::TBN_ENDDRAG: *result = 0; return true;
    case plat::TBN_BEGINADJUST:
        WriteRegBinary(kStandardToolBarKey, kStandardToolBarValue, saveState());
        return true;
    case plat::TBN_ENDADJUST: return true;
    case plat::TBN_RESET: {
        std::vector<std::uint8_t> bytes;
        if (ReadRegBinary(kStandardToolBarKey, kStandardToolBarValue, &bytes)) restoreState(bytes);
        *result = 1;
        return true;
    }
    case plat::TBN_QUERYINSERT:
    case plat::TBN_QUERYDELETE: *result = 1; return true;
    case plat::TBN_TOOLBARCHANGE: return true;
    case plat::TBN_CUSTHELP:
        plat::messageBox(this, "Help not implemented!", {}, plat::MB_OK);
        return true;
    default: return false;
    }
}
