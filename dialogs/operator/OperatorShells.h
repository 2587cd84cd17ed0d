// The two operator dialogs without actions of their own: the per-user indicator assignment and
// the server management panel, and the frame's operator hooks that do nothing.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <memory>
#include <string>

class CUserTechDistribute : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10321;
    static constexpr std::uint32_t kAccountId = 10036;
    static constexpr std::uint32_t kGroupId = 10042;
    static constexpr std::uint32_t kStatusId = 10037;

    explicit CUserTechDistribute(plat::Window* parent = nullptr);
    ~CUserTechDistribute() override;

    const std::string& GetStatusText() const { return m_strStatus; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    plat::ComboBox m_groups;
    std::string m_strStatus;
};

// The server management panel (dialog 10198): made in operator mode, it shows no window.
class CSrvManager : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10198;
    CSrvManager();
    ~CSrvManager() override;
    // The notification after a login answer: nothing to do.
    void OnLoginAnswer() {}
};

// The one panel of the process (null while none was made).
CSrvManager* GetServerManager();
// Makes the panel once; it.
CSrvManager* CreateServerManager();
void ReleaseServerManager();

// Hooks the frame calls: command 27200 after the user-right check, answers of type 0x080D.
void OnOperatorCommand27200();
void OnOperatorAnswer080D(const std::uint8_t* packet, int length);
