/*
 * Checks the words the scene lexer takes as keywords. These come from a built-in list, or from
 * text holding words on each line with "//" comment lines. They can also come from a file, which
 * replaces the built-in list unless the file is missing or holds no word.
 */
#include "SceneKeywords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zrv {
namespace {

TEST(SceneKeywords, BuiltInListHoldsTheWordsOfTheTemplates) {
  const TSceneKeywords words;
  for (const char* w : {"sphere", "camera", "light_source", "texture", "pigment", "translate",
                        "global_settings", "difference", "rgb", "finish"})
    EXPECT_TRUE(words.Contains(w)) << w;
  // Matching is by exact case, and a directive such as #declare is not in the list.
  for (const char* w : {"Sphere", "", "#declare", "Pyramid"})
    EXPECT_FALSE(words.Contains(w)) << w;
}

TEST(SceneKeywords, TextGivesWordsPerLineAndSkipsComments) {
  // A comment line may start after blanks. Words are split at spaces and tabs, and a line's CR is
  // not part of its last word.
  const TSceneKeywords words =
      TSceneKeywords::FromText("// objects\nsphere  box\r\n  // cone\n\tmesh\n");
  EXPECT_EQ(words.Size(), 3u);
  for (const char* w : {"sphere", "box", "mesh"})
    EXPECT_TRUE(words.Contains(w)) << w;
  for (const char* w : {"cone", "objects", "//"})
    EXPECT_FALSE(words.Contains(w)) << w;
}

TEST(SceneKeywords, FileOrBuiltIn) {
  const auto dir = std::filesystem::temp_directory_path() / "zrv-keywords-test";
  std::filesystem::create_directories(dir);
  const auto file = (dir / "words.txt").string();
  // The temporary stream closes at the end of the statement, so the file is written before it is
  // read. Each new stream also truncates the file.
  std::ofstream(file) << "blob\n";
  EXPECT_TRUE(TSceneKeywords::FromFileOrBuiltIn(file).Contains("blob"));
  EXPECT_FALSE(TSceneKeywords::FromFileOrBuiltIn(file).Contains("sphere"));
  std::ofstream(file) << "// nothing but a comment\n";
  // A file holding only comments gives no words, so the built-in list is used.
  EXPECT_TRUE(TSceneKeywords::FromFileOrBuiltIn(file).Contains("sphere"));
  EXPECT_TRUE(TSceneKeywords::FromFileOrBuiltIn((dir / "missing.txt").string()).Contains("sphere"));
  std::filesystem::remove_all(dir);
}

// The shipped file and the list used without it say the same.
TEST(SceneKeywords, TheShippedFileHoldsTheBuiltInWords) {
  const TSceneKeywords shipped =
      TSceneKeywords::FromFileOrBuiltIn(ZRV_SOURCE_DIR "/data/zrv-keywords.txt");
  const TSceneKeywords builtIn;
  EXPECT_EQ(shipped.Size(), builtIn.Size());
  for (const char* w : {"sphere", "merge", "fade_power", "rgbft", "transform", "rainbow", "seed"})
    EXPECT_TRUE(shipped.Contains(w)) << w;
  EXPECT_FALSE(shipped.Contains("Objects")) << "comment lines hold no words";
}

}  // namespace
}  // namespace zrv
