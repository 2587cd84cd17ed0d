// The settings sheet through the dialog openers: its start page, the parameter pages' checks and
// stores, and the colour page's schemes.
#include "dialogs/settings/SystemSetProSheet.h"

#include "app/AppTestSupport.h"
#include "controls/FOPopupColorPaletteWnd.h"
#include "app/HaldenApp.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/DlgColorSetting.h"
#include "dialogs/settings/KeySet.h"
#include "dialogs/settings/ShippedSettings.h"
#include "dialogs/settings/Shortcut.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/Path.h"
#include "platform/paint/Font.h"
#include "dialogs/settings/KeyboardSet.h"
#include "dialogs/settings/SysParamSetting.h"
#include "host/DialogOpeners.h"
#include "info/AskInputText.h"
#include "platform/base/Profile.h"
#include "platform/base/RenamesInto.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/HotKeyCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Input.h"
#include "dialogs/settings/KeyTables.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <fstream>
#include <tuple>
#include <functional>
#include <map>

namespace SystemSetProSheetTest_local {

class SystemSetProSheetTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        RegisterSystemSettingsOpeners();
        data = GetPublicData();
        if (data->GetSettingList().empty()) data->LoadSettings();
        for (OstSettingProperty* entry : data->GetSettingList())
            if (entry) savedValues[entry] = entry->strValue;
        savedOptions = data->GetOptionFlags();
        savedStyle = data->GetPageStyle().strName;
        data->GetPageStyle().strName = "经典";
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        for (auto& [entry, value] : savedValues) entry->strValue = value;
        data->AssignOptions(savedOptions);
        data->GetPageStyle().strName = savedStyle;
        RegisterDialogOpener("OpenSystemSettings", nullptr);
        RegisterDialogOpener("CSystemSetProSheet", nullptr);
        ProgramDirTest::TearDown();
    }
    // Opens the request; act runs on the shown sheet, whose answer ends it. Message boxes get
    // the answers of `boxes` in turn (IDOK when none is left) and are recorded.
    int Open(const std::string& request, std::function<int(CSystemSetProSheet&)> act)
    {
        plat::setModalHook([&](const plat::ModalRequest& r) {
            opened.push_back(r.className);
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                shownBoxes.push_back(r.text);
                if (boxes.empty()) return int(plat::IDOK);
                const int answer = boxes.front();
                boxes.erase(boxes.begin());
                return answer;
            }
            if (r.className == "CDlgPublicInput") {
                auto* d = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
                if (!d || typed.empty()) return int(plat::IDCANCEL);
                d->setDlgItemText(kAskInputTextEdit, typed.front());
                typed.erase(typed.begin());
                return int(plat::IDOK);
            }
            auto* sheet = dynamic_cast<CSystemSetProSheet*>(plat::Window::fromId(r.window));
            return sheet ? act(*sheet) : int(plat::IDCANCEL);
        });
        const int result = OpenDialog(request, nullptr, true);
        plat::setModalHook(nullptr);
        return result;
    }
    std::string Value(int control) const { return data->LookupSetting(control)->strValue; }
    std::string Setting(const std::string& file) const { return Path("Setting/" + file); }

    CPublicData* data = nullptr;
    std::map<OstSettingProperty*, std::string> savedValues;
    OptionFlagPair savedOptions;
    std::string savedStyle;
    std::vector<int> boxes;
    std::vector<std::string> shownBoxes;
    std::vector<std::string> typed;
    std::vector<std::string> opened;
};

TEST_F(SystemSetProSheetTest, TheStartNumberIsAnIndexBelowThePageCountElseATemplateId)
{
    const struct {
        const char* request;
        const char* page;
    } cases[] = {
        {"OpenSystemSettings 30853", "字体设置"}, {"OpenSystemSettings 3", "高级参数设置"},
        {"OpenSystemSettings 10020", "风格设置"}, {"OpenSystemSettings 294", "基本参数设置"},
        {"CSystemSetProSheet 1 CDlgColorSetting:2:30853", "字体设置"},
    };
    for (const auto& c : cases) {
        std::string shown, caption;
        int buttons = 0;
        Open(c.request, [&](CSystemSetProSheet& sheet) {
            caption = sheet.text();
            if (plat::PropertyPage* page = sheet.getActivePage()) shown = page->title();
            for (int id : {int(plat::IDOK), int(plat::IDCANCEL), plat::ID_APPLY_NOW}) buttons += sheet.button(id) != nullptr;
            EXPECT_NE(sheet.FindPageById(CSysParamSetting::kAdvancedPageId), nullptr);
            EXPECT_EQ(sheet.FindPageById(4711), nullptr);
            return int(plat::IDCANCEL);
        });
        EXPECT_EQ(shown, c.page) << c.request;
        EXPECT_EQ(caption, "系统设置");
        EXPECT_EQ(buttons, 2) << "no Apply button";
    }
}

