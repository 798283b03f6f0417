// A fresh folder per test, and small helpers to put bytes into files and read them back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/textfile.h"

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextFileFaultSeam() = {};
    std::string pattern = (std::filesystem::temp_directory_path() / "brimto-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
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
