// MD5 after RFC 1321, and file signatures.
#include "files/md5.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/paths.h"
#include "files/xmap.h"

namespace {

// The digest is one long chain of dependent steps, so what counts is how many operations of each
// step wait for the previous step's result (x below); everything else runs beside the chain.
// Each form here puts the fewest of them after x: the message word and constant go into w
// before the round function, the round-two function is split into two terms that are added
// one at a time (they never share a set bit, so adding equals or-ing), and x is combined last.
#define F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define F3(x, y, z) ((x) ^ ((y) ^ (z)))
#define F4(x, y, z) ((y) ^ ((x) | ~(z)))
#define ROTATE(w, s) (w = (w << (s)) | (w >> (32 - (s))))
#define STEP(f, w, x, y, z, data, s) (w += (data), w += f(x, y, z), ROTATE(w, s), w += x)
#define STEP2(w, x, y, z, data, s) \
  (w += (data), w += ((y) & ~(z)), w += ((x) & (z)), ROTATE(w, s), w += x)

inline uint32_t load_le32(const unsigned char* p) {
  uint32_t v;
  memcpy(&v, p, 4);  // x86 is little-endian, and memcpy compiles to one load
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap32(v);
#endif
  return v;
}

// Transforms `blocks` consecutive 64-byte blocks into the state.
void Transform(uint32_t buf[4], const unsigned char* p, size_t blocks) {
  uint32_t a = buf[0], b = buf[1], c = buf[2], d = buf[3];
  for (; blocks; --blocks, p += 64) {
    uint32_t in[16];
    for (int i = 0; i < 16; ++i) in[i] = load_le32(p + 4 * i);
    const uint32_t oa = a, ob = b, oc = c, od = d;

    STEP(F1, a, b, c, d, in[0] + 0xd76aa478, 7);
    STEP(F1, d, a, b, c, in[1] + 0xe8c7b756, 12);
    STEP(F1, c, d, a, b, in[2] + 0x242070db, 17);
    STEP(F1, b, c, d, a, in[3] + 0xc1bdceee, 22);
    STEP(F1, a, b, c, d, in[4] + 0xf57c0faf, 7);
    STEP(F1, d, a, b, c, in[5] + 0x4787c62a, 12);
    STEP(F1, c, d, a, b, in[6] + 0xa8304613, 17);
    STEP(F1, b, c, d, a, in[7] + 0xfd469501, 22);
    STEP(F1, a, b, c, d, in[8] + 0x698098d8, 7);
    STEP(F1, d, a, b, c, in[9] + 0x8b44f7af, 12);
    STEP(F1, c, d, a, b, in[10] + 0xffff5bb1, 17);
    STEP(F1, b, c, d, a, in[11] + 0x895cd7be, 22);
    STEP(F1, a, b, c, d, in[12] + 0x6b901122, 7);
    STEP(F1, d, a, b, c, in[13] + 0xfd987193, 12);
    STEP(F1, c, d, a, b, in[14] + 0xa679438e, 17);
    STEP(F1, b, c, d, a, in[15] + 0x49b40821, 22);

    STEP2(a, b, c, d, in[1] + 0xf61e2562, 5);
    STEP2(d, a, b, c, in[6] + 0xc040b340, 9);
    STEP2(c, d, a, b, in[11] + 0x265e5a51, 14);
    STEP2(b, c, d, a, in[0] + 0xe9b6c7aa, 20);
    STEP2(a, b, c, d, in[5] + 0xd62f105d, 5);
    STEP2(d, a, b, c, in[10] + 0x02441453, 9);
    STEP2(c, d, a, b, in[15] + 0xd8a1e681, 14);
    STEP2(b, c, d, a, in[4] + 0xe7d3fbc8, 20);
    STEP2(a, b, c, d, in[9] + 0x21e1cde6, 5);
    STEP2(d, a, b, c, in[14] + 0xc33707d6, 9);
    STEP2(c, d, a, b, in[3] + 0xf4d50d87, 14);
    STEP2(b, c, d, a, in[8] + 0x455a14ed, 20);
    STEP2(a, b, c, d, in[13] + 0xa9e3e905, 5);
    STEP2(d, a, b, c, in[2] + 0xfcefa3f8, 9);
    STEP2(c, d, a, b, in[7] + 0x676f02d9, 14);
    STEP2(b, c, d, a, in[12] + 0x8d2a4c8a, 20);

    STEP(F3, a, b, c, d, in[5] + 0xfffa3942, 4);
    STEP(F3, d, a, b, c, in[8] + 0x8771f681, 11);
    STEP(F3, c, d, a, b, in[11] + 0x6d9d6122, 16);
    STEP(F3, b, c, d, a, in[14] + 0xfde5380c, 23);
    STEP(F3, a, b, c, d, in[1] + 0xa4beea44, 4);
    STEP(F3, d, a, b, c, in[4] + 0x4bdecfa9, 11);
    STEP(F3, c, d, a, b, in[7] + 0xf6bb4b60, 16);
    STEP(F3, b, c, d, a, in[10] + 0xbebfbc70, 23);
    STEP(F3, a, b, c, d, in[13] + 0x289b7ec6, 4);
    STEP(F3, d, a, b, c, in[0] + 0xeaa127fa, 11);
    STEP(F3, c, d, a, b, in[3] + 0xd4ef3085, 16);
    STEP(F3, b, c, d, a, in[6] + 0x04881d05, 23);
    STEP(F3, a, b, c, d, in[9] + 0xd9d4d039, 4);
    STEP(F3, d, a, b, c, in[12] + 0xe6db99e5, 11);
    STEP(F3, c, d, a, b, in[15] + 0x1fa27cf8, 16);
    STEP(F3, b, c, d, a, in[2] + 0xc4ac5665, 23);

    STEP(F4, a, b, c, d, in[0] + 0xf4292244, 6);
    STEP(F4, d, a, b, c, in[7] + 0x432aff97, 10);
    STEP(F4, c, d, a, b, in[14] + 0xab9423a7, 15);
    STEP(F4, b, c, d, a, in[5] + 0xfc93a039, 21);
    STEP(F4, a, b, c, d, in[12] + 0x655b59c3, 6);
    STEP(F4, d, a, b, c, in[3] + 0x8f0ccc92, 10);
    STEP(F4, c, d, a, b, in[10] + 0xffeff47d, 15);
    STEP(F4, b, c, d, a, in[1] + 0x85845dd1, 21);
    STEP(F4, a, b, c, d, in[8] + 0x6fa87e4f, 6);
    STEP(F4, d, a, b, c, in[15] + 0xfe2ce6e0, 10);
    STEP(F4, c, d, a, b, in[6] + 0xa3014314, 15);
    STEP(F4, b, c, d, a, in[13] + 0x4e0811a1, 21);
    STEP(F4, a, b, c, d, in[4] + 0xf7537e82, 6);
    STEP(F4, d, a, b, c, in[11] + 0xbd3af235, 10);
    STEP(F4, c, d, a, b, in[2] + 0x2ad7d2bb, 15);
    STEP(F4, b, c, d, a, in[9] + 0xeb86d391, 21);

    a += oa;
    b += ob;
    c += oc;
    d += od;
  }
  buf[0] = a;
  buf[1] = b;
  buf[2] = c;
  buf[3] = d;
}

void update_any(MD5Context* ctx, const unsigned char* data, size_t len) {
  uint32_t pending = (ctx->bits[0] >> 3) & 0x3f;
  uint64_t bits = (uint64_t(ctx->bits[1]) << 32 | ctx->bits[0]) + (uint64_t(len) << 3);
  ctx->bits[0] = static_cast<uint32_t>(bits);
  ctx->bits[1] = static_cast<uint32_t>(bits >> 32);

  if (pending) {
    size_t room = 64 - pending;
    if (len < room) {
      memcpy(ctx->in + pending, data, len);
      return;
    }
    memcpy(ctx->in + pending, data, room);
    Transform(ctx->buf, ctx->in, 1);
    data += room;
    len -= room;
  }
  // Whole blocks are digested in place, straight from the caller's bytes.
  size_t blocks = len / 64;
  if (blocks) Transform(ctx->buf, data, blocks);
  data += blocks * 64;
  len -= blocks * 64;
  if (len) memcpy(ctx->in, data, len);
}

}  // namespace

