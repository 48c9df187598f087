/*
 * Gives each GameFolder a unique temporary folder made by mkdtemp. Files are written or copied in
 * by relative name, and any parent folders are created on the way. The destructor deletes the
 * whole tree.
 */
#include "tests/harness/game_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrum::test {

namespace fs = std::filesystem;

GameFolder::GameFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestrum-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

GameFolder::~GameFolder() {
  // Setting this variable to any value leaves the folder on disk after the test.
  if (std::getenv("KESTRUM_KEEP_TEST_FOLDERS") != nullptr) return;
  std::error_code ignored;
  // Removal errors go into a discarded error_code, so the destructor never throws.
  fs::remove_all(path_, ignored);
}

void GameFolder::Write(const std::string& name, const std::string& content) const {
  fs::path target = fs::path(path_) / name;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out << content;
}

bool GameFolder::Exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

std::string GameFolder::Read(const std::string& name) const { return ReadFile(File(name)); }

void GameFolder::CopyIn(const std::string& source, const std::string& name) const {
  fs::path target = fs::path(path_) / name;
  fs::create_directories(target.parent_path());
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unopenable file reads as "".
  if (!in) return {};
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace kestrum::test
