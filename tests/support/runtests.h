#pragma once

#include <gtest/gtest.h>

// A skipped test has not shown what it tests: it fails, after the reason it
// gave. This covers GTEST_SKIP and the tests of a suite whose set-up failed.
// The test ends as failed, so neither gtest nor ctest reports a skip.
class SkipIsFailure final : public ::testing::EmptyTestEventListener {
  public:
    // Called before the printer's OnTestEnd (gtest calls OnTestEnd in reverse
    // order), while the test still takes results.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result()->Skipped())
            ADD_FAILURE_AT(test.file(), test.line()) << "skipped: a skipped test fails the run";
    }
};

// Runs every test of the program.
inline int runAllTests() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}
