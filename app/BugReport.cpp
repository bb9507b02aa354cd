/*
 * Turns a crash, an uncaught exception or a direct call of Write into one report file. Arm builds
 * the folder and the path prefix ahead of time and KeepState stores the state as finished text, so
 * that WriteRaw has only ready bytes to copy and write when a signal lands. OnSignal calls
 * WriteRaw directly, while OnTerminate goes through Write, which also filters the reason and logs
 * the outcome. The static handlers find their object through the atomic pointer that Arm sets and
 * Disarm clears.
 */
#include "BugReport.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "Recorder.h"
#include "platform/core/Log.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Filled by Arm and read by Disarm and OnSignal; entry i belongs to kSignals[i].
struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])];
std::terminate_handler previousTerminate = nullptr;
std::atomic<BugReport*> armed{nullptr};
std::atomic<bool> written{false};  // one report a run: an abort after a report adds none

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "fatal signal SIGSEGV";
    case SIGBUS: return "fatal signal SIGBUS";
    case SIGFPE: return "fatal signal SIGFPE";
    case SIGILL: return "fatal signal SIGILL";
    case SIGABRT: return "fatal signal SIGABRT";
  }
  return "fatal signal";
}

// Decimal digits of v into buf; returns the length. Safe in a signal handler.
std::size_t Digits(long v, char* buf) {
  // Digits come out lowest first, so they are gathered here and copied back reversed: -120 gives
  // "021", then "-120". The do loop runs once even for 0, which yields "0".
  char tmp[24];
  std::size_t n = 0;
  const bool negative = v < 0;
  // Negating in unsigned arithmetic keeps the smallest long defined, where -v would overflow.
  unsigned long u = negative ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    tmp[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  std::size_t len = 0;
  if (negative) buf[len++] = '-';
  while (n) buf[len++] = tmp[--n];
  return len;
}

void Say(const char* s) { WriteAll(2, s, std::strlen(s)); }

// A reason as a JSON string body: quotes, backslashes and control bytes left out.
std::string Plain(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

}  // namespace

void BugReport::Arm(const std::string& dir, const Recorder& recorder, uint64_t seed) {
  dir_ = dir;
  recorder_ = &recorder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a replay may not have made it; a crash cannot
  prefix_ = dir + "/bug-report-seed" + std::to_string(seed) + "-frame";
  written = false;
  // Installing twice would save our own handlers in previous, and restoring them would then lead
  // back to OnSignal. A second Arm therefore only swaps the object.
  if (armed.exchange(this)) return;  // the handlers are in already
  struct sigaction sa {};
  sa.sa_sigaction = &BugReport::OnSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    sigaction(kSignals[i], &sa, &previous[i]);
  previousTerminate = std::set_terminate(&BugReport::OnTerminate);
}

void BugReport::Disarm() {
  BugReport* self = this;
  // Only the armed object may take the handlers out; for any other one, the destructor's call ends
  // here.
  if (!armed.compare_exchange_strong(self, nullptr)) return;
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    sigaction(kSignals[i], &previous[i], nullptr);
  std::set_terminate(previousTerminate);
}

void BugReport::KeepState(long framesStepped, const nlohmann::json& state) {
  if (!recorder_) return;  // not armed: no report could carry it
  // Two slots take turns: -1 leads to 0, 0 to 1, 1 to 0. The slot current_ names is never the one
  // being rewritten, so a signal in mid-update still finds the last complete state.
  const int next = current_.load() == 0 ? 1 : 0;
  kept_[next] = ",\"snapshotFrames\":" + std::to_string(framesStepped) + ",\"snapshot\":" +
                state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  current_.store(next, std::memory_order_release);
}

bool BugReport::WriteRaw(const char* reason, char* path, std::size_t pathSize) {
  if (!recorder_ || written.exchange(true)) return false;
  char frame[24];
  const std::size_t frameLen = Digits(recorder_->Frame(), frame);
  const char suffix[] = ".jsonl";
  // The suffix size counts its terminating zero: a prefix of 30 and a frame number of 3 digits
  // need 30 + 3 + 7 = 40 bytes.
  if (prefix_.size() + frameLen + sizeof(suffix) > pathSize) return false;
  std::memcpy(path, prefix_.data(), prefix_.size());
  std::memcpy(path + prefix_.size(), frame, frameLen);
  std::memcpy(path + prefix_.size() + frameLen, suffix, sizeof(suffix));
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = recorder_->Text().WriteTo(fd);
  // The recording comes first; this adds one last line, {"frame":N,"failure":{"reason":"..."}},
  // with the kept state inside "failure" if there is one.
  const char head[] = "{\"frame\":";
  const char reasonKey[] = ",\"failure\":{\"reason\":\"";
  ok = ok && WriteAll(fd, head, sizeof(head) - 1) && WriteAll(fd, frame, frameLen) &&
       WriteAll(fd, reasonKey, sizeof(reasonKey) - 1) &&
       WriteAll(fd, reason, std::strlen(reason)) && WriteAll(fd, "\"", 1);
  const int kept = current_.load(std::memory_order_acquire);
  if (kept >= 0) ok = ok && WriteAll(fd, kept_[kept].data(), kept_[kept].size());
  ok = ok && WriteAll(fd, "}}\n", 3);
  // fsync stands on the left so that it runs even after a failed write.
  ok = (::fsync(fd) == 0) && ok;
  ::close(fd);
  return ok;
}

std::string BugReport::Write(const std::string& reason) {
  char path[4096];
  if (!WriteRaw(Plain(reason).c_str(), path, sizeof(path))) {
    tl::Log::Error("bug report: could not be written into " + dir_);
    return "";
  }
  tl::Log::Write(std::string("bug report written to ") + path);
  return path;
}

void BugReport::OnSignal(int sig, siginfo_t* info, void*) {
  char path[4096];
  BugReport* self = armed.load();
  if (self && self->WriteRaw(SignalName(sig), path, sizeof(path))) {
    Say("timberlane: ");
    Say(SignalName(sig));
    Say("; bug report written to ");
    Say(path);
    Say("\n");
  }
  // The handler that was there before (the default: end the process, or a sanitizer's report)
  // takes it from here. A fault the processor raised strikes again on return, with its own
  // address and stack; a signal that was sent is sent again.
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    if (kSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
  const bool fault = info && info->si_code > 0 && sig != SIGABRT;
  // The signal is blocked while its handler runs, so this one is delivered on return, to the
  // handler just restored.
  if (!fault) raise(sig);
}

void BugReport::OnTerminate() {
  std::string reason = "uncaught exception";
  if (std::exception_ptr e = std::current_exception()) {
    // Rethrowing is the way to reach the text of an exception held by pointer; one of another type
    // keeps the plain reason.
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      reason += std::string(": ") + ex.what();
    } catch (...) {
    }
  }
  if (BugReport* self = armed.load()) {
    const std::string path = self->Write(reason);
    if (!path.empty())
      std::fprintf(stderr, "timberlane: %s; bug report written to %s\n", reason.c_str(),
                   path.c_str());
  }
  // If this ends in abort, OnSignal sees SIGABRT, but written already holds true and no second
  // report replaces the first.
  if (previousTerminate) previousTerminate();
  std::abort();
}
