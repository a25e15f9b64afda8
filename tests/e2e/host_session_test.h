#pragma once

#include <gtest/gtest.h>

#include "host_session.h"

namespace orvexa::e2e {

// Tests that drive the shared window. Each starts with the command answering two records.
class HostSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    session_ = HostSession::get();
    ASSERT_NE(session_, nullptr) << HostSession::failure();
    session_->command().fail = false;
  }

  WebKitWebView* view() const { return session_->view(); }

  HostSession* session_ = nullptr;
};

}  // namespace orvexa::e2e