TEST_F(SystemSetProSheetTest, OkChecksTheNumbersAndStoresEveryShownParameter)
{
    CHaldenApp app({});
    app.SetProfileFile(Setting("Brannock.ini"));
    const int result = Open("OpenSystemSettings 294", [&](CSystemSetProSheet& sheet) {
        plat::PropertyPage* basic = sheet.FindPageById(CSysParamSetting::kBasicPageId);
        basic->setDlgItemText(26176, "50");
        basic->setDlgItemText(26165, "70000");
        basic->setDlgItemText(26175, "12");
        dynamic_cast<plat::HotKeyCtrl*>(basic->childById(26228))->setHotKey(plat::VK_F11, plat::HOTKEYF_CONTROL);
        sheet.setActivePage(3);
        plat::PropertyPage* advanced = sheet.FindPageById(CSysParamSetting::kAdvancedPageId);
        advanced->setDlgItemText(26172, "23");
        advanced->setDlgItemText(26170, "15");
        advanced->setDlgItemText(26178, "4");
        return int(plat::IDOK);
    });
    EXPECT_EQ(result, int(plat::IDOK));
    EXPECT_EQ(Value(26176), "800");
    EXPECT_EQ(Value(26165), "1");
    EXPECT_EQ(Value(26175), "12");
    EXPECT_EQ(Value(26228), "131194");
    EXPECT_EQ(Value(26172), "25");
    EXPECT_EQ(Value(26170), "15");
    EXPECT_EQ(Value(26187), "2*2");  // the list's choice as it was loaded
    EXPECT_EQ(Value(26194), "1, 单窗口风格");  // no item matched: the value stays
    EXPECT_EQ(plat::profile::readString("多日线天数", "多日线天数", "", Setting("Brannock.ini")), "15");
    EXPECT_EQ(plat::profile::readString("通讯测试时间", "自动连接测试最长等待时间", "", Setting("Brannock.ini")), "4");
    // Without a colour scheme the general section still takes the options.
    OstSettingProperty* hotKey = data->LookupSetting(26228);
    EXPECT_EQ(plat::profile::readString("系统通用设置", hotKey->strName + "-" + std::to_string(hotKey->nId), "",
                                        Setting("BasicParamSet.cfg")),
              "8;" + std::to_string(hotKey->nId) + ";2;131194");

    // The stored hot key loads back; Cancel changes nothing.
    std::uint32_t vk = 0, modifiers = 0;
    Open("OpenSystemSettings 294", [&](CSystemSetProSheet& sheet) {
        plat::PropertyPage* basic = sheet.FindPageById(CSysParamSetting::kBasicPageId);
        dynamic_cast<plat::HotKeyCtrl*>(basic->childById(26228))->getHotKey(&vk, &modifiers);
        basic->setDlgItemText(26175, "30");
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(vk, plat::VK_F11);
    EXPECT_EQ(modifiers, plat::HOTKEYF_CONTROL);
    EXPECT_EQ(Value(26175), "12");
}

// A number that is not whole or out of range is not stored: one box names the range of each
// refused field, and the page stores its default.
TEST_F(SystemSetProSheetTest, OkRefusesNumbersOutOfRangeWithABoxNamingTheRange)
{
    CHaldenApp app({});
    app.SetProfileFile(Setting("Brannock.ini"));
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"1e308", true}, {"abc", true}, {"-5", true}, {"", true}, {"65536", true}, {"12abc", true},
                 {"65535", false}, {"7", false}};
    for (const auto& c : cases) {
        shownBoxes.clear();
        Open("OpenSystemSettings 294", [&](CSystemSetProSheet& sheet) {
            sheet.FindPageById(CSysParamSetting::kBasicPageId)->setDlgItemText(26175, c.typed);
            return int(plat::IDOK);
        });
        if (c.refused) {
            ASSERT_EQ(shownBoxes.size(), 1u) << c.typed;
            EXPECT_NE(shownBoxes[0].find("1 到 65535"), std::string::npos) << shownBoxes[0];
            EXPECT_EQ(Value(26175), "10") << c.typed;
        } else {
            EXPECT_TRUE(shownBoxes.empty()) << c.typed;
            EXPECT_EQ(Value(26175), c.typed);
        }
        EXPECT_EQ(apptest::ReadFile(Setting("BasicParamSet.cfg")).find("1e308"), std::string::npos) << c.typed;
    }
}

