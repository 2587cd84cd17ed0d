#include "quote/KtExchangeRate.h"

#include "common/FolderBuilder.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "quote/GridHost.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kCurrencyIconFace = 6;
constexpr const char* kUsdCode = "USD";

std::unique_ptr<CKtExchangeRate>& exchangeRate()
{
    static std::unique_ptr<CKtExchangeRate> list;
    return list;
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int i = 0; i < n && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

} // namespace

CKtExchangeRate* GetExchangeRate() { return exchangeRate().get(); }

CKtExchangeRate* EnsureExchangeRate()
{
    if (!exchangeRate()) exchangeRate() = std::make_unique<CKtExchangeRate>();
    return exchangeRate().get();
}

void ReleaseExchangeRate() { exchangeRate().reset(); }

CKtExchangeRate::CKtExchangeRate()
{
    LoadCurrencyList();
    LoadCurrencySymbols();
    LoadCurrencyIcons();
}

std::string CKtExchangeRate::GetWhhlPath() { return GetUserDataPath(kFolderSetting) + "UserSeting/WHHL.ini"; }

std::string CKtExchangeRate::GetSymbolPath() { return GetUserDataPath(kFolderSetting) + "UserSeting/Symbol.ini"; }

std::string CKtExchangeRate::GetIconFolder() { return GetSkinFolder(kCurrencyIconFace, 0) + "images"; }

void CKtExchangeRate::LoadCurrencyList()
{
    if (!currencyList.empty() || !rateItems.empty()) return;
    const std::string file = GetWhhlPath();
    for (const std::string& key : plat::profile::keyNames(kCurrencySectionUsd, file)) {
        const std::string value = plat::profile::readString(kCurrencySectionUsd, key, "", file);
        const std::vector<std::string> parts = SplitAt(value, ',');
        if (parts.size() != 3) continue;
        WhhlInfo info;
        info.code = parts[0];
        info.text = parts[1];
        info.key = key;
        info.inverse = static_cast<std::int16_t>(std::atoi(parts[2].c_str()));
        currencyList.push_back(std::move(info));
    }
    displayPosition = plat::profile::readInt(kCurrencyPosSection, kCurrencyPosKey, 0, file);
    std::vector<StockUserInfo*> block;
    if (IsUsableBlockName(kForexRateBlock)) ReadBlockFile(&block, kForexRateBlock, 0, nullptr, nullptr);
    for (const StockUserInfo* stock : block)
        if (stock) rateItems.push_back(WHHLStockItem{stock->key, 1.0, 0.0});
}

void CKtExchangeRate::LoadCurrencySymbols()
{
    // The file may be UTF-16 text (written by the wide profile functions); the reader takes it.
    const std::string file = GetSymbolPath();
    for (WhhlInfo& info : currencyList)
        info.symbol = FirstChars(plat::profile::readString(kCurrencySymbolSection, info.code, "", file),
                                 kCurrencySymbolChars);
}

void CKtExchangeRate::LoadCurrencyIcons()
{
    const std::string folder = GetIconFolder();
    for (const plat::DirEntry& entry : plat::listDir(folder, "*.*")) {
        if (entry.isDir) continue;
        CurrencyIcon icon;
        const std::vector<std::string> parts = SplitAt(entry.name, '_');
        if (parts.size() == 3) icon.name = parts[1];
        if (!icon.image.load(folder + "/" + entry.name)) icon.image = plat::Image();
        icons[icon.name] = std::move(icon);
    }
}

double CKtExchangeRate::RateDivisorOf(int unit) { return PriceDivisorOfUnit(unit); }

const CKtExchangeRate::CurrencyIcon* CKtExchangeRate::FindIcon(const std::string& name) const
{
    const auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

const CKtExchangeRate::WhhlInfo* CKtExchangeRate::GetDisplayCurrency() const
{
    if (displayPosition < 0 || displayPosition >= static_cast<int>(currencyList.size())) return nullptr;
    return &currencyList[static_cast<std::size_t>(displayPosition)];
}

double CKtExchangeRate::GetDisplayRate(std::string* symbol) const
{
    if (symbol) symbol->clear();
    const WhhlInfo* currency = GetDisplayCurrency();
    if (!currency) return 0.0;
    for (const WHHLStockItem& item : rateItems) {
        if (item.code.codeText().substr(0, CodeInfo::kCodeLength) != currency->code.substr(0, CodeInfo::kCodeLength))
            continue;
        if (symbol) *symbol = currency->symbol;
        return item.current;
    }
    return 0.0;
}

void CKtExchangeRate::UpdateRate(const CodeInfo* code, const std::int32_t* price, PageFrame* frame)
{
    if (!frame || !code || code->market == 0) return;
    const std::string text = code->codeText();
    if (text.empty()) return;
    int currency = -1;
    for (std::size_t i = 0; i < currencyList.size() && currency < 0; ++i)
        if (currencyList[i].code == text) currency = int(i);
    if (currency < 0) return;
    WHHLStockItem* item = nullptr;
    for (WHHLStockItem& candidate : rateItems)
        if (!item && candidate.code.codeText() == text) item = &candidate;
    if (!item) return;
    const bool inverse = currencyList[std::size_t(currency)].inverse != 0;
    if (text == kUsdCode) {
        item->current = 1.0;
    } else {
        const double d = GetBoursePriceDivisor(code);
        const std::int32_t p = price ? *price : 0;
        if (p != 0) {
            item->current = inverse ? 1.0 / (double(p) / d) : double(p) / d;
        } else {
            // The previous close of the first rate item of the code that the stock table knows.
            std::int32_t close = 0;
            for (const WHHLStockItem& candidate : rateItems) {
                if (candidate.code.codeText() != text) continue;
                if (const StockUserInfo* stock = FindStockByCodeInfo(&candidate.code, false)) {
                    close = stock->preClose;
                    break;
                }
            }
            if (close != 0) item->current = inverse ? 1.0 / (double(close) / d) : double(close) / d;
        }
    }
    // A ratio against a rate of 0 would rescale every shown price without end.
    if (currency == displayPosition && item->previous > 0) NotifyRateChange(frame, item->current / item->previous);
    item->previous = item->current;
}

void CKtExchangeRate::NotifyRateChange(PageFrame* frame, double ratio)
{
    if (!frame || !(ratio > 0)) return;
    GridHost* host = GetGridHost();
    if (!host) return;
    host->ApplyFrameExchangeRate(frame, ratio);
}

// --- pushed quotes from the frame's answer handler ---

void CKtExchangeRate::OnPushedQuote(const std::uint8_t* record, PageFrame* frame)
{
    if (!record) return;
    ++m_nPushedQuotes;
    const CodeInfo code = CodeInfo::fromBytes(record);
    const std::int32_t price = std::int32_t(std::uint32_t(record[8]) | (std::uint32_t(record[9]) << 8) |
                                            (std::uint32_t(record[10]) << 16) | (std::uint32_t(record[11]) << 24));
    UpdateRate(&code, &price, frame);
}
