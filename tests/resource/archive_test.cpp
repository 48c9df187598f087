// The stored byte layout of headers and entries, and the name rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource/archive.h"
#include "tests/harness/archive_builder.h"

namespace kestrum {
namespace {

// Wraps n raw bytes in a string so that byte buffers compare with EXPECT_EQ and print on failure.
// Embedded zero bytes are kept because the length is passed explicitly.
std::string Bytes(const unsigned char* p, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

// The offset 0x01020304 and the size -2 have distinct bytes, so the stored form shows both the
// byte order and the sign. Decoding must then give back a record that compares equal with memcmp.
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
  // The reserved bytes are set to 0, 1, 2 and onward, so a byte written to the wrong position
  // would show. The high and low bytes of count 0x7f000001 also differ.
  for (std::size_t i = 0; i < kArchiveReservedSize; ++i) header.reserved[i] = (unsigned char)(i);
  header.count = 0x7f000001;
  unsigned char head[kArchiveHeaderSize];
  EncodeHeader(header, head);
  EXPECT_EQ(Bytes(head, sizeof head),
            test::ArchiveHeaderBytes(0x7f000001, Bytes(header.reserved, 256)));
}

// The first of the checked marks found anywhere in the name decides the type, and the match is
// case-sensitive. jpg is checked before ogg and tga before srt, so "a.srt.tga" is TGA. A bare
// "jpg" with no dot matches nothing.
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

// An entry fits when offset + size is at most the file size. For example, 352 + 48 = 400 fits a
// 400-byte file but not a 399-byte one. With both fields at 0x7fffffff, the sum 0xfffffffe does
// not fit a signed 32-bit int.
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

namespace kestrum {
namespace {

// Flushes pending writes and rewinds before reading, so the whole file is returned wherever the
// position was. The position is left at the end.
std::string Contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += char(c);
  return bytes;
}

// Files take the kernel's copy; a memory stream has no descriptor, so it
// takes the buffered one. Both must give the same bytes.
TEST(ArchiveTest, CopyRangeCopiesBetweenAndWithinFiles) {
  // Fills 3 MiB with a pattern that repeats every 253 bytes. Because this period does not divide
  // the 4096-byte buffer, a chunk copied to the wrong place shows in the comparison.
  std::string text(3 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char(i % 253);
  std::vector<unsigned char> buffer(4096);

  std::FILE* memory = fmemopen(text.data(), text.size(), "rb");
  std::FILE* file = std::tmpfile();
  ASSERT_NE(memory, nullptr);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(CopyRange(memory, 10, file, 0, std::int64_t(text.size()) - 10, &buffer),
            CopyResult::kCopied);
  EXPECT_EQ(Contents(file), text.substr(10));
  // Six bytes are requested where only five remain, which must report a read failure rather than a
  // short copy.
  EXPECT_EQ(CopyRange(memory, std::int64_t(text.size()) - 5, file, 0, 6, &buffer),
            CopyResult::kReadFailed);

  // Within one file, as the merge moves data out of the growing table.
  std::int64_t end = std::int64_t(text.size()) - 10;
  // Copies the file's first 100000 bytes onto its own end, so the file grows while it is being
  // read.
  ASSERT_EQ(CopyRange(file, 0, file, end, 100000, &buffer), CopyResult::kCopied);
  EXPECT_EQ(Contents(file), text.substr(10) + text.substr(10, 100000));
  std::fclose(memory);
  std::fclose(file);

  std::FILE* small = std::tmpfile();
  std::vector<unsigned char> tiny(7);
  std::fputs("0123456789", small);
  // The five bytes from offset 2, "23456", are appended at offset 10, which is the end of the
  // file.
  ASSERT_EQ(CopyRange(small, 2, small, 10, 5, &tiny), CopyResult::kCopied);
  EXPECT_EQ(Contents(small), "012345678923456");
  std::fclose(small);
}

}  // namespace
}  // namespace kestrum
