// The common page of all drawn lines ("常用"): the pen and the font every new line starts with.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"

class CDlgSetLTypeEX : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10359;
    static constexpr int kStyleEditId = 1001;
    static constexpr int kWidthEditId = 1002;
    static constexpr int kColorEditId = 1003;
    static constexpr int kFontNameEditId = 1004;
    static constexpr int kFontSizeEditId = 1005;

    CDlgSetLTypeEX(CKtView* view, CDrawLine* line);

    DrawLinePen m_pen;
    DrawLineFont m_font;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool onApply() override;
};
