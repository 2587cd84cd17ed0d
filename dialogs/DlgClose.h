// The exit prompt (dialog 10352): the picture Setting/close.bmp with a confirm and a cancel
// button placed from "CLOSESeting" of LoginPos.cfg, and an optional web page ("Pos_HTML").
// IDOK goes on closing, IDCANCEL keeps the program running.
#pragma once

#include "controls/SkinnedDialog.h"

#include <memory>
#include <string>

class CHtmlCtrl;

class CDlgClose : public CSkinnedDialog {
public:
    static constexpr std::uint32_t kDialogId = 10352;
    static constexpr int kIdcPage = 10465;
    static constexpr int kIdTemp = 4099;
    static constexpr int kIdOk = 4097;
    static constexpr int kIdCancel = 4098;
    static constexpr const char* kSection = "CLOSESeting";
    static constexpr const char* kPicture = "close.bmp";
    static constexpr const char* kHotPicture = "close_down.bmp";

    explicit CDlgClose(plat::Window* parent = nullptr);
    ~CDlgClose() override;

    CHtmlCtrl* GetPage() const { return m_pPage.get(); }
    // The page is loaded only from an http(s) address or a file inside the program folder.
    static bool IsPageAddressAllowed(const std::string& address);

protected:
    bool OnInitDialog() override;
    const char* PosSection() const override { return kSection; }
    bool IsHotItem(const ControlItem& item) const override { return item.id == kIdOk || item.id == kIdCancel; }
    void OnItemClick(int id) override;
    void onPaint(plat::Dc& dc) override;

private:
    std::unique_ptr<CHtmlCtrl> m_pPage;
};