// The parameter pages show a label only with its field: the fields kept hidden take their
// labels along, the others keep theirs.
TEST_F(SystemSetProSheetTest, TheParameterPagesShowNoLabelWithoutItsField)
{
    std::map<std::string, bool> shown;
    Open("OpenSystemSettings 294", [&](CSystemSetProSheet& sheet) {
        for (int index : {2, 3}) {
            sheet.setActivePage(index);
            if (plat::PropertyPage* page = sheet.getActivePage())
                for (plat::Window* child : page->children())
                    if (!child->text().empty()) shown[child->text()] = (child->style() & plat::WS_VISIBLE) != 0;
        }
        return int(plat::IDCANCEL);
    });
    const std::pair<const char*, bool> labels[] = {{"明细表报表:", false}, {"窗口风格使用:", false},
                                                   {"多分钟线(分钟,5的倍数):", false}, {"报价分析报表:", true},
                                                   {"多日线(天):", true}, {"%", true}};
    for (const auto& [label, visible] : labels) {
        ASSERT_EQ(shown.count(label), 1u) << label;
        EXPECT_EQ(shown[label], visible) << label;
    }
}

// A fresh install's hot-key help (帮助 > 热键帮助) lists the menus' keys; a user's own list stays.
TEST_F(SystemSetProSheetTest, TheHotKeyHelpOfAFreshInstallListsTheKeysAndAUsersListStays)
{
    const auto shownLines = [] {
        std::vector<std::string> lines;
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (auto* dialog = dynamic_cast<CShortcut*>(plat::Window::fromId(r.window)))
                for (int i = 0; i < dialog->GetList().getCount(); ++i) lines.push_back(dialog->GetList().getText(i));
            return int(plat::IDCANCEL);
        });
        CShortcut dialog;
        dialog.DoModal();
        plat::setModalHook(nullptr);
        return lines;
    };
    // The lines in one write of the file, byte for byte what writing them one by one gives.
    EXPECT_EQ(plattest::renamesInto(plat::folderOf(Setting("ShortCut.ini")), "ShortCut.ini",
                                    [] { InstallShippedSettings(); }),
              1);
    const std::string oneByOne = Setting("ShortCut-one-by-one.ini");
    for (const auto& [key, value] : plat::profile::sectionEntries("快捷键", Setting("ShortCut.ini"), false))
        ASSERT_TRUE(plat::profile::writeString("快捷键", std::string_view(key), std::string_view(value), oneByOne));
    std::string installed, reference;
    ASSERT_TRUE(plat::readFile(Setting("ShortCut.ini"), installed));
    ASSERT_TRUE(plat::readFile(oneByOne, reference));
    EXPECT_EQ(installed, reference);
    const std::vector<std::string> shipped = shownLines();
    ASSERT_GE(shipped.size(), 10u);
    EXPECT_NE(std::find_if(shipped.begin(), shipped.end(),
                           [](const std::string& line) { return line.rfind("F12", 0) == 0 && line.find("交易委托") != std::string::npos; }),
              shipped.end());
    // Every function key the pages answer, and the typed numbers of the lookup, have a line.
    // F3 and F4 do nothing on a page: a line for them would promise a key that does not act.
    for (const char* key : {"F3", "F4"})
        EXPECT_EQ(std::find_if(shipped.begin(), shipped.end(),
                               [&](const std::string& line) { return line.rfind(std::string(key) + "：", 0) == 0; }),
                  shipped.end())
            << key;
    for (const char* key : {"F1：", "F2：", "F5：", "F6：", "F7：", "F8：", "F9：", "F10：", "F11：",
                            "F12：", "1-9：", "60-70：", "80-90：", "06：自选股"})
        EXPECT_NE(std::find_if(shipped.begin(), shipped.end(),
                               [&](const std::string& line) { return line.rfind(key, 0) == 0; }),
                  shipped.end())
            << key;
    std::ofstream(Setting("ShortCut.ini"), std::ios::trunc) << "[快捷键]\nFile1=F1 我的\n";
    InstallShippedSettings();
    EXPECT_EQ(shownLines(), std::vector<std::string>{"F1 我的"});
}

