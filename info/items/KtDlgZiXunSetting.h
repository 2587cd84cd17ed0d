// The information provider settings dialog: which providers' items are read (ticks kept in the
// profile) and which one is read now.
#pragma once

#include "controls/OstBaseDialog.h"

#include <string>
#include <vector>

namespace plat {
class ComboBox;
class ListView;
class Window;
}

class CKtDlgZiXunSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10118;
    static constexpr int kCheckListId = 10281;
    static constexpr int kProviderListId = 10282;

    explicit CKtDlgZiXunSetting(plat::Window* parent = nullptr);
    ~CKtDlgZiXunSetting() override;

    plat::ListView* GetCheckList() const;
    plat::ComboBox* GetProviderList() const;

protected:
    bool onInitDialog() override;
    void onOK() override;
};

// Runs the dialog modally; true when the user pressed OK.
bool RunInfoProviderSettings(plat::Window* parent);
// The dialog openers' entry "CKtDlgZiXunSetting".
void RegisterInfoProviderOpener();
