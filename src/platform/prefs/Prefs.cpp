/*
 * Keeps typed values in a memory map that answers every read, and passes changes on to a
 * background writer when one has started. Opening takes the folder's lock, then starts the writer,
 * which fills the map; failing either, it tries a read-only load and ends with an empty memory
 * store. A write changes the map at once, then goes into the open frame's batch or straight to the
 * writer. Closing runs the other way: frame, writer, lock.
 */
#include "platform/prefs/Prefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsLock.h"
#include "platform/prefs/PrefsWriter.h"

namespace tl {

namespace {

// Not owned. A store that is destroyed while active clears this, so Active() falls back to the
// memory store instead of a dead pointer.
Prefs* g_active = nullptr;

constexpr const char* kInUse = "another copy is using the save folder";

// Unset and empty variables look alike to the caller, so DefaultDir moves on to its next choice
// for either.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() {
  if (g_active == this) g_active = nullptr;
  Close();
}

// The constructor is private, which puts it out of reach of std::make_unique.
std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

std::unique_ptr<Prefs> Prefs::Open(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  const std::string path = (folder / "prefs.db").string();
  std::unique_ptr<Prefs> prefs = InMemory();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Something other than a folder may stand at this path without create_directories reporting it,
  // so an error is supplied for the check below.
  if (!ec && !fs::is_directory(folder, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  // An error alone does not end the attempt: if the folder is there after all, the lock and the
  // writer decide what is possible.
  if (ec && !fs::is_directory(folder)) {
    Log::Error(
        fmt::format("prefs: cannot create the folder {} ({}); progress is kept in memory "
                    "only this run",
                    folder.string(), ec.message()));
    prefs->saveProblem_ = "the save folder cannot be made";
    return prefs;
  }

  // Two copies writing one store would each overwrite the other's progress every frame.
  auto lock = std::make_unique<PrefsLock>();
  if (lock->Acquire((folder / "prefs.lock").string()) == PrefsLock::Result::InUse) {
    prefs->ReadOnlyFallback(path, Persistence::InUse, folder.string());
    return prefs;
  }
  auto writer = std::make_unique<PrefsWriter>(path);
  // Start loads the stored values straight into the map. Writer and lock move into the store only
  // on success, and persistence_ stays MemoryOnly until then.
  if (writer->Start(&prefs->values_)) {
    prefs->writer_ = std::move(writer);
    prefs->lock_ = std::move(lock);
    prefs->persistence_ = Persistence::Saved;
    return prefs;
  }
  prefs->ReadOnlyFallback(path, Persistence::ReadOnly, writer->OpenError());
  return prefs;
}

void Prefs::ReadOnlyFallback(const std::string& path, Persistence why, const std::string& reason) {
  // A writer that failed to start may already have put values in the map; the read-only load must
  // begin from nothing.
  values_.clear();
  PrefsDatabase db;
  if (db.OpenReadOnly(path, &values_)) {
    persistence_ = why;
    if (why == Persistence::InUse) {
      saveProblem_ = kInUse;
      Log::Error(fmt::format("prefs: {} {}; its progress is read but will not be saved this run",
                             kInUse, reason));
    } else {
      saveProblem_ = "the save file cannot be written";
      Log::Error(
          fmt::format("prefs: {} cannot be written ({}); its progress is read but will "
                      "not be saved this run",
                      path, reason.empty() ? "see above" : reason));
    }
    return;
  }
  // A failed read may leave some entries behind, and a memory-only store has to start empty.
  values_.clear();
  persistence_ = Persistence::MemoryOnly;
  saveProblem_ = why == Persistence::InUse ? kInUse : "the save file cannot be opened";
  if (why == Persistence::InUse) {
    Log::Error(
        fmt::format("prefs: {} {}, and {} cannot be read ({}); progress is kept in "
                    "memory only this run",
                    kInUse, reason, path, db.LastError()));
  } else if (!reason.empty()) {
    Log::Error(fmt::format("prefs: cannot open {} ({}); progress is kept in memory only this run",
                           path, reason));
  }
}

std::string Prefs::DefaultDir() {
  const std::string data = EnvOrEmpty("XDG_DATA_HOME");
  if (!data.empty()) return (std::filesystem::path(data) / "timberlane").string();
  const std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) {
    return (std::filesystem::path(home) / ".local" / "share" / "timberlane").string();
  }
  return "./timberlane-save";
}

Prefs& Prefs::Active() {
  if (g_active != nullptr) return *g_active;
  // Built on first need and kept until the program ends, so values written here are still present
  // when SetActive(nullptr) returns to it.
  static std::unique_ptr<Prefs> fallback = InMemory();
  return *fallback;
}

void Prefs::SetActive(Prefs* prefs) { g_active = prefs; }

int Prefs::GetInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : def;
}

void Prefs::SetInt(const std::string& key, int value) { Write(key, value); }

float Prefs::GetFloat(const std::string& key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

void Prefs::SetFloat(const std::string& key, float value) { Write(key, value); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Inside a frame this drops the changes gathered so far and marks the batch. Set A, DeleteAll, set
// B leaves a batch holding the mark and B alone, so the deletion has to be applied before the
// batch's values.
void Prefs::DeleteAll() {
  values_.clear();
  if (frameOpen_) {
    frame_.values.clear();
    frame_.deleteAll = true;
  } else if (writer_) {
    writer_->DeleteAll();
  }
}

void Prefs::BeginFrame() { frameOpen_ = true; }

void Prefs::EndFrame() {
  frameOpen_ = false;
  if (frame_.Empty()) return;
  if (writer_) writer_->Commit(std::move(frame_));
  // A moved-from batch has no dependable content, so the next frame gets a new one. Without a
  // writer the batch is simply dropped, as the map already holds its changes.
  frame_ = PrefsBatch();
}

void Prefs::Flush() {
  if (writer_) writer_->Flush();
}

// The frame must end while the writer still exists, or its changes would never be handed over. A
// second call finds no writer and returns, which lets the destructor follow an explicit Close.
void Prefs::Close() {
  if (frameOpen_) EndFrame();  // the run ends inside a frame: that frame is its last one
  if (!writer_) return;
  writer_->Stop();
  writer_.reset();
  lock_.reset();  // nothing more is written: another copy may take the folder over
}

// The map comes first, so a read inside an open frame sees the new value. The observer runs last,
// when the change is already in the batch or with the writer; imported values pass through here
// too.
void Prefs::Write(const std::string& key, PrefsValue value) {
  values_[key] = value;
  if (frameOpen_) {
    frame_.values[key] = value;
  } else if (writer_) {
    writer_->Put(key, value);
  }
  if (observer_) observer_(key);
}

// The ordered map gives the entries sorted by key, whatever order the hash map holds them in.
std::map<std::string, int> Prefs::Ints() const {
  std::map<std::string, int> out;
  for (const auto& entry : values_) {
    if (const int* value = std::get_if<int>(&entry.second)) out.emplace(entry.first, *value);
  }
  return out;
}

std::map<std::string, float> Prefs::Floats() const {
  std::map<std::string, float> out;
  for (const auto& entry : values_) {
    if (const float* value = std::get_if<float>(&entry.second)) out.emplace(entry.first, *value);
  }
  return out;
}

nlohmann::json Prefs::ToJson() const {
  nlohmann::json doc = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
  for (const auto& entry : Ints()) doc["ints"][entry.first] = entry.second;
  for (const auto& entry : Floats()) doc["floats"][entry.first] = entry.second;
  return doc;
}

// Works in two passes: check and stage every entry, then write them all. Either group may be
// absent, and an empty object succeeds without writing anything.
bool Prefs::FromJson(const nlohmann::json& doc, std::string* error) {
  auto reject = [error](const std::string& why) {
    if (error != nullptr) {
      *error = why;
    } else {
      Log::Error("prefs: import rejected: " + why);
    }
    return false;
  };
  if (!doc.is_object()) return reject("the document is not an object");

  // Everything is checked before the first write, so a bad document changes nothing.
  std::vector<std::pair<std::string, PrefsValue>> staged;
  std::set<std::string> seen;
  for (auto group = doc.begin(); group != doc.end(); ++group) {
    const bool ints = group.key() == "ints";
    if (!ints && group.key() != "floats") {
      return reject(
          fmt::format("unknown member \"{}\" (expected \"ints\" and \"floats\")", group.key()));
    }
    if (!group->is_object()) return reject(fmt::format("\"{}\" is not an object", group.key()));
    for (auto item = group->begin(); item != group->end(); ++item) {
      const std::string where = fmt::format("\"{}\".\"{}\"", group.key(), item.key());
      // The set spans both groups because the store has one entry per key: with K as 1 in ints and
      // 0.5 in floats, the later write would replace the earlier.
      if (!seen.insert(item.key()).second) {
        return reject(fmt::format("key \"{}\" is in both \"ints\" and \"floats\"", item.key()));
      }
      if (ints) {
        if (!item->is_number_integer()) return reject(where + " is not an integer");
        // Unsigned values are compared as unsigned first. Read as signed, 18446744073709551615
        // would turn into -1 and seem to fit; here 2147483647 passes and 2147483648 is refused.
        const bool fits =
            item->is_number_unsigned()
                ? item->get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : item->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      item->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return reject(where + " does not fit in a 32-bit integer");
        staged.emplace_back(item.key(), static_cast<int>(item->get<std::int64_t>()));
      } else {
        if (!item->is_number()) return reject(where + " is not a number");
        const double value = item->get<double>();
        // Checked as a double, before narrowing: 1e39 is finite here but beyond a float's range.
        // Whole numbers are accepted, so 1 is stored as 1.0.
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
          return reject(where + " does not fit in a 32-bit float");
        }
        staged.emplace_back(item.key(), static_cast<float>(value));
      }
    }
  }
  // A whole document or none of it reaches the disk.
  const bool ownFrame = !frameOpen_;
  if (ownFrame) BeginFrame();
  for (const auto& entry : staged) Write(entry.first, entry.second);
  if (ownFrame) EndFrame();
  return true;
}

}  // namespace tl
