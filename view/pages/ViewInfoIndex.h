// The page "历史信息地雷": the info mines of the page's instrument grouped by day, newest first,
// from the after-hours information index; a double-click opens the item in the info browser.
// It lists favourite and search records too, adds items to the favourites and deletes
// favourite records.
#pragma once

#include "common/InfoIndexFile.h"
#include "host/CommandIds.h"
#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COstListCtrlBase;
class CViewInfo;
struct StockUserInfo;

inline constexpr const char* kInfoMineKeyPattern = "%s盘后资讯路径";

class CViewInfoIndex : public CViewCutPage {
public:
    static constexpr std::uint32_t kListId = 30776;
    static constexpr int kListType = 21;
    static constexpr int kInfoKind = 105;
    static constexpr int kTitleHeight = 20;

    CViewInfoIndex();
    ~CViewInfoIndex() override;

    // Lists the records (favourite records, a flat array or date groups); the record to select
    // (else the first item) is made visible, selected and focused.
    void ShowInfoItems(const std::string& keyPattern, const void* select, const StockUserInfo* stock,
                       const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                       const std::string& caption, const std::string& section, const std::string& key,
                       const std::string& iniFile, const std::vector<InfoIndexRecord>* favourites, int listMode);
    // The current child frame's info page (asked with "Info Module Operate Message"), or null.
    CViewInfo* AskInfoPage(int n);
    // Shows the pending record in the frame's info page (its 0x503).
    void SendPageRequest();

    // Page commands and their states; 1 when the command was taken.
    int OnPageCommand(std::uint32_t id);
    bool OnUpdatePageCommand(std::uint32_t id) const;

    COstListCtrlBase* GetList() const { return m_pList.get(); }
    const StockUserInfo* GetInstrument() const { return m_pStock.get(); }
    const std::vector<InfoDateGroup>* GetInfoMineList() const { return m_pInfoMines.get(); }
    const void* GetPendingRecord() const { return m_pPending; }
    const std::string& GetTitle() const { return m_strTitle; }
    const InfoIndexRecord* GetItemRecord(int index) const;
    int GetItemImage(int index) const;
    char GetListModeChar() const { return m_cListMode; }

    // The page takes the instrument (made zeroed on first use); 1.
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // The after-hours index request of the instrument (looked up from the page code when the
    // page has none yet), kept by the page until its next request.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // An index answer of this page for its instrument lists its days; -1 then, -2 for no answer.
    int OnAcceptData(int code, const CommEventRecord* record) override;
    int RefreshPage(int code, int arg) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override;
    // The title text and the info kind, then the code record.
    void SerializeSubView(plat::Archive& ar) override;
    void onInitialUpdate() override;

    // What the user is asked (tests answer).
    virtual bool AskYesNo(const std::string& text, const std::string& caption);
    virtual void ShowMessage(const std::string& text, const std::string& caption);

protected:
    void onDraw(plat::Dc& dc) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::LParam OnListNotify(plat::WParam w, plat::LParam l);
    void ApplyListLook(bool showHeader);
    void AddToFavourites();
    void DeleteFavourites();
    std::vector<int> SelectedItems() const;
    StockUserInfo* EnsureInstrument();

    std::unique_ptr<COstListCtrlBase> m_pList;
    const void* m_pPending = nullptr;
    std::vector<std::unique_ptr<InfoIndexRecord>> m_listed;
    std::unique_ptr<StockUserInfo> m_pStock;
    std::string m_strKeyPattern, m_strSection, m_strKey, m_strIniFile;
    char m_cListMode = '-';
    std::unique_ptr<std::vector<InfoDateGroup>> m_pInfoMines;
    plat::Rect m_rcTitle;
    std::string m_strTitle = "历史信息地雷";
    int m_nInfoKind = kInfoKind;
    std::vector<std::uint8_t> m_lastRequest;
    // The page lays nothing out before its first initial update.
    bool m_bLaidOut = false;
};

// Registers the page by its class name for page files.
void RegisterInfoIndexViewClass();
