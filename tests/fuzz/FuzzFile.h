#pragma once
// The readers under test take file paths: an input goes to a scratch file first.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

// A scratch file holding one input, removed when it goes out of scope.
class FuzzFile {
 public:
  FuzzFile(const uint8_t* data, size_t size, const std::string& name = "input") {
    char dir[] = "/tmp/timberlane-fuzz.XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    path_ = dir_ + "/" + name;
    if (FILE* f = std::fopen(path_.c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
  }
  ~FuzzFile() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;
  const std::string& Path() const { return path_; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_, path_;
};

}  // namespace fuzz
