// What the block dialogs' tests share: a program folder with a block folder, a share market and
// a futures market, a child frame that records what it is told, a page with a current
// instrument, and a modal hook that runs a script per dialog and records the message boxes.
#pragma once

#include "host/Messages.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "frame/download/DownloadMessages.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListView.h"
#include "tests/common/TestAppServices.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "view/ViewCutPage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blocktest {

// The first-column texts of a list's rows.
inline std::vector<std::string> Rows(const plat::ListView& list)
{
    std::vector<std::string> out;
    for (int r = 0; r < list.getItemCount(); ++r) out.push_back(list.getItemText(r, 0));
    return out;
}

// A child frame that records the block notices and the drag records it is sent.
class ProbeFrame : public CKtChildFrame {
public:
    plat::LParam OnDownloadMessage(plat::WParam w, plat::LParam l) override
    {
        downloads.emplace_back(w, l);
        return 0;
    }
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
        drags.emplace_back(w, record ? record->GetText() : std::string());
        if (record) dragCodes.push_back(CodeInfo::fromBytes(record->code));
        return 0;
    }
    std::vector<std::pair<plat::WParam, plat::LParam>> downloads;
    std::vector<std::pair<plat::WParam, std::string>> drags;
    std::vector<CodeInfo> dragCodes;
};

// A page with a current instrument of the test's choice.
class StockPage : public CViewCutPage {
public:
    ~StockPage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return current; }
    plat::LParam OnOpenTreeTab(plat::WParam, plat::LParam l) override
    {
        tabs.push_back(l ? *reinterpret_cast<const std::string*>(l) : std::string());
        return 0;
    }
    StockUserInfo* current = nullptr;
    std::vector<std::string> tabs;
};

// A window that records "Compile Data" and answers what the test says.
class ParentProbe : public plat::Window {
public:
    bool Make()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 100, 100};
        return create(p);
    }
    std::vector<std::pair<plat::WParam, std::string>> told;
    plat::LParam answer = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        told.emplace_back(w, l ? *reinterpret_cast<const std::string*>(l) : std::string());
        return answer;
    }
};

// The modal hook: a script per dialog template (called on every round of that dialog, with
// the round's number from 0), message boxes recorded and answered.
struct ModalScript {
    std::map<std::uint32_t, std::function<int(plat::Dialog&, int round)>> dialogs;
    std::map<std::uint32_t, int> rounds;
    std::vector<std::string> boxes;
    std::vector<std::string> captions;
    int boxAnswer = plat::IDYES;
    int operator()(const plat::ModalRequest& r)
    {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) {
            boxes.push_back(r.text);
            captions.push_back(r.caption);
            return boxAnswer;
        }
        auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
        const auto it = dialogs.find(r.templateId);
        if (!dialog || it == dialogs.end()) return plat::IDCANCEL;
        return it->second(*dialog, rounds[r.templateId]++);
    }
};

// Shares 600000 + i named "股票i" (i from 0 to 29) and a futures market with the type "上海期货".
class BlockDialogTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app = std::make_unique<commontest::TestAppServices>();
        ClearAllBourses();
        std::vector<instrtest::WireStock> shares;
        for (int i = 0; i < 30; ++i) shares.push_back({"股票" + std::to_string(i), 0x1101, Code(i), 100, 0});
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 1, {{"A股", 0x1101, 30, 0}}, shares)),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("期货", 0x4100, 20240102, 2, {{"上海期货", 0x4101, 1, 0}},
                                                        {{"铜", 0x4101, "CU0", 100, 0}})),
                  nullptr);
        std::filesystem::create_directories(dir / "Block");
        frame = Open<ProbeFrame>("blocks", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<StockPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->SetFocusView(page.get());
        plat::setModalHook(std::ref(script));
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        page.reset();
        FrameTest::TearDown();
        ClearAllBourses();
        app.reset();
    }
    static std::string Code(int i)
    {
        const std::string n = std::to_string(i);
        return "6000" + std::string(2 - n.size(), '0') + n;
    }
    static StockUserInfo* Share(int i) { return FindStockByCodeText(Code(i), 0x1101, kFindByCode, false); }
    std::string BlockDir() const { return (dir / "Block").string() + "/"; }
    void WriteDefs(const std::string& user, const std::string& system)
    {
        frametest::WriteFile(dir / "Block" / kUserBlockDefFile, user);
        frametest::WriteFile(dir / "Block" / kBlockDefFile, system);
    }
    // A block of shares (numbers) and raw codes the table doesn't know.
    void WriteBlock(const std::string& name, const std::vector<int>& shares, const std::vector<CodeInfo>& unknown = {})
    {
        std::vector<CodeInfo> entries;
        for (int i : shares) entries.push_back(Share(i)->key);
        entries.insert(entries.end(), unknown.begin(), unknown.end());
        frametest::WriteFile(dir / "Block" / (name + ".blk"), BlockImageOf(entries));
    }
    std::vector<CodeInfo> Entries(const std::string& name)
    {
        std::string bytes;
        plat::readFile(BlockFilePath(name), bytes);
        return BlockEntriesOf(bytes);
    }
    std::vector<StockUserInfo*> Stocks(const std::string& name)
    {
        std::vector<StockUserInfo*> out;
        ReadBlockFile(&out, name, 0, nullptr, nullptr);
        return out;
    }
    bool HasBlockFile(const std::string& name) { return plat::fileExists(BlockFilePath(name)); }
    std::vector<std::string> Keys(const std::string& section, const std::string& file)
    {
        return plat::profile::keyNames(section, BlockDir() + file);
    }
    std::vector<plat::WParam> BlockNotices() const
    {
        std::vector<plat::WParam> out;
        for (const auto& [w, l] : frame->downloads)
            if (l == 0) out.push_back(w);
        return out;
    }

    std::unique_ptr<commontest::TestAppServices> app;
    ProbeFrame* frame = nullptr;
    std::unique_ptr<StockPage> page;
    ModalScript script;
};

} // namespace blocktest
