// MD5 digests (RFC 1321) and the signature of a file: 32 lowercase hex digits of the digest of
// its bytes, or of its link text for a symbolic link.
//
// Hot path: the whole installed copy is checksummed on every update. The file is digested
// straight from its mapping, block by block; only a partial 64-byte block is ever copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct MD5Context {
  uint32_t bits[2];         // message length in bits, low word first
  uint32_t buf[4];          // state
  unsigned char in[64];     // pending partial block
  unsigned char digest[16]; // filled by MD5Final
};

// Starts a digest. Any thread (one context per computation).
void MD5Init(MD5Context* ctx);
// Adds the first (len modulo 65536) bytes: the length is a 16-bit count. Kept for callers that
// rely on it; whole buffers go through MD5UpdateWide.
void MD5Update(MD5Context* ctx, const unsigned char* data, uint32_t len);
// Adds len bytes, any length (64-bit).
void MD5UpdateWide(MD5Context* ctx, const unsigned char* data, size_t len);
// Pads, appends the bit count and leaves the digest in ctx->digest (the context is not cleared).
void MD5Final(MD5Context* ctx);

// The 32 lowercase hex digits of a digest.
std::string md5_digest_text(const unsigned char digest[16]);

// The signature of the file at `path`: a symbolic link (not followed) gives the digest of its
// whole link text; anything else is mapped and digested. 0 with `signature` set; 20006 with
// `signature` unchanged when the file cannot be read (missing, a folder, unmappable).
// Any thread; several run at once in the checksum pass.
int calc_file_md5(const std::string& path, std::string& signature);
