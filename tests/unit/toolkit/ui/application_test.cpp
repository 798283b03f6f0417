// The default error box's text: a full stop after a message whose last character sorts after ".".
#include <gtest/gtest.h>

#include "toolkit/ui/application.h"

namespace brimto {

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersSortingAfterTheDot) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"I/O error 105", "I/O error 105."},
      {"Invalid numeric input", "Invalid numeric input."},
      {"Image '05' not found", "Image '05' not found."},
      {"cannot open 'x'", "cannot open 'x'"},  // the quote sorts before "."
      {"(none)", "(none)"},
      {"100%", "100%"},
      {"Done.", "Done."},
      {"Wait!", "Wait!"},
      {"", ""},
      {"\xC2\xFB", "\xC2\xFB."},  // Windows-1251 letters sort after "."
      {"path/", "path/."},        // "/" follows "." in the code table
  };
  for (const Case& c : cases) EXPECT_EQ(TApplication::ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace

}  // namespace brimto
