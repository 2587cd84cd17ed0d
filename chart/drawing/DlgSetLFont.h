// The text-font page of a drawn text ("文字"): its text, font and pen.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"

class CDlgSetLFont : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10358;
    static constexpr int kTextEditId = 1001;
    static constexpr int kFontNameEditId = 1002;
    static constexpr int kFontSizeEditId = 1003;

    CDlgSetLFont(CKtView* view, CDrawLine* line);

    DrawLinePen m_pen;
    DrawLineFont m_font;
    std::string m_strText;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool onApply() override;
};
