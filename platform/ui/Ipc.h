// Messages between programs of one user: published top-level windows are found by class name
// and title, and get registered messages (by name) and copy-data records over owner-only
// Unix-domain sockets in the user's runtime folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/IpcRecord.h"
#include "platform/ui/Messages.h"

namespace plat {

// A window of some program of this user, as the index lists it.
struct RemoteWindow {
  std::int64_t pid = 0;
  WindowId window = 0;
  std::string className;
  std::string title;
  // One number for the pair (a handle passed as text or in a record).
  std::uint64_t handle() const { return (std::uint64_t(std::uint32_t(pid)) << 32) | window; }
  static RemoteWindow fromHandle(std::uint64_t h);
  bool valid() const { return pid > 0 && window != 0; }
};

class Ipc {
 public:
  // Largest copy-data record; larger ones are refused by the sender and by the receiver.
  static constexpr std::size_t kMaxCopyData = ipc::kMaxCopyData;
  static constexpr int kDefaultTimeoutMs = 5000;

  // The folder of sockets and index files: $ORVEX_RUNTIME_DIR when set, else the user's
  // runtime folder (XDG_RUNTIME_DIR), else /tmp/orvex-<uid>; created with mode 0700.
  static std::string runtimeDir();

  // Makes a top-level window of this program findable by its class name and current title
  // (UI thread; the App must exist). It stays listed until it is destroyed or unpublished.
  // From other programs it takes copy-data records and only the registered messages named in
  // `acceptedFromOutside`; their handlers must read wParam and lParam as plain numbers, never
  // as addresses. Other names from outside are refused without being registered here.
  static bool publish(WindowId window, const std::vector<std::string>& acceptedFromOutside = {});
  static void unpublish(WindowId window);
  // Rewrites this program's index (after a title change of a published window).
  static void refresh();

  // Windows of other programs (and of this one) matching class and/or title (empty: any).
  static std::vector<RemoteWindow> findWindows(const std::string& className, const std::string& title);
  static bool findWindow(const std::string& className, const std::string& title, RemoteWindow* found);

  // A registered message by name; the receiver maps the name to its own id.
  static bool post(const RemoteWindow& to, const std::string& messageName, WParam w, LParam l);
  static bool send(const RemoteWindow& to, const std::string& messageName, WParam w, LParam l,
                   LParam* result, int timeoutMs = kDefaultTimeoutMs);
  // A copy-data record (the receiver's onCopyData gets the handle of `from`, this program's
  // window, or 0). false when refused, when the peer is gone, or on time-out.
  static bool sendCopyData(const RemoteWindow& to, WindowId from, std::intptr_t kind,
                           const void* data, std::size_t size, LParam* result,
                           int timeoutMs = kDefaultTimeoutMs);

  // The same record without waiting for the peer to take it: true once it is on its way (the
  // peer's answer is not known); false when refused or when the peer can't be reached.
  static bool postCopyData(const RemoteWindow& to, WindowId from, std::intptr_t kind, const void* data,
                           std::size_t size);

  // Whether the registered message (msg, w, l) being handled on this thread was sent or posted
  // by another program through Ipc. A handler that sends it on unchanged (to a child window)
  // passes the mark with it; what the handler sends of its own is not marked. Handlers that
  // read lParam as an address refuse a marked message.
  static bool cameFromOutside(MsgId msg, WParam w, LParam l);

  // Copy-data records from other programs also reach this child window (a page that hosts
  // another program's window and hands it its handle). Children are not listed in the index
  // and take no named messages; it ends when the window is destroyed or unpublished.
  static bool acceptCopyDataAtChild(WindowId child);
};

}  // namespace plat
