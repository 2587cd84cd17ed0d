// The generic input prompt: digits, empty texts, names in use and names that can't be ini
// sections are refused in that order with the dialog left open; the close prompt stores its
// choice and the profile's prompt switch.
#include "dialogs/settings/DlgCloseNote.h"
#include "dialogs/settings/DlgPublicInput.h"

#include "app/AppTestSupport.h"
#include "app/HaldenApp.h"
#include "common/settings/PublicData.h"
#include "info/AskInputText.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <deque>

namespace DlgPublicInputTest_local {

// Types each text in turn into the prompt and presses OK; records every message box's text.
struct Typist {
    std::deque<std::string> texts;
    std::vector<std::string> boxes;
    std::vector<std::string> captions;

    void Install()
    {
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                captions.push_back(r.caption);
                return int(plat::IDOK);
            }
            auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            if (!dialog || texts.empty()) return int(plat::IDCANCEL);
            dialog->setDlgItemText(CDlgPublicInput::kEditId, texts.front());
            texts.pop_front();
            return int(plat::IDOK);
        });
    }
    ~Typist() { plat::setModalHook(nullptr); }
};

class DlgPublicInputTest : public apptest::ProgramDirTest {};

TEST_F(DlgPublicInputTest, RefusalsKeepThePromptOpenUntilAnAcceptableText)
{
    const struct {
        std::vector<std::string> typed;
        std::uint32_t options;
        bool withNames;
        std::vector<std::string> boxes;
        std::string result;
    } cases[] = {
        {{"12a", "-5", "", "0012"}, CDlgPublicInput::kDigitsOnly, false,
         {"请输入数字", "请输入数字", "不允许空字符串"}, "0012"},
        {{"数字"}, CDlgPublicInput::kDigitsOnly, false, {"请输入数字"}, ""},
        {{"默认", "a]b", " a", "alpha"}, 0, true,
         {"该命名已经存在，请重新输入", "该命名已经存在，请重新输入", "该命名已经存在，请重新输入"}, "alpha"},
        {{"Alpha"}, 0, false, {}, "Alpha"},
        // A link address is no settings name: its query passes.
        {{"http://a.example/q?x=1&y=[2]"}, CDlgPublicInput::kAnyText, false, {}, "http://a.example/q?x=1&y=[2]"},
        {{"", "a=b"}, CDlgPublicInput::kAnyText, false, {"不允许空字符串"}, "a=b"},
        {{"a=b", "ab"}, 0, false, {"该命名已经存在，请重新输入"}, "ab"},
    };
    const std::vector<std::string> names{"Alpha", "默认"};
    for (const auto& c : cases) {
        Typist typist;
        typist.texts.assign(c.typed.begin(), c.typed.end());
        typist.Install();
        const std::string got = AskInputText("方案另存为", "色彩方案名称：", "", c.withNames ? &names : nullptr, c.options);
        EXPECT_EQ(got, c.result) << c.typed.front();
        EXPECT_EQ(typist.boxes, c.boxes) << c.typed.front();
        for (const std::string& caption : typist.captions) EXPECT_EQ(caption, "错误");
    }
}

TEST_F(DlgPublicInputTest, NullTextsKeepTheTemplatesAndCancelKeepsTheStartText)
{
    CDlgPublicInput dialog;
    dialog.m_strText = "旧";
    std::string caption, prompt, edit;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        auto* d = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
        if (d) {
            caption = d->text();
            prompt = d->getDlgItemText(CDlgPublicInput::kPromptId);
            edit = d->getDlgItemText(CDlgPublicInput::kEditId);
            d->setDlgItemText(CDlgPublicInput::kEditId, "新");
        }
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(dialog.AskText(nullptr, nullptr, nullptr, nullptr, 0), int(plat::IDCANCEL));
    plat::setModalHook(nullptr);
    EXPECT_EQ(caption, "输入");
    EXPECT_EQ(prompt, "请输入");
    EXPECT_EQ(edit, "旧");
    EXPECT_EQ(dialog.m_strText, "旧");
}

class DlgCloseNoteTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        data = GetPublicData();
        if (!data->LookupSetting(CDlgCloseNote::kMinimiseId)) data->LoadSettings();
        minimise = data->LookupSetting(CDlgCloseNote::kMinimiseId);
        exitOption = data->LookupSetting(CDlgCloseNote::kExitId);
        saved = {minimise->strValue, exitOption->strValue};
    }
    void TearDown() override
    {
        minimise->strValue = saved.first;
        exitOption->strValue = saved.second;
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    // Runs the prompt: checks were read when shown; then clicks and ends with the answer.
    int Run(std::uint32_t radio, bool noMore, int answer, std::pair<int, int>* shown = nullptr)
    {
        plat::setModalHook([&](const plat::ModalRequest& r) {
            auto* d = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            if (!d) return answer;
            if (shown) *shown = {d->isDlgButtonChecked(int(CDlgCloseNote::kMinimiseId)),
                                 d->isDlgButtonChecked(int(CDlgCloseNote::kExitId))};
            d->checkDlgButton(int(CDlgCloseNote::kMinimiseId), radio == CDlgCloseNote::kMinimiseId);
            d->checkDlgButton(int(CDlgCloseNote::kExitId), radio == CDlgCloseNote::kExitId);
            d->checkDlgButton(int(CDlgCloseNote::kNoMoreId), noMore);
            return answer;
        });
        CDlgCloseNote note;
        return note.doModal();
    }
    std::string Note() const
    {
        return plat::profile::readString(CDlgCloseNote::kSection, CDlgCloseNote::kKey, "<none>",
                                         Path("Setting/Brannock.ini"));
    }
    CPublicData* data = nullptr;
    OstSettingProperty* minimise = nullptr;
    OstSettingProperty* exitOption = nullptr;
    std::pair<std::string, std::string> saved;
};

TEST_F(DlgCloseNoteTest, OkStoresTheChoiceAndTheSwitchCancelChangesNothing)
{
    CHaldenApp app({});
    app.SetProfileFile(Path("Setting/Brannock.ini"));
    minimise->strValue = "0";
    exitOption->strValue = "1";

    std::pair<int, int> shown;
    EXPECT_EQ(Run(CDlgCloseNote::kMinimiseId, true, plat::IDCANCEL, &shown), int(plat::IDCANCEL));
    EXPECT_EQ(shown, std::make_pair(0, 1));
    EXPECT_EQ(minimise->strValue, "0");
    EXPECT_EQ(Note(), "<none>");

    EXPECT_EQ(Run(CDlgCloseNote::kMinimiseId, true, plat::IDOK), int(plat::IDOK));
    EXPECT_EQ(minimise->strValue, "1");
    EXPECT_EQ(exitOption->strValue, "0");
    EXPECT_EQ(Note(), "0");
    const std::string key = minimise->strName + "-" + std::to_string(minimise->nId);
    EXPECT_EQ(plat::profile::readString("系统通用设置", key, "", Path("Setting/BasicParamSet.cfg")),
              "8;" + std::to_string(minimise->nId) + ";2;1");

    EXPECT_EQ(Run(CDlgCloseNote::kExitId, false, plat::IDOK), int(plat::IDOK));
    EXPECT_EQ(minimise->strValue, "0");
    EXPECT_EQ(exitOption->strValue, "1");
    EXPECT_EQ(Note(), "1");
}

} // namespace DlgPublicInputTest_local
