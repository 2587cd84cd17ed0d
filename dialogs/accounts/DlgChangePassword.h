// "修改密码": the user name, old and new password of the quote-server login, handed back as
// the 192-byte record of the password-change request (the passwords scrambled).
#pragma once

#include "controls/OstBaseDialog.h"

#include <array>
#include <cstdint>
#include <string>

class CDlgChangePassword : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10192;
    static constexpr int kIdcUserName = 10345;
    static constexpr int kIdcOldPassword = 10346;
    static constexpr int kIdcNewPassword = 10347;
    static constexpr int kIdcRepeatPassword = 10348;
    // The record: user name, old and new password, 64 bytes each.
    static constexpr std::size_t kFieldSize = 64;
    static constexpr std::size_t kRecordSize = 3 * kFieldSize;
    static constexpr std::size_t kOldPasswordAt = kFieldSize;
    static constexpr std::size_t kNewPasswordAt = 2 * kFieldSize;
    // A scrambled password of n bytes takes 4n + 6 letters, so 14 bytes fill a field whole.
    static constexpr std::size_t kMaxPasswordBytes = 14;

    explicit CDlgChangePassword(plat::Window* parent = nullptr);
    ~CDlgChangePassword() override;

    // The user name shown at the start (GBK in the record, as the server reads it).
    void SetUserName(const std::string& name);
    const std::array<std::uint8_t, kRecordSize>& Record() const { return m_record; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    // Shows the warning, selects the edit's text and gives it the focus.
    void Refuse(int editId, const char* text);

    std::array<std::uint8_t, kRecordSize> m_record{};
};