void MD5Init(MD5Context* ctx) {
  ctx->bits[0] = ctx->bits[1] = 0;
  ctx->buf[0] = 0x67452301;
  ctx->buf[1] = 0xefcdab89;
  ctx->buf[2] = 0x98badcfe;
  ctx->buf[3] = 0x10325476;
}

void MD5Update(MD5Context* ctx, const unsigned char* data, uint32_t len) {
  update_any(ctx, data, len & 0xFFFF);
}

void MD5UpdateWide(MD5Context* ctx, const unsigned char* data, size_t len) {
  // The digest does not depend on how the bytes are split, so one pass covers any length.
  update_any(ctx, data, len);
}

void MD5Final(MD5Context* ctx) {
  unsigned char tail[72];
  uint32_t pending = (ctx->bits[0] >> 3) & 0x3f;
  uint32_t pad = pending < 56 ? 56 - pending : 120 - pending;
  unsigned char length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = static_cast<unsigned char>(ctx->bits[0] >> (8 * i));
    length[4 + i] = static_cast<unsigned char>(ctx->bits[1] >> (8 * i));
  }
  memset(tail, 0, sizeof tail);
  tail[0] = 0x80;
  uint32_t saved[2] = {ctx->bits[0], ctx->bits[1]};
  update_any(ctx, tail, pad);
  update_any(ctx, length, 8);
  ctx->bits[0] = saved[0];
  ctx->bits[1] = saved[1];
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k)
      ctx->digest[4 * i + k] = static_cast<unsigned char>(ctx->buf[i] >> (8 * k));
}

