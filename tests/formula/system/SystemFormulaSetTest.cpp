// The shipped formula set: every formula compiles as stored, has the lines its kind needs, and
// every indicator's last values over the fixture bars equal an independent computation of the
// indicator's standard definition.
#include "formula/system/SystemFormulaSet.h"

#include "tests/formula/FormulaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace formula::test {

namespace {

using Series = std::vector<double>;
const double NaN = std::nan("");

// ---- the fixture bars ----

struct FixtureBars {
    Series open, high, low, close, volume;
    std::vector<Bar> bars;
};

FixtureBars ReadFixtureBars()
{
    FixtureBars out;
    std::ifstream in(std::string(ORVEX_SOURCE_DIR) + "/tests/fixtures/formula/system/bars.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string f[7];
        for (std::string& v : f)
            std::getline(fields, v, ',');
        Bar b;
        b.date = uint32_t(std::stoul(f[0]));
        auto cents = [](const std::string& s) { return int32_t(std::llround(std::stod(s) * 100)); };
        b.open = cents(f[1]);
        b.high = cents(f[2]);
        b.low = cents(f[3]);
        b.close = cents(f[4]);
        b.volume = uint32_t(std::stoul(f[5]));
        b.amount = int32_t(std::stol(f[6]));
        out.bars.push_back(b);
        out.open.push_back(b.open / 100.0);
        out.high.push_back(b.high / 100.0);
        out.low.push_back(b.low / 100.0);
        out.close.push_back(b.close / 100.0);
        out.volume.push_back(double(b.volume));
    }
    return out;
}

// ---- the standard definitions, bar by bar; NaN is a bar without a value ----

bool Valid(double v) { return !std::isnan(v); }

Series Map2(const Series& a, const Series& b, const std::function<double(double, double)>& f)
{
    Series out(a.size(), NaN);
    for (size_t i = 0; i < a.size(); ++i)
        if (Valid(a[i]) && Valid(b[i]))
            out[i] = f(a[i], b[i]);
    return out;
}
Series operator+(const Series& a, const Series& b) { return Map2(a, b, [](double x, double y) { return x + y; }); }
Series operator-(const Series& a, const Series& b) { return Map2(a, b, [](double x, double y) { return x - y; }); }
Series operator*(const Series& a, const Series& b) { return Map2(a, b, [](double x, double y) { return x * y; }); }
Series operator/(const Series& a, const Series& b)
{
    return Map2(a, b, [](double x, double y) { return y == 0 ? NaN : x / y; });
}
Series operator*(const Series& a, double k) { return a * Series(a.size(), k); }
Series Apply(const Series& a, const std::function<double(double)>& f)
{
    Series out(a.size(), NaN);
    for (size_t i = 0; i < a.size(); ++i)
        if (Valid(a[i]))
            out[i] = f(a[i]);
    return out;
}

Series Ref(const Series& x, int n)
{
    Series out(x.size(), NaN);
    for (size_t i = size_t(n); i < x.size(); ++i)
        out[i] = x[i - size_t(n)];
    return out;
}

// The n values up to bar i, or nothing when one is missing.
bool Window(const Series& x, size_t i, int n, Series& w)
{
    if (n <= 0 || i + 1 < size_t(n))
        return false;
    w.assign(x.begin() + long(i + 1 - size_t(n)), x.begin() + long(i + 1));
    for (double v : w)
        if (!Valid(v))
            return false;
    return true;
}

Series Rolling(const Series& x, int n, const std::function<double(const Series&)>& f)
{
    Series out(x.size(), NaN), w;
    for (size_t i = 0; i < x.size(); ++i)
        if (Window(x, i, n, w))
            out[i] = f(w);
    return out;
}

double Mean(const Series& w)
{
    double s = 0;
    for (double v : w)
        s += v;
    return s / double(w.size());
}

Series Ma(const Series& x, int n) { return Rolling(x, n, Mean); }
Series Sum(const Series& x, int n)
{
    if (n > 0)
        return Rolling(x, n, [](const Series& w) { return Mean(w) * double(w.size()); });
    Series out(x.size(), NaN);
    double s = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (Valid(x[i])) {
            s += x[i];
            started = true;
        }
        if (started)
            out[i] = s;
    }
    return out;
}
Series Hhv(const Series& x, int n)
{
    return Rolling(x, n, [](const Series& w) { return *std::max_element(w.begin(), w.end()); });
}
Series Llv(const Series& x, int n)
{
    return Rolling(x, n, [](const Series& w) { return *std::min_element(w.begin(), w.end()); });
}
Series Std(const Series& x, int n)
{
    return Rolling(x, n, [](const Series& w) {
        const double m = Mean(w);
        double s = 0;
        for (double v : w)
            s += (v - m) * (v - m);
        return std::sqrt(s / double(w.size() - 1));
    });
}
Series AveDev(const Series& x, int n)
{
    return Rolling(x, n, [](const Series& w) {
        const double m = Mean(w);
        double s = 0;
        for (double v : w)
            s += std::fabs(v - m);
        return s / double(w.size());
    });
}
Series Count(const Series& cond, int n)
{
    return Rolling(cond, n, [](const Series& w) { return double(std::count_if(w.begin(), w.end(), [](double v) { return v != 0; })); });
}
// Y = (m·X + (n − m)·Y') / n from the first bar with a value.
Series Sma(const Series& x, double n, double m)
{
    Series out(x.size(), NaN);
    double y = NaN;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!Valid(x[i]))
            continue;
        y = Valid(y) ? (m * x[i] + (n - m) * y) / n : x[i];
        out[i] = y;
    }
    return out;
}
Series Ema(const Series& x, double n) { return Sma(x, n + 1, 2); }
Series Max(const Series& a, double k) { return Apply(a, [k](double v) { return std::max(v, k); }); }
Series Max(const Series& a, const Series& b) { return Map2(a, b, [](double x, double y) { return std::max(x, y); }); }
Series Abs(const Series& a) { return Apply(a, [](double v) { return std::fabs(v); }); }
Series Compare(const Series& a, const Series& b, const std::function<bool(double, double)>& f)
{
    return Map2(a, b, [&](double x, double y) { return f(x, y) ? 1.0 : 0.0; });
}
Series Select(const Series& cond, const Series& yes, const Series& no)
{
    Series out(cond.size(), NaN);
    for (size_t i = 0; i < cond.size(); ++i)
        if (Valid(cond[i]))
            out[i] = cond[i] != 0 ? yes[i] : no[i];
    return out;
}
Series Const(size_t n, double v) { return Series(n, v); }

