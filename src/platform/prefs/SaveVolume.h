#pragma once

namespace tl {

// The storage under the save folder. On a desktop it is the disk and a commit is durable as
// it is; a browser keeps the folder in memory and copies it to the page's database.
class SaveVolume {
 public:
  static void Persist();  // after a commit: start making it survive a closed page
};

}  // namespace tl
