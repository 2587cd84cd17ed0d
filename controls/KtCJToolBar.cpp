#include "controls/KtCJToolBar.h"

#include "platform/controls/Resources.h"
#include "platform/paint/Screen.h"

#include <string>

namespace {

constexpr std::uint16_t kToolBarResourceVersion = 1;
constexpr int kButtonPad = 7;  // a button is its image plus this much each way

// Every bordered side of a control bar is inset by nothing in this program.
struct BarBorderMetrics {
    BarBorderMetrics()
    {
        CToolBarEx::s_cxBorder2 = 0;
        CToolBarEx::s_cyBorder2 = 0;
    }
} g_barBorderMetrics;

CKtControlExport g_controlExport;

void PutU16(std::string& out, std::uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

std::uint16_t GetU16(const std::string& in, std::size_t at)
{
    return std::uint16_t(static_cast<unsigned char>(in[at]) | static_cast<unsigned char>(in[at + 1]) << 8);
}

} // namespace

bool AddToolBarResource(std::uint32_t id, int imageWidth, int imageHeight,
                        const std::vector<std::uint16_t>& commands, plat::ImageMaker strip)
{
    std::string bytes;
    PutU16(bytes, kToolBarResourceVersion);
    PutU16(bytes, std::uint16_t(imageWidth));
    PutU16(bytes, std::uint16_t(imageHeight));
    PutU16(bytes, std::uint16_t(commands.size()));
    for (std::uint16_t c : commands) PutU16(bytes, c);
    if (!plat::resources::addRaw(kToolBarResourceType, id, std::move(bytes))) return false;
    return plat::resources::addBitmap(id, std::move(strip));
}

bool LoadToolBarResource(plat::ToolBarCtrl& bar, std::uint32_t resourceId)
{
    const std::optional<std::string> raw = plat::resources::raw(kToolBarResourceType, resourceId);
    if (!raw || raw->size() < 8 || GetU16(*raw, 0) != kToolBarResourceVersion) return false;
    const int w = GetU16(*raw, 2), h = GetU16(*raw, 4), count = GetU16(*raw, 6);
    // The ids must all lie inside the resource.
    if (w <= 0 || h <= 0 || raw->size() < 8 + std::size_t(count) * 2) return false;
    const std::optional<plat::Image> strip = plat::resources::bitmapWith3dColors(resourceId);
    if (!strip || strip->isNull()) return false;
    plat::ImageList images;
    if (!images.createFromStrip(*strip, w, plat::getSysColor(plat::COLOR_BTNFACE))) return false;
    bar.setImageList(images);
    bar.setBitmapSize(plat::Size{w, h});
    bar.setButtonSize(plat::Size{w + kButtonPad, h + kButtonPad});
    for (int i = bar.buttonCount() - 1; i >= 0; --i) bar.deleteButton(i);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        plat::TbButton b;
        b.command = GetU16(*raw, 8 + std::size_t(i) * 2);
        b.state = plat::TBSTATE_ENABLED;
        if (b.command == 0) {
            b.style = plat::TBSTYLE_SEP;
            b.bitmap = plat::kTbDefaultSeparatorWidth;
        } else {
            b.style = plat::TBSTYLE_BUTTON;
            b.bitmap = image++;
        }
        bar.addButton(b);
    }
    return true;
}

bool CKtCJToolBar::LoadResource(std::uint32_t resourceId)
{
    if (!LoadToolBarResource(*this, resourceId)) return false;
    m_nImageBitmapId = resourceId;
    return true;
}

bool CKtCJToolBar::LoadToolBar(std::uint32_t resourceId)
{
    m_nBarID = int(resourceId);
    const bool loaded = LoadResource(resourceId);
    ReloadButtons(nullptr);
    m_bDelayedButtonLayout = true;
    Layout();
    return loaded;
}
