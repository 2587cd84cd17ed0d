// The base of the settings pages of a drawn line: the view and the line it edits.
#pragma once

#include "platform/controls/PropertyPage.h"

#include <cstdint>
#include <string>

class CDrawLine;
class CKtView;

class CDrawLinePage : public plat::PropertyPage {
public:
    CDrawLinePage(std::uint32_t templateId, const std::string& caption, CKtView* view, CDrawLine* line);

    CKtView* GetView() const { return m_pView; }
    CDrawLine* GetLine() const { return m_pLine; }
    void SetView(CKtView* view) { m_pView = view; }
    void SetLine(CDrawLine* line) { m_pLine = line; }

protected:
    CKtView* m_pView;
    CDrawLine* m_pLine;
};
