#pragma once
#include <csignal>

#include <atomic>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class Recorder;

// A bug report that carries itself: on a fatal signal, an uncaught exception or a broken
// invariant, the session's recording so far, its seed (in the recording's first line) and the
// last state kept go into one file in the save folder, "bug-report-seed<S>-frame<F>.jsonl",
// which --replay-report plays to the failing frame. One report is armed at a time.
class BugReport {
 public:
  BugReport() = default;
  ~BugReport() { Disarm(); }
  BugReport(const BugReport&) = delete;
  BugReport& operator=(const BugReport&) = delete;

  // From here on a crash writes the report into `dir`.
  void Arm(const std::string& dir, const Recorder& recorder, uint64_t seed);
  void Disarm();
  // The state after `framesStepped` frames, the one a crash report carries. Nothing is kept
  // before the report is armed.
  void KeepState(long framesStepped, const nlohmann::json& state);
  // Writes the report now (a broken invariant); returns its path, empty when it failed.
  std::string Write(const std::string& reason);

 private:
  static void OnSignal(int sig, siginfo_t* info, void* context);
  static void OnTerminate();
  // Async-signal-safe: write(2) and open(2) on text prepared beforehand.
  bool WriteRaw(const char* reason, char* pathOut, std::size_t pathSize);

  std::string dir_, prefix_;
  const Recorder* recorder_ = nullptr;
  std::string kept_[2];  // ,"snapshotFrames":K,"snapshot":{...}
  std::atomic<int> current_{-1};
};
