#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orvexa::host {

// Why a call's arguments cannot be used, in words for the page ("missing argument url").
struct ArgumentError {
  std::string message;
};

template <class T>
using ArgumentResult = Result<T, ArgumentError>;

// The arguments of a call, which must be one JSON object.
ArgumentResult<nlohmann::json> parse_arguments_object(std::string_view json_text);

// Field readers over a parsed arguments object. An optional field may be absent or null.
ArgumentResult<std::string> string_argument(const nlohmann::json& arguments, const char* key);
ArgumentResult<std::optional<std::string>> optional_string_argument(const nlohmann::json& arguments,
                                                                    const char* key);
ArgumentResult<std::vector<std::string>> string_list_argument(const nlohmann::json& arguments,
                                                              const char* key);
ArgumentResult<double> number_argument(const nlohmann::json& arguments, const char* key);

}  // namespace orvexa::host
