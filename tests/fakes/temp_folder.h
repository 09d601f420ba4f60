// TempFolder: a fresh folder under the system's temporary folder for one
// test, removed with everything in it when the object goes. Files and
// folders inside are named with "/" as the separator.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's real path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // Creates a file (and the folders above it) holding `content`.
  void AddFile(const std::string& relativePath,
               const std::string& content = "x");
  // Creates a folder (and the folders above it).
  void AddFolder(const std::string& relativePath);

 private:
  std::string path_;
};

// The bytes of the file at `path`, empty when it cannot be read.
std::string FileBytes(const std::string& path);
// `path` with every "/" turned into "\\", the separator Windows shows.
std::string Backslashed(std::string path);
