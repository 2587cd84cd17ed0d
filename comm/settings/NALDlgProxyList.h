// The proxy list: named proxies of Communication.ini, one of them the proxy in use.
#pragma once

#include "comm/settings/ListRows.h"
#include "common/settings/CommSettingsRecords.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class ListView;
}

inline constexpr std::uint32_t kIddProxyList = 11020;

class CDlgProxySetting;

class NALDlgProxyList : public COstBaseDialog, public CListEditing {
public:
    explicit NALDlgProxyList(plat::Window* parent);

    plat::ListView* List() const;
    bool InUse(int row) const;

    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnSetDefault() override;
    void UpdateButtons() override;

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    int InsertRow(int at, const std::string& section, const ProxyInfo& proxy, bool inUse);
    // The dialog's fields into the record, each cut to its field.
    static void StoreDialogFields(ProxyInfo& proxy, const CDlgProxySetting& dlg);

    plat::ImageList m_images;
};
