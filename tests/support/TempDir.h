#pragma once
// A scratch folder of a test's own under the system's temporary folder, removed with all it
// holds when it goes out of scope. Each one is new (mkdtemp), so test programs running side by
// side never share one, and a folder left by a killed run is never reused.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
 public:
  // `label` goes into the folder's name, to tell a leftover one apart.
  explicit TempDir(const std::string& label = "test") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / ("timberlane-" + label + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      // Without it a test would write into the working folder: nothing may go on from here.
      std::fprintf(stderr, "cannot make a temporary folder %s\n", pattern.c_str());
      std::abort();
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string p = *this / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

 private:
  std::string path_;
};

}  // namespace testsupport