TEST_F(SystemSetProSheetTest, TheColourPageKeepsEditsInTheShownSchemeAndAsksBeforeReplacingOrDeleting)
{
    std::ofstream(Setting("ColorTempl.cfg")) << "[甲]\n上涨-9=1;9;0;1;111\n[乙]\n上涨-9=1;9;0;1;222\n";
    data->SaveStyleTemplates("甲", {}, {});
    ColorProperty* rising = data->GetColorProperty(9);
    const std::string key = rising->strName + "-9";

    Open("OpenSystemSettings 130", [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CDlgColorSetting*>(sheet.FindPageById(CDlgColorSetting::kColourPageId));
        EXPECT_EQ(page->RememberedScheme(), "甲");
        EXPECT_EQ(rising->crColor, 111u);  // the current scheme was applied
        rising->crColor = plat::Color(333);  // an edit in the list
        page->m_comboScheme.setCurSel(1);
        page->send(plat::WM_COMMAND, plat::makeWParam(CDlgColorSetting::kSchemeComboId, plat::CBN_SELCHANGE), 0);
        EXPECT_EQ(rising->crColor, 222u);

        // Save as a name that differs only in letter case: asked, and No leaves it.
        page->m_comboScheme.addString("Dark");
        typed = {"dark"};
        boxes = {plat::IDNO};
        page->send(plat::WM_COMMAND, plat::makeWParam(CDlgColorSetting::kSaveAsId, plat::BN_CLICKED), 0);
        EXPECT_EQ(page->m_comboScheme.getCount(), 3);

        // Deleting the shown scheme keeps the colours and shows item 0 without applying it.
        boxes = {plat::IDYES};
        page->send(plat::WM_COMMAND, plat::makeWParam(CDlgColorSetting::kDeleteId, plat::BN_CLICKED), 0);
        EXPECT_EQ(page->m_comboScheme.getCurSel(), 0);
        EXPECT_EQ(page->m_comboScheme.getCount(), 2);
        EXPECT_EQ(rising->crColor, 222u);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(plat::profile::readString("甲", key, "", Setting("ColorTempl.cfg")), "1;9;0;1;333");
    EXPECT_FALSE(plat::profile::hasSection("乙", Setting("ColorTempl.cfg")));
    ASSERT_EQ(shownBoxes.size(), 2u);
    EXPECT_EQ(shownBoxes[0], "命名为：\"dark\"的摸板已经存在，重新输入新的名字吗？");
    EXPECT_EQ(shownBoxes[1], "您确定删除命名为：\"乙\"的摸板吗？");
    // Cancel went back to the scheme shown last before the sheet closed.
    EXPECT_EQ(rising->crColor, 222u);
}

// A fresh install: the shipped style, schemes and keyboard are there, so OK keeps a changed
// colour and font without asking for any name, and they come back at the next start. A scheme
// list the user emptied still keeps the change, under the shipped name.
TEST_F(SystemSetProSheetTest, OkOnAFreshInstallKeepsColoursAndFontsForTheNextStart)
{
    data->GetPageStyle().strName.clear();
    RestoreDefaultSettings();
    InstallShippedSettings();
    EXPECT_EQ(data->GetPageStyle().strName, kShippedStyleName);
    EXPECT_TRUE(plat::profile::hasSection(kShippedColourScheme, Setting("ColorTempl.cfg")));
    EXPECT_TRUE(plat::profile::hasSection(kShippedFontScheme, Setting("FontTempl.cfg")));
    EXPECT_TRUE(plat::fileExists(Setting("ColorTempl.cfg.bak")));
    EXPECT_TRUE(plat::fileExists(Path("Keyboard/") + kShippedKeyboard));
    std::string colour, font, keys;
    EXPECT_EQ(data->GetStyleTemplates(colour, font, keys), 1);
    EXPECT_EQ(colour + "|" + font + "|" + keys,
              std::string(kShippedColourScheme) + "|" + kShippedFontScheme + "|" + kShippedKeyboard);

    ColorProperty* background = data->FindColorEntry("背景");
    FontProperty* first = data->GetFontList().front();
    ASSERT_TRUE(background && first && first->pFont);
    const plat::Color factoryColour = background->crColor;
    plat::LogFont bigger = first->pFont->logFont();
    bigger.height += 7;
    // The page lists the shipped scheme while its file has it.
    const auto change = [&](plat::Color to, bool listed) {
        return Open("OpenSystemSettings 130", [&](CSystemSetProSheet& sheet) {
            auto* colours = dynamic_cast<CDlgColorSetting*>(sheet.FindPageById(CDlgColorSetting::kColourPageId));
            EXPECT_EQ(colours->m_comboScheme.findStringExact(-1, kShippedColourScheme) >= 0, listed);
            background->crColor = to;  // as the palette sets it
            sheet.setActivePage(1);
            first->SetFont(std::make_unique<plat::Font>(bigger));  // as the font dialog sets it
            return int(plat::IDOK);
        });
    };
    EXPECT_EQ(change(plat::rgb(1, 2, 3), true), int(plat::IDOK));
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "CDlgPublicInput"), 0);  // no name asked
    EXPECT_TRUE(shownBoxes.empty());
    // The next start: factory settings, then the current schemes.
    RestoreDefaultSettings();
    EXPECT_EQ(background->crColor, factoryColour);
    InstallShippedSettings();
    EXPECT_EQ(LoadStyleTemplate({}, {}, kTemplateColours | kTemplateFonts), 0);
    EXPECT_EQ(background->crColor, plat::rgb(1, 2, 3));
    EXPECT_EQ(first->pFont->logFont().height, bigger.height);

    // Every scheme deleted: OK keeps the change under the shipped name again.
    std::ofstream(Setting("ColorTempl.cfg"), std::ios::trunc) << "";
    EXPECT_EQ(change(plat::rgb(4, 5, 6), false), int(plat::IDOK));
    EXPECT_TRUE(plat::profile::hasSection(kShippedColourScheme, Setting("ColorTempl.cfg")));
    RestoreDefaultSettings();
    EXPECT_EQ(LoadStyleTemplate({}, {}, kTemplateColours | kTemplateFonts), 0);
    EXPECT_EQ(background->crColor, plat::rgb(4, 5, 6));
    RestoreDefaultSettings();
}

