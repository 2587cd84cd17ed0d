// The new-page dialog: the name of a page and its attributes, in the modes new, save-as, open
// and attributes.
#pragma once

#include "platform/controls/Dialog.h"
#include "frame/PageRecord.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <string>

class COstDlgNewPage : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10110;
    static constexpr int kPageNameEdit = 1001;
    // Modes: 0 new, 1 save as, 2 open or delete, 3 attributes of an open page.
    static constexpr int kModeAttributes = 3;

    explicit COstDlgNewPage(plat::Window* parent = nullptr);

    int m_nMode = 0;
    std::string m_strTitle;
    PageRecord m_record;

protected:
    bool onInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void describeModal(plat::ModalRequest& req) const override;
};
