// Chunky buffers packed into memory (no GL): chunk boundaries, reservations, subregion offsets
// with alignment, the packed bytes, the memory statistic and running out of memory.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "gl/gl_fixture.h"
#include "gl/vbo.h"

namespace {
int chunk_count(const OGL_chunkybuffer::subregion_t* r) {
  int n = 0;
  for (auto* c = r->first_chunk; c; c = c->next) ++n;
  return n;
}

void fill_words(OGL_chunkybuffer::subregion_t* r, int words, uint32_t first) {
  for (int i = 0; i < words; ++i) r->append_word(first + uint32_t(i));
}

// Room for what the process has now plus a little: a 1 GiB reservation cannot fit.
void reserve_past_the_memory_limit() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = rlim_t(pages) * 4096 + (64u << 20);
  struct rlimit lim = {limit, limit};
  setrlimit(RLIMIT_AS, &lim);
  OGL_chunkybuffer b;
  uint32_t off, size;
  auto* r = b.new_subregion(&off, &size, 0);
  unsigned char* p = r->reserve(1 << 30);
  p[0] = 1;
}

uint32_t word_at(const unsigned char* block, size_t byte) {
  uint32_t w;
  std::memcpy(&w, block + byte, 4);
  return w;
}
}  // namespace

TEST(ChunkyBuffer, SubregionsAreLaidOutInOrderAtTheirAlignment) {
  const float used_before = g_mem_used;
  {
    OGL_chunkybuffer b;
    uint32_t off[3] = {99, 99, 99}, size[3] = {99, 99, 99};
    auto* a = b.new_subregion(&off[0], &size[0], 0);
    b.new_subregion(&off[1], &size[1], 0);  // stays empty
    auto* c = b.new_subregion(&off[2], &size[2], 24);
    fill_words(a, 15, 100);  // 60 bytes
    fill_words(c, 12, 500);  // 48 bytes
    b.calc_offsets();
    EXPECT_EQ(off[0], 0u);
    EXPECT_EQ(size[0], 60u);
    // The empty subregion takes the running total and adds nothing.
    EXPECT_EQ(off[1], 60u);
    EXPECT_EQ(size[1], 0u);
    EXPECT_EQ(off[2], 72u);
    EXPECT_EQ(size[2], 48u);
    EXPECT_EQ(b.size, 120);

    b.finalize_mem();
    ASSERT_NE(b.mem, nullptr);
    EXPECT_EQ(b.head, nullptr);
    EXPECT_EQ(b.vbo, 0u);
    EXPECT_EQ(word_at(b.mem, 0), 100u);
    EXPECT_EQ(word_at(b.mem, 56), 114u);
    EXPECT_EQ(word_at(b.mem, 72), 500u);
    EXPECT_EQ(word_at(b.mem, 116), 511u);
    EXPECT_EQ(g_mem_used, used_before + 120);
    // A memory block is never mapped.
    b.map();
    EXPECT_FALSE(b.is_mapped());
    b.unmap();
    EXPECT_NE(b.mem, nullptr);
    // Packing twice changes nothing.
    const unsigned char* block = b.mem;
    b.finalize_mem();
    EXPECT_EQ(b.mem, block);
    EXPECT_EQ(g_mem_used, used_before + 120);
  }
  EXPECT_EQ(g_mem_used, used_before);
}

TEST(ChunkyBuffer, ChunksFillToTheLastWordAndReservationsStayWhole) {
  struct {
    const char* what;
    int reserve_first;   // bytes reserved before the word is appended
    int chunks_after;    // chunks once the word is in
  } cases[] = {
      {"exactly 4 bytes free", 1020, 1},
      {"3 bytes free", 1021, 2},
      {"nothing free", 1024, 2},
  };
  for (const auto& c : cases) {
    OGL_chunkybuffer b;
    uint32_t off, size;
    auto* r = b.new_subregion(&off, &size, 0);
    r->reserve(c.reserve_first);
    r->append_word(7);
    EXPECT_EQ(chunk_count(r), c.chunks_after) << c.what;
  }

  // A reservation bigger than a chunk gets a chunk of its own size; the rest of the previous
  // chunk stays unwritten and is not part of the data.
  OGL_chunkybuffer b;
  uint32_t off, size;
  auto* r = b.new_subregion(&off, &size, 0);
  fill_words(r, 10, 1);
  unsigned char* p = r->reserve(1500);
  std::memset(p, 0xab, 1500);
  fill_words(r, 1, 42);  // no room left in the 1,500-byte chunk: a new one
  ASSERT_EQ(chunk_count(r), 3);
  EXPECT_EQ(r->first_chunk->next->capacity, 1500);
  EXPECT_EQ(OGL_chunkybuffer::subregion_size_debug(r), 40 + 1500 + 4);
  b.finalize_mem();
  EXPECT_EQ(size, 1544u);
  EXPECT_EQ(word_at(b.mem, 36), 10u);
  EXPECT_EQ(word_at(b.mem, 40), 0xababababu);
  EXPECT_EQ(word_at(b.mem, 1540), 42u);
}

TEST(ChunkyBuffer, AnEmptyBufferPacksToNothing) {
  OGL_chunkybuffer b;
  uint32_t off = 5, size = 5;
  b.new_subregion(&off, &size, 16);
  // Without GL buffers: an empty buffer never asks GL for one.
  b.finalize_vbo(1);
  EXPECT_EQ(b.vbo, 0u);
  EXPECT_EQ(b.mem, nullptr);
  EXPECT_EQ(b.size, 0);
  EXPECT_EQ(off, 0u);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(b.is_mapped());
}

TEST(ChunkyBuffer, RunningOutOfMemoryIsACrashAlertNotAWriteThroughNull) {
  LogCapture log;
  cmdline.opts["--qa_script"] = "";
  EXPECT_EXIT(reserve_past_the_memory_limit(), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(log.text().find("The program ran out of memory.\nCould not allocate 1073741840 bytes"),
            std::string::npos)
      << log.text();
  cmdline.opts.clear();
}
