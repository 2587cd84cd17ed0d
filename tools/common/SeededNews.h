// The seeded flash news of the news stand-ins: what a feed publishes at a minute, shared by the
// push server (items as they come) and the web service (the items of earlier minutes asked
// back), so that an item asked back reads as it read when it was pushed. Headlines of a market
// day in its sessions (turnover, fund flows, sectors, bond futures, the currency), of the markets
// that trade outside them (the currency offshore, oil, gold, the dollar), their figures varied by
// the minute; economic data for the month before the moment's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace standin {

struct SeededFlash {
    std::string title;  // UTF-8
    bool brief = true;  // a short item, else a long one
    int level = 1;      // importance 1-3
    int kind = 0;       // the feed's type 0-3
};

struct SeededFigure {
    std::string country, name, period;  // UTF-8; the period a month ("12月")
    std::string current, previous, forecast, analysis;
    int level = 1;
};

namespace news {

inline std::uint32_t Mix(std::uint32_t seed, std::uint64_t minute)
{
    std::uint64_t h = (std::uint64_t(seed) << 32) ^ minute ^ 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return std::uint32_t(h);
}

inline std::string Fixed(double v, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

inline const char* const kSectors[] = {"券商", "半导体", "新能源汽车", "医药", "白酒", "银行", "有色金属", "光伏"};

} // namespace news

// Whether a moment (seconds since 1970) falls in a trading session: 09:30-11:30 or 13:00-15:00
// market time (UTC+8), Monday to Friday.
inline bool InSession(std::int64_t moment)
{
    const std::time_t t = std::time_t(moment + 8 * 3600);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const int m = tm.tm_hour * 60 + tm.tm_min;
    return tm.tm_wday >= 1 && tm.tm_wday <= 5 && ((m >= 570 && m < 690) || (m >= 780 && m < 900));
}

// The flash item published at the minute of a moment (seconds since 1970): in a session what
// the market does, outside it the markets that trade then and the day's figures. A feed that
// publishes more than one in a minute gives the later ones variants 1, 2, … of their own.
inline SeededFlash SeededFlashAt(std::uint32_t seed, std::int64_t moment, int variant = 0)
{
    std::uint32_t h = news::Mix(seed, std::uint64_t(moment / 60));
    if (variant > 0) h = news::Mix(h, std::uint64_t(variant));
    const std::uint32_t v = h >> 8;
    const std::string sector = news::kSectors[v % 8];
    const bool up = v % 2 != 0;
    SeededFlash item;
    item.level = int(h % 3) + 1;
    item.kind = int((h >> 4) % 4);
    item.brief = (h >> 6) % 4 != 0;
    if (!InSession(moment)) {
        switch ((h >> 12) % 5) {
        case 0: item.title = "离岸人民币兑美元报" + news::Fixed(7.05 + (v % 200) / 10000.0, 4); break;
        case 1: item.title = std::string("国际油价") + (up ? "收涨" : "收跌") + news::Fixed((1 + v % 300) / 100.0, 2) + "%"; break;
        case 2:
            item.title = std::string("现货黄金") + (up ? "涨" : "跌") + news::Fixed((1 + v % 150) / 100.0, 2) + "%，报" +
                         std::to_string(2300 + v % 400) + "美元/盎司";
            break;
        case 3:
            item.title = std::string("两市融资余额较上一交易日") + (up ? "增加" : "减少") + std::to_string(10 + v % 90) + "亿元";
            break;
        default:
            item.title = std::string("美元指数") + (up ? "涨" : "跌") + news::Fixed((1 + v % 80) / 100.0, 2) + "%，报" +
                         news::Fixed(100 + (v % 800) / 100.0, 2);
            break;
        }
        return item;
    }
    const std::time_t t = std::time_t(moment + 8 * 3600);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const char* part = tm.tm_hour < 12 ? "早盘" : "午后";
    switch ((h >> 12) % 8) {
    case 0: item.title = "沪深两市成交额突破" + std::to_string(2000 + 500 * (v % 12)) + "亿元"; break;
    case 1:
        item.title = std::string("北向资金净") + (up ? "买入" : "卖出") + news::Fixed(1 + (v % 900) / 10.0, 1) + "亿元";
        break;
    case 2: item.title = sector + "板块" + part + "拉升，多股涨停"; break;
    case 3: item.title = sector + "板块集体走强，龙头股涨超" + std::to_string(3 + v % 6) + "%"; break;
    case 4: item.title = sector + "板块" + part + "震荡走低"; break;
    case 5:
        item.title = std::string("十年期国债期货主力合约") + (up ? "涨" : "跌") + news::Fixed((1 + v % 40) / 100.0, 2) + "%";
        break;
    case 6: item.title = "人民币兑美元报" + news::Fixed(7.05 + (v % 200) / 10000.0, 4); break;
    default: item.title = "沪深两市上涨家数超过" + std::to_string(1500 + 100 * (v % 20)) + "家"; break;
    }
    return item;
}

// The economic figure published at the minute of a moment (seconds since 1970): one of a few
// regular releases, its period the month before the moment's in market time (UTC+8).
inline SeededFigure SeededFigureAt(std::uint32_t seed, std::int64_t moment)
{
    struct Release {
        const char* country;
        const char* name;
        double base, step;
        int decimals;
        const char* stronger;  // when the figure beats the forecast
        const char* weaker;
    };
    static const Release kReleases[] = {
        {"美国", "非农就业人数变化(万)", 15, 1.5, 1, "美元走强||", "美元走弱||"},
        {"美国", "季调后CPI月率(%)", 0.2, 0.1, 1, "美元走强||", "美元走弱||"},
        {"中国", "官方制造业PMI", 50, 0.3, 1, "利多A股||", "利空A股||"},
        {"中国", "CPI年率(%)", 0.5, 0.2, 1, "利多人民币||", "利空人民币||"},
        {"欧元区", "失业率(%)", 6.5, 0.1, 1, "欧元走弱||", "欧元走强||"},
    };
    const std::uint32_t h = news::Mix(seed ^ 0x5EEDu, std::uint64_t(moment / 60));
    const Release& r = kReleases[h % 5];
    const std::time_t t = std::time_t(moment + 8 * 3600);
    std::tm tm{};
    gmtime_r(&t, &tm);
    SeededFigure f;
    f.country = r.country;
    f.name = r.name;
    f.period = std::to_string(tm.tm_mon == 0 ? 12 : tm.tm_mon) + "月";
    const auto at = [&](int shift) { return r.base + r.step * (int((h >> shift) % 7) - 3); };
    const double current = at(8), previous = at(12), forecast = at(16);
    f.current = news::Fixed(current, r.decimals);
    f.previous = news::Fixed(previous, r.decimals);
    f.forecast = news::Fixed(forecast, r.decimals);
    f.analysis = current >= forecast ? r.stronger : r.weaker;
    f.level = int((h >> 20) % 3) + 1;
    return f;
}

} // namespace standin