std::string md5_digest_text(const unsigned char digest[16]) {
  static const char kHex[] = "0123456789abcdef";
  std::string s(32, '0');
  for (int i = 0; i < 16; ++i) {
    s[2 * i] = kHex[digest[i] >> 4];
    s[2 * i + 1] = kHex[digest[i] & 15];
  }
  return s;
}

namespace {

// Files below this size are streamed through one small per-thread buffer instead of a mapping.
// Unmapping a view costs a TLB flush, and with several checksum threads a shootdown across
// processors; for the many small files of a copy that flush, not the digest, was the bulk of
// the time (several times slower than reading, measured in bench/md5.cpp). Large files map.
const int64_t kMapFromBytes = int64_t(16) << 20;
const size_t kStreamBlock = size_t(256) << 10;

// Digests an open regular file of the given size by reading it in blocks. False on a read error
// or when the file turns out shorter or longer than its size said.
bool digest_by_reading(int fd, int64_t size, MD5Context* ctx) {
  thread_local std::unique_ptr<unsigned char[]> block(new unsigned char[kStreamBlock]);
  int64_t total = 0;
  for (;;) {
    ssize_t n = read(fd, block.get(), kStreamBlock);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    MD5UpdateWide(ctx, block.get(), static_cast<size_t>(n));
    total += n;
  }
  return total == size;
}

}  // namespace

int calc_file_md5(const std::string& path, std::string& signature) {
  std::string p = path;
  std::string link_text;
  MD5Context ctx;
  if (is_sim_link(p, &link_text)) {
    MD5Init(&ctx);
    MD5UpdateWide(&ctx, reinterpret_cast<const unsigned char*>(link_text.data()),
                  link_text.size());
    MD5Final(&ctx);
    signature = md5_digest_text(ctx.digest);
    return 0;
  }

  std::string full = p;
  set_path_to_full(full);
  int fd = open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return err_file_open_read;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return err_file_open_read;
  }
  if (S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < kMapFromBytes) {
    MD5Init(&ctx);
    bool ok = digest_by_reading(fd, st.st_size, &ctx);
    close(fd);
    if (!ok) return err_file_open_read;
    MD5Final(&ctx);
    signature = md5_digest_text(ctx.digest);
    return 0;
  }
  close(fd);

  // Large and empty files: the mapped reader, digested in place in one pass.
  xmap_class file(p, 0, 0);
  if (file.begin == nullptr) return err_file_open_read;
  MD5Init(&ctx);
  MD5UpdateWide(&ctx, reinterpret_cast<const unsigned char*>(file.begin),
                static_cast<size_t>(file.end - file.begin));
  MD5Final(&ctx);
  signature = md5_digest_text(ctx.digest);
  file.close();
  return 0;
}
