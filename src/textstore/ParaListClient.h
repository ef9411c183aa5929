#pragma once
// The store's view of an editor: where it reports what a change did.

#include "TextChange.h"

namespace zrv {

// Implemented by the editor. The store calls the client that made a change (the `Editor`
// argument of the change operations); that client passes each report on to every view
// that shares the text. The owner of the list also receives LayoutChanged after a re-wrap
// and is asked to show the busy cursor around long re-wraps.
class IParaListClient {
 public:
  virtual ~IParaListClient() = default;

  // One change made to the text, after the store's markers followed it.
  virtual void TextChanged(const TTextChange& change) = 0;

  // Every paragraph was wrapped anew (word wrap, wrap column or tab size changed).
  virtual void LayoutChanged() = 0;

  // Called with true before and false after an operation long enough to want the
  // busy cursor.
  virtual void ShowBusy(bool /*busy*/) {}
};

}  // namespace zrv
