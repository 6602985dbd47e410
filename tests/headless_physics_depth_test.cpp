// SPDX-License-Identifier: GPL-2.0-or-later
// headless_physics_depth_test.cpp: the deepest chains of movement that fit on a
// field use no more of the program's stack than a single look.
//
// The settling nests: every step of a fall or flight looks at the next cell
// from inside the step, and what the last step of one movement sets off runs
// deeper still. Each construction below chains movements end to end across the
// whole field (or a field full of bombs goes off bomb by bomb, all 640 nested).
// The nesting lives on the settling's own stack, so the program's stack they
// use stays small and fixed; it is measured by painting the stack below the
// caller before the call and finding the lowest byte changed after it.
#include <alloca.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "screen/grid.h"
#include "support/headless_fixture.h"

namespace {

enum : size_t { PaintBytes = 6u << 20, StackBudget = 64u << 10 };
const unsigned char Paint = 0xA5;

__attribute__((noinline)) void paint_stack() {
    unsigned char *p = (unsigned char *)alloca(PaintBytes);
    memset(p, Paint, PaintBytes);
    asm volatile("" : : "r"(p) : "memory");  // keep the stores
}

// Bytes of stack below this call's frame that were written since paint_stack.
__attribute__((noinline)) size_t stack_used() {
    volatile unsigned char *p = (volatile unsigned char *)alloca(PaintBytes);
    size_t i = 0;
    while (i < PaintBytes && p[i] == Paint) ++i;
    return PaintBytes - i;
}

struct DepthCase {
    const char *name;
    std::vector<std::string> (*build)();
    int x, y;   // the cell settled to start it
    int steps;  // mover steps expected (one pause each)
};

std::vector<std::string> empty_field() {
    return std::vector<std::string>(GridRows, std::string(GridCols, ' '));
}

// Each row's arrow flies the whole row; at its end it sets off the next row's.
std::vector<std::string> arrow_serpentine() {
    std::vector<std::string> f = empty_field();
    for (int r = 0; r < GridRows; ++r) {
        if (r % 2 == 0)
            f[r][0] = '>';
        else
            f[r][GridCols - 1] = '<';
    }
    return f;
}

// Boulders fall down the even columns, balloons rise up the odd ones, each
// freed by the last step of the one before.
std::vector<std::string> fall_and_rise() {
    std::vector<std::string> f = empty_field();
    for (int c = 0; c < GridCols; ++c) {
        if (c % 2 == 0)
            f[0][c] = 'O';
        else
            f[GridRows - 1][c] = '^';
    }
    return f;
}

// An arrow pushes a thingy along each row, turn about.
std::vector<std::string> push_serpentine() {
    std::vector<std::string> f = empty_field();
    for (int r = 0; r < GridRows; ++r) {
        if (r % 2 == 0)
            f[r][0] = '>', f[r][1] = '~';
        else
            f[r][GridCols - 1] = '<', f[r][GridCols - 2] = '~';
    }
    return f;
}

// A field of bombs: a falling boulder sets off the first, and each blast sets
// off its first neighbour before it visits the rest of its block.
std::vector<std::string> bomb_field() {
    std::vector<std::string> f(GridRows, std::string(GridCols, 'B'));
    f[0][0] = 'O';
    f[1][0] = ' ';
    return f;
}

// clang-format off
const DepthCase DepthCases[] = {
    {"arrows_row_by_row", arrow_serpentine, 1, 0, GridRows * (GridCols - 1)},
    {"boulders_and_balloons_column_by_column", fall_and_rise, 0, 1, GridCols * (GridRows - 1)},
    {"thingies_pushed_row_by_row", push_serpentine, 2, 0, GridRows * (GridCols - 2)},
    {"a_field_of_bombs", bomb_field, 0, 1, 1},
};
// clang-format on

class PhysicsDepthTest : public HeadlessTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PhysicsDepthTest, StaysFarInsideTheStack) {
    const DepthCase &c = GetParam();
    load_screen(c.build(), ' ');
    Headless.log = false;
    paint_stack();
    settle_cell(c.x, c.y);
    size_t used = stack_used();
    EXPECT_EQ((int)test_script().waits.size(), c.steps);
    EXPECT_LT(used, (size_t)StackBudget);
    printf("[ depth    ] %s: %d steps, %zu bytes of stack, %zu per step\n", c.name, c.steps, used,
           used / (size_t)c.steps);
    RecordProperty("stack_bytes", std::to_string(used));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsDepthTest, ::testing::ValuesIn(DepthCases),
                         [](const ::testing::TestParamInfo<DepthCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
