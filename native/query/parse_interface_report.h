#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "query/network_interface_info.h"
#include "query/report_vocabulary.h"

namespace orvexa::query {

// Receives one trace line ("IPv4 Address: " + the line + "\n") per IPv4 line of a report.
using TraceSink = std::function<void(std::string_view line)>;

// Turns an ipconfig report into one record per adapter block that has an IPv4 address, or the
// placeholder record when there is none. Never empty. A report in any language of
// report_languages(), or a mix of them, is read by those texts; what no table reads (another
// language, letters garbled by a wrong code page) is read by the report's layout and the shapes
// of its values. Trace lines go to standard output.
NetworkInterfaceList parse_interface_report(std::string_view text);

// The same, with trace lines handed to `trace` instead of standard output.
NetworkInterfaceList parse_interface_report(std::string_view text, const TraceSink& trace);

// The same, with the texts of the given languages only (the tests leave one language out).
NetworkInterfaceList parse_interface_report(std::string_view text, const TraceSink& trace,
                                            const ReportVocabulary& words);

// Value rules for one trimmed line that carries the field's label; nothing when the line gives
// no value.
std::optional<std::string> extract_ipv4(std::string_view line);
std::optional<std::string> extract_subnet_mask(std::string_view line);
std::optional<std::string> extract_ipv6(std::string_view line);
std::optional<std::string> extract_gateway(std::string_view line);

// The value rule of a line read by the label it starts with, which ends at `label_end`: the first
// word after the next colon (a label may hold a colon of its own), without a parenthesised
// suffix such as "(Bevorzugt)"; for an IPv6 address, "::" is no value.
std::optional<std::string> extract_labelled_value(std::string_view line, std::size_t label_end,
                                                  ReportField field);

// The record that stands for "no interface found".
NetworkInterfaceInfo placeholder_interface();

}  // namespace orvexa::query
