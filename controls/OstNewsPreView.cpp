#include "controls/OstNewsPreView.h"

#include "common/AppServices.h"
#include "controls/PrintSettings.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/View.h"

#include <cstdlib>
#include <string>

namespace {

using plat::DlgItemKind;

// The preview's own buttons on the bar: the preview commands of the class library.
plat::DialogTemplate PreviewBarTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_PRINT_PREVIEW_BAR;
    t.rect = {0, 0, 490, 30};
    t.style = plat::WS_CHILD;
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.pushButton("打印", plat::AFX_ID_PREVIEW_PRINT, {4, 8, 34, 14});
    t.pushButton("下一页", plat::AFX_ID_PREVIEW_NEXT, {40, 8, 34, 14});
    t.pushButton("前一页", plat::AFX_ID_PREVIEW_PREV, {76, 8, 34, 14});
    t.pushButton("放大", plat::AFX_ID_PREVIEW_ZOOMIN, {112, 8, 28, 14});
    t.pushButton("缩小", plat::AFX_ID_PREVIEW_ZOOMOUT, {142, 8, 28, 14});
    t.pushButton("关闭", plat::AFX_ID_PREVIEW_CLOSE, {172, 8, 28, 14});
    t.ltext("左边距:", plat::IDC_STATIC, {206, 11, 28, 10});
    t.editText(IDC_PRINT_LEFT, {234, 8, 24, 13});
    t.ltext("上边距:", plat::IDC_STATIC, {262, 11, 28, 10});
    t.editText(IDC_PRINT_TOP, {290, 8, 24, 13});
    // Right and bottom margins exist but are not shown.
    t.ltext("右边距:", plat::IDC_STATIC, {0, 0, 0, 0});
    t.editText(IDC_PRINT_RIGHT, {0, 0, 0, 0});
    t.ltext("下边距:", plat::IDC_STATIC, {0, 0, 0, 0});
    t.editText(IDC_PRINT_BOTTOM, {0, 0, 0, 0});
    t.ltext("我自己输入打印标题:", plat::IDC_STATIC, {318, 11, 76, 10});
    t.editText(IDC_PRINT_TITLE, {394, 8, 92, 13});
    return t;
}

// The margin bar hands its commands to the preview before the frame's route.
class PreviewMarginBar : public plat::DialogBar {
public:
    explicit PreviewMarginBar(COstNewsPreView& preview) : m_preview(preview) {}

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        return m_preview.exists() && m_preview.OnBarCommand(id, code);
    }

private:
    COstNewsPreView& m_preview;
};

} // namespace

void RegisterPrintPreviewResources()
{
    if (!plat::resources::contains(plat::ResourceKind::Dialog, IDD_PRINT_PREVIEW_BAR))
        plat::resources::addDialog(PreviewBarTemplate());
}

COstNewsPreView::COstNewsPreView() = default;

COstNewsPreView::~COstNewsPreView()
{
    destroy();
    m_bar.reset();
}

bool COstNewsPreView::Create(plat::FrameWindow& frame, plat::View& view, const plat::PrintSettings& settings)
{
    PrintSettings& ps = GetPrintSettings();
    ps.title.clear();
    if (!openInFrame(frame, view, settings)) return false;
    RegisterPrintPreviewResources();
    auto bar = std::make_unique<PreviewMarginBar>(*this);
    if (!bar->createBar(frame, IDD_PRINT_PREVIEW_BAR, plat::CBRS_TOP, AFX_IDW_PREVIEW_BAR, {})) return true;
    m_bar = std::move(bar);
    m_bFilling = true;
    for (int hidden : {IDC_PRINT_RIGHT, IDC_PRINT_BOTTOM})
        if (plat::Window* field = m_bar->templateItem(hidden)) field->show(plat::SW_HIDE);
    if (plat::Window* left = m_bar->templateItem(IDC_PRINT_LEFT)) left->setText(std::to_string(ps.left));
    if (plat::Window* top = m_bar->templateItem(IDC_PRINT_TOP)) top->setText(std::to_string(ps.top));
    for (int id : {IDC_PRINT_LEFT, IDC_PRINT_TOP, IDC_PRINT_TITLE})
        if (plat::Window* field = m_bar->templateItem(id)) field->enable(m_bMarginsEditable != 0);
    m_bFilling = false;
    return true;
}

bool COstNewsPreView::OnBarCommand(std::uint32_t id, std::uint32_t code)
{
    if (id < static_cast<std::uint32_t>(IDC_PRINT_TITLE) || id > static_cast<std::uint32_t>(IDC_PRINT_BOTTOM))
        return onCommand(id, code, 0);
    if (code != plat::EN_UPDATE || m_bFilling || !m_bar) return true;
    plat::Window* field = m_bar->templateItem(static_cast<int>(id));
    if (!field) return true;
    const std::string text = field->text();
    PrintSettings& ps = GetPrintSettings();
    // Text that is not a number is a margin of 0.
    switch (static_cast<int>(id)) {
    case IDC_PRINT_TITLE: ps.title = text; break;
    case IDC_PRINT_LEFT: ps.left = std::atoi(text.c_str()); break;
    case IDC_PRINT_TOP: ps.top = std::atoi(text.c_str()); break;
    case IDC_PRINT_RIGHT: ps.right = std::atoi(text.c_str()); break;
    default: ps.bottom = std::atoi(text.c_str()); break;
    }
    refresh();
    return true;
}

bool COstNewsPreView::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == plat::AFX_ID_PREVIEW_PRINT) {
        AppServices* app = GetAppServices();
        if (plat::Window* main = app ? app->GetMainWnd() : nullptr)
            main->send(plat::WM_COMMAND, plat::ID_FILE_PRINT, 0);
        ClosePreview();
        return true;
    }
    if (id == plat::AFX_ID_PREVIEW_CLOSE) {
        ClosePreview();
        return true;
    }
    return plat::PrintPreview::onCommand(id, code, from);
}

void COstNewsPreView::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == plat::VK_ESCAPE) {
        ClosePreview();
        return;
    }
    plat::PrintPreview::onKeyDown(vk, repeat, flags);
}

void COstNewsPreView::ClosePreview()
{
    if (plat::Window* top = topLevel()) top->setFocus();
    post(plat::WM_CLOSE);
    if (plat::Window* frame = parent()) frame->post(plat::WM_CLOSE);
}