// The light scheme of a fresh install: every entry of the dark one, the ground white, the
// text dark, rising red and falling green still.
TEST(LightSchemeTest, GreysTurnOverAndColoursKeepTheirHue)
{
    struct Case {
        const char* what;
        unsigned dark, light;
    };
    const Case cases[] = {
        {"black ground", 0x000000, 0xFFFFFF},     {"light grey text", 0xE5E5E5, 0x1A1A1A},
        {"white line", 0xFFFFFF, 0x000000},       {"dark grey", 0x3B3936, 0xC4C6C9},
        {"red rise", 0x3C3CFF, 0x242499},         {"green fall", 0x00E600, 0x008A00},
        {"yellow name", 0x00FFFF, 0x009999},      {"blue tab", 0xFF0000, 0x990000},
        {"high byte ignored", 0xFF000000, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(LightSchemeColour(c.dark), c.light) << c.what;
}

TEST_F(SystemSetProSheetTest, AFreshInstallShipsTheLightSchemeBesideTheDarkOne)
{
    RestoreDefaultSettings();
    std::ofstream(Setting("ColorTempl.cfg"), std::ios::trunc) << "";
    InstallShippedSettings();
    const std::string file = Setting("ColorTempl.cfg");
    EXPECT_EQ(plat::profile::sectionNames(file), (std::vector<std::string>{kShippedColourScheme, kShippedLightScheme}));
    const auto dark = plat::profile::sectionEntries(kShippedColourScheme, file, false);
    const auto light = plat::profile::sectionEntries(kShippedLightScheme, file, false);
    ASSERT_EQ(light.size(), dark.size());
    ASSERT_FALSE(dark.empty());
    for (std::size_t i = 0; i < dark.size(); ++i) {
        EXPECT_EQ(light[i].first, dark[i].first);
        const std::string& d = dark[i].second;
        const std::size_t cut = d.rfind(';');
        // The status strip's text stays dark on the strip's light plate.
        const bool fixedFace = light[i].first.rfind("状态条文本", 0) == 0;
        const unsigned colour = unsigned(std::stoul(d.substr(cut + 1)));
        EXPECT_EQ(light[i].second, d.substr(0, cut + 1) + std::to_string(fixedFace ? colour : LightSchemeColour(colour)))
            << light[i].first;
    }
    // Applied, the status strip's text is as dark as in the dark scheme.
    EXPECT_EQ(LoadStyleTemplate(kShippedLightScheme, {}, kTemplateColours), 0);
    ColorProperty* statusText = data->FindColorEntry("状态条文本");
    ASSERT_NE(statusText, nullptr);
    EXPECT_EQ(statusText->crColor, 0u);
    // Applied, the ground is white.
    EXPECT_EQ(LoadStyleTemplate(kShippedLightScheme, {}, kTemplateColours), 0);
    ColorProperty* background = data->FindColorEntry("背景");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->crColor, 0xFFFFFFu);
    RestoreDefaultSettings();
}

TEST(KeySetTest, CapturedKeysShowTheirCombination)
{
    const struct {
        std::uint32_t vk;
        bool ctrl, shift, alt;
        const char* text;
    } cases[] = {
        {'A', false, true, false, "Shift+A"},   {plat::VK_F5, true, true, false, "Ctrl+Shift+F5"},
        {plat::VK_NUMPAD1, true, false, false, "Ctrl+1"}, {plat::VK_SPACE, true, false, false, ""},
        {0x60, true, false, false, ""},          {'X', false, false, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CKeySet::CaptureText(c.vk, c.ctrl, c.shift, c.alt), c.text) << c.text;
}

TEST_F(SystemSetProSheetTest, ARebindingLeavesTheOldKeyUnboundAlsoAfterReloading)
{
    ClearKeyTables();
    typed = {"../x", "我的键盘"};
    Open("OpenSystemSettings 30851", [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CKeyboardSet*>(sheet.FindPageById(CKeyboardSet::kTemplateId));
        if (!page) return int(plat::IDCANCEL);
        EXPECT_EQ(page->GetKeyList().getItemCount(), 9);
        auto* entry = reinterpret_cast<KeyPageInfo*>(page->GetKeyList().getItemData(4));
        entry->key = std::uint16_t(plat::VK_F5);
        page->OnSave();  // no keyboard chosen: asks for a name
        EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, std::uint16_t(plat::VK_F5))), 4);
        entry->key = std::uint16_t(plat::VK_F6);
        page->OnSave();
        typed = {"我的键盘"};
        page->OnSaveAs();  // a taken name is refused, then the prompt is cancelled
        EXPECT_EQ(page->GetNameCombo().getCount(), 1);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(shownBoxes, (std::vector<std::string>{"该命名已经存在，请重新输入", "该命名已经存在，请重新输入"}));
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, std::uint16_t(plat::VK_F5))), -1);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, std::uint16_t(plat::VK_F6))), 4);
    ASSERT_TRUE(LoadOrSaveKeyTemplate("我的键盘", kKeyTableLoad));
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, std::uint16_t(plat::VK_F5))), -1);
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, std::uint16_t(plat::VK_F6))), 4);
    ClearKeyTables();
}

