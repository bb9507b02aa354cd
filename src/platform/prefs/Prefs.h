#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>  // callers of ToJson/FromJson include <nlohmann/json.hpp>

#include "platform/prefs/PrefsBatch.h"

namespace tl {

class PrefsWriter;

// The preferences store: 32-bit ints and floats by string key. Every call works on memory and
// is cheap enough for several writes a frame; a store opened on a directory writes its changes
// behind, from a background thread, at least once a second. Game thread only.
class Prefs {
 public:
  static std::unique_ptr<Prefs> InMemory();  // never touches the disk
  // Store in `dir`/prefs.db (the directory is made if missing). A corrupt file is moved aside;
  // a directory or file that cannot be used at all gives a memory-only store. Both are logged.
  static std::unique_ptr<Prefs> Open(const std::string& dir);
  // $XDG_DATA_HOME/timberlane, else $HOME/.local/share/timberlane, else ./timberlane-save.
  static std::string DefaultDir();

  static Prefs& Active();              // the store the game uses; a memory store until one is set
  static void SetActive(Prefs* prefs);  // nullptr returns to the built-in memory store

  ~Prefs();  // Close()
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(const std::string& key, int def) const;  // def when absent or a float
  void SetInt(const std::string& key, int value);      // replaces a float under the key
  float GetFloat(const std::string& key, float def) const;  // def when absent or an int
  void SetFloat(const std::string& key, float value);  // replaces an int under the key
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
  void Write(const std::string& key, PrefsValue value);

  std::unordered_map<std::string, PrefsValue> values_;
  std::unique_ptr<PrefsWriter> writer_;
  bool frameOpen_ = false;
  PrefsBatch frame_;  // the open frame's changes, handed to the writer whole at its end
  WriteObserver observer_;
};

}  // namespace tl
