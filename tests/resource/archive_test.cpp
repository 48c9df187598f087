// The stored byte layout of headers and entries, and the name rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resource/archive.h"
#include "tests/harness/archive_builder.h"

namespace kestrum {
namespace {

std::string Bytes(const unsigned char* p, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

TEST(ArchiveTest, RecordsAreStoredLittleEndianAtTheirOffsets) {
  ArchiveEntry entry{};
  std::strcpy(entry.name, "hall.jpg");
  entry.type = 1;
  entry.offset = 0x01020304;
  entry.size = -2;
  unsigned char stored[kArchiveEntrySize];
  EncodeEntry(entry, stored);
  EXPECT_EQ(Bytes(stored, sizeof stored), test::ArchiveEntryBytes("hall.jpg", 1, 0x01020304, -2));
  ArchiveEntry back{};
  DecodeEntry(stored, &back);
  EXPECT_EQ(std::memcmp(&back, &entry, sizeof entry), 0);

  ArchiveHeader header{};
  for (std::size_t i = 0; i < kArchiveReservedSize; ++i) header.reserved[i] = (unsigned char)(i);
  header.count = 0x7f000001;
  unsigned char head[kArchiveHeaderSize];
  EncodeHeader(header, head);
  EXPECT_EQ(Bytes(head, sizeof head),
            test::ArchiveHeaderBytes(0x7f000001, Bytes(header.reserved, 256)));
}

TEST(ArchiveTest, MediaTypeIsTheFirstMarkInCheckingOrder) {
  EXPECT_EQ(MediaTypeOfName("a.jpg"), MEDIA_JPEG);
  EXPECT_EQ(MediaTypeOfName("a.ogg.jpg"), MEDIA_JPEG);
  EXPECT_EQ(MediaTypeOfName("a.srt.tga"), MEDIA_TGA);
  EXPECT_EQ(MediaTypeOfName("movie.ogg"), MEDIA_OGG);
  EXPECT_EQ(MediaTypeOfName("cues.srt"), MEDIA_SRT);
  EXPECT_EQ(MediaTypeOfName("room.jpg.bak"), MEDIA_JPEG);
  EXPECT_EQ(MediaTypeOfName("Photo.JPG"), MEDIA_NONE);
  EXPECT_EQ(MediaTypeOfName("jpg"), MEDIA_NONE);
  EXPECT_EQ(MediaTypeOfName(nullptr), MEDIA_NONE);
}

TEST(ArchiveTest, EntriesMustLieInsideTheFile) {
  ArchiveEntry entry{};
  std::strcpy(entry.name, "x.ogg");
  entry.offset = 352;
  entry.size = 48;
  std::string why;
  EXPECT_TRUE(CheckEntry(entry, 400, &why));
  EXPECT_FALSE(CheckEntry(entry, 399, &why));
  entry.size = 0;
  entry.offset = 400;
  EXPECT_TRUE(CheckEntry(entry, 400, &why));  // an empty file at the very end
  entry.offset = 0x7fffffff;
  entry.size = 0x7fffffff;
  EXPECT_FALSE(CheckEntry(entry, 400, &why));  // no 32-bit wrap-around
  EXPECT_EQ(why, "its data runs past the end of the file");
}

}  // namespace
}  // namespace kestrum
