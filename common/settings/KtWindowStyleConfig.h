// Window styles of Setting/windowstyle.ini: the current style's templates, page and instrument.
#pragma once

#include "data/instruments/CodeInfo.h"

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

class CKtWindowStyleConfig {
public:
    // An empty path means Setting/windowstyle.ini.
    explicit CKtWindowStyleConfig(const std::string& path = {});
    virtual ~CKtWindowStyleConfig();

    // The ini operations on the object's file.
    virtual int GetInt(const std::string& section, const std::string& key, int def);
    virtual bool WriteInt(const std::string& section, const std::string& key, int value);
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const char* def);
    virtual bool WriteString(const std::string& section, const std::string& key,
                             const std::string& text);
    // A value in the two-letters-per-byte form; false with an empty result for an empty value.
    virtual bool GetBinary(const std::string& section, const std::string& key,
                           std::string& bytes);
    virtual bool WriteBinary(const std::string& section, const std::string& key,
                             const std::string& bytes);
    virtual std::string GetFileName();

    std::string GetCurrentStyleName();
    bool LoadStyle(const std::string& styleName, WindowStyleInfo& info);
    bool LoadCurrentStyle(WindowStyleInfo& info);

private:
    std::string m_path;
};

// The process-wide instance, made on first use.
CKtWindowStyleConfig* GetWindowStyleConfig();