// Wilder's parabolic stop: started on the first n bars' range, the factor from step up to most.
Series Sar(const Series& h, const Series& l, int n, double step, double most)
{
    Series out(h.size(), NaN);
    const size_t s = size_t(n - 1);
    const double hi = *std::max_element(h.begin(), h.begin() + n), lo = *std::min_element(l.begin(), l.begin() + n);
    bool rising = h[s] >= h[s - 1];
    double stop = rising ? lo : hi, ep = rising ? hi : lo, af = step;
    out[s] = stop;
    for (size_t i = s + 1; i < h.size(); ++i) {
        double next = stop + af * (ep - stop);
        next = rising ? std::min({next, l[i - 1], l[i - 2]}) : std::max({next, h[i - 1], h[i - 2]});
        const bool turns = rising ? l[i] < next : h[i] > next;
        if (turns) {
            next = ep;
            rising = !rising;
            ep = rising ? h[i] : l[i];
            af = step;
        } else if (rising ? h[i] > ep : l[i] < ep) {
            ep = rising ? h[i] : l[i];
            af = std::min(af + step, most);
        }
        stop = next;
        out[i] = stop;
    }
    return out;
}

using Lines = std::map<std::string, Series>;

// The standard definition of each shipped indicator with its default parameters.
std::map<std::string, Lines> Expected(const FixtureBars& b)
{
    const Series& C = b.close;
    const Series& H = b.high;
    const Series& L = b.low;
    const Series& O = b.open;
    const Series& V = b.volume;
    const size_t n = C.size();
    const Series LC = Ref(C, 1);
    auto gt = [](double x, double y) { return x > y; };
    auto lt = [](double x, double y) { return x < y; };
    auto eq = [](double x, double y) { return x == y; };
    std::map<std::string, Lines> e;

    e["MA"] = {{"MA1", Ma(C, 5)}, {"MA2", Ma(C, 10)}, {"MA3", Ma(C, 20)}, {"MA4", Ma(C, 30)}, {"MA5", Ma(C, 60)}};
    e["MA1"] = {{"MA1", Ma(C, 5)}, {"MA2", Ma(C, 10)}, {"MA3", Ma(C, 20)}};
    e["MA4"] = {{"MA1", Ma(C, 5)}, {"MA2", Ma(C, 13)}, {"MA3", Ma(C, 34)}, {"MA4", Ma(C, 55)}};
    e["MA6"] = {{"MA6", Ma(C, 120)}};
    e["EXPMA"] = {{"EXP1", Ema(C, 12)}, {"EXP2", Ema(C, 50)}};
    e["BBI"] = {{"BBI", (Ma(C, 3) + Ma(C, 6) + Ma(C, 12) + Ma(C, 24)) * 0.25}};
    const Series mid = Ma(C, 20);
    e["BOLL"] = {{"BOLL", mid}, {"UB", mid + Std(C, 20) * 2}, {"LB", mid - Std(C, 20) * 2}};

    e["SAR"] = {{"SAR1", Sar(H, L, 10, 0.02, 0.2)}};

    e["VOL"] = {{"VOLUME", V}, {"MAVOL1", Ma(V, 5)}, {"MAVOL2", Ma(V, 10)}};
    const Series dif = Ema(C, 12) - Ema(C, 26);
    const Series dea = Ema(dif, 9);
    e["MACD"] = {{"DIF", dif}, {"DEA", dea}, {"MACD", (dif - dea) * 2}};

    const Series rsv = (C - Llv(L, 9)) / (Hhv(H, 9) - Llv(L, 9)) * 100;
    const Series k = Sma(rsv, 3, 1), d = Sma(k, 3, 1);
    e["KDJ"] = {{"K", k}, {"D", d}, {"J", k * 3 - d * 2}};

    const Series up = Max(C - LC, 0), move = Abs(C - LC);
    e["RSI"] = {{"RSI1", Sma(up, 6, 1) / Sma(move, 6, 1) * 100},
                {"RSI2", Sma(up, 12, 1) / Sma(move, 12, 1) * 100},
                {"RSI3", Sma(up, 24, 1) / Sma(move, 24, 1) * 100}};
    e["WR"] = {{"WR1", (Hhv(H, 10) - C) / (Hhv(H, 10) - Llv(L, 10)) * 100},
               {"WR2", (Hhv(H, 6) - C) / (Hhv(H, 6) - Llv(L, 6)) * 100}};
    const Series typ = (H + L + C) * (1.0 / 3);
    e["CCI"] = {{"CCI", (typ - Ma(typ, 14)) / (AveDev(typ, 14) * 0.015)}};

    const Series tr = Max(Max(H - L, Abs(H - LC)), Abs(LC - L));
    const Series mtr = Sum(tr, 14);
    const Series hd = H - Ref(H, 1), ld = Ref(L, 1) - L;
    const Series zero = Const(n, 0);
    const Series dmp = Sum(Select(Compare(hd, zero, gt) * Compare(hd, ld, gt), hd, zero), 14);
    const Series dmm = Sum(Select(Compare(ld, zero, gt) * Compare(ld, hd, gt), ld, zero), 14);
    const Series pdi = dmp * 100 / mtr, mdi = dmm * 100 / mtr;
    const Series adx = Ma(Abs(mdi - pdi) / (mdi + pdi) * 100, 6);
    e["DMI"] = {{"PDI", pdi}, {"MDI", mdi}, {"ADX", adx}, {"ADXR", (adx + Ref(adx, 6)) * 0.5}};

    e["BIAS"] = {{"BIAS1", (C - Ma(C, 6)) / Ma(C, 6) * 100},
                 {"BIAS2", (C - Ma(C, 12)) / Ma(C, 12) * 100},
                 {"BIAS3", (C - Ma(C, 24)) / Ma(C, 24) * 100}};
    const Series roc = (C - Ref(C, 12)) * 100 / Ref(C, 12);
    e["ROC"] = {{"ROC", roc}, {"MAROC", Ma(roc, 6)}};

    // Flat bars add nothing; the first bar, without a previous close, neither.
    Series signedVolume(n, NaN);
    for (size_t i = 1; i < n; ++i)
        signedVolume[i] = C[i] > C[i - 1] ? V[i] : C[i] < C[i - 1] ? -V[i] : 0;
    const Series obv = Sum(signedVolume, 0);
    e["OBV"] = {{"OBV", obv}, {"MAOBV", Ma(obv, 30)}};

    const Series triple = Ema(Ema(Ema(C, 12), 12), 12);
    const Series trix = (triple - Ref(triple, 1)) / Ref(triple, 1) * 100;
    e["TRIX"] = {{"TRIX", trix}, {"MATRIX", Ma(trix, 9)}};
    const Series dd = Ma(C, 10) - Ma(C, 50);
    e["DMA"] = {{"DIF", dd}, {"DIFMA", Ma(dd, 10)}};

    const Series th = Sum(Select(Compare(C, LC, gt), V, zero), 26);
    const Series tl = Sum(Select(Compare(C, LC, lt), V, zero), 26);
    const Series tq = Sum(Select(Compare(C, LC, eq), V, zero), 26);
    const Series vr = (th * 2 + tq) * 100 / (tl * 2 + tq);
    e["VR"] = {{"VR", vr}, {"MAVR", Ma(vr, 6)}};
    e["ARBR"] = {{"AR", Sum(H - O, 26) / Sum(O - L, 26) * 100},
                 {"BR", Sum(Max(H - LC, 0), 26) / Sum(Max(LC - L, 0), 26) * 100}};

    const Series cmid = Ref(H + L, 1) * 0.5;
    const Series cr = Sum(Max(H - cmid, 0), 26) / Sum(Max(cmid - L, 0), 26) * 100;
    // Each average moves forward by M/2.5+1 bars, whole bars only.
    e["CR"] = {{"CR", cr}, {"MA1", Ref(Ma(cr, 10), 5)}, {"MA2", Ref(Ma(cr, 20), 9)}, {"MA3", Ref(Ma(cr, 40), 17)}};
    const Series psy = Count(Compare(C, LC, gt), 12) * (100.0 / 12);
    e["PSY"] = {{"PSY", psy}, {"PSYMA", Ma(psy, 6)}};
    const Series mtm = C - Ref(C, 12);
    e["MTM"] = {{"MTM", mtm}, {"MTMMA", Ma(mtm, 6)}};

    Series si(n, NaN);
    for (size_t i = 1; i < n; ++i) {
        const double lc = C[i - 1];
        const double aa = std::fabs(H[i] - lc), bb = std::fabs(L[i] - lc), cc = std::fabs(H[i] - L[i - 1]);
        const double dd4 = std::fabs(lc - O[i - 1]);
        const double r = aa > bb && aa > cc ? aa + bb / 2 + dd4 / 4 : bb > cc && bb > aa ? bb + aa / 2 + dd4 / 4 : cc + dd4 / 4;
        const double x = C[i] - lc + (C[i] - O[i]) / 2 + lc - O[i - 1];
        si[i] = r == 0 ? NaN : 16 * x / r * std::max(aa, bb);
    }
    const Series asi = Sum(si, 0);
    e["ASI"] = {{"ASI", asi}, {"ASIT", Ma(asi, 6)}};

    const Series volume = Ma(V, 14) / V;
    const Series emid = (H + L - Ref(H + L, 1)) * 100 / (H + L);
    const Series emv = Ma(emid * volume * (H - L) / Ma(H - L, 14), 14);
    e["EMV"] = {{"EMV", emv}, {"MAEMV", Ma(emv, 9)}};
    return e;
}

