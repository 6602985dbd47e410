// SPDX-License-Identifier: GPL-2.0-or-later
// cases.h: small helpers of the table-driven tests: grid rows as strings, rows
// padded to the field's width, and gtest names made from a case's name.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The first count rows of the ScreenGrid, columns 0-39 each.
std::vector<std::string> rows_now(size_t count);
// The given rows padded with fill (rock by default) to the full width.
std::vector<std::string> padded(const std::vector<std::string> &rows, char fill = '#');

// A case's name as gtest accepts it: every character but letters and digits
// becomes '_'.
std::string test_name(const char *name);
// For INSTANTIATE_TEST_SUITE_P: names each case by its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const {
        return test_name(info.param.name);
    }
};
