#include "platform/core/BackgroundWork.h"

#include <utility>
#include <vector>

namespace tl {

namespace {

struct Entry {
  int id;
  MainLoopWork::Task task;
};

std::vector<Entry>& Tasks() {
  static std::vector<Entry> tasks;
  return tasks;
}

}  // namespace

int MainLoopWork::Add(Task task) {
  static int nextId = 0;
  Tasks().push_back({++nextId, std::move(task)});
  return nextId;
}

void MainLoopWork::Remove(int id) {
  auto& tasks = Tasks();
  for (auto it = tasks.begin(); it != tasks.end(); ++it)
    if (it->id == id) {
      tasks.erase(it);
      return;
    }
}

void MainLoopWork::Run() {
  // A task may add or remove tasks (a writer that stops): run a copy.
  const std::vector<Entry> tasks = Tasks();
  for (const Entry& e : tasks) e.task();
}

}  // namespace tl
