#pragma once
// What an editor tells an observer of its text (a recovery journal): each change, after
// the store made it, with the text as the change left it.

#include "TextChange.h"

namespace zrv {

class TParaList;

class ITextChangeObserver {
 public:
  virtual ~ITextChangeObserver() = default;
  virtual void TextChanged(const TParaList& text, const TTextChange& change) = 0;
};

}  // namespace zrv
