#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tl {

using EventId = uint64_t;

// A list of handlers that a service raises. Handlers may subscribe or unsubscribe (any
// handler, themselves included) while the event is being raised: one that is removed is not
// called again, one that is added waits for the next raise. Main thread only.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventId Subscribe(Handler handler) {
    const EventId id = nextId_++;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler)), true});
    return id;
  }
  template <class T>
  EventId Subscribe(T* object, void (T::*method)(Args...)) {
    return Subscribe([object, method](Args... args) { (object->*method)(args...); });
  }
  // False when `id` is not (or no longer) subscribed here.
  bool Unsubscribe(EventId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id != id || !it->live) continue;
      if (raising_ > 0) {
        it->live = false;  // erased once the raise is over
      } else {
        entries_.erase(it);
      }
      return true;
    }
    return false;
  }
  void Clear() {
    if (raising_ > 0) {
      for (auto& e : entries_) e.live = false;
    } else {
      entries_.clear();
    }
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.live ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].live) continue;
      // Held by a local reference: the list may grow (and move) while the handler runs.
      std::shared_ptr<Handler> handler = entries_[i].handler;
      (*handler)(args...);
    }
    if (--raising_ == 0) {
      for (auto it = entries_.begin(); it != entries_.end();)
        it = it->live ? it + 1 : entries_.erase(it);
    }
  }

 private:
  struct Entry {
    EventId id;
    std::shared_ptr<Handler> handler;
    bool live;
  };
  std::vector<Entry> entries_;
  EventId nextId_ = 1;
  int raising_ = 0;
};

}  // namespace tl
