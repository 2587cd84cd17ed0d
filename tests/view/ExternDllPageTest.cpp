// The plug-in page: binds the test plug-in's exports from the ExternDll folder, shows its view
// over the view rectangle, passes instruments, deletes the view once, and refuses libraries
// from anywhere else.
#include "view/containers/ViewExternDllPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstring>
#include <filesystem>

#include "ViewTestSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "fixtures/view/XktPluginTestState.h"
#include "view/containers/SplitViewRecord.h"
#include "platform/base/BinaryRecord.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/system/Library.h"
#include "platform/ui/ModalHook.h"

namespace externdllpage_local {

namespace fs = std::filesystem;

class ExternDllPageTest : public viewtest::ProgramDirTest {
protected:
    // Copies a built plug-in into ExternDll under that name; the test holds it loaded too, so
    // its recorded calls can be read after the page is gone.
    XktTestState* InstallPlugin(const char* built, const std::string& name)
    {
        const fs::path dll = m_dir / "ExternDll";
        fs::create_directories(dll);
        fs::copy_file(built, dll / name, fs::copy_options::overwrite_existing);
        if (!m_lib.load((dll / name).string())) return nullptr;
        auto* state = m_lib.resolveFunction<XktTestState*()>("XKT_TestState");
        return state ? state() : nullptr;
    }
    bool CreatePage(CViewExternDllPage& page, const char* fileName)
    {
        std::snprintf(m_record.szFileName, sizeof m_record.szFileName, "%s", fileName);
        page.SetSplitRecord(&m_record);
        return page.createView(m_top, {0, 0, 300, 200}, 1, nullptr);
    }
    plat::Library m_lib;
    SplitViewRecord m_record;
};

TEST_F(ExternDllPageTest, BindsTheExportsShowsTheViewAndDeletesItOnce)
{
    XktTestState* state = InstallPlugin(ORVEX_XKT_PLUGIN, "plugin.so");
    ASSERT_NE(state, nullptr) << m_lib.error();
    {
        CViewExternDllPage page;
        ASSERT_TRUE(CreatePage(page, "plugin.so"));
        page.onInitialUpdate();
        ASSERT_TRUE(page.IsPluginLoaded());
        EXPECT_EQ(page.GetDllPath(), (m_dir / "ExternDll" / "plugin.so").string());
        EXPECT_EQ(state->creates, 1);
        EXPECT_EQ(state->page, static_cast<void*>(static_cast<CViewCutPage*>(&page)));
        EXPECT_EQ(state->parent, nullptr);
        ASSERT_TRUE(page.HasPluginWindow());
        page.onInitialUpdate();  // a view exists: not asked again
        EXPECT_EQ(state->creates, 1);

        // After a resize the plug-in's view covers the view rectangle.
        page.moveWindow({0, 0, 360, 250}, true);
        plat::App::processEvents(20);
        QWidget* view = state->view;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(QRect(view->mapTo(page.widget(), QPoint(0, 0)), view->size()), QRect(0, 0, 360, 250));
        // And shows there: the plug-in paints its view blue.
        const QImage shot = page.widget()->grab().toImage();
        int blue = 0, total = 0;
        for (int y = 5; y < shot.height(); y += 10)
            for (int x = 5; x < shot.width(); x += 10, ++total)
                if ((shot.pixel(x, y) & 0xFFFFFF) == 0x0000FF) ++blue;
        EXPECT_EQ(blue, total);

        // The plug-in's notice makes the page the active one of its frame.
        page.SetViewState(0x1000000);
        page.send(plat::registerMessage("DLL MSG NOTIFY"), 110025, 0);
        EXPECT_EQ(page.Steps().activateClicks, 0);
        page.send(plat::registerMessage("DLL MSG NOTIFY"), kDllNotifyActivate, 0);
        EXPECT_EQ(page.Steps().activateClicks, 1);

        // An instrument change passes the low 16 bits of the flags and the 52-byte image.
        StockUserInfo stock;
        stock.key = CodeInfo(0x1101, "600000");
        stock.setName("浦发银行");
        stock.preClose = 1234;
        EXPECT_EQ(page.ShowStock(&stock, 0x12340005, 77, 9), 1);
        EXPECT_EQ(state->stockCalls, 1);
        EXPECT_EQ(state->stockView, view);
        EXPECT_EQ(state->kind, 5);
        EXPECT_EQ(state->value, 77);
        plat::RecordWriter image;
        stock.WriteImage(image);
        ASSERT_EQ(image.data().size(), 52u);
        EXPECT_EQ(std::memcmp(state->record, image.data().data(), 52), 0);
        EXPECT_EQ(page.GetCurrentCode()->market, stock.key.market);
        EXPECT_EQ(page.ShowStock(nullptr, 1, 0, 0), 0);
        EXPECT_EQ(state->stockCalls, 1);

        page.PassNewsData("快讯");
        EXPECT_EQ(state->news, "快讯");

        SplitViewRecord out;
        std::memset(out.szFileName, 'x', sizeof out.szFileName);
        page.FillSplitRecord(&out, 1);  // a non-zero flag writes nothing
        EXPECT_EQ(out.szFileName[0], 'x');
        page.FillSplitRecord(&out, 0);
        EXPECT_STREQ(out.szFileName, "plugin.so");

        page.destroy();
        EXPECT_EQ(state->deletes, 1);
        EXPECT_FALSE(state->deletedHadParent);  // given back before the plug-in deleted it
    }
    EXPECT_EQ(state->deletes, 1);  // the destructor does not ask again
}

TEST_F(ExternDllPageTest, MessageReleasesTheViewOnce)
{
    XktTestState* state = InstallPlugin(ORVEX_XKT_PLUGIN, "plugin.so");
    ASSERT_NE(state, nullptr);
    CViewExternDllPage page;
    ASSERT_TRUE(CreatePage(page, "plugin.so"));
    page.onInitialUpdate();
    ASSERT_TRUE(page.HasPluginWindow());
    EXPECT_EQ(page.send(kMsgReleasePageContent), 0);
    EXPECT_EQ(state->deletes, 1);
    EXPECT_FALSE(page.HasPluginWindow());
    page.destroy();
    EXPECT_EQ(state->deletes, 1);
}

TEST_F(ExternDllPageTest, ALibraryWithoutAViewLoadsAndShowsNothing)
{
    ASSERT_NE(InstallPlugin(ORVEX_XKT_PLUGIN_NOVIEW, "noview.so"), nullptr);
    CViewExternDllPage page;
    ASSERT_TRUE(CreatePage(page, "noview.so"));
    page.onInitialUpdate();
    EXPECT_TRUE(page.IsPluginLoaded());
    EXPECT_FALSE(page.HasPluginWindow());
    page.invalidate();
    plat::App::processEvents(20);  // painting tries again, harmlessly
    EXPECT_FALSE(page.HasPluginWindow());
    EXPECT_FALSE(page.PluginHost().exists());
}

TEST_F(ExternDllPageTest, ASplitRecordNamingAnotherFolderLoadsNothing)
{
    fs::create_directories(m_dir / "x");
    fs::copy_file(ORVEX_XKT_PLUGIN, m_dir / "x.so");
    for (const char* name : {"../x.so", "/tmp/x.so", "", "a/../../x.so"}) {
        CViewExternDllPage page;
        ASSERT_TRUE(CreatePage(page, name));
        EXPECT_FALSE(page.LoadPlugin()) << name;
        EXPECT_TRUE(page.GetDllPath().empty()) << name;
        EXPECT_FALSE(page.IsPluginLoaded()) << name;
    }
}

TEST_F(ExternDllPageTest, WithoutAPathTheRedPromptShowsTwentyPixelsDown)
{
    CViewExternDllPage page;
    ASSERT_TRUE(page.createView(m_top, {0, 0, 300, 200}, 1, nullptr));
    page.onInitialUpdate();
    plat::App::processEvents(20);
    const QImage shot = page.widget()->grab().toImage();
    int firstRedRow = -1, red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                if (firstRedRow < 0) firstRedRow = y;
                ++red;
            }
    EXPECT_GT(red, 20);
    EXPECT_GE(firstRedRow, 20);
    EXPECT_LT(firstRedRow, 60);
}

