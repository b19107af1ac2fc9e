/*
 * Swaps two entries of Qt's hook table for functions that keep the addresses of live objects in a
 * set shared by all threads and guarded by one mutex. The earlier hooks are saved, called after
 * each change, and put back at the end. The counts walk that set and ask the application thread's
 * dispatcher about each address, so the application must exist before timers are asked for.
 */
#include "support/live_objects.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <mutex>
#include <unordered_set>

// Qt's hooks for tools that follow objects (their indices are fixed by the hook data version).
extern quintptr qtHookData[];

namespace pos::test {
namespace {

constexpr int kAddObject = 3;
constexpr int kRemoveObject = 4;
using ObjectHook = void (*)(QObject*);

std::mutex g_mutex;
std::unordered_set<QObject*> g_live;
ObjectHook g_previous_add = nullptr;
ObjectHook g_previous_remove = nullptr;

// The lock ends before the earlier hook runs: a hook that itself made an object would otherwise
// wait on this non-recursive mutex forever.
void added(QObject* object) {
  {
    std::lock_guard lock(g_mutex);
    g_live.insert(object);
  }
  if (g_previous_add) g_previous_add(object);
}

void removed(QObject* object) {
  {
    std::lock_guard lock(g_mutex);
    // An object made before the set was started is not in it, and erasing it changes nothing.
    g_live.erase(object);
  }
  if (g_previous_remove) g_previous_remove(object);
}

}  // namespace

LiveObjects::LiveObjects() {
  std::lock_guard lock(g_mutex);
  g_live.clear();
  g_previous_add = reinterpret_cast<ObjectHook>(qtHookData[kAddObject]);
  g_previous_remove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObject]);
  qtHookData[kAddObject] = reinterpret_cast<quintptr>(&added);
  qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&removed);
}

LiveObjects::~LiveObjects() {
  std::lock_guard lock(g_mutex);
  qtHookData[kAddObject] = reinterpret_cast<quintptr>(g_previous_add);
  qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(g_previous_remove);
  g_live.clear();
}

int LiveObjects::objects() const {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_live.size());
}

int LiveObjects::timers() const {
  QAbstractEventDispatcher* loop =
      QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
  if (!loop) return 0;
  std::lock_guard lock(g_mutex);
  int n = 0;
  // The dispatcher only compares the pointers; nothing of another thread's object is read.
  for (QObject* object : g_live) n += static_cast<int>(loop->registeredTimers(object).size());
  return n;
}

std::map<QString, int> LiveObjects::by_class() const {
  QAbstractEventDispatcher* loop =
      QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
  std::lock_guard lock(g_mutex);
  std::map<QString, int> counts;
  for (QObject* object : g_live) {
    // This reads the object itself, not just its address, so it must still be alive.
    const QString name = QString::fromLatin1(object->metaObject()->className());
    ++counts[name];
    const int timers = loop ? static_cast<int>(loop->registeredTimers(object).size()) : 0;
    // Two line edits, one holding a timer, give "QLineEdit" 2 and "QLineEdit's timers" 1.
    if (timers > 0) counts[name + QStringLiteral("'s timers")] += timers;
  }
  return counts;
}

}  // namespace pos::test
