#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "query/report_vocabulary.h"

// How an ipconfig report is laid out, whatever its language: adapter headers at the left margin
// ending in a colon, and under them indented lines "<label> . . . : <value>".
namespace orvexa::query {

// The value of a line laid out as "<label> . . . : <value>": the first word after the colon that
// ends the label, without a parenthesised suffix such as "(Preferred)"; empty when the line
// gives none. Nothing when the line has no such colon. The label's colon is the last one followed
// by white space or the end of the line, so that a label may hold a colon ("Vínculo: dirección
// IPv6 local") and a value may be "::".
std::optional<std::string_view> layout_value(std::string_view trimmed_line);

// Whether lines[at] opens an adapter block by its layout alone: it starts at the left margin,
// ends in a colon and has no dot leader, and the next line that is not blank is indented under
// it or is itself such a header (a block without lines), or there is none. A text pasted flush
// left has no headers by layout: its labelled lines would look like headers.
bool is_layout_header(const ReportVocabulary& words, const std::vector<std::string_view>& lines,
                      std::size_t at);

// Whether a line is indented and laid out as "<label> . . . : <value>".
bool is_indented_labelled_line(std::string_view raw_line);

// Whether a line the tables take for a header is rather the Description line of /all, whose
// value holds an English header word ("VirtualBox Host-Only Ethernet Adapter"): it is an indented
// labelled line, as no real header is, and carries no label of a table.
bool is_description_header(const ReportVocabulary& words, std::string_view raw_line);

// The adapter name of a header line: without its trailing colons and the blank before them.
std::string_view layout_header_name(std::string_view trimmed_header);

}  // namespace orvexa::query