TEST_F(ExternDllPageTest, APickedLibraryMustComeFromExternDllAndBeConfirmed)
{
    XktTestState* state = InstallPlugin(ORVEX_XKT_PLUGIN, "picked.so");
    ASSERT_NE(state, nullptr);
    fs::copy_file(ORVEX_XKT_PLUGIN, m_dir / "elsewhere.so");
    CViewExternDllPage page;
    ASSERT_TRUE(page.createView(m_top, {0, 0, 300, 200}, 1, nullptr));
    std::string filter, startDir;
    auto pick = [&](const std::string& path) {
        return [&, path](const plat::ModalRequest&) {
            auto* dialog = static_cast<plat::FileDialog*>(plat::CommonDialog::running());
            if (!dialog) return plat::IDCANCEL;
            filter = dialog->filters().empty() ? "" : dialog->filters().front().second;
            startDir = dialog->initialDir();
            dialog->setAnswer(path);
            return plat::IDOK;
        };
    };
    // From another folder: refused with a message, nothing loaded.
    plat::pushModalAnswer(pick((m_dir / "elsewhere.so").string()));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    page.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(10, 10));
    EXPECT_EQ(filter, "*.so");
    EXPECT_EQ(fs::path(startDir), m_dir / "ExternDll" / "");
    EXPECT_TRUE(page.GetDllPath().empty());
    EXPECT_FALSE(page.IsPluginLoaded());
    // From ExternDll but not confirmed.
    plat::pushModalAnswer(pick((m_dir / "ExternDll" / "picked.so").string()));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDNO; });
    page.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(10, 10));
    EXPECT_FALSE(page.IsPluginLoaded());
    // Confirmed: loaded and shown.
    plat::pushModalAnswer(pick((m_dir / "ExternDll" / "picked.so").string()));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDYES; });
    page.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(10, 10));
    EXPECT_TRUE(page.IsPluginLoaded());
    EXPECT_TRUE(page.HasPluginWindow());
    EXPECT_EQ(state->creates, 1);
    plat::clearModalAnswers();
}

}  // namespace externdllpage_local
