// The clipboard's clip types and flavour rules, over an in-process clipboard standing in for the
// system's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clip_flavors.h"
#include "shell/clip_types.h"

namespace {
constexpr uint32_t code(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 |
         uint32_t(uint8_t(c[2])) << 8 | uint32_t(uint8_t(c[3]));
}

class ClipboardTest : public ::testing::Test {
 protected:
  clip_memory_backend system;
  void SetUp() override {
    clip_backend_source = [this] { return &system; };
  }
  void TearDown() override { clip_backend_source = nullptr; }
};

TEST_F(ClipboardTest, TextGoesAndComesBackWhole) {
  const std::string with_zero("ab\0cd\xC3\xA9", 7);
  ASSERT_TRUE(UTL_SetTextToClipboard(with_zero));
  ASSERT_EQ(system.flavors.size(), 1u);
  EXPECT_EQ(system.flavors[0].type, code("TEXT"));
  EXPECT_EQ(system.flavors[0].flags, 0u);
  std::string out = "old";
  ASSERT_TRUE(UTL_GetTextFromClipboard(out));
  EXPECT_EQ(out, with_zero);

  // Line ends and encodings pass as they are.
  ASSERT_TRUE(UTL_SetTextToClipboard("a\r\nb\n"));
  ASSERT_TRUE(UTL_GetTextFromClipboard(out));
  EXPECT_EQ(out, "a\r\nb\n");
}

TEST_F(ClipboardTest, NoTextOrEmptyTextPastesNothing) {
  std::string out = "kept";
  EXPECT_FALSE(UTL_GetTextFromClipboard(out));  // nothing on the clipboard
  ASSERT_TRUE(UTL_SetTextToClipboard(""));      // an empty selection copied
  EXPECT_TRUE(UTL_Clipboard_HasClipType(0));
  EXPECT_EQ(UTL_Clipboard_GetSize(0), 0);
  EXPECT_FALSE(UTL_GetTextFromClipboard(out));
  EXPECT_EQ(out, "kept");

  // A failing service answers false and leaves the clipboard's text alone.
  ASSERT_TRUE(UTL_SetTextToClipboard("x"));
  system.fail_next = 1;
  EXPECT_FALSE(UTL_SetTextToClipboard("y"));
  system.fail_next = 1;
  EXPECT_FALSE(UTL_GetTextFromClipboard(out));
  EXPECT_EQ(out, "kept");
  ASSERT_TRUE(UTL_GetTextFromClipboard(out));
  EXPECT_EQ(out, "x");
}

TEST_F(ClipboardTest, RegistrationGivesStableIndexesAndCodes) {
  EXPECT_EQ(UTL_GetTextClipType(), 0);
  EXPECT_EQ(UTL_RegisterPrivateClipType("text"), 0);
  const int a = UTL_RegisterPrivateClipType("reg-first");
  const int b = UTL_RegisterPrivateClipType("reg-second");
  EXPECT_GE(a, 1);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(UTL_RegisterPrivateClipType("reg-first"), a);
  EXPECT_EQ(UTL_RegisterPrivateClipType("Reg-First"), b + 1);  // names compare byte for byte
  // Codes count up from 'PRV0' in registration order.
  EXPECT_EQ(UTL_Clipboard_flavor_of(0), code("TEXT"));
  EXPECT_EQ(UTL_Clipboard_flavor_of(a), code("PRV0") + uint32_t(a - 1));
  EXPECT_EQ(UTL_Clipboard_flavor_of(b), UTL_Clipboard_flavor_of(a) + 1);
}

TEST_F(ClipboardTest, OnlyTheFirstFlavourIsPublicAndPrivateOnesNeedTheMark) {
  const int priv = UTL_RegisterPrivateClipType("flavour-rules");
  const std::string text = "hello", blob("\x01\x02\x00\x03", 4);
  const int types[2] = {0, priv};
  const int sizes[2] = {int(text.size()), int(blob.size())};
  const void* data[2] = {text.data(), blob.data()};
  ASSERT_TRUE(UTL_Clipboard_SetData(2, types, sizes, data));
  ASSERT_EQ(system.flavors.size(), 2u);
  EXPECT_EQ(system.flavors[0].flags, 0u);
  EXPECT_EQ(system.flavors[1].flags, uint32_t(clip_flavor_sender_only));
  EXPECT_TRUE(UTL_Clipboard_HasClipType(0));
  EXPECT_TRUE(UTL_Clipboard_HasClipType(priv));
  std::vector<int> present;
  UTL_Clipboard_GetTypes(present);
  EXPECT_EQ(present, (std::vector<int>{0, priv}));

  // Reading demands the exact size, before and after; a wrong size leaves the buffer alone.
  char buf[8];
  std::memset(buf, 'z', sizeof buf);
  EXPECT_FALSE(UTL_Clipboard_GetData(priv, 5, buf));
  EXPECT_FALSE(UTL_Clipboard_GetData(priv, 3, buf));
  EXPECT_EQ(std::string(buf, 4), "zzzz");
  ASSERT_TRUE(UTL_Clipboard_GetData(priv, 4, buf));
  EXPECT_EQ(std::string(buf, 4), blob);

  // Another program's data under the same code, without the sender-only mark, is not ours.
  system.flavors.clear();
  const std::string foreign = "not ours";
  system.put_flavor(UTL_Clipboard_flavor_of(priv), 0, foreign.data(), int(foreign.size()));
  system.put_flavor(code("TEXT"), 0, "t", 1);
  system.put_flavor(code("JPEG"), 0, "j", 1);
  EXPECT_FALSE(UTL_Clipboard_HasClipType(priv));
  UTL_Clipboard_GetTypes(present);
  EXPECT_EQ(present, std::vector<int>{0});

  // A private type put first is public, so it does not count as present either.
  const int only_priv[1] = {priv};
  ASSERT_TRUE(UTL_Clipboard_SetData(1, only_priv, sizes + 1, data + 1));
  EXPECT_FALSE(UTL_Clipboard_HasClipType(priv));
  EXPECT_FALSE(UTL_Clipboard_HasClipType(0));
}

TEST_F(ClipboardTest, SetDataWithNothingEmptiesTheClipboard) {
  ASSERT_TRUE(UTL_SetTextToClipboard("before"));
  EXPECT_TRUE(UTL_Clipboard_SetData(0, nullptr, nullptr, nullptr));
  EXPECT_TRUE(system.flavors.empty());
  std::vector<int> present = {7};
  UTL_Clipboard_GetTypes(present);
  EXPECT_TRUE(present.empty());

  // A failure part way keeps what was put before it.
  const int priv = UTL_RegisterPrivateClipType("partial");
  const int types[2] = {0, priv};
  const int sizes[2] = {1, -1};
  const void* data[2] = {"a", "b"};
  EXPECT_FALSE(UTL_Clipboard_SetData(2, types, sizes, data));
  EXPECT_EQ(system.flavors.size(), 1u);
}
}  // namespace
