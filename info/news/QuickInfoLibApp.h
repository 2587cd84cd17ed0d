// The process-wide hub of the flash news: the push client, the queue of pushed items, the
// registry of flash-news list views and the delivery thread that hands items to them.
#pragma once

#include "info/news/FlashNewsItem.h"
#include "info/news/SocketClass.h"
#include "platform/base/Sync.h"
#include "platform/ui/Messages.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A critical section.
class CSlockPlus {
public:
    CSlockPlus() = default;
    virtual ~CSlockPlus() = default;
    CSlockPlus(const CSlockPlus&) = delete;
    CSlockPlus& operator=(const CSlockPlus&) = delete;
    void Lock() { m_cs.lock(); }
    void Unlock() { m_cs.unlock(); }
    // Lockable, for std::lock_guard.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_cs;
};

// The flash-news settings, Setting/Brannock.ini [快讯设置]; the defaults reach the stand-ins.
struct QuickInfoSettings {
    std::string ip = "127.0.0.1";
    int port = 8976;
    std::string clientId = "OrvexNewsClient";
    std::string fallbackIp = "127.0.0.1";
    std::string newsSite = "http://127.0.0.1:8933";
    std::string soapHost = "127.0.0.1";
    int soapPort = 8932;
    std::string soapKey = "orvexnewskey0001";  // shared with the news service; never logged
};
QuickInfoSettings ReadQuickInfoSettings();

// The item delivered last, as the real-time news window reads it while it handles 3016.
struct LatestFlashNews {
    int action = 0;
    std::string link;
    std::string title;
    std::string newsId;
    int level = 0;
    int kind = 0;
    std::string timeText;
};
LatestFlashNews GetLatestFlashNews();

class CQuickInfoLibApp {
public:
    CQuickInfoLibApp();
    virtual ~CQuickInfoLibApp();  // stops the delivery thread and the push client
    CQuickInfoLibApp(const CQuickInfoLibApp&) = delete;
    CQuickInfoLibApp& operator=(const CQuickInfoLibApp&) = delete;

    virtual int Start();
    void StartPushClient();
    // Takes ownership; a null item is ignored.
    void PostNewsItem(std::unique_ptr<FlashNewsItem> item);
    void DeliverItem(std::unique_ptr<FlashNewsItem> item);
    void SetLatestItem(const FlashNewsItem& item);
    // Moves the delivery cursor onto the next entry; false when nothing new waits. The entry's
    // item (null for an empty entry) goes to *item.
    bool NextItem(std::unique_ptr<FlashNewsItem>* item);

    // Views receive 3018 from registration on; a view leaves when its window is destroyed.
    void RegisterView(plat::WindowId view);
    void UnregisterView(plat::WindowId view);

    // The delivery thread: started once; stopped and joined before the object goes.
    bool StartDelivery();
    void StopDelivery();
    bool DeliveryStopping() const { return m_bStop.load(); }
    plat::Event& DeliveryStopEvent() { return m_deliveryStop; }

    CSocketClass* PushClient() { return m_pPushClient.get(); }
    const std::string& ServerAddress() const { return m_strServerIp; }
    int Port() const { return m_nPort; }

private:
    std::string m_strServerIp;
    int m_nPort = 0;
    std::unique_ptr<CSocketClass> m_pPushClient;
    std::list<std::unique_ptr<FlashNewsItem>> m_queue;
    std::list<std::unique_ptr<FlashNewsItem>>::iterator m_cursor;
    std::vector<plat::WindowId> m_views;
    CSlockPlus m_queueLock;
    CSlockPlus m_registryLock;
    std::string m_strNewsSite;
    std::atomic<bool> m_bStop {false};
    plat::Event m_deliveryStop {true, false};
    std::thread m_delivery;
};

// The delivery thread's body; 1 without a library object.
int QuickInfoDeliveryThread(CQuickInfoLibApp* app);

// The one library object: null until made; made (with its push client started) on first need.
CQuickInfoLibApp* GetQuickInfoLibApp();
CQuickInfoLibApp* EnsureQuickInfoLibApp();
// Stops both threads and frees the object (at shut-down).
void ReleaseQuickInfoLibApp();

// The process-wide real-time news window (0 while there is none).
void SetQuickInfoRtWindow(plat::WindowId window);
plat::WindowId GetQuickInfoRtWindow();
