// Each lookup test runs in its own game folder as the working directory,
// with the log on, and leaves the lookup closed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/base/settings.h"
#include "resource/lookup.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum::test {

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    SetSettingField(&Settings::log, 1);
  }
  void TearDown() override {
    CloseArchive();
    SetArchiveUse(false, "");
    ASSERT_EQ(chdir(previous_.c_str()), 0);
  }

  // The rest of the stream from where it stands, at most `size` bytes.
  static std::string ReadFrom(std::FILE* stream, long size) {
    std::string bytes(std::size_t(size), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    return bytes;
  }
  // OpenResource, ResourceSize and the read, as a caller does them.
  static std::string Fetch(const char* name, std::int32_t* type = nullptr) {
    ResourceLock lock;
    std::FILE* stream = OpenResource(name, type);
    if (stream == nullptr) return "<absent>";
    return ReadFrom(stream, ResourceSize(name));
  }
  std::vector<std::string> ResourceLog() const {
    return LogMessagesOf(folder_.Read("kestrum.log"), "RESOURCE");
  }

  GameFolder folder_;
  std::string previous_;
};

}  // namespace kestrum::test
