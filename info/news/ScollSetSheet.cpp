#include "info/news/ScollSetSheet.h"

#include "info/news/ScollNewsCtrl.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/FontDialog.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ScrollInfo.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A static painted entirely in one of the settings' colours.
class ColourSwatch : public plat::Window {
public:
    explicit ColourSwatch(std::int32_t ScrollNewsSettings::*field) : m_field(field) {}

protected:
    void onPaint(plat::Dc& dc) override
    {
        const plat::Color c = plat::Color(std::uint32_t(CScollNewsCtrl::Settings().*m_field) & 0xFFFFFF);
        dc.setTextColor(c);
        dc.setBkColor(c);
        dc.fillSolidRect(clientRect(), c);
    }
    bool onEraseBkgnd(plat::Dc&) override { return true; }

private:
    std::int32_t ScrollNewsSettings::*m_field;
};

plat::DlgItem SwatchItem(int id, plat::DluRect r, std::int32_t ScrollNewsSettings::*field)
{
    plat::DlgItem item;
    item.kind = plat::DlgItemKind::Custom;
    item.id = id;
    item.rect = r;
    item.factory = [field](plat::Dialog& dlg, const plat::Rect& rect,
                           const plat::DlgItem& it) -> std::unique_ptr<plat::Window> {
        auto swatch = std::make_unique<ColourSwatch>(field);
        if (!swatch->createChild(dlg, rect, std::uint32_t(it.id), plat::WS_CHILD | plat::WS_VISIBLE)) return nullptr;
        return swatch;
    };
    return item;
}

plat::DialogTemplate SetPropertyTemplate()
{
    plat::DialogTemplate t;
    t.id = CSetProperty::kTemplateId;
    t.caption = "外观设置";
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.rect = {0, 0, 220, 170};
    t.style = plat::DS_CONTROL;
    t.groupBox("配色放案", plat::IDC_STATIC, {7, 7, 206, 92});
    t.ltext("滚动字体颜色", plat::IDC_STATIC, {16, 22, 60, 10});
    t.items.push_back(SwatchItem(CSetProperty::kTextSwatch, {80, 20, 30, 12}, &ScrollNewsSettings::textColour));
    t.ltext("滚动背景颜色", plat::IDC_STATIC, {16, 38, 60, 10});
    t.items.push_back(SwatchItem(CSetProperty::kStripSwatch, {80, 36, 30, 12}, &ScrollNewsSettings::stripBack));
    t.ltext("窗口背景颜色", plat::IDC_STATIC, {16, 54, 60, 10});
    t.items.push_back(SwatchItem(CSetProperty::kWindowSwatch, {80, 52, 30, 12}, &ScrollNewsSettings::windowBack));
    t.ltext("设置显示字体", plat::IDC_STATIC, {16, 70, 60, 10});
    t.pushButton("字体", CSetProperty::kFontButton, {80, 68, 120, 14});
    t.ltext("文字滚动速度", plat::IDC_STATIC, {16, 104, 60, 10});
    t.ltext("慢", plat::IDC_STATIC, {80, 104, 10, 10});
    t.add(plat::DlgItemKind::Slider, CSetProperty::kSpeedSlider, "", {92, 102, 96, 14});
    t.ltext("快", plat::IDC_STATIC, {192, 104, 10, 10});
    t.groupBox("查看详细内容方式", plat::IDC_STATIC, {7, 122, 206, 42});
    t.radioButton("单击查看详细内容。", CSetProperty::kOneClick, {16, 134, 180, 10}, plat::WS_GROUP);
    t.radioButton("双击查看详细内容。", CSetProperty::kSecondClick, {16, 148, 180, 10});
    return t;
}

plat::SliderCtrl* Slider(plat::Window& page)
{
    return dynamic_cast<plat::SliderCtrl*>(page.childById(std::uint32_t(CSetProperty::kSpeedSlider)));
}

} // namespace

CSetProperty::CSetProperty() : COstPropertyPage(SetPropertyTemplate()) {}

int CSetProperty::IntervalOfPosition(int position) { return position == 0 ? 0 : kSliderMax - 0 - position + 1; }

