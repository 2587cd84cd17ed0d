// The workspace dialog: named groups of pages in WindowTab.ini that the page tab strip opens
// together, created, renamed, deleted, filled and ordered here.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/paint/ImageList.h"
#include "platform/controls/ListView.h"

#include <string>
#include <vector>

class CWorkMan : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 406;
    static constexpr int kWorkList = 1184;
    static constexpr int kPageList = 1145;
    static constexpr int kAddWork = 10071;
    static constexpr int kDeleteWork = 10065;
    static constexpr int kRenameWork = 10066;
    static constexpr int kAddPage = 10070;
    static constexpr int kRemovePage = 10064;
    static constexpr int kRenamePage = 10067;
    static constexpr int kMoveUp = 10068;
    static constexpr int kMoveDown = 10069;
    static constexpr int kShowAtStart = 1001;
    static constexpr std::uint32_t kImageBitmap = 10195;

    explicit CWorkMan(plat::Window* parent = nullptr);
    ~CWorkMan() override;

    plat::ListView m_lstWork;
    plat::ListView m_lstPage;
    plat::ImageList m_imgList;

    // The entry list for a workspace (see the dialog's rules on hidden entries).
    void FillPageList(const std::string& work);
    // The selected workspace's name, empty when none.
    std::string SelectedWork() const;

protected:
    void doDataExchange(plat::DataExchange& dx) override {}
    bool onInitDialog() override;
    void onCancel() override { COstBaseDialog::onCancel(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void OnAddWork();
    void OnDeleteWork();
    void OnAddPage();
    void OnRemovePage();
    void OnMove(int step);
    void OnOpen();
    void RenameWork(int item, const std::string& newName);
    void RenameEntry(int item, const std::string& newName);
    static void SelectItem(plat::ListView& list, int item);
};

// Registers dialog 406 and its image strip when missing.
void RegisterWorkManResources();