// ---- the series every shipped formula's lines are kept bit for bit over ----

// Bars in hundredths; kStoredNone leaves a field without value.
struct BitBars {
    const char* name;
    std::vector<Bar> bars;
};

Bar PricedBar(int i, int32_t open, int32_t close, int32_t spread, uint32_t volume)
{
    Bar b;
    b.date = uint32_t(plat::addDays(20100101, i));
    b.open = open;
    b.close = close;
    b.high = std::max(open, close) + spread;
    b.low = std::min(open, close) - spread;
    b.volume = volume;
    b.amount = int32_t(volume) * 10;
    b.net = 1000 + i % 50;
    return b;
}

// A random walk longer than the blocks and segments the engine computes in; the same walk with
// leading bars and scattered fields without value; a flat price (every range and change 0); a
// series shorter than the windows; flat runs with jumps and zero prices.
std::vector<BitBars> BitSeries(const std::vector<Bar>& fixture)
{
    std::vector<BitBars> sets;
    sets.push_back({"fixture", fixture});
    // Its own generator: the standard distributions differ between libraries.
    uint64_t state = 20270102;
    auto next = [&state](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int((state >> 33) % uint64_t(hi - lo + 1));
    };
    auto step = [&] { return next(-60, 60); };
    auto spread = [&] { return next(0, 40); };
    auto volume = [&] { return next(0, 90000); };
    auto pick = [&] { return next(0, 12); };
    BitBars walk{"walk", {}};
    int32_t price = 2000;
    for (int i = 0; i < 5000; ++i) {
        const int32_t open = price;
        price = std::max(100, price + step());
        walk.bars.push_back(PricedBar(i, open, price, spread(), i % 97 == 0 ? 0u : uint32_t(volume())));
    }
    sets.push_back(walk);
    BitBars gaps{"gaps", walk.bars};
    for (size_t i = 0; i < gaps.bars.size(); ++i) {
        Bar& b = gaps.bars[i];
        if (i < 30) {
            b.open = b.high = b.low = b.close = kStoredNone;
            continue;
        }
        switch (pick()) {
        case 0: b.close = kStoredNone; break;
        case 1: b.high = kStoredNone; break;
        case 2: b.low = kStoredNone; break;
        case 3: b.open = kStoredNone; break;
        default: break;
        }
    }
    sets.push_back(gaps);
    BitBars flat{"flat", {}};
    for (int i = 0; i < 700; ++i)
        flat.bars.push_back(PricedBar(i, 1000, 1000, 0, 500));
    sets.push_back(flat);
    BitBars shortSet{"short", {}};
    for (int i = 0; i < 7; ++i)
        shortSet.bars.push_back(PricedBar(i, 1000 + i, 1001 + 2 * i, 3, uint32_t(100 + i)));
    sets.push_back(shortSet);
    BitBars runs{"runs", {}};
    for (int i = 0; i < 1500; ++i) {
        const int32_t level = (i / 40) % 5 == 4 ? 0 : 500 + 37 * ((i / 40) % 7);
        runs.bars.push_back(PricedBar(i, level, level, 0, uint32_t((i / 25) % 3 * 100)));
    }
    sets.push_back(runs);
    return sets;
}

