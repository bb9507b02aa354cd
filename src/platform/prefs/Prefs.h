#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>  // callers of ToJson/FromJson include <nlohmann/json.hpp>

#include "platform/prefs/PrefsBatch.h"

namespace tl {

class PrefsLock;
class PrefsWriter;

// The preferences store: 32-bit ints and floats by string key. Every call works on memory and
// is cheap enough for several writes a frame; a store opened on a directory writes its changes
// behind, from a background thread, at least once a second. Game thread only.
class Prefs {
 public:
  static std::unique_ptr<Prefs> InMemory();  // never touches the disk
  // Store in `dir`/prefs.db (the directory is made if missing). A corrupt file is moved aside.
  // A file that can be read but not written (read-only, locked, disk full, or a folder that
  // another copy is using) is read and left as it is: the run's changes stay in memory. A
  // file that cannot be read either gives an empty memory-only store. All of it is logged.
  static std::unique_ptr<Prefs> Open(const std::string& dir);
  // $XDG_DATA_HOME/timberlane, else $HOME/.local/share/timberlane, else ./timberlane-save.
  static std::string DefaultDir();

  static Prefs& Active();               // the store the game uses; a memory store until one is set
  static void SetActive(Prefs* prefs);  // nullptr returns to the built-in memory store

  ~Prefs();  // Close()
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(const std::string& key, int def) const;        // def when absent or a float
  void SetInt(const std::string& key, int value);           // replaces a float under the key
  float GetFloat(const std::string& key, float def) const;  // def when absent or an int
  void SetFloat(const std::string& key, float value);       // replaces an int under the key
  bool HasKey(const std::string& key) const;
  void DeleteAll();

  // The changes made between BeginFrame and EndFrame reach the disk together, in one
  // transaction, or not at all: a crash never keeps half of a sale. Outside a frame every
  // change stands alone.
  void BeginFrame();
  void EndFrame();

  // Blocks until every change so far is durable (shutdown, pause, focus loss). Inside a frame
  // the frame's own changes are not part of it: they wait for the frame's end.
  void Flush();
  void Close();  // ends an open frame, flushes and stops writing; later changes stay in memory
  bool IsPersistent() const { return writer_ != nullptr; }  // false when memory-only

  // Where an opened store's changes go: to its file, or nowhere because the file could only
  // be read, was in use by another copy, or could not be opened at all.
  enum class Persistence { Saved, ReadOnly, InUse, MemoryOnly };
  Persistence GetPersistence() const { return persistence_; }
  // Why the progress of this run will not be saved, in words for the player; empty while it
  // is (and for a store made InMemory on purpose).
  const std::string& SaveProblem() const { return saveProblem_; }

  // Called after every SetInt and SetFloat with the key, for tools that stop a run at a chosen
  // write (crash tests). Empty to remove.
  using WriteObserver = std::function<void(const std::string& key)>;
  void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  std::map<std::string, int> Ints() const;
  std::map<std::string, float> Floats() const;
  // {"ints": {"K": 1}, "floats": {"K": 0.5}}
  nlohmann::json ToJson() const;
  // Merges a document of the ToJson form through the normal writes, saved as one unit. A
  // malformed document changes nothing and returns false with the reason in `error` (logged
  // when error is null).
  bool FromJson(const nlohmann::json& doc, std::string* error);

 private:
  Prefs();
  // The file cannot be written (or is another copy's): read what it holds, change nothing.
  void ReadOnlyFallback(const std::string& path, Persistence why, const std::string& reason);
  void Write(const std::string& key, PrefsValue value);

  std::unordered_map<std::string, PrefsValue> values_;
  std::unique_ptr<PrefsWriter> writer_;
  std::unique_ptr<PrefsLock> lock_;
  Persistence persistence_ = Persistence::MemoryOnly;
  std::string saveProblem_;
  bool frameOpen_ = false;
  PrefsBatch frame_;  // the open frame's changes, handed to the writer whole at its end
  WriteObserver observer_;
};

}  // namespace tl
