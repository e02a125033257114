// Showing bytes of the list to a person: printable UTF-8 as it stands, every
// other byte as an escape, so that what is shown can always be told apart.
#pragma once

#include <string>
#include <string_view>

namespace tavixlist {

// \\ for a backslash, \" for a double quote, \t \r \n, and \xNN for any other
// control byte, for the bytes of characters that show nothing (a byte-order
// mark, zero-width and direction marks) and for every byte that is not part of
// well-formed UTF-8.
std::string DisplayBytes(std::string_view bytes);

// DisplayBytes in double quotes.
std::string Quoted(std::string_view bytes);

}  // namespace tavixlist
