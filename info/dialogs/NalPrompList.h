// The pushed-prompt list: the prompts the flash pop-up recorded in the user's PrompList.dat,
// newest first; a double click has the item's information list fetched into the tree page,
// after the user's rights were checked.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"
#include "dialogs/DlgAutoInfoPrompt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One decoded prompt record: the pushed record and its information head's date, time, title
// and information id.
struct PromptListRecord : ListItemData {
    InfoPushRecord record;
    std::int32_t Date() const;
    std::int32_t Time() const;
    std::string Title() const;
    std::int32_t InfoId() const;
    // "%4d年%02d月%02d日%02d:%02d:%02d  " and the title.
    std::string ItemText() const;
};

class CNalPrompList : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10293;
    static constexpr int kListId = 10427;
    static constexpr int kGradeRequestLParam = 38;

    explicit CNalPrompList(plat::Window* parent = nullptr);
    ~CNalPrompList() override;

    void LoadList();
    void OnOpenItem();
    COstListCtrlBase& GetList() { return *m_pList; }

protected:
    bool OnInitDialog() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::unique_ptr<COstListCtrlBase> m_pList;
};

// Runs the list modally (the status strip's prompt icon).
void RunPromptList();
