// A small disk of its own mounted over a test's folder (an in-memory file system of 64 KiB),
// that the test can fill: where the test may mount one (Linux, run as root) and nowhere else.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace vardo::test {

class FullDisk {
 public:
  explicit FullDisk(const std::filesystem::path& folder) : folder_(folder) {
#ifdef __linux__
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
#endif
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
#ifdef __linux__
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
#endif
  }

  // Whether the folder now lies on the small disk.
  bool Mounted() const {
    return mounted_;
  }

  // Takes every byte left on the disk with a file of that name in the folder.
  void Fill(const std::string& name) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    out.clear();
    for (int i = 0; i < 4096 && out.put('x') && out.flush(); ++i) {
    }
  }

  // Gives the space back.
  void Free(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove(folder_ / name, ec);
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace vardo::test