// FNV-1a over the bits of every value of every line, with their names and counts.
struct BitHash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
};

std::string HexOf(uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

class SystemFormulaSetTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        bars = ReadFixtureBars();
        ASSERT_GE(bars.bars.size(), 150u);
        images = BarImages(bars.bars);
        source.LoadBars(images.data(), int(bars.bars.size()), 1, 1, 0, 100, 2, kFieldAll, 0);
        SetDefaultDataSource(&source, 0);
        // Every shipped formula is in the formula map, as the trees put them there.
        for (const SystemFormula& f : SystemFormulaSet()) {
            auto* value = new CExpValue();
            value->SetFormula(MakeSystemFormula(f).release());
            formulas.Add(TypedKey(f.name, f.kind), value);
        }
    }
    void TearDown() override
    {
        SetDefaultDataSource(nullptr, 0);
        FormulaTest::TearDown();
    }

    CExpression* Stored(const SystemFormula& f)
    {
        CValue* found = nullptr;
        if (!formulas.LookupTyped(f.name, f.kind, found))
            return nullptr;
        auto* value = dynamic_cast<CExpValue*>(found);
        return value ? value->Formula() : nullptr;
    }

    // The output lines of the compiled formula over the fixture bars, as the chart computes them.
    Lines Outputs(CExpression& e)
    {
        Lines out;
        CMapVariabile* variables = e.GetVariables();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
            CValue* variable = variables->GetAt(i);
            if (!variable)
                continue;
            // Every statement in order, as the chart computes them: later ones read the series of
            // earlier ones, which stay in their lines (the chart keeps its lines as long).
            lines.push_back(std::make_unique<CLineProperty>());
            CLineProperty& line = *lines.back();
            line.dataSource = &source;
            variable->CalcSeries(&line, 0, 0, nullptr, nullptr);
            if (!variable->HasFlags(kValueOutputLine))
                continue;
            Series values;
            for (int b = 0; b < line.count; ++b) {
                const double v = double(line.series[b].value);
                values.push_back(v == kNoValue ? NaN : v);
            }
            out[variable->GetName()] = values;
        }
        return out;
    }

    FixtureBars bars;
    std::vector<std::unique_ptr<CLineProperty>> lines;
    std::vector<uint8_t> images;
    CKtDataSource source;
};

