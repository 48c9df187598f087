// A fresh temporary game folder for one test, removed afterwards.
#pragma once

#include <string>

namespace kestrum::test {

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& content) const;
  bool Exists(const std::string& name) const;
  // The file's bytes, or "" when it does not exist.
  std::string Read(const std::string& name) const;
  // Copies a file into the folder under the given name.
  void CopyIn(const std::string& source, const std::string& name) const;

 private:
  std::string path_;
};

// Reads a whole file; "" when it does not exist.
std::string ReadFile(const std::string& path);

}  // namespace kestrum::test
