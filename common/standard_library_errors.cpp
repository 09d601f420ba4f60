// The raise functions of the standard library's errors, as Nocteva.scr and
// Nocteva.dll link them in place of the library's own (std::__throw_*: what
// std::string, std::vector and the allocator call when they fail). The one
// source both programs share.
//
// The library's definitions of these functions construct its logic_error
// family, whose messages are held in a second, reference-counted string type;
// linking them brings that type's whole instantiation, and through it the
// whole std::string one: 85 KB of each program. The host handles these
// errors only with catch (...) (a music step is then skipped), the renderer
// not at all (it catches only its own set-up errors), and an error a program
// does not catch ends it through std::terminate; in both, one type serves
// like another. So the errors with a message throw one small type
// derived from std::exception whose what() is the library's own message
// text, formatted as the library formats it (%s, %zu and %% only); the
// others throw the library's types unchanged. Every function of the
// library's set is defined here, so that the library's object, which defines
// them all together, is never linked beside these.
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

class LibraryError final : public std::exception {
 public:
  explicit LibraryError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The message of a format as the library expands it: "%s" takes a string,
// "%zu" a size_t, "%%" is a "%", and any other "%" stands for itself.
std::string ExpandFormat(const char* format, va_list arguments) {
  std::string message;
  for (const char* at = format; *at != '\0'; ++at) {
    if (at[0] == '%' && at[1] == 's') {
      message += va_arg(arguments, const char*);
      ++at;
    } else if (at[0] == '%' && at[1] == 'z' && at[2] == 'u') {
      message += std::to_string(va_arg(arguments, std::size_t));
      at += 2;
    } else if (at[0] == '%' && at[1] == '%') {
      message += '%';
      ++at;
    } else {
      message += *at;
    }
  }
  return message;
}

[[noreturn]] void ThrowMessage(const char* message) {
  throw LibraryError(message ? message : "");
}

}  // namespace

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }

void __throw_logic_error(const char* message) { ThrowMessage(message); }
void __throw_domain_error(const char* message) { ThrowMessage(message); }
void __throw_invalid_argument(const char* message) { ThrowMessage(message); }
void __throw_length_error(const char* message) { ThrowMessage(message); }
void __throw_out_of_range(const char* message) { ThrowMessage(message); }
void __throw_runtime_error(const char* message) { ThrowMessage(message); }
void __throw_range_error(const char* message) { ThrowMessage(message); }
void __throw_overflow_error(const char* message) { ThrowMessage(message); }
void __throw_underflow_error(const char* message) { ThrowMessage(message); }

void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string message = ExpandFormat(format, arguments);
  va_end(arguments);
  throw LibraryError(std::move(message));
}

}  // namespace std
