// The alarm settings sheet "预警设置": one modeless, topmost sheet per process with the
// instrument page; closing it only hides it.
#pragma once

#include "controls/KtPropertySheetBase.h"
#include "dialogs/trading/HQAlarmSetPageStock.h"

#include <string>

class CHQAlarmSetSheet : public CKtPropertySheetBase {
public:
    CHQAlarmSetSheet(const std::string& caption, plat::Window* parent, int startPage);

    // The process's sheet while its window lives; when missing and create is set it is made
    // with the caption and the parent, modeless. Null when there is none or it can't be made.
    static CHQAlarmSetSheet* GetInstance(const std::string& caption, plat::Window* parent, bool create);
    // Drops the process's sheet (tests, and the end of the program).
    static void Release();

    CHQAlarmSetPageStock& StockPage() { return m_pageStock; }
    // The page lists the records again (after a check fired an alarm).
    void RefillStockPage();

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onClose() override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    // Hides the sheet; the page's cancel handler writes the alarm file.
    void HideAndSave();

    CHQAlarmSetPageStock m_pageStock;
};