TEST_F(SystemFormulaSetTest, EveryShippedFormulaCompilesAsStored)
{
    ASSERT_FALSE(SystemFormulaSet().empty());
    for (const SystemFormula& f : SystemFormulaSet()) {
        CExpression* e = Stored(f);
        ASSERT_NE(e, nullptr) << f.name;
        EXPECT_EQ(e->Recompile(), 0) << f.name << " error " << (GetErrorCount() ? GetErrorAt(0)->code : 0);
        EXPECT_EQ(e->GetErrorPos(), -1) << f.name;
        EXPECT_FALSE(std::string(f.description).empty()) << f.name;
        EXPECT_FALSE(e->GetNotes().empty()) << f.name;
    }
}

TEST_F(SystemFormulaSetTest, EachKindHasTheLinesItsUsersRead)
{
    for (const SystemFormula& f : SystemFormulaSet()) {
        CExpression* e = Stored(f);
        ASSERT_NE(e, nullptr) << f.name;
        ASSERT_EQ(e->Recompile(), 0) << f.name;
        const Lines lines = Outputs(*e);
        if (f.kind == kSystemKindTrading) {
            // The back-test reads these two lines by name.
            EXPECT_TRUE(lines.count("ENTERLONG") && lines.count("EXITLONG")) << f.name;
        } else if (f.kind == kSystemKindTech) {
            EXPECT_FALSE(lines.empty()) << f.name;
            EXPECT_TRUE(e->HasStyle(f.place)) << f.name;
        }
        for (const auto& [name, values] : lines)
            EXPECT_EQ(values.size(), bars.bars.size()) << f.name << "." << name;
    }
    // The panes and menus that ask for formulas by name find them.
    for (const char* name : {"MA", "VOL", "MACD", "KDJ", "OPI", "净值", "TLFX", "ma1", "MA9"})
        EXPECT_NE(FindSystemFormula(name, kSystemKindTech), nullptr) << name;
    for (uint8_t kind : {kSystemKindCondition, kSystemKindTrading, kSystemKindColourK}) {
        const bool any = std::any_of(SystemFormulaSet().begin(), SystemFormulaSet().end(),
                                     [kind](const SystemFormula& f) { return f.kind == kind; });
        EXPECT_TRUE(any) << int(kind);
    }
}

