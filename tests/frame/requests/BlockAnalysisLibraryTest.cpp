// The built formula library's block analysis over the terminal's child frame: opened through
// request kind 0xB00, its tabs are "所有板块" and the sections of the block definition files.
#include "frame/requests/FormulaRequests.h"

#include "common/blocks/BlockFiles.h"
#include "common/bindings/ExpressRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "frame/KtChildFrame.h"
#include "formula/engine/Expression.h"
#include "formula/engine/SharedObjectTable.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/TabCtrl.h"
#include "platform/system/Library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace blockanalysislibrarytest_local {

// The main window's part: "Compile Data" 0 without a table of its own, every other code to the
// child frame, as the main frame passes them.
class ForwardingMain : public plat::Window {
public:
    CKtChildFrame* frame = nullptr;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage("Compile Data")) return plat::Window::onMessage(msg, w, l);
        if (w == 0 || !frame) return 0;
        return frame->OnCompileData(w, l);
    }
};

class BlockAnalysisLibraryTest : public frametest::FrameTest {};

TEST_F(BlockAnalysisLibraryTest, TheTabsAreAllBlocksAndTheDefinitionFilesSections)
{
    frametest::WriteFile(BlockDefPath(), "[地区]\nA=\n[行业]\nB=\n");
    CKtChildFrame* frame = Open("blocks", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    ForwardingMain host;
    host.frame = frame;
    ASSERT_TRUE(host.create(plat::CreateParams{}));
    // The library takes over the engine's shared state; it is handed back before it is unloaded.
    struct EngineState {
        formula::CMapVariabile* formulas = formula::SharedFormulaMap();
        formula::CMapVariabile* variables = formula::SharedVariableMap();
        formula::CMapVariabile* functions = formula::SharedFunctionMap();
        ~EngineState()
        {
            formula::SetCompileDataSender({});
            formula::SetHostEntries(nullptr, nullptr);
            formula::SetSharedMaps(formulas, variables, functions);
        }
    };
    plat::Library library;
    EngineState engine;
    // The build puts the library into bin/, beside the tests' folder.
    const std::filesystem::path built =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "libQuillon.so";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "no built formula library at " << built;
    ASSERT_TRUE(library.load(built.string())) << library.error();
    using OpenCompileFn = std::intptr_t(std::intptr_t, int**, int);
    using OpenExpressFn = std::intptr_t(int, void*);
    using CloseFn = int(int);
    auto* openCompile = library.resolveFunction<OpenCompileFn>("OstOpenCompile");
    auto* openExpress = library.resolveFunction<OpenExpressFn>("OstOpenExpress");
    auto* close = library.resolveFunction<CloseFn>("OstCloseCompile");
    ASSERT_TRUE(openCompile && openExpress && close);
    ASSERT_NE(openCompile(std::intptr_t(host.id()), nullptr, 0), 0);
    ::ExpressRequest request;
    request.kind = 0xB00;
    CommSendRecord call;
    call.data = &request;
    openExpress(0, &call);
    auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(GetCompileWindows().blockAnalysis));
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dynamic_cast<plat::TabCtrl*>(dialog->item(1080));
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < tabs->getItemCount(); ++i) texts.push_back(tabs->getItemText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"所有板块", "地区", "行业"}));
    close(0);
    // The window went and told the frame, which let its tab list go.
    EXPECT_EQ(GetCompileWindows().blockAnalysis, 0u);
    EXPECT_EQ(GetBlockStatState().types, nullptr);
    host.destroy();
}

} // namespace blockanalysislibrarytest_local
