#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The small text operations the report parser is built from. Texts are UTF-8; "white space"
// is every character with the Unicode White_Space property (the ideographic space included).
namespace orvexa::query {

// Splits at every line feed; a carriage return before it goes with it. Text after the last
// line feed is a last line; a final line feed adds no empty line.
std::vector<std::string_view> split_report_lines(std::string_view text);

std::string_view trim_white_space(std::string_view text);

// The first run of non-white-space characters, or the empty text.
std::string_view first_word(std::string_view text);

bool contains_white_space(std::string_view text);

// The text between the first and the second colon, or to the end when there is one colon.
std::optional<std::string_view> colon_field(std::string_view line);

// Everything after the first colon.
std::optional<std::string_view> after_first_colon(std::string_view line);

// What precedes the first "(", or the whole text when there is none.
std::string_view cut_at_parenthesis(std::string_view text);

}  // namespace orvexa::query
