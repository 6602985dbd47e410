// SPDX-License-Identifier: GPL-2.0-or-later
// The boxes, prompts and the text field on memory bitmaps, with scripted keys.
#include "support/gfx_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/display.h"
#include "ui/dialogs.h"

namespace {

using Dialogs = GfxTest;

// Counts the pixels where two bitmaps of the same size differ.
int differing_pixels(BITMAP *a, BITMAP *b) {
    // Only a's size bounds the loops. Where b is smaller, getpixel gives -1 and the pixel counts
    // as differing; where b is larger, the surplus goes unseen.
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

// One line of text and the top left corner of its first character, in display pixels of the mode
// under test.
struct Line {
    const char *text;
    int x, y;
};
// Scale 1 is the 640 x 480 mode and scale 2 the 320 x 240 one. The places are written out for each
// mode instead of being computed, because some of them are not exact halves: 205 becomes 102 and
// the right edge 575 becomes 317.
struct BoxCase {
    const char *name;
    int scale;
    // Paints the box and returns without waiting for a key, so the picture can be compared while
    // the box is still up.
    std::function<void()> draw;
    PixelRect box;  // in display pixels of the mode
    bool builtinFont;
    std::vector<Line> lines;
};

// What each box shows while it waits, pixel for pixel: the filled rectangle and
// its lines at their places, in colour 4 on the box colour.
TEST_F(Dialogs, BoxesShowTheirRectangleAndLinesInBothModes) {
    // clang-format off
    const BoxCase cases[] = {
        {"message", 1, [] { draw_message_box("File missing.", 0); }, {100, 300, 400, 360}, false,
         {{"File missing.", 120, 320}, {"Hit any key to continue", 120, 340}}},
        {"message", 2, [] { draw_message_box("File missing.", 0); }, {50, 150, 230, 180}, false,
         {{"File missing.", 60, 160}, {"Hit any key to continue", 60, 170}}},
        {"early", 1, [] { draw_message_box("unable to load file fonts.dat", 1); }, {100, 300, 400, 360}, true,
         {{"unable to load file fonts.dat", 120, 320}, {"Hit any key to continue", 120, 340}}},
        // In the library's font: at 320 x 240 the box spans nearly the display
        // so that the longest start-up failure fits.
        {"early", 2, [] { draw_message_box("unable to load file fonts.dat", 1); }, {10, 150, 309, 180}, true,
         {{"unable to load file fonts.dat", 18, 160}, {"Hit any key to continue", 18, 170}}},
        {"early", 2, [] { draw_message_box("Not enough memory to create bitmap", 1); }, {10, 150, 309, 180}, true,
         {{"Not enough memory to create bitmap", 18, 160}, {"Hit any key to continue", 18, 170}}},
        {"death", 1, [] { draw_death_box("a falling boulder"); }, {300, 380, 570, 460}, false,
         {{"Killed by a falling boulder", 310, 390}, {"Press any key to continue.", 310, 420},
          {"ESC key exits the game.", 310, 435}}},
        {"death", 2, [] { draw_death_box("a falling boulder"); }, {150, 190, 319, 229}, false,
         {{"Killed by a falling boulder", 155, 195}, {"Press any key to continue.", 155, 210},
          {"ESC key exits the game.", 155, 217}}},
        {"first solution", 1, [] { draw_completion_box(0); }, {200, 340, 575, 425}, false,
         {{"Congratulations, you completed this level", 205, 350},
          {"for the first time. The solution has been", 205, 365},
          {"saved in the subdirectory solu.", 205, 380}}},
        {"first solution", 2, [] { draw_completion_box(0); }, {100, 170, 317, 212}, false,
         {{"Congratulations, you completed this level", 102, 175},
          {"for the first time. The solution has been", 102, 182},
          {"saved in the subdirectory solu.", 102, 190}}},
        {"solution kept", 1, [] { draw_completion_box(SolutionKept); }, {200, 340, 575, 425}, false,
         {{"Congratulations, you completed this level.", 205, 350},
          {"The solution kept in the subdirectory", 205, 365},
          {"solu is as short, so it stays.", 205, 380}}},
        {"solution kept", 2, [] { draw_completion_box(SolutionKept); }, {100, 170, 317, 212}, false,
         {{"Congratulations, you completed this level.", 102, 175},
          {"The solution kept in the subdirectory", 102, 182},
          {"solu is as short, so it stays.", 102, 190}}},
        {"better solution", 1, [] { draw_completion_box(BetterSolution); }, {200, 340, 575, 425}, false,
         {{"Congratulations, you found a better", 205, 350},
          {"solution. It shall replace the old", 205, 365},
          {"solution in the subdirectory solu.", 205, 380}}},
        {"better solution", 2, [] { draw_completion_box(1); }, {100, 170, 317, 212}, false,
         {{"Congratulations, you found a better", 102, 175},
          {"solution. It shall replace the old", 102, 182},
          {"solution in the subdirectory solu.", 102, 190}}},
    };
    // clang-format on
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at scale " << c.scale);
        set_mode(c.scale);
        // Colour 9 is neither the box colour nor the text colour. A pixel painted outside the box,
        // or one left unpainted inside it, therefore differs from the expected picture.
        clear_to_color(screen, 9);
        // Starts from an opaque text background, so the -1 expected at the end must have been set
        // by the drawing itself.
        text_mode(0);
        c.draw();
        BITMAP *want = create_bitmap_ex(8, screen->w, screen->h);
        clear_to_color(want, 9);
        // Both corners belong to the rectangle: {100, 300, 400, 360} covers 301 by 61 pixels. The
        // fill has to come before the lines, or it would cover them.
        rectfill(want, c.box.left, c.box.top, c.box.right, c.box.bottom, 24);
        // The start-up box is compared in the library's own font, the other boxes in GameFont.
        // Background -1 keeps colour 24 visible between the strokes of the glyphs.
        for (const Line &l : c.lines)
            textout_ex(want, c.builtinFont ? font : GameFont, l.text, l.x, l.y, 4, -1);
        EXPECT_EQ(differing_pixels(screen, want), 0);
        destroy_bitmap(want);
        EXPECT_EQ(current_text_mode(), -1);
    }
}

// The whole dialog: it clears exactly its box and leaves the text background
// as the status items expect.
TEST_F(Dialogs, DialogsClearTheirBoxAndSetTheTextBackground) {
    // Here the complete dialog runs, including its wait for keys. What is compared is the state it
    // leaves behind: the area cleared to colour 0 and the text background, which is 1 after
    // message and death boxes, 0 after the completion box and -1 after a prompt.
    struct Case {
        const char *name;
        int scale;
        std::function<void()> run;
        PixelRect cleared;
        int textModeAfter;
    } cases[] = {
        {"message", 1, [] { message_box("x"); }, {100, 300, 400, 360}, 1},
        {"message", 2, [] { message_box("x"); }, {50, 150, 230, 180}, 1},
        {"early", 1, [] { early_message_box("x"); }, {100, 300, 400, 360}, 1},
        {"early", 2, [] { early_message_box("x"); }, {10, 150, 309, 180}, 1},
        {"death", 1, [] { death_screen("x"); }, {300, 380, 570, 460}, 1},
        {"death", 2, [] { death_screen("x"); }, {150, 190, 319, 229}, 1},
        {"completion", 1, [] { completion_screen(0); }, {200, 340, 575, 425}, 0},
        {"completion", 2, [] { completion_screen(1); }, {100, 170, 317, 212}, 0},
        {"save game",
         1,
         [] {
             // Room for the 40 characters a name may have and the terminating zero.
             char b[41];
             ask_save_game_name(b);
         },
         {240, 370, 639, 430},
         -1},
        {"save game",
         2,
         [] {
             char b[41];
             ask_save_game_name(b);
         },
         {120, 185, 319, 215},
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at scale " << c.scale);
        set_mode(c.scale);
        // The letter is enough to close a box. A prompt takes it as part of the name and goes on
        // reading until Enter, so both keys are queued before the dialog runs.
        keys.type('a');
        keys.type(GKEY_ENTER);
        clear_to_color(screen, 9);
        // A start value of -1 differs from the 1 and 0 that the boxes must leave, so those have to
        // be set by the dialog. For the prompts, -1 must still be in force afterwards.
        text_mode(-1);
        c.run();
        // Two checks are needed for an exact match. The bounding box shows that colour 0 reaches
        // the four edges and not beyond them, but it would accept holes; the filled test rules
        // those out.
        EXPECT_EQ(bounding_box(screen, 0), c.cleared);
        EXPECT_TRUE(rect_filled(screen, c.cleared, 0));
        EXPECT_EQ(current_text_mode(), c.textModeAfter);
    }
}

// A text longer than the box (the longest the system gives for a write, with a
// long name) is wrapped inside the display in both modes: every glyph of it is
// drawn, on the box, and closing the box clears all that was drawn.
TEST_F(Dialogs, LongMessagesWrapInsideTheDisplayAndAreClearedWhole) {
    // The two literals join into a single text of 114 characters without a line feed, so a break
    // on the display can only come from the wrapping.
    const char *text =
        "Write error on 'nosuchdir/a saved game of forty characters.sav': Invalid or incomplete "
        "multibyte or wide character";
    if (!real_fonts_built()) GTEST_SKIP() << "fonts.dat not built";
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        set_mode(scale);
        clear_to_color(screen, 9);
        draw_message_box(text, 0);
        // The ink of the text and the key line, drawn on a bitmap wide enough for one line.
        BITMAP *wide = create_bitmap_ex(8, 4000, 40);
        // The amount of ink does not depend on where the lines are broken, since a space draws
        // nothing. The unwrapped drawing can therefore serve as the measure. A width of 4000 gives
        // each of the 114 characters about 35 pixels, and the key line starts 20 rows lower so
        // that the two do not overlap.
        clear_to_color(wide, 0);
        textout_ex(wide, GameFont, text, 0, 0, 4, -1);
        textout_ex(wide, GameFont, "Hit any key to continue", 0, 20, 4, -1);
        int ink = 0, shown = 0;
        for (int y = 0; y < wide->h; y++)
            for (int x = 0; x < wide->w; x++) ink += getpixel(wide, x, y) == 4;
        destroy_bitmap(wide);
        // The box is found by its own colour instead of being given, because its size depends on
        // the wrapping. Only ink inside this rectangle is counted below, so a glyph clipped at the
        // display's edge or drawn beside the box makes the sum fall short.
        PixelRect drawn = bounding_box(screen, 24);
        for (int y = drawn.top; y <= drawn.bottom; y++)
            for (int x = drawn.left; x <= drawn.right; x++) {
                int c = getpixel(screen, x, y);
                shown += c == 4;
                if (c != 4 && c != 24) ADD_FAILURE() << "not the box at " << x << " " << y;
            }
        EXPECT_EQ(shown, ink) << "a part of the text is not drawn";
        // The box of a short message runs from 300 to 360, or from 150 to 180 in the small mode,
        // which is a difference of 60 / scale. A larger one shows that the box has grown for the
        // additional lines.
        EXPECT_GT(drawn.bottom - drawn.top, 60 / scale) << "the text is not wrapped";

        // The drawing test above needed no key. Now the whole dialog runs on a fresh background,
        // and the area it clears must be the rectangle measured before, so drawing and clearing
        // have to agree on the size of the wrapped box.
        keys.type('a');
        clear_to_color(screen, 9);
        message_box(text);
        EXPECT_EQ(bounding_box(screen, 0), drawn);
        EXPECT_TRUE(rect_filled(screen, drawn, 0));
    }
}

// Each case scripts a queue of keys, runs one dialog and compares its result, the number of keys
// left and the pauses made. In the first case x and y were typed ahead and are dropped, z closes
// the box, and q remains for the game: one key left.
TEST_F(Dialogs, KeysThatCloseTheBoxes) {
    struct Case {
        const char *name;
        // A true flag marks a key that is there before the box starts to wait. The death box drops
        // such a key, so an ESC typed during its pause does not leave the game, while the
        // completion box is closed by it.
        std::vector<ScriptKey> keys;  // what the player typed, ahead or while the box waits
        std::function<int()> run;
        int result;
        int keysLeft;  // keys still there for the game afterwards
        // The pauses the dialog asks for, in order. An empty list means that it must not pause at
        // all.
        std::vector<int> rests;
    } cases[] = {
        {"message box drops typed-ahead keys",
         {{'x', true}, {'y', true}, {'z', false}, {'q', false}},
         [] {
             message_box("m");
             return 0;
         },
         0,
         1,
         {}},
        {"an extended key closes a message box whole",
         {{GKEY_F1, false}, {'q', false}},
         [] {
             message_box("m");
             return 0;
         },
         0,
         1,
         {}},
        {"early box the same",
         {{'x', true}, {GKEY_UP, false}, {'q', false}},
         [] {
             early_message_box("m");
             return 0;
         },
         0,
         1,
         {}},
        {"death: ESC leaves", {{GKEY_ESC, false}}, [] { return death_screen("c"); }, 1, 0, {500}},
        {"death: a letter plays again", {{'a', false}}, [] { return death_screen("c"); }, 0, 0, {500}},
        {"death: F1 plays again", {{GKEY_F1, false}}, [] { return death_screen("c"); }, 0, 0, {500}},
        {"death: an arrow plays again", {{GKEY_UP, false}}, [] { return death_screen("c"); }, 0, 0, {500}},
        {"death: ESC typed during the pause is dropped",
         {{GKEY_ESC, true}, {'a', false}},
         [] { return death_screen("c"); },
         0,
         0,
         {500}},
        {"completion: a key typed during the pause closes it",
         {{'x', true}, {'y', false}},
         [] {
             completion_screen(0);
             return 0;
         },
         0,
         1,
         {2000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the queue and emptying the record of pauses keeps an earlier case from
        // affecting the counts of this one.
        keys.keys.assign(c.keys.begin(), c.keys.end());
        keys.rests.clear();
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ((int)keys.keys.size(), c.keysLeft);
        EXPECT_EQ(keys.rests, c.rests);
        if (c.keysLeft) {
            // The count alone does not tell which key is left, so the next one is read as well.
            // This takes it off the queue, which is why it comes after the count has been
            // compared.
            EXPECT_NE(read_key(), GKEY_EXTENDED + 59) << "a scan code was left behind";
        }
        keys.keys.clear();
    }
}

TEST_F(Dialogs, TextFieldEditing) {
    const int del = GKEY_DELETE, bs = GKEY_BACKSPACE, up = GKEY_UP;
    struct Case {
        const char *name;
        std::vector<int> keys;  // before Enter
        std::string result;
        // A character that finds the field full is refused with one bell, so this is the number of
        // '\a' characters expected in the output.
        int bells;
        bool cancels = false;  // ESC ends the field; the Enter typed after it stays
    } cases[] = {
        {"backspace erases", {'a', 'b', 'x', bs, bs, 'd'}, "ad", 0},
        {"delete erases", {'a', 'b', del, 'c'}, "ac", 0},
        {"backspace on an empty field does nothing", {bs, bs, 'a'}, "a", 0},
        {"empty name", {}, "", 0},
        {"escape cancels, emptying the field", {'a', 'b', 27}, "", 0, true},
        {"other extended keys are ignored", {'a', up, GKEY_F1, 'b'}, "ab", 0},
        {"41st character rings", std::vector<int>(41, 'w'), std::string(40, 'w'), 1},
        {"full field rings for each key",
         [] {
             // Forty letters fill the field, so x and y are refused with a bell each. The
             // backspace leaves 39 letters, and z then fits without ringing: 39 times w and a z,
             // with two bells.
             std::vector<int> k(40, 'w');
             k.insert(k.end(), {'x', 'y', bs, 'z'});
             return k;
         }(),
         std::string(39, 'w') + "z", 2},
    };
    for (int scale : {1, 2}) {
        set_mode(scale);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            // The complete script, with Enter at its end, is queued before the field is opened,
            // because the call returns only after Enter or ESC.
            for (int k : c.keys) keys.type(k);
            keys.type(GKEY_ENTER);
            keys.out.clear();
            char buffer[PromptNameMax + 1];
            // With no zero byte in the buffer beforehand, the terminator has to come from the
            // field itself, even for an empty or cancelled name.
            memset(buffer, '?', sizeof buffer);
            clear_to_color(screen, 9);
            // The field must write its text on the background already in force, which is why the
            // picture is checked with background 1 below.
            text_mode(1);
            const bool typed = read_text_field(buffer, PromptNameMax, 30, 40, 4);
            EXPECT_EQ(std::string(buffer), c.result);
            // The output is compared as a whole, so anything written besides the bells fails too.
            EXPECT_EQ(keys.out, std::string(c.bells, '\a'));
            EXPECT_EQ(typed, !c.cancels);
            // ESC ends the reading at once, so exactly the Enter queued behind it must be left. It
            // is removed here, or it would end the next case's field before its first character.
            if (c.cancels) {
                ASSERT_EQ(keys.keys.size(), 1u);
                keys.keys.clear();
            }
            EXPECT_TRUE(keys.keys.empty());
            // An empty result has no glyphs to look for. The check for leftover ink further down
            // still applies to it.
            if (!c.result.empty()) {
                EXPECT_TRUE(shows_text(screen, GameFont, c.result.c_str(), 30, 40, 4, 1));
            }
            // Nothing of an erased character is left after the text, whatever
            // the widths of the font's letters and of its space. (A cancelled
            // field is cleared by the prompt around it.)
            if (c.cancels) continue;
            // The first column behind the final text. From there to the right edge, over the
            // height of one line, no text colour may remain: after "abx" has been edited to "ad",
            // a rest of the longer text would be found here.
            int end = 30 + text_length(GameFont, c.result.c_str());
            EXPECT_EQ(count_colour(screen, {end, 40, screen->w - 1, 40 + text_height(GameFont) - 1}, 4), 0);
        }
    }
}

// Each prompt's field sits at its own x (written per mode, not halved). The
// prompt area is cleared afterwards out to the display's right edge, so even a
// name of the full 40 characters leaves nothing behind.
TEST_F(Dialogs, PromptsReadTheNameAtTheirFieldPosition) {
    // The field's place depends on the caption before it, so each prompt has its own. The array is
    // indexed with scale - 1: a save game field starts at 420 for scale 1 and at 240 for scale 2.
    struct Case {
        const char *name;
        bool (*ask)(char *);
        int fieldX[2];  // at 640 x 480, at 320 x 240
    } cases[] = {
        {"save game", ask_save_game_name, {420, 240}},
        {"restore game", ask_restore_game_name, {430, 240}},
        {"save solution", ask_save_solution_name, {420, 240}},
        {"load solution", ask_load_solution_name, {440, 255}},
    };
    struct Mode {
        int scale;
        PixelRect area;
        int fieldY;
    } modes[] = {
        {1, {240, 370, 639, 430}, 380},
        {2, {120, 185, 319, 215}, 190},
    };
    // Exactly the maximum length, so the last character is still accepted and the name must come
    // back complete.
    const std::string name = "WXYZ0123456789wxyzWXYZ0123456789wxyzWXYZ";  // 40
    for (const Mode &m : modes)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << m.scale);
            set_mode(m.scale);
            keys.type_text(name.c_str());
            keys.type(GKEY_ENTER);
            clear_to_color(screen, 9);
            text_mode(0);
            char buffer[PromptNameMax + 1];
            c.ask(buffer);
            EXPECT_EQ(std::string(buffer), name);
            BITMAP *want = create_bitmap_ex(8, screen->w, screen->h);
            clear_to_color(want, 9);
            textout_ex(want, GameFont, name.c_str(), c.fieldX[m.scale - 1], m.fieldY, 4, 0);
            // The fill follows the text because the prompt clears its area after the name has been
            // read. Outside the area, colour 9 must be untouched.
            rectfill(want, m.area.left, m.area.top, m.area.right, m.area.bottom, 0);
            EXPECT_EQ(differing_pixels(screen, want), 0);
            destroy_bitmap(want);
        }
}

