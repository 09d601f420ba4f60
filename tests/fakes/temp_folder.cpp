// TempFolder: a uniquely named folder under the temporary folder.
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        base / ("nocteva-test-" + std::to_string(random()) + "-" +
                std::to_string(random()));
    std::error_code error;
    // create_directory returns true only when it made the folder itself, so a name already taken,
    // like an error, leads to another random name instead of sharing a folder.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made under " +
                           base.generic_string());
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing, which would end the program
  // from a destructor.
  std::error_code error;
  fs::remove_all(path_, error);
}

void TempFolder::AddFile(const std::string& relativePath,
                         const std::string& content) {
  const fs::path file = fs::path(path_) / relativePath;
  // ofstream creates no folders, so the parents must exist first.
  fs::create_directories(file.parent_path());
  // Binary mode keeps line ends as given; the temporary stream closes, and so flushes, at the end
  // of this statement.
  std::ofstream(file, std::ios::binary) << content;
}

void TempFolder::AddFolder(const std::string& relativePath) {
  fs::create_directories(fs::path(path_) / relativePath);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream-buffer iterators keep whitespace bytes.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}
