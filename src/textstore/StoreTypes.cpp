/*
 * Turns an edit outcome into text: EditResultName gives each enumerator's own name, and the stream
 * operator adds the 16-bit error number in parentheses.
 */
#include "StoreTypes.h"

#include <ostream>

namespace zrv {

std::string_view EditResultName(TEditResult r) {
  switch (r) {
    case ecOk:
      return "ecOk";
    case ecOutOfMemory:
      return "ecOutOfMemory";
    case ecRegionTooLarge:
      return "ecRegionTooLarge";
    case ecTooManyParagraphs:
      return "ecTooManyParagraphs";
    case ecJoinTooLong:
      return "ecJoinTooLong";
    case ecTextTooLarge:
      return "ecTextTooLarge";
    case ecParaTooLong:
      return "ecParaTooLong";
  }
  // Reached only for a value outside the enumerators.
  return "unknown result";
}

std::ostream& operator<<(std::ostream& out, TEditResult r) {
  return out << EditResultName(r) << " (" << ErrorNumber(r) << ')';
}

}  // namespace zrv
