#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "common/result.h"

namespace orvexa::e2e {

// Runs `body` in the page as the body of an async function (so it may `await`) and gives back
// its return value as JSON, or the script's error.
Result<nlohmann::json, std::string> run_page_script(
    WebKitWebView* view, const std::string& body,
    std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Calls window.__ORVEXA_HOST__.invoke(command, args) in the page the way the page does and
// gives back how the call settled: {"ok": true, "value": ...} or {"ok": false, "error": ...}.
nlohmann::json invoke_from_page(WebKitWebView* view, const std::string& command,
                                const nlohmann::json& args = nlohmann::json::object());

// Evaluates `expression` in the page repeatedly until it is truthy; says whether it became so.
bool wait_for_page(WebKitWebView* view, const std::string& expression,
                   std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace orvexa::e2e
