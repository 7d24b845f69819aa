#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A file system of a few hundred kilobytes (tmpfs, which needs root) mounted on a new folder for the
// object's life, with a way to fill it to the last byte and to free it again.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path at, std::size_t kilobytes) : mAt(std::move(at)) {
    std::filesystem::create_directories(mAt);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", mAt.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      mError = "cannot mount a " + std::to_string(kilobytes) + " KB tmpfs on " + mAt.string() + " (" +
               std::strerror(errno) + "); the small-disk tests run as root";
  }
  ~SmallDisk() {
    if (mError.empty())
      ::umount2(mAt.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty once mounted, else why not.
  const std::string& Error() const { return mError; }
  const std::filesystem::path& Path() const { return mAt; }

  // Writes a filler file until the disk takes no more.
  void Fill() {
    std::ofstream filler(mAt / "filler", std::ios::binary | std::ios::app);
    const std::vector<char> block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    // The last partial block goes as single bytes.
    filler.clear();
    while (filler.put('f') && filler.flush()) {
    }
  }
  void Free() { std::filesystem::remove(mAt / "filler"); }

  // The bytes that the files in the folder take, the filler left out.
  std::uintmax_t Used() const {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mAt)) {
      if (entry.is_regular_file() && entry.path().filename() != "filler")
        bytes += entry.file_size();
    }
    return bytes;
  }

 private:
  std::filesystem::path mAt;
  std::string mError;
};
