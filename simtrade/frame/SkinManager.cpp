#include "simtrade/frame/SkinManager.h"

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/DeferWindowPos.h"
#include "platform/ui/Input.h"
#include "simtrade/skin/RenderManager.h"

namespace {

plat::Rect g_restoreRect;

struct CaptionPlace {
    std::uint32_t id;
    int right;  // x = width - right
    int width;
    const char* image;  // "\Res\Button\btn_<image>_normal.png" ...
};
constexpr CaptionPlace kCaption[3] = {{kFrameClose, 41, 39, "close"}, {kFrameMaximize, 69, 28, "max"},
                                       {kFrameMinimize, 97, 28, "mini"}};
constexpr int kCaptionHeight = 20;

std::string ButtonImage(const char* name, const char* state)
{
    return std::string("\\Res\\Button\\btn_") + name + "_" + state + ".png";
}

void SetImages(CSkinButton& button, const char* name)
{
    button.SetBackImage(ButtonImage(name, "normal"), ButtonImage(name, "highlight"), ButtonImage(name, "down"),
                        ButtonImage(name, "normal"));
}

} // namespace

CSkinManager::CSkinManager(std::uint32_t templateId, plat::Window* parent) : CSkinDialog(templateId, parent) {}

CSkinManager::~CSkinManager() { destroy(); }

void CSkinManager::onDestroy()
{
    // The background goes back to the cache; a frame still open fetches it again when it paints.
    if (!m_background.empty()) CRenderManager::GetInstance()->RemoveImage(m_background);
    for (auto& b : m_caption) b.reset();
    CSkinDialog::onDestroy();
}

const plat::Rect& CSkinManager::RestoreRect() { return g_restoreRect; }

void CSkinManager::SetFrameMode(int mode)
{
    m_mode = mode == kFrameEmbedded ? kFrameEmbedded : kFrameAlone;
    if (!exists()) return;
    if (Embedded()) {
        for (auto& b : m_caption) b.reset();
    } else if (!m_caption[0]) {
        CreateCaptionButtons();
        LayoutCaptionButtons(clientRect().width());
    }
    invalidate(false);
}

CSkinButton* CSkinManager::CaptionButton(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_caption.size(); ++i)
        if (kCaption[i].id == id) return m_caption[i].get();
    return nullptr;
}

bool CSkinManager::InitFrame(const std::string& backgroundPath)
{
    m_background = backgroundPath;
    CRenderManager::GetInstance()->GetImage(m_background);  // loaded once, kept in the cache
    return Embedded() || CreateCaptionButtons();
}

bool CSkinManager::CreateCaptionButtons()
{
    const int w = clientRect().width();
    for (std::size_t i = 0; i < m_caption.size(); ++i) {
        auto button = std::make_unique<CSkinButton>();
        const CaptionPlace& c = kCaption[i];
        if (!button->Create("", plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{w - c.right, 0, w - c.right + c.width, kCaptionHeight},
                            *this, c.id))
            return false;
        SetImages(*button, c.image);
        button->setFocusOnClickOnly();
        m_caption[i] = std::move(button);
    }
    SetMaximizeImages(m_maximized);
    return true;
}

void CSkinManager::SetMaximizeImages(bool restore)
{
    if (CSkinButton* b = CaptionButton(kFrameMaximize)) SetImages(*b, restore ? "restore" : "max");
}

void CSkinManager::LayoutCaptionButtons(int width)
{
    if (Embedded() || !m_caption[0]) return;
    plat::DeferredWindowPos batch = plat::beginDeferWindowPos(3);
    for (std::size_t i = 0; i < m_caption.size(); ++i) {
        const CaptionPlace& c = kCaption[i];
        plat::deferWindowPos(batch, *m_caption[i], plat::Rect{width - c.right, 0, width - c.right + c.width, kCaptionHeight});
    }
    plat::endDeferWindowPos(batch);
}

void CSkinManager::ToggleMaximize()
{
    if (m_maximized) {
        SetMaximizeImages(false);
        m_maximized = false;
        moveWindow(g_restoreRect);
    } else {
        g_restoreRect = windowRect();
        SetMaximizeImages(true);
        m_maximized = true;
        moveWindow(plat::workArea());
    }
}

void CSkinManager::DrawFrame(plat::Dc& dc, int width, int height)
{
    const plat::Rect all{0, 0, width, height};
    dc.fillSolidRect(all, plat::rgb(32, 32, 32));
    if (CImageEx* back = CRenderManager::GetInstance()->GetImage(m_background)) back->DrawExtrude(dc, all, false, 1);
}

bool CSkinManager::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId)
{
    if (code != plat::BN_CLICKED) return false;
    if (id == kFrameMinimize) {
        show(plat::SW_MINIMIZE);
        return true;
    }
    if (id == kFrameMaximize) {
        ToggleMaximize();
        return true;
    }
    return false;
}

void CSkinManager::onLButtonDown(std::uint32_t, plat::Point p)
{
    // The system drags the window as it would by its caption.
    if (!DragsOnPress() || isChild()) return;
    DragByBody(p);
}

void CSkinManager::onLButtonDblClk(std::uint32_t, plat::Point)
{
    if (m_mode == kFrameAlone) ToggleMaximize();
}

void CSkinManager::onSize(std::uint32_t, int cx, int)
{
    LayoutCaptionButtons(cx);
    invalidate(false);
}
