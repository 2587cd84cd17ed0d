#include "chart/drawing/DrawLinePage.h"

#include "controls/LineStyleComboBox.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/Control.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"

namespace {

constexpr int kDrawLineMaxPenWidth = 7;
constexpr int kDrawLinePenStyles[] = {0, 2, 1, 3, 4};

plat::DialogTemplate DrawLinePageTemplate(std::uint32_t id, const std::string& caption)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = {0, 0, 220, 140};
    tpl.style = plat::DS_CONTROL;
    return tpl;
}

} // namespace

class CDrawLinePage::SwatchPainter : public plat::ControlPainter {
public:
    SwatchPainter(plat::Control& control, const std::uint32_t* color) : m_pControl(&control), m_pColor(color) {}
    ~SwatchPainter() override
    {
        if (m_pControl)
            m_pControl->setPainter(nullptr);
    }
    void paint(plat::Control&, plat::Dc& dc, const plat::Rect& rect, std::uint32_t) override
    {
        dc.fillSolidRect(rect, *m_pColor);
    }
    void controlGone(plat::Control&) override { m_pControl = nullptr; }

private:
    plat::Control* m_pControl;
    const std::uint32_t* m_pColor;
};

CDrawLinePage::CDrawLinePage(std::uint32_t templateId, const std::string& caption, PaneHost* view, CDrawLine* line)
    : plat::PropertyPage(DrawLinePageTemplate(templateId, caption))
    , m_pView(view)
    , m_pLine(line)
{
}

CDrawLinePage::~CDrawLinePage() = default;

void CDrawLinePage::AttachSwatch(int swatchId, const std::uint32_t* color)
{
    auto* control = dynamic_cast<plat::Control*>(item(swatchId));
    if (!control || !color)
        return;
    m_pSwatch.reset();
    m_pSwatch = std::make_unique<SwatchPainter>(*control, color);
    control->setPainter(m_pSwatch.get());
}

void FillPenWidthBox(CLineStyleComboBox& box)
{
    box.SetSampleKind(CLineStyleComboBox::kSampleWidth);
    for (int w = 1; w <= kDrawLineMaxPenWidth; ++w) {
        LineStyleRecord r;
        r.nValue = w;
        box.AddRecord(r);
    }
}

void FillPenStyleBox(CLineStyleComboBox& box)
{
    box.SetSampleKind(CLineStyleComboBox::kSamplePenStyle);
    for (int s : kDrawLinePenStyles) {
        LineStyleRecord r;
        r.nValue = s;
        box.AddRecord(r);
    }
}

bool SelectedPenValue(const CLineStyleComboBox& box, int* value)
{
    const LineStyleRecord* r = box.GetRecord(box.getCurSel());
    if (!r)
        return false;
    if (value)
        *value = r->nValue;
    return true;
}

void CDrawLinePage::ChoosePenColor(std::uint32_t* color, int swatchId)
{
    plat::ColorDialog dialog(*color, plat::CC_FULLOPEN | plat::CC_RGBINIT, this);
    if (dialog.doModal() != plat::IDOK)
        return;
    *color = dialog.getColor();
    if (plat::Window* swatch = item(swatchId))
        swatch->invalidate();
}