TEST_F(SystemFormulaSetTest, IndicatorsEndOnTheValuesOfTheirStandardDefinitions)
{
    const std::map<std::string, Lines> expected = Expected(bars);
    constexpr int kLastBars = 5;
    for (const auto& [name, wantLines] : expected) {
        const SystemFormula* f = FindSystemFormula(name, kSystemKindTech);
        ASSERT_NE(f, nullptr) << name;
        CExpression* e = Stored(*f);
        ASSERT_EQ(e->Recompile(), 0) << name;
        const Lines got = Outputs(*e);
        for (const auto& [line, want] : wantLines) {
            const auto it = got.find(line);
            ASSERT_NE(it, got.end()) << name << "." << line;
            const Series& values = it->second;
            EXPECT_EQ(values.size(), want.size()) << name << "." << line;
            if (values.size() != want.size())
                continue;
            for (size_t i = want.size() - kLastBars; i < want.size(); ++i) {
                ASSERT_TRUE(Valid(want[i])) << name << "." << line << " bar " << i;
                const double tolerance = 1e-6 * std::max(1.0, std::fabs(want[i]));
                EXPECT_NEAR(values[i], want[i], tolerance) << name << "." << line << " bar " << i;
                if (std::fabs(values[i] - want[i]) > tolerance)
                    break;
            }
        }
    }
}

