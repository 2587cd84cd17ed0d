// The new-page dialog: the name of a page and its attributes, in the modes new, save as, open
// (and delete) and attributes of an open page.
#pragma once

#include "controls/OstBaseDialog.h"
#include "view/pagefile/PageRecord.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Static.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <memory>
#include <string>

class COstDlgNewPage : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10110;
    // Controls of dialog 10110.
    static constexpr int kPageNameEdit = 10269;  // the name combo box
    static constexpr int kHotKeyEdit = 10151;
    static constexpr int kDescEdit = 10268;
    static constexpr int kDeleteButton = 3;
    static constexpr int kModeIcon = 10272;
    static constexpr int kNoOverwriteCheck = 10131;
    static constexpr int kFixedSplitCheck = 10132;
    static constexpr int kTabNameEdit = 10368;
    // Modes: 0 new, 1 save as, 2 open or delete, 3 attributes of an open page.
    static constexpr int kModeNew = 0;
    static constexpr int kModeSaveAs = 1;
    static constexpr int kModeOpen = 2;
    static constexpr int kModeAttributes = 3;

    explicit COstDlgNewPage(plat::Window* parent = nullptr);
    ~COstDlgNewPage() override;

    std::string m_strCaption;
    std::unique_ptr<plat::ComboBox> m_cbName;
    plat::Static m_stIcon;
    std::string m_strOldName;
    PageRecord m_record;
    // The page record under its attribute name (the record's PageInfo part).
    PageInfo& m_info = m_record;
    std::int32_t m_nMode = 0;
    // Kept from earlier callers: a non-empty title is the caption.
    std::string& m_strTitle = m_strCaption;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override { COstBaseDialog::onCancel(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void OnSelChangeName();
    void OnEditChangeName();
    void OnDeletePage();
    // A warning box "提示"; the focus then goes to the control.
    void Warn(const std::string& text, plat::Window* focus);
    void ShowSelected();
};

// Registers dialog 10110 when missing.
void RegisterNewPageDialog();
