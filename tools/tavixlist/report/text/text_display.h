// Showing bytes of the list to a person: printable UTF-8 as it stands, every
// other byte as an escape, so that what is shown can always be told apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavixlist {

// \\ for a backslash, \" for a double quote, \t \r \n, and \xNN for any other
// control byte, for the bytes of characters that show nothing (a byte-order
// mark, zero-width and direction marks) and for every byte that is not part of
// well-formed UTF-8.
std::string DisplayBytes(std::string_view bytes);
// The same, appended to `out`.
void AppendDisplayBytes(std::string &out, std::string_view bytes);

// DisplayBytes in double quotes.
std::string Quoted(std::string_view bytes);

// An argument of the command line in double quotes, exactly as it was given
// (a path keeps its backslashes as they are), for a message that refuses it.
std::string QuotedArgument(std::string_view argument);

// At most this many bytes of a line or a value are quoted in a report, so
// that a report stays small whatever the list holds.
inline constexpr size_t kExcerptBytes = 320;

// The first kExcerptBytes bytes of `bytes` or fewer, never cutting a UTF-8
// sequence in two; all of it when it is no longer.
std::string_view Excerpt(std::string_view bytes);

// Quoted, for at most kExcerptBytes bytes; a longer text is cut there and
// followed by its full length: "ExeName;..."... (4194304 bytes).
std::string QuotedExcerpt(std::string_view bytes);
// The same, appended to `out`: a report of millions of names makes no
// string for each.
void AppendQuotedExcerpt(std::string &out, std::string_view bytes);

}  // namespace tavixlist
