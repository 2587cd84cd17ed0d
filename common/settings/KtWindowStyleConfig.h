// Window styles of Setting/windowstyle.ini: the current style's templates, page and instrument.
#pragma once

#include "common/settings/KtConfigBase.h"
#include "common/instruments/CodeInfo.h"

#include <cstdint>
#include <string>

// The record LoadStyle fills.
struct WindowStyleInfo {
    std::string name;
    std::string colourTemplate;
    std::string hotKeyTemplate;
    std::string defaultPage;
    CodeInfo defaultInstrument;
    uint16_t indexBarMarket = 0x1000;
};

class CKtWindowStyleConfig : public CKtConfigBase {
public:
    // An empty path means Setting/windowstyle.ini.
    explicit CKtWindowStyleConfig(const std::string& path = {});
    ~CKtWindowStyleConfig() override;

    std::string GetFileName() override;

    std::string GetCurrentStyleName();
    bool LoadStyle(const std::string& styleName, WindowStyleInfo& info);
    bool LoadCurrentStyle(WindowStyleInfo& info);

private:
    std::string m_path;
};

// The process-wide instance, made on first use.
CKtWindowStyleConfig* GetWindowStyleConfig();
