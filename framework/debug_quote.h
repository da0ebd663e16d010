// Outside bytes quoted in a debug message: a damaged or binary file must not
// fill the screen with boxes or run past its edge.
#pragma once

#include <string>
#include <string_view>

// Columns of the debug text a quote may take: a narrow character takes one,
// a wide one two. A screen line holds 160, and the longest message around a
// quote takes about 50.
constexpr int kDebugQuoteColumns = 64;

// `bytes` as a message shows them: text as it is, every byte that is not
// text (a control byte, a byte of no well-formed UTF-8 character) as "\xNN",
// cut to `columns` with "…" when longer.
std::string QuoteForDebugText(std::string_view bytes, int columns = kDebugQuoteColumns);
