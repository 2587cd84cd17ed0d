// A trading-system test as the terminal runs it: the built formula library opens its wizard
// through OstOpenExpress 0x950, and the run's bars and lines come from the program's own formula
// calculator (code 0x42) over a day file of 600000.
#include "common/FolderBuilder.h"
#include "common/bindings/ExpressRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/PublicData.h"
#include "formula/data/LineCondition.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/SharedObjectTable.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Archive.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/Library.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "tests/chart/FormulaCalcTestSupport.h"
#include "tests/frame/requests/RequestTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef ORVEX_QUILLON_LIB

namespace tradetestruntest_local {

using OpenCompileFn = std::intptr_t(std::intptr_t, int**, int);
using CloseFn = int(int);
using OpenExpressFn = std::intptr_t(int, void*);

constexpr int kWizardTemplate = 392;
constexpr plat::WParam kWizardNext = 12324;
constexpr plat::WParam kWizardRun = 12325;
constexpr std::uint32_t kReportControl = 50004;

// The main frame's part of the conversation: code 0 is the shared-object table, every other
// code goes to the current child frame.
class MainStandIn : public plat::Window {
public:
    CKtChildFrame* child = nullptr;
    std::vector<plat::WParam> codes;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage("Compile Data")) return plat::Window::onMessage(msg, w, l);
        codes.push_back(w);
        if (w == 0) return reinterpret_cast<plat::LParam>(&GetPublicData()->GetSharedObjects());
        return child ? child->OnCompileData(w, l) : 0;
    }
};

class TradeTestRunTest : public requesttest::RequestFrameTest, public screeningtest::ScreeningStore {
protected:
    void SetUp() override
    {
        RequestFrameTest::SetUp();
        ScreeningStore::SetUp({"600000"});
        SetFormulaRequestServicesForTests(nullptr);
        CPublicData* data = GetPublicData();
        ASSERT_NE(data, nullptr);
        savedShared = data->GetSharedObjects();
        formula::SharedObjectTable table;
        table.formulas = &formulas;
        table.variables = &variables;
        table.functions = &functions;
        data->GetSharedObjects() = table.ToEntries();
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        main.child = frame;
        ASSERT_TRUE(library.load(ORVEX_QUILLON_LIB)) << library.error();
        openCompile = library.resolveFunction<OpenCompileFn>("OstOpenCompile");
        close = library.resolveFunction<CloseFn>("OstCloseCompile");
        openExpress = library.resolveFunction<OpenExpressFn>("OstOpenExpress");
        ASSERT_TRUE(openCompile && close && openExpress);
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        if (close) close(0);
        // The sender the library set is the library's code: it goes before the library is unloaded.
        formula::SetCompileDataSender({});
        main.destroy();
        if (CPublicData* data = GetPublicData()) data->GetSharedObjects() = savedShared;
        ScreeningStore::TearDown();
        RequestFrameTest::TearDown();
    }
    // The settings the wizard's test starts from (exchsetting.cfg, in the library's order): the
    // formula, a buy on its ENTER line above 0, a drawdown close, one stock per model, and no
    // optimisation.
    static void WriteTestSettings(const std::string& formula, std::uint8_t kind, const std::string& code)
    {
        plat::Archive ar;
        ar.writeString(formula);
        ar.writeU8(kind);
        ar.writeI32(1);  // ex-rights
        ar.writeI32(6);  // day bars
        ar.writeI32(400);  // test days
        ar.writeI32(20240101);
        ar.writeI32(20241231);
        ar.writeI32(0);
        ar.writeString("ENTER");
        formula::LineCondition above;
        above.kind = 0;
        above.value1 = "0";
        above.Serialize(ar);
        ar.writeI16(0);
        ar.writeF32(30.0f);
        ar.writeI16(0);
        ar.writeF32(50.0f);
        ar.writeI32(0);
        ar.writeI16(10);
        // The close rules: only the drawdown, which closes that only rise never meet (the close
        // page lets no test go without a rule).
        for (std::int32_t on : {0, 0, 0, 1, 0}) ar.writeI32(on);
        for (float f : {20.0f, 10.0f, 4.0f}) ar.writeF32(f);
        for (std::int16_t v : {4, 4, 10, 20}) ar.writeI16(v);
        ar.writeI32(1);  // per stock
        ar.writeI16(30);
        ar.writeI32(1);
        ar.writeI16(10);
        ar.writeI32(1);
        ar.writeI32(0);
        ar.writeF64(100000.0);
        formula::SingleSelCondition sort;
        sort.Serialize(ar);
        ar.writeI32(1);
        ar.writeGbkBytes(code);
        ar.writeU16(0x1101);
        ar.writeF64(0.0035);
        ar.writeI32(0);  // no parameter ranges
        ar.writeI32(0);
        ar.writeGbkBytes("");
        ASSERT_TRUE(ar.saveToFile(GetUserDataPath(kFolderSetting) + "exchsetting.cfg"));
    }

