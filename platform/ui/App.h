// The application object: the UI thread's event loop, idle processing, nested local loops for
// modal work, and the tracking loop of mouse drags.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Window.h"

class QApplication;

namespace plat {

// What a tracking filter does with an input message.
enum class TrackAction {
  Consume,   // the message is used up
  Dispatch,  // the message goes on to its window as usual
  Stop,      // used up, and the tracking loop ends
};

class App {
 public:
  // Creates the QApplication when there is none yet; the thread that calls this is the UI thread.
  App(int& argc, char** argv);
  ~App();  // destroys every window that still exists
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* instance();
  static bool isUiThread();

  // Runs the loop until quit(); returns quit's code.
  int run();
  // Ends every running local loop and the main loop (from the UI thread or any other thread).
  void quit(int code = 0);
  bool quitRequested() const;
  // Forgets a quit that was handled, so run() can be called again (tests).
  void resetQuit();

  // Called when the queue is empty with a count from 0 that grows while it returns true
  // (more idle work to do); after it returns false it waits for the next message.
  void setIdleHandler(std::function<bool(long count)> handler);

  // Sees input messages after the windows' preTranslateMessage chain declined them (the main
  // window's keyboard handling for windows outside it); true swallows the message.
  void setPreTranslateHook(std::function<bool(Msg&)> hook);
  bool preTranslate(Msg& msg);

  // Handles what is waiting (and, with waitMs > 0, what arrives within it) and returns.
  static void processEvents(int waitMs = 0);
  // For code that waits inside a handler: while no posted message waits, the idle handler gets
  // its turns (count from 0, until it has no more to do); then whether a posted message waits.
  // Nothing is handled here.
  static bool idleUntilMessage();
  // Paints now what waits to be painted, as the loop's next turn would: what is read after it
  // is what the screen shows.
  static void paintWaiting();

  // Runs once when this application object goes, after its windows and before Qt: objects
  // that hold fonts or pictures for the whole run let them go here. Last added runs first.
  void addExitHandler(std::function<void()> handler);

  // Queues the task to run on the UI thread once its loop turns (from any thread); an exception
  // it throws is caught and logged. False without an application object.
  static bool postTask(std::function<void()> task);
  // Queues the task behind what waits now, also what is queued after it: posted tasks and
  // messages, and the paints asked so far; an exception it throws is caught and logged. From
  // the UI thread only: false from another thread or without an application object.
  static bool postTaskAfterPaints(std::function<void()> task);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  friend class LocalLoop;
  friend bool trackInput(Window&, const std::function<TrackAction(Msg&)>&);
  friend bool watchInput(Window&, const std::function<TrackAction(Msg&)>&);
};

// A nested loop for modal work (UI thread, or any thread that needs its own loop). exec()
// returns the code given to exit(), or -1 at once when the application quits, so a quit
// inside a nested loop also ends every loop around it.
class LocalLoop {
 public:
  LocalLoop();
  ~LocalLoop();
  LocalLoop(const LocalLoop&) = delete;
  LocalLoop& operator=(const LocalLoop&) = delete;
  int exec();
  void exit(int code = 0);
  bool isRunning() const;
  // The loop's idle phase: called while this loop runs innermost and its queue is empty, with a
  // count from 0 that grows while the handler returns true (more idle work); after false it
  // waits for the next message. Input resets the count to 0. Set before exec().
  void setIdleHandler(std::function<bool(long count)> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Sees every key and mouse input message of the UI thread before its target window does (pt on
// the screen, lParam in the target's client coordinates), as thread hooks did; it cannot stop
// the message. Tips that hide on any key or click outside them watch input this way.
using InputObserver = std::function<void(const Msg&)>;
// Returns a cookie for removeInputObserver (never 0).
int addInputObserver(InputObserver observer);
void removeInputObserver(int cookie);

// Runs a tracking loop for a drag: every mouse and key input message goes to filter first (for
// mouse messages lParam holds the point in `window`'s client coordinates, wParam the MK_*
// flags). The loop ends when filter says Stop, when `window` loses the capture or is
// destroyed, or when the application quits. Returns false when it ended by capture loss,
// destruction or quit.
bool trackInput(Window& window, const std::function<TrackAction(Msg&)>& filter);
// As trackInput without the capture: the input of every window of the thread goes to filter
// (lParam in `window`'s client coordinates). Ends when filter says Stop, when `window` is
// destroyed or when the application quits (the quit still ends the loops around it). Returns
// false unless the filter stopped it.
bool watchInput(Window& window, const std::function<TrackAction(Msg&)>& filter);

}  // namespace plat