int CSetProperty::PositionOfInterval(int interval) { return kSliderMax + 1 - interval; }

std::string CSetProperty::FontButtonText()
{
    const plat::LogFont& lf = CScollNewsCtrl::Settings().font;
    char text[128];
    std::snprintf(text, sizeof text, "%s,%i", lf.faceName.c_str(), std::abs(lf.height));
    return text;
}

bool CSetProperty::OnInitDialog()
{
    ScrollNewsSettings& set = CScollNewsCtrl::Settings();
    if (plat::SliderCtrl* slider = Slider(*this)) {
        slider->setRange(0, kSliderMax);
        if (set.interval == 0) set.interval = 51;
        slider->setPos(PositionOfInterval(set.interval));
    }
    setDlgItemText(kFontButton, FontButtonText());
    checkRadioButton(kOneClick, kSecondClick, set.oneClick == 1 ? kOneClick : kSecondClick);
    return true;
}

void CSetProperty::OnSpeedReleased()
{
    plat::SliderCtrl* slider = Slider(*this);
    if (!slider) return;
    ScrollNewsSettings& set = CScollNewsCtrl::Settings();
    set.interval = IntervalOfPosition(slider->getPos());
    CScollNewsCtrl::SetScrollTimerAll(0, set.interval != 0);
}

bool CSetProperty::PickColourAt(plat::Point screen)
{
    ScrollNewsSettings& set = CScollNewsCtrl::Settings();
    const std::pair<int, std::int32_t*> swatches[] = {
        {kStripSwatch, &set.stripBack}, {kTextSwatch, &set.textColour}, {kWindowSwatch, &set.windowBack}};
    for (const auto& [id, field] : swatches) {
        plat::Window* swatch = childById(std::uint32_t(id));
        if (!swatch || !swatch->windowRect().contains(screen)) continue;
        plat::ColorDialog dialog(plat::Color(std::uint32_t(*field) & 0xFFFFFF), plat::CC_RGBINIT, this);
        if (dialog.doModal() == plat::IDOK) {
            *field = std::int32_t(dialog.getColor() & 0xFFFFFF);
            swatch->invalidate();
        }
        CScollNewsCtrl::SetScrollTimerAll(0, set.interval != 0);
        return true;
    }
    return false;
}

void CSetProperty::OnFontButton()
{
    const plat::LogFont current = CScollNewsCtrl::Settings().font;
    plat::FontDialog dialog(&current, plat::CF_SCREENFONTS | plat::CF_EFFECTS, this);
    if (dialog.doModal() != plat::IDOK) return;
    // A font that can't be made leaves the tickers drawing with the device's own font.
    if (CScollNewsCtrl::SetTickerFont(dialog.getLogFont()))
        CScollNewsCtrl::SetScrollTimerAll(0, CScollNewsCtrl::Settings().interval != 0);
    setDlgItemText(kFontButton, FontButtonText());
}

bool CSetProperty::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kFontButton: OnFontButton(); return true;
    case kOneClick: CScollNewsCtrl::Settings().oneClick = 1; return true;
    case kSecondClick: CScollNewsCtrl::Settings().oneClick = 0; return true;
    case kStripSwatch:
    case kTextSwatch: return true;
    default: return COstPropertyPage::onCommand(id, code, from);
    }
}

void CSetProperty::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (PickColourAt(clientToScreen(p))) return;
    COstPropertyPage::onLButtonDown(flags, p);
}

plat::LParam CSetProperty::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The slider's release stands for its "capture released" notice.
    const plat::SliderCtrl* slider = msg == plat::WM_HSCROLL ? Slider(*this) : nullptr;
    if (slider && int(w & 0xFFFF) == plat::TB_ENDTRACK && l == plat::LParam(slider->id())) {
        OnSpeedReleased();
        return 0;
    }
    return COstPropertyPage::onMessage(msg, w, l);
}

CScollSetSheet::CScollSetSheet(const std::string&, plat::Window*) : CKtPropertySheetBase(std::string(), nullptr)
{
    addPage(m_page);
}

bool CScollSetSheet::onInitDialog() { return CKtPropertySheetBase::onInitDialog(); }
