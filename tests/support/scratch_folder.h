// A fresh folder per test, and small helpers to put bytes into files and read them back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/textfile.h"
#include "support/seams/textfile_faults.h"

namespace brimto {

// A new folder of its own under the system's temporary folder; empty when none could be made.
inline std::filesystem::path MakeScratchFolder() {
#ifdef _WIN32
  // No mkdtemp on Windows: a random name, taken only when it was not there yet.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = std::filesystem::temp_directory_path() / ("brimto-storage-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(folder, ec)) return folder;
  }
  return {};
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "brimto-storage-XXXXXX").string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
#endif
}

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextFileFaultSeam() = {};
    dir_ = MakeScratchFolder();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    TextFileFaultSeam() = {};
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void PutBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << file;
  }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in a folder, so a left-over temporary file shows.
  static std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::filesystem::path dir_;
};

// Runs `action` and gives the message of the EInOutError it raised, or "" when none.
template <typename F>
std::string IOErrorOf(F&& action) {
  try {
    action();
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "";
}

}  // namespace brimto
