#include <gtest/gtest.h>

#include "host_session.h"

// The session is started by the first test that needs it and stopped here, after the last.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  orvexa::e2e::HostSession::shut_down();
  return status;
}
