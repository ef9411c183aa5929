#pragma once
// The words the lexer shows as keywords. They are data: a text file beside the templates
// lists them, and a built-in list stands in when that file is missing.

#include <string>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace zrv {

class TSceneKeywords {
 public:
  // The built-in list.
  TSceneKeywords();
  // The words of a keyword file's text: words separated by blanks, any number on a line;
  // a line whose first non-blank characters are "//" is a comment.
  static TSceneKeywords FromText(std::string_view text);
  // The words of the file at `path`, or the built-in list when it cannot be read or holds no
  // word.
  static TSceneKeywords FromFileOrBuiltIn(const std::string& path);

  bool Contains(std::string_view word) const;
  size_t Size() const { return words_.size(); }

 private:
  struct TEmpty {};
  explicit TSceneKeywords(TEmpty) {}
  void AddWords(std::string_view text);

  // Looked up by string_view without making a string for every word painted.
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, THash, std::equal_to<>> words_;
};

}  // namespace zrv
