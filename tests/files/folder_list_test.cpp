/*
 * Tests the open/save listing. opensave_getitems fills parallel name and type vectors for a
 * folder, or for a command prefix, filtered by a wanted type and sorted ignoring case.
 * opensave_takeit decides single entries, and opensave_sort must give exactly the order of the
 * pairwise exchange sort below.
 */
#include <random>

#include "files/folder_list.h"
#include "files_fixture.h"
#include "runtime/cmnd.h"

namespace {

struct Listing {
  std::vector<std::string> names;
  std::vector<int> types;
  int count = 0;
};

// The stale entry checks that opensave_getitems empties both vectors before filling them.
Listing list(const std::string& folder, int wanted) {
  Listing l;
  l.names.push_back("stale");
  l.types.push_back(99);
  l.count = opensave_getitems(folder, wanted, l.names, l.types);
  return l;
}

// The pairwise exchange sort the listing's order is defined by.
void reference_sort(std::vector<std::string>& n, std::vector<int>& t) {
  // For each i, every earlier j is compared and swapped when name i sorts before it. Equal names
  // never swap, which fixes the order of names differing only in case.
  for (size_t i = 1; i < n.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (no_case_compare(n[i], n[j]) < 0) {
        std::swap(n[i], n[j]);
        std::swap(t[i], t[j]);
      }
}

}  // namespace

TEST(FolderListing, TypesFilterAndSort) {
  TempDir t;
  write_bytes(t / "b.txt", "");
  write_bytes(t / "A.acf", "");
  write_bytes(t / ".hidden", "");
  make_dir(t / "c");
  write_bytes(t / "a.SIT", "");
  std::string f = t.path + "/";

  // Wanted type 0 lists everything but dot names, folders included, and the sort puts A.acf before
  // a.SIT.
  Listing all = list(f, 0);
  EXPECT_EQ(all.count, 4);
  EXPECT_EQ(all.names, (std::vector<std::string>{"A.acf", "a.SIT", "b.txt", "c"}));
  EXPECT_EQ(all.types, (std::vector<int>{3, 9, 20, 1}));

  // A type request keeps the matching files and also the folder c, while a request for type 1
  // keeps only folders.
  Listing sit = list(f, 9);
  EXPECT_EQ(sit.names, (std::vector<std::string>{"a.SIT", "c"}));
  Listing folders = list(f, 1);
  EXPECT_EQ(folders.names, (std::vector<std::string>{"c"}));
}

TEST(FolderListing, SuffixFoldersLinksAndShortNames) {
  TempDir t;
  make_dir(t / "x.obj");
  make_dir(t / "real");
  ASSERT_EQ(symlink("real", (t / "linkdir").c_str()), 0);
  write_bytes(t / ".OZ", "");
  write_bytes(t / "m.oz", "");
  write_bytes(t / "OZ", "");
  Listing all = list(t.path + "/", 0);
  // A link to a folder gets type 0, and the folder x.obj gets type 7; neither is kept by the
  // folder request. OZ, having no dot, gets type 0.
  EXPECT_EQ(all.names, (std::vector<std::string>{"linkdir", "m.oz", "OZ", "real", "x.obj"}));
  EXPECT_EQ(all.types, (std::vector<int>{0, 19, 0, 1, 7}));
  Listing folders = list(t.path + "/", 1);
  EXPECT_EQ(folders.names, (std::vector<std::string>{"real"}));
}

TEST(FolderListing, PanelImageRules) {
  TempDir t;
  write_bytes(t / "panel-2.png", "");
  write_bytes(t / "panel.png", "");
  write_bytes(t / "notes.txt", "");
  // For type 12 only panel.png is taken, not panel-2.png. opensave_takeit refuses folder paths
  // containing "-panel" and accepts the plain cockpit folder with type 2.
  Listing l = list(t.path + "/", 12);
  EXPECT_EQ(l.names, (std::vector<std::string>{"panel.png"}));
  EXPECT_EQ(l.types, (std::vector<int>{2}));

  int type = 0;
  EXPECT_FALSE(opensave_takeit("resources/BITMAPS/cockpit/-panels-/", "p.png", 12, type));
  EXPECT_FALSE(opensave_takeit("Resources/bitmaps/cockpit/-panel", "x.png", 12, type));
  type = 0;
  EXPECT_TRUE(opensave_takeit("Resources/bitmaps/cockpit/", "x.png", 12, type));
  EXPECT_EQ(type, 2);
}

TEST(FolderListing, EqualNamesKeepTheExchangeSortOrder) {
  std::vector<std::string> names = {"b", "B", "a"};
  std::vector<int> types = {1, 2, 3};
  // Traced: at i=1, B equals b and stays. At i=2, a swaps with b to give a B b, then b against B
  // does not swap, so the types become 3 2 1.
  opensave_sort(names, types);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "B", "b"}));
  EXPECT_EQ(types, (std::vector<int>{3, 2, 1}));
}