TEST_F(SystemFormulaSetTest, EveryShippedFormulasLinesKeepTheirBitsOverEdgeSeries)
{
    // The bits of every line of every shipped formula over each series, as computed before the
    // engine's faster paths: a path that rounds differently anywhere changes a line's hash.
    // ORVEX_WRITE_LINE_BITS=FILE writes the table anew (only for a change meant to move values).
    const std::string path = std::string(ORVEX_SOURCE_DIR) + "/tests/fixtures/formula/system/line-bits.txt";
    std::map<std::string, std::string> want;
    {
        std::ifstream in(path);
        std::string key, hash;
        while (in >> key >> hash)
            want[key] = hash;
    }
    const char* rewrite = std::getenv("ORVEX_WRITE_LINE_BITS");
    std::ostringstream table;
    for (const BitBars& set : BitSeries(bars.bars)) {
        images = BarImages(set.bars);
        source.LoadBars(images.data(), int(set.bars.size()), 1, 1, 0, 100, 2, kFieldAll, 0);
        for (const SystemFormula& f : SystemFormulaSet()) {
            CExpression* e = Stored(f);
            ASSERT_NE(e, nullptr) << f.name;
            ASSERT_EQ(e->Recompile(), 0) << f.name;
            BitHash hash;
            CMapVariabile* variables = e->GetVariables();
            // Whole, as the formula pages compute a line, and over a range of bars, as a chart does.
            for (const int count : {0, int(set.bars.size())}) {
                lines.clear();
                for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
                    CValue* variable = variables->GetAt(i);
                    if (!variable)
                        continue;
                    lines.push_back(std::make_unique<CLineProperty>());
                    CLineProperty& line = *lines.back();
                    line.dataSource = &source;
                    variable->CalcSeries(&line, 0, count, nullptr, nullptr);
                    hash.Add(variable->GetName().data(), variable->GetName().size());
                    hash.Add(&line.count, sizeof line.count);
                    for (int b = 0; b < line.count; ++b) {
                        const double v = line.series[b].value;
                        hash.Add(&v, sizeof v);
                    }
                }
                lines.clear();
            }
            const std::string key = std::string(set.name) + "/" + std::to_string(int(f.kind)) + "/" + f.name;
            table << key << ' ' << HexOf(hash.h) << '\n';
            if (rewrite)
                continue;
            const auto it = want.find(key);
            ASSERT_NE(it, want.end()) << key << " is not in " << path;
            EXPECT_EQ(HexOf(hash.h), it->second) << key;
        }
    }
    if (rewrite) {
        std::ofstream out(rewrite);
        out << table.str();
    }
}

} // namespace formula::test
