/* Side-by-side peers for the formula engine's benchmarks: times Tulip Indicators and TA-Lib (C)
 * over the bars bench_formula loads (open p, high p + 0.2, low p - 0.2, close p + 0.05, volume i mod 1000
 * with p = 10 + (i·7919 mod 500)/100). Built at measurement time by bench/formula-vs-peer in a
 * scratch folder, against the sources the npm packages `tulind` and `talib` ship; nothing of
 * either peer is kept in the tree. Prints "PEER NAME FIGURE M bars/s": the best of seven calls.
 *   peer_timing [bars]        (default 1,000,000)
 *   peer_timing --memory-load (copies between two 512 MB halves until it is stopped: the memory
 *                              traffic of another program beside a timing) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "indicators.h"
#include "ta_libc.h"

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static int g_bars;
static double *g_open, *g_high, *g_low, *g_close, *g_volume;
static double *g_out[4];

static void report(const char *peer, const char *name, double best, double last)
{
    printf("%s %-7s %8.1f M bars/s  (last %.4f)\n", peer, name, g_bars / best / 1e6, last);
}

static void tulip(const char *name, const double *opts)
{
    const ti_indicator_info *info = ti_find_indicator(name);
    const double *ins[4] = {g_close, g_close, g_close, g_close};
    double best = 1e9;
    for (int rep = 0; rep < 7; ++rep) {
        const double t0 = now();
        info->indicator(g_bars, ins, opts, g_out);
        const double dt = now() - t0;
        if (dt < best)
            best = dt;
    }
    report("tulip", name, best, g_out[0][g_bars - 1 - info->start(opts)]);
}

/* One TA-Lib call over all the bars; its outputs land in g_out. */
typedef int (*TaCall)(int *begin, int *count);
static int ta_stoch(int *b, int *n) { return TA_STOCH(0, g_bars - 1, g_high, g_low, g_close, 9, 3, TA_MAType_SMA, 3, TA_MAType_SMA, b, n, g_out[0], g_out[1]); }
static int ta_cci(int *b, int *n) { return TA_CCI(0, g_bars - 1, g_high, g_low, g_close, 14, b, n, g_out[0]); }
static int ta_willr(int *b, int *n) { return TA_WILLR(0, g_bars - 1, g_high, g_low, g_close, 10, b, n, g_out[0]); }
static int ta_obv(int *b, int *n) { return TA_OBV(0, g_bars - 1, g_close, g_volume, b, n, g_out[0]); }
static int ta_trix(int *b, int *n) { return TA_TRIX(0, g_bars - 1, g_close, 12, b, n, g_out[0]); }
static int ta_roc(int *b, int *n) { return TA_ROC(0, g_bars - 1, g_close, 12, b, n, g_out[0]); }
static int ta_mom(int *b, int *n) { return TA_MOM(0, g_bars - 1, g_close, 12, b, n, g_out[0]); }
static int ta_rsi(int *b, int *n) { return TA_RSI(0, g_bars - 1, g_close, 14, b, n, g_out[0]); }
static int ta_bbands(int *b, int *n) { return TA_BBANDS(0, g_bars - 1, g_close, 20, 2.0, 2.0, TA_MAType_SMA, b, n, g_out[0], g_out[1], g_out[2]); }

static void talib(const char *name, TaCall call)
{
    double best = 1e9;
    int begin = 0, count = 0;
    for (int rep = 0; rep < 7; ++rep) {
        const double t0 = now();
        if (call(&begin, &count) != TA_SUCCESS) {
            printf("talib %-7s failed\n", name);
            return;
        }
        const double dt = now() - t0;
        if (dt < best)
            best = dt;
    }
    report("talib", name, best, count > 0 ? g_out[0][count - 1] : 0.0);
}

static int memory_load(void)
{
    const size_t half = (size_t)512 << 20;
    char *memory = malloc(2 * half);
    if (!memory)
        return 1;
    memset(memory, 1, 2 * half);
    for (unsigned long pass = 0;; ++pass) {
        if (pass & 1)
            memcpy(memory, memory + half, half);
        else
            memcpy(memory + half, memory, half);
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--memory-load") == 0)
        return memory_load();
    g_bars = argc > 1 ? atoi(argv[1]) : 1000000;
    if (g_bars < 100)
        g_bars = 100;
    double **fields[] = {&g_open, &g_high, &g_low, &g_close, &g_volume, &g_out[0], &g_out[1], &g_out[2], &g_out[3]};
    for (size_t k = 0; k < sizeof fields / sizeof fields[0]; ++k)
        *fields[k] = malloc(sizeof(double) * (size_t)g_bars);
    for (int i = 0; i < g_bars; ++i) {
        const double p = 1000 + (int)(((long long)i * 7919) % 500);
        g_open[i] = p / 100.0;
        g_high[i] = (p + 20) / 100.0;
        g_low[i] = (p - 20) / 100.0;
        g_close[i] = (p + 5) / 100.0;
        g_volume[i] = i % 1000;
    }
    TA_Initialize();
    const double o5[] = {5}, o3[] = {3}, o20[] = {20}, o14[] = {14}, macd[] = {12, 26, 9}, bb[] = {20, 2};
    tulip("sma", o5);
    tulip("ema", o3);
    tulip("stddev", o20);
    tulip("macd", macd);
    tulip("rsi", o14);
    tulip("bbands", bb);
    talib("rsi", ta_rsi);
    talib("bbands", ta_bbands);
    talib("stoch", ta_stoch);
    talib("cci", ta_cci);
    talib("willr", ta_willr);
    talib("obv", ta_obv);
    talib("trix", ta_trix);
    talib("roc", ta_roc);
    talib("mom", ta_mom);
    TA_Shutdown();
    return 0;
}
