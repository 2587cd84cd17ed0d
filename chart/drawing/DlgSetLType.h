// The line-type page of a drawn line ("线条风格"): pen style and width, a text and two options.
#pragma once

#include "chart/drawing/DrawLinePage.h"
#include "chart/drawing/DrawLinePen.h"

class CDlgSetLType : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10357;
    static constexpr int kStyleEditId = 1001;
    static constexpr int kWidthEditId = 1002;
    static constexpr int kTextEditId = 1003;
    static constexpr int kOption1Id = 1004;
    static constexpr int kOption2Id = 1005;

    CDlgSetLType(CKtView* view, CDrawLine* line);

    DrawLinePen m_pen;
    std::string m_strText;
    int m_nValue = 0;      // the tool's own value
    int m_nTextValue = 0;  // the value that goes with the text
    bool m_bOption1 = false;
    bool m_bOption2 = false;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool onApply() override;
};