// Unlike the fields, the label has a place that halves exactly: 240, 380 becomes 120, 190. Both
// opaque backgrounds are tried, and the call must leave the one in force unchanged.
TEST_F(Dialogs, PromptLabelIsWrittenOnTheTextBackgroundInForce) {
    for (int scale : {1, 2})
        for (int background : {0, 1}) {
            set_mode(scale);
            clear_to_color(screen, 9);
            text_mode(background);
            show_prompt_label("Game saved.");
            EXPECT_TRUE(shows_text(screen, GameFont, "Game saved.", 240 / scale, 380 / scale, 4, background));
            EXPECT_EQ(current_text_mode(), background);
        }
}

}  // namespace

namespace {

// The game's fonts must be narrow and low enough for every fixed text to stay
// inside its box, and for the lines of a box not to run into each other. (The
// start-up box uses the library's font, which is wider than the small box: a
// long start-up message runs past it at 320 x 240, and the library clips it.)
TEST_F(Dialogs, FixedTextsFitTheirBoxesWithTheGameFonts) {
    // The comparisons below measure glyphs, so they say something about the game only with its
    // real fonts.
    if (!real_fonts_built()) GTEST_SKIP() << "fonts.dat not built";
    struct Text {
        const char *text;
        int x, y;
    };
    struct Case {
        const char *box;
        int scale;
        // Only the right and bottom edges are compared. For a caption the right edge is the last
        // column before the field: the save game field starts at 420, so its caption must end by
        // 419.
        PixelRect rect;  // what the text must stay inside (the display's edge included)
        std::vector<Text> lines;
    } cases[] = {
        {"message", 1, {100, 300, 400, 360}, {{"Hit any key to continue", 120, 340}}},
        {"message", 2, {50, 150, 230, 180}, {{"Hit any key to continue", 60, 170}}},
        {"death",
         1,
         {300, 380, 570, 460},
         {{"Killed by a falling boulder", 310, 390},
          {"Press any key to continue.", 310, 420},
          {"ESC key exits the game.", 310, 435}}},
        {"death",
         2,
         {150, 190, 319, 229},
         {{"Killed by a falling boulder", 155, 195},
          {"Press any key to continue.", 155, 210},
          {"ESC key exits the game.", 155, 217}}},
        {"first solution",
         1,
         {200, 340, 575, 425},
         {{"Congratulations, you completed this level", 205, 350},
          {"for the first time. The solution has been", 205, 365},
          {"saved in the subdirectory solu.", 205, 380}}},
        {"first solution",
         2,
         {100, 170, 317, 212},
         {{"Congratulations, you completed this level", 102, 175},
          {"for the first time. The solution has been", 102, 182},
          {"saved in the subdirectory solu.", 102, 190}}},
        {"better solution",
         1,
         {200, 340, 575, 425},
         {{"Congratulations, you found a better", 205, 350},
          {"solution. It shall replace the old", 205, 365},
          {"solution in the subdirectory solu.", 205, 380}}},
        {"better solution",
         2,
         {100, 170, 317, 212},
         {{"Congratulations, you found a better", 102, 175},
          {"solution. It shall replace the old", 102, 182},
          {"solution in the subdirectory solu.", 102, 190}}},
        {"solution too long",
         1,
         {200, 340, 575, 425},
         {{"Congratulations, you completed this level.", 205, 350},
          {"The solution took more than 8190 moves", 205, 365},
          {"and is too long to be saved.", 205, 380}}},
        {"solution too long",
         2,
         {100, 170, 317, 212},
         {{"Congratulations, you completed this level.", 102, 175},
          {"The solution took more than 8190 moves", 102, 182},
          {"and is too long to be saved.", 102, 190}}},
        {"solution not from the start",
         1,
         {200, 340, 575, 425},
         {{"Congratulations, you completed this level.", 205, 350},
          {"The moves since the screen's start are", 205, 365},
          {"not all recorded, so none are saved.", 205, 380}}},
        {"solution not from the start",
         2,
         {100, 170, 317, 212},
         {{"Congratulations, you completed this level.", 102, 175},
          {"The moves since the screen's start are", 102, 182},
          {"not all recorded, so none are saved.", 102, 190}}},
        // A caption ends before its field begins.
        {"save game caption", 1, {240, 370, 419, 430}, {{"Save game file name:", 240, 380}}},
        {"restore game caption", 1, {240, 370, 429, 430}, {{"Restore game file name:", 240, 380}}},
        {"save solution caption", 1, {240, 370, 419, 430}, {{"Save solution file name:", 240, 380}}},
        {"load solution caption", 1, {240, 370, 439, 430}, {{"solution file name to load:", 240, 380}}},
        {"save game caption", 2, {120, 185, 239, 215}, {{"Save game file name:", 120, 190}}},
        {"restore game caption", 2, {120, 185, 239, 215}, {{"Restore game file name:", 120, 190}}},
        {"save solution caption", 2, {120, 185, 239, 215}, {{"Save solution file name:", 120, 190}}},
        {"load solution caption", 2, {120, 185, 254, 215}, {{"solution file name to load:", 120, 190}}},
    };
    for (const Case &c : cases) {
        // Nothing is drawn in this test, so the font of each scale is fetched directly and no mode
        // is set.
        FONT *f = fixture_font(c.scale);
        int h = text_height(f);
        for (size_t i = 0; i < c.lines.size(); i++) {
            const Text &t = c.lines[i];
            int w = text_length(f, t.text);
            // The edge itself still belongs to the box, hence the - 1. In the large message box a
            // text at 120 may take up to 281 pixels, as 120 + 281 - 1 = 400; in the small one, 171
            // pixels from 60 reach 230.
            EXPECT_LE(t.x + w - 1, c.rect.right)
                << c.box << " at scale " << c.scale << ": \"" << t.text << "\" is " << w << " pixels wide";
            EXPECT_LE(t.y + h - 1, c.rect.bottom)
                << c.box << " at scale " << c.scale << ": \"" << t.text << "\"";
            // The last line has no successor to compare with. The tightest spacing is in the small
            // boxes, where lines at 175 and 182 leave room for a font of at most 7 rows.
            if (i + 1 < c.lines.size()) {
                EXPECT_LE(t.y + h, c.lines[i + 1].y) << c.box << " at scale " << c.scale << ": lines overlap";
            }
        }
    }
}

}  // namespace