TEST_F(SystemSetProSheetTest, ADoubleClickOnTheKeyListEditsTheMarkedRow)
{
    ClearKeyTables();
    Open("OpenSystemSettings 30851", [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CKeyboardSet*>(sheet.FindPageById(CKeyboardSet::kTemplateId));
        if (!page) return int(plat::IDCANCEL);
        plat::ListView& keys = page->GetKeyList();
        EXPECT_EQ(page->GetKeyImages().count(), 1);  // icon 10157 on every row
        plat::NmListView nm;
        nm.hdr.code = plat::NM_DBLCLK;
        nm.hdr.from = keys.id();
        nm.hdr.idFrom = CKeyboardSet::kListId;
        keys.setItemState(2, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        EXPECT_EQ(keys.getSelectionMark(), 2);
        page->send(plat::WM_NOTIFY, CKeyboardSet::kListId, reinterpret_cast<plat::LParam>(&nm.hdr));
        EXPECT_EQ(std::count(opened.begin(), opened.end(), "CKeySet"), 1);
        // A click or a key on the list does nothing.
        nm.hdr.code = plat::NM_CLICK;
        page->send(plat::WM_NOTIFY, CKeyboardSet::kListId, reinterpret_cast<plat::LParam>(&nm.hdr));
        EXPECT_EQ(std::count(opened.begin(), opened.end(), "CKeySet"), 1);
        return int(plat::IDCANCEL);
    });
    ClearKeyTables();
}

// The key dialog with its message filter in reach.
class KeySetProbe : public CKeySet {
public:
    using CKeySet::preTranslateMessage;
};

TEST(KeySetTest, OnlyKeysBoundForTheHotKeyEditAreCapturedWithCtrlOrShiftHeld)
{
    apptest::EnsurePlatformApp();
    KeySetProbe dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    plat::Window* hotKey = dialog.childById(CKeySet::kHotKeyEditId);
    plat::Window* spirit = dialog.childById(CKeySet::kSpiritEditId);
    ASSERT_NE(hotKey, nullptr);
    ASSERT_NE(spirit, nullptr);
    auto key = [&](plat::Window* target, std::uint32_t vk) {
        plat::Msg msg;
        msg.window = target->id();
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = vk;
        return dialog.preTranslateMessage(msg);
    };
    // Shift held: the hot-key edit shows the combination and still gets the key.
    plat::test::injectKey(dialog, plat::WM_KEYDOWN, plat::VK_SHIFT, plat::MK_SHIFT);
    ASSERT_LT(plat::getKeyState(plat::VK_SHIFT), 0);
    EXPECT_FALSE(key(hotKey, 'A'));
    EXPECT_EQ(hotKey->text(), "Shift+A");
    // The spirit edit types as it likes.
    EXPECT_FALSE(key(spirit, 'B'));
    EXPECT_EQ(spirit->text(), "");
    plat::test::injectKey(dialog, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    // Nothing held: plain typing, the text stays.
    ASSERT_GE(plat::getKeyState(plat::VK_SHIFT), 0);
    EXPECT_FALSE(key(hotKey, plat::VK_F5));
    EXPECT_EQ(hotKey->text(), "Shift+A");
}

// What a user's click does on the colour page's list: the press and release reach the
// swatch's handling through the list's own widget, so the palette opens from the swatch of
// the row selected when the page opened, and again after it was closed; a click on another
// row's swatch opens it for that row, a click on a row's text opens nothing.
TEST_F(SystemSetProSheetTest, ClicksOnTheColourListsSwatchesOpenThePaletteAlsoOnTheSelectedRow)
{
    Open("OpenSystemSettings 130", [&](CSystemSetProSheet& sheet) {
        auto* page = dynamic_cast<CDlgColorSetting*>(sheet.FindPageById(CDlgColorSetting::kColourPageId));
        CKtListBox& list = page->m_listBox;
        EXPECT_EQ(list.getCurSel(), 0);
        QWidget* vp = static_cast<QAbstractScrollArea*>(list.widget())->viewport();
        const auto click = [&](int row, bool onSwatch) {
            plat::Rect r;
            EXPECT_TRUE(list.getItemRect(row, &r));
            const QPointF local =
                vp->mapFrom(list.widget(), QPointF(onSwatch ? r.left + 5 : r.left + 120, (r.top + r.bottom) / 2));
            for (const auto& [type, button, held] :
                 {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
                QMouseEvent ev(type, local, vp->mapToGlobal(local), button, held, Qt::NoModifier);
                QApplication::sendEvent(vp, &ev);
            }
        };
        const auto paletteShown = [&] { return list.GetPalette() && list.GetPalette()->exists(); };
        const struct {
            int row;
            bool onSwatch, opens;
        } cases[] = {{0, true, true}, {0, true, true}, {1, false, false}, {1, true, true}, {2, true, true}};
        for (const auto& c : cases) {
            if (list.GetPalette()) list.GetPalette()->destroy();
            click(c.row, c.onSwatch);
            EXPECT_EQ(list.getCurSel(), c.row);
            EXPECT_EQ(paletteShown(), c.opens) << "row " << c.row << (c.onSwatch ? " swatch" : " text");
        }
        if (list.GetPalette()) list.GetPalette()->destroy();
        return int(plat::IDCANCEL);
    });
}

} // namespace SystemSetProSheetTest_local
