#pragma once
// The readers under test take file paths: an input goes to a scratch file first.
#include <cstdint>
#include <string>

#include "support/TempDir.h"

namespace fuzz {

// A scratch file holding one input, removed with its folder when it goes out of scope.
class FuzzFile {
 public:
  FuzzFile(const uint8_t* data, size_t size, const std::string& name = "input")
      : path_(dir_.Write(
            name, size ? std::string(reinterpret_cast<const char*>(data), size) : std::string())) {}
  const std::string& Path() const { return path_; }
  const std::string& Dir() const { return dir_.Path(); }

 private:
  testsupport::TempDir dir_{"fuzz"};
  std::string path_;
};

}  // namespace fuzz
