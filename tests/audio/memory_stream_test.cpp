/*
 * Exercises a byte buffer read through stdio-style callbacks: a MemoryStream holds the data, its
 * size and a current position that Read, Seek and Tell all share. Read copies only whole items
 * that still fit and returns how many, so it stops at the end and returns 0 there. Seek clips the
 * position into the range 0 to size, leaves it alone for an unknown origin, and Close returns 1.
 */
#include "engine/audio/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kestrum {
namespace {

// Each case below reuses one stream, so every expectation depends on the position left by the
// calls before it.
TEST(MemoryStreamTest, ReadSeekAndTellStayWithinTheData) {
  const unsigned char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The stream starts over the 10 bytes with position 0, as the first Tell after a 4-byte read (4)
  // confirms.
  MemoryStream s{data, 10, 0};
  unsigned char out[16] = {};
  EXPECT_EQ(MemoryStreamRead(out, 1, 4, &s), 4u);
  EXPECT_EQ(out[3], 3);
  EXPECT_EQ(MemoryStreamTell(&s), 4);
  EXPECT_EQ(MemoryStreamRead(out, 1, 16, &s), 6u);  // only what is left
  EXPECT_EQ(out[5], 9);
  EXPECT_EQ(MemoryStreamRead(out, 1, 16, &s), 0u);

  // A seek that stays within the data returns 0.
  EXPECT_EQ(MemoryStreamSeek(&s, 3, SEEK_SET), 0);
  EXPECT_EQ(MemoryStreamTell(&s), 3);
  MemoryStreamSeek(&s, 100, SEEK_CUR);
  EXPECT_EQ(MemoryStreamTell(&s), 10);
  MemoryStreamSeek(&s, -4, SEEK_CUR);
  EXPECT_EQ(MemoryStreamTell(&s), 6);
  MemoryStreamSeek(&s, -100, SEEK_CUR);  // clipped at the start
  EXPECT_EQ(MemoryStreamTell(&s), 0);
  MemoryStreamSeek(&s, 0, SEEK_END);
  EXPECT_EQ(MemoryStreamTell(&s), 10);
  MemoryStreamSeek(&s, -100, SEEK_SET);
  EXPECT_EQ(MemoryStreamTell(&s), 0);
  MemoryStreamSeek(&s, 5, 7);  // unknown command: logged, position kept
  EXPECT_EQ(MemoryStreamTell(&s), 0);
  EXPECT_EQ(MemoryStreamClose(&s), 1);
}

TEST(MemoryStreamTest, ItemsLargerThanOneByteAreReadWhole) {
  const unsigned char data[7] = {1, 2, 3, 4, 5, 6, 7};
  MemoryStream s{data, 7, 0};
  unsigned char out[8] = {};
  // Four 2-byte items are asked for but only 7 bytes exist: three whole items (6 bytes) are copied
  // and the odd last byte stays unread.
  EXPECT_EQ(MemoryStreamRead(out, 2, 4, &s), 3u);
  EXPECT_EQ(MemoryStreamTell(&s), 6);
}

}  // namespace
}  // namespace kestrum