    MainStandIn main;
    plat::Library library;
    OpenCompileFn* openCompile = nullptr;
    CloseFn* close = nullptr;
    OpenExpressFn* openExpress = nullptr;
    std::vector<void*> savedShared;
};

} // namespace tradetestruntest_local
using namespace tradetestruntest_local;

TEST_F(TradeTestRunTest, AWizardOpenedByTheProgramRunsOverTheCalculatorsBarsToASummaryOfOneStock)
{
    // Thirty day bars of 600000 from 2024-05-01, each closing above its open.
    WriteDays("600000", Closes(30, 10.0, 0.1));
    Add("TS", 4, "ENTER:CLOSE>OPEN;");
    WriteTestSettings("TS", 4, "600000");
    ASSERT_NE(openCompile(static_cast<std::intptr_t>(main.id()), nullptr, 0), 0);

    std::vector<std::string> shown;  // modal windows other than the wizard, by caption and text
    std::string runButton, title, report;
    bool wizardSeen = false;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.templateId != kWizardTemplate) {
            shown.push_back(r.caption + "|" + r.text);
            return plat::IDOK;
        }
        wizardSeen = true;
        plat::Window* wizard = plat::Window::fromId(r.window);
        if (!wizard) return plat::IDCANCEL;
        auto buttonText = [wizard] {
            plat::Window* button = wizard->childById(std::uint32_t(kWizardRun));
            return button ? button->text() : std::string();
        };
        for (int step = 0; step < 4; ++step) wizard->send(plat::WM_COMMAND, kWizardNext, 0);
        wizard->send(plat::WM_COMMAND, kWizardRun, 0);
        // Served until the run's end notice has been handled and its result window is up.
        plat::WindowId result = 0;
        for (int i = 0; i < 4000 && !result && shown.empty(); ++i) {
            plat::App::processEvents(5);
            if (buttonText() != "停止") result = plat::findWindow("", "交易系统-TS无参数-评测结果");
        }
        runButton = buttonText();
        if (plat::Window* window = plat::Window::fromId(result)) {
            title = window->text();
            if (plat::Window* text = window->childById(kReportControl)) report = text->text();
        }
        return plat::IDCANCEL;
    });
    ::ExpressRequest request;
    request.kind = 0x950;
    CommSendRecord call;
    call.data = &request;
    EXPECT_EQ(openExpress(0, &call), 0);
    ASSERT_TRUE(wizardSeen);
    EXPECT_TRUE(shown.empty()) << shown.front();
    // The stock was asked of the program's calculator.
    EXPECT_NE(std::find(main.codes.begin(), main.codes.end(), plat::WParam(0x42)), main.codes.end());
    EXPECT_EQ(runButton, "执行");
    EXPECT_EQ(title, "交易系统-TS无参数-评测结果");
    EXPECT_NE(report.find("共1支"), std::string::npos) << report;
}

#endif
