// The errors of std::string, std::vector and the allocator: they throw, a
// catch (...) takes them, a catch of std::exception reads the library's own
// message text, and allocation failures keep their standard types. The same
// cases run twice: against the programs' own raise functions
// (common/standard_library_errors.cpp, which both programs link) and against
// the library's, whose behaviour those stand in for.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct ErrorCase {
  const char* name;
  std::function<void()> fail;
  const char* message;
};

// What a failing call raised: whether it raised at all, and its message as
// std::exception reports it ("" for anything else).
struct Raised {
  bool raised = false;
  std::string message;
};

Raised RunFailing(const std::function<void()>& fail) {
  Raised raised;
  try {
    try {
      fail();
    } catch (const std::exception& error) {
      raised.message = error.what();
      throw;
    }
  } catch (...) {
    raised.raised = true;
  }
  return raised;
}

TEST(LibraryErrors, ThrowWithTheLibrarysMessages) {
  const char* const none = nullptr;
  const ErrorCase cases[] = {
      {"substr past the end", [] { (void)std::string("abc").substr(5); },
       "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
      {"at past the end", [] { (void)std::string("abc").at(7); },
       "basic_string::at: __n (which is 7) >= this->size() (which is 3)"},
      {"erase past the end", [] { std::string("ab").erase(4, 1); },
       "basic_string::erase: __pos (which is 4) > this->size() (which is 2)"},
      {"string from null", [none] { std::string text(none); },
       "basic_string: construction from null is not valid"},
      {"string longer than it can be",
       [] {
         std::string text;
         text.reserve(text.max_size() + 1);
       },
       "basic_string::_M_create"},
      {"vector longer than it can be",
       [] {
         std::vector<int> numbers;
         numbers.reserve(numbers.max_size() + 1);
       },
       "vector::reserve"},
      {"the format's own percent signs",
       [] {
         // Not seen as a constant: the compiler would check it as a printf
         // format, which it is not.
         const char* volatile format = "%s at 100%% %d %z";
         std::__throw_out_of_range_fmt(format, "load");
       },
       "load at 100% %d %z"},
  };
  for (const ErrorCase& c : cases) {
    const Raised raised = RunFailing(c.fail);
    EXPECT_TRUE(raised.raised) << c.name;
    EXPECT_EQ(raised.message, c.message) << c.name;
  }
}

TEST(LibraryErrors, AllocationFailuresKeepTheirStandardTypes) {
  std::allocator<int> allocator;
  // More than the allocator hands out (half the address space), but a size
  // whose bytes still fit a size_t.
  const std::size_t most =
      static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) /
      sizeof(int);
  bool badAlloc = false;
  try {
    (void)allocator.allocate(most + 1);
  } catch (const std::bad_array_new_length&) {
  } catch (const std::bad_alloc&) {
    badAlloc = true;
  }
  EXPECT_TRUE(badAlloc);

  bool badLength = false;
  try {
    (void)allocator.allocate(static_cast<std::size_t>(-1) / sizeof(int) + 1);
  } catch (const std::bad_array_new_length&) {
    badLength = true;
  }
  EXPECT_TRUE(badLength);
}

}  // namespace
