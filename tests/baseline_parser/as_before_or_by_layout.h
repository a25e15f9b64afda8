#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "baseline_parser/baseline_parser.h"
#include "query/address_shape.h"
#include "query/layout_line.h"
#include "query/parse_interface_report.h"
#include "query/report_language.h"
#include "query/report_text.h"
#include "query/report_vocabulary.h"

// The rule that ties the parser to the earlier English and Chinese one, for a report that holds
// no text of the other languages' tables. Cut the report at its header lines into blocks (the
// lines before the first header are a block too). A block that holds an English or Chinese IPv4
// line gives exactly what the earlier parser gives it: the same records and trace lines. Every
// other block is the one kind of input where the parser may add what the earlier one dropped:
// the earlier parser gives it nothing (no IPv4 label, so no record and no trace line), and the
// reading by layout may find records in it, each with a dotted-quad IPv4 address. Two such
// blocks count as one where the header between them is an indented labelled line that carries no
// label (a Description line of /all that holds an English header word). Blocks are read
// independently of each other, so the whole report gives the blocks' results in order.
namespace orvexa::query::baseline {

struct Parsed {
  NetworkInterfaceList interfaces;
  std::string trace;
};

template <typename Parser>
Parsed parse_tracing(Parser parser, std::string_view text) {
  Parsed parsed;
  parsed.interfaces = parser(text, [&](std::string_view line) { parsed.trace += line; });
  return parsed;
}

inline Parsed parse_now(std::string_view text) {
  return parse_tracing(
      [](std::string_view t, const TraceSink& s) { return query::parse_interface_report(t, s); },
      text);
}

inline Parsed parse_before(std::string_view text) {
  return parse_tracing(
      [](std::string_view t, const TraceSink& s) { return baseline::parse_interface_report(t, s); },
      text);
}

template <std::size_t N>
bool holds_any(std::string_view text, const std::array<std::string_view, N>& words) {
  for (std::string_view word : words) {
    if (!word.empty() && text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Whether the text holds a header word or label of a language other than English and Chinese.
inline bool holds_other_language(std::string_view text) {
  for (const ReportLanguage& language : report_languages()) {
    if (language.placement != TextPlacement::leading) continue;
    if (holds_any(text, language.header_words) || holds_any(text, language.ipv4_labels) ||
        holds_any(text, language.subnet_mask_labels) || holds_any(text, language.ipv6_labels) ||
        holds_any(text, language.gateway_labels)) {
      return true;
    }
  }
  return false;
}

inline void append_records(NetworkInterfaceList& to, const NetworkInterfaceList& records) {
  for (const NetworkInterfaceInfo& record : records) {
    if (record.ipv6) to.push_back(record);  // the placeholder alone has none
  }
}

// Checks the rule on a text without other languages' texts; returns what broke it, or nothing.
inline std::string breach_of_rule(std::string_view text) {
  const ReportVocabulary& words = report_vocabulary();
  const std::vector<std::string_view> lines = split_report_lines(text);
  struct Block {
    std::size_t first;
    std::size_t end;
    bool opened_by_header;
    bool holds_ipv4_line;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < lines.size();) {
    Block block{i, i + 1, is_header_line(words, trim_white_space(lines[i])), false};
    while (block.end < lines.size() && !is_header_line(words, trim_white_space(lines[block.end]))) {
      ++block.end;
    }
    for (std::size_t at = block.opened_by_header ? i + 1 : i; at < block.end; ++at) {
      block.holds_ipv4_line |=
          has_anywhere_label(words, ReportField::ipv4, trim_white_space(lines[at]));
    }
    const bool joins_previous = !blocks.empty() && blocks.back().opened_by_header &&
                                !blocks.back().holds_ipv4_line && !block.holds_ipv4_line &&
                                is_description_header(words, lines[i]);
    if (joins_previous) {
      blocks.back().end = block.end;
    } else {
      blocks.push_back(block);
    }
    i = block.end;
  }

  Parsed expected;
  for (const Block& span : blocks) {
    const char* from = lines[span.first].data();
    const char* to = span.end < lines.size() ? lines[span.end].data() : text.data() + text.size();
    const std::string_view block(from, static_cast<std::size_t>(to - from));
    const Parsed before = parse_before(block);
    if (span.holds_ipv4_line) {
      append_records(expected.interfaces, before.interfaces);
      expected.trace += before.trace;
      continue;
    }
    if (before.interfaces.front().ipv6 || !before.trace.empty()) {
      return "the earlier parser read a block without an IPv4 line";
    }
    const Parsed by_layout = parse_now(block);
    for (const NetworkInterfaceInfo& record : by_layout.interfaces) {
      if (record.ipv6 && !is_dotted_quad(record.ip)) return "a layout record without a quad";
    }
    append_records(expected.interfaces, by_layout.interfaces);
    expected.trace += by_layout.trace;
  }
  if (expected.interfaces.empty()) expected.interfaces.push_back(placeholder_interface());

  const Parsed now = parse_now(text);
  if (now.interfaces != expected.interfaces) return "records differ from the blocks' records";
  if (now.trace != expected.trace) return "trace lines differ from the blocks' trace lines";
  return {};
}

}  // namespace orvexa::query::baseline