TEST(FolderListing, FastSortMatchesTheExchangeSort) {
  // The seed is fixed. Up to 39 names of one to three letters are drawn from case pairs, an
  // underscore and a high byte, so equal and case-equal names are common.
  std::mt19937 rng(7);
  const char letters[] = {'a', 'A', 'b', 'B', 'c', '_', '\xE9'};
  for (int round = 0; round < 300; ++round) {
    size_t n = rng() % 40;
    std::vector<std::string> names;
    std::vector<int> types;
    for (size_t i = 0; i < n; ++i) {
      std::string s;
      size_t len = 1 + rng() % 3;
      for (size_t k = 0; k < len; ++k) s += letters[rng() % sizeof letters];
      names.push_back(s);
      types.push_back(static_cast<int>(i));
    }
    std::vector<std::string> rn = names, fn = names;
    std::vector<int> rt = types, ft = types;
    reference_sort(rn, rt);
    opensave_sort(fn, ft);
    ASSERT_EQ(fn, rn) << "round " << round;
    ASSERT_EQ(ft, rt) << "round " << round;
  }
}

TEST(FolderListing, HighBytesSortBeforeAscii) {
  // Bytes above 127 sort before any ASCII letter, a shorter prefix sorts first, and case is
  // ignored.
  EXPECT_LT(no_case_compare("\xC3\xA9t\xC3\xA9", "Zebra"), 0);
  EXPECT_LT(no_case_compare("ab", "ABC"), 0);
  EXPECT_EQ(no_case_compare("ReadMe", "rEADmE"), 0);
  EXPECT_GT(no_case_compare("b", "A"), 0);
}

TEST(FolderListing, NonFolderRequestsAndMissingFolders) {
  TempDir t;
  Listing none = list(t.path + "/", 22);
  // Type 22 lists nothing in a folder, and a missing folder gives zero items with both vectors
  // emptied.
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.names.empty());
  Listing missing = list(t / "absent/", 0);
  EXPECT_EQ(missing.count, 0);
  EXPECT_TRUE(missing.types.empty());
}

TEST(FolderListingDeathTest, FolderWithoutItsFinalSlash) {
  TempDir t;
  // The folder path must end in a slash; without one, the listing stops the program with this
  // message.
  EXPECT_DEATH(list(t.path, 0), "Working path does not appear to be a directory!");
}

TEST(FolderListing, CommandPathsBelowAPrefix) {
  cmnd.add_cmd("listing_test/a/b", "grouped");
  cmnd.add_cmd("listing_test/c", "single");
  cmnd.add_cmd("listing_test/a/d", "grouped too");
  // Below a command prefix, a name with further levels is listed once as a folder of type 1. A
  // command at the last level gets the requested type.
  Listing l = list("listing_test/", 23);
  EXPECT_EQ(l.count, 2);
  EXPECT_EQ(l.names, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(l.types, (std::vector<int>{1, 23}));
}
