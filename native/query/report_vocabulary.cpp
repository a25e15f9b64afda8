#include "query/report_vocabulary.h"

#include <algorithm>

namespace orvexa::query {

namespace {

template <std::size_t N>
void add_texts(std::vector<std::string_view>& to, const std::array<std::string_view, N>& texts) {
  for (std::string_view text : texts) {
    if (!text.empty()) to.push_back(text);
  }
}

template <std::size_t N>
void add_leading_labels(ReportVocabulary& words, ReportField field,
                        const std::array<std::string_view, N>& texts) {
  for (std::string_view text : texts) {
    if (text.empty()) continue;
    words.leading_labels[static_cast<unsigned char>(text.front())].push_back({text, field});
  }
}

}  // namespace

ReportVocabulary build_report_vocabulary(std::span<const ReportLanguage> languages) {
  ReportVocabulary words;
  for (const ReportLanguage& language : languages) {
    if (language.placement == TextPlacement::anywhere) {
      add_texts(words.anywhere_header_words, language.header_words);
      add_texts(words.anywhere_labels[static_cast<std::size_t>(ReportField::ipv4)],
                language.ipv4_labels);
      add_texts(words.anywhere_labels[static_cast<std::size_t>(ReportField::subnet_mask)],
                language.subnet_mask_labels);
      add_texts(words.anywhere_labels[static_cast<std::size_t>(ReportField::ipv6)],
                language.ipv6_labels);
      add_texts(words.anywhere_labels[static_cast<std::size_t>(ReportField::gateway)],
                language.gateway_labels);
    } else {
      add_texts(words.leading_header_words, language.header_words);
      add_leading_labels(words, ReportField::ipv4, language.ipv4_labels);
      add_leading_labels(words, ReportField::subnet_mask, language.subnet_mask_labels);
      add_leading_labels(words, ReportField::ipv6, language.ipv6_labels);
      add_leading_labels(words, ReportField::gateway, language.gateway_labels);
    }
  }
  for (auto& labels : words.leading_labels) {
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
      return a.text.size() != b.text.size() ? a.text.size() > b.text.size() : a.text < b.text;
    });
    // Two languages may share a text ("Adaptador"): one entry is enough.
    labels.erase(std::unique(labels.begin(), labels.end(),
                             [](const auto& a, const auto& b) { return a.text == b.text; }),
                 labels.end());
  }
  std::sort(words.leading_header_words.begin(), words.leading_header_words.end());
  words.leading_header_words.erase(
      std::unique(words.leading_header_words.begin(), words.leading_header_words.end()),
      words.leading_header_words.end());
  return words;
}

const ReportVocabulary& report_vocabulary() {
  static const ReportVocabulary words = build_report_vocabulary(report_languages());
  return words;
}

}  // namespace orvexa::query
