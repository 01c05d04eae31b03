/*
 * Loads one run through the session's reader, then builds its picture in five steps driven by the
 * keyboard. ENTER opens the next page, which draws its text and the part it explains; the arrow
 * keys move a time position, and the parts opened so far are redrawn for it. Pages have to be
 * opened in order, because each one clears only the text box of the page before it. Both ways out
 * of the key loop, ESC and ENTER on page 5, lead through the same return to the text screen.
 */
#include "tarvo_tutorial.hpp"

#include <vector>

#include "bgi/bgi.hpp"

namespace tarvo {

namespace {

using namespace bgi;

// A page's text box: cyan, a white outline and a red one 2 pixels inside,
// black lines every 10 pixels.
void textBox(int l, int t, int r, int b) {
    // The fill goes first, since it would cover both outlines if drawn after them.
    setfillstyle(SOLID_FILL, CYAN);
    bar(l, t, r, b);
    setcolor(WHITE);
    rectangle(l, t, r, b);
    setcolor(RED);
    rectangle(l + 2, t + 2, r - 2, b - 2);
}

void lines(int x, int y, const std::vector<const char*>& texts) {
    // Colour and justification are set on each call, because the box outlines and the picture's
    // parts draw with the same global settings.
    setcolor(BLACK);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (size_t i = 0; i < texts.size(); ++i) outtextxy(x, y + 10 * static_cast<int>(i), texts[i]);
}

void line1(int x, int y, const char* text) {
    lines(x, y, {text});
}

// The two-line hint of the middle pages, from (x, y).
void continueHint(int x, int y) {
    lines(x, y, {"* Press ENTER to continue *", "*  ESC to return to menu  *"});
}

void clearBox(int l, int t, int r, int b) {
    // EMPTY_FILL paints with the background colour, which wipes an old text box where the next one
    // will not cover it.
    setfillstyle(EMPTY_FILL, BLACK);
    bar(l, t, r, b);
}

// Opens page `page`: its text box and what it adds to the screen.
void openPage(RunPicture& p, int page, int record) {
    const int m = p.m, W = p.W, g = p.g;
    switch (page) {
        case 1:
            textBox(m, m, W - m, m + 100);
            lines(m + 15, m + 10,
                  {"The slide bar at the bottom of the screen represents time.",
                   "The displayed period starts on the starting day of a run and",
                   "extends to the last day. The number in the box on the right",
                   "shows the time (in Days) corresponding to the position of",
                   "the slide bar. Please try pressing the right arrow key -> to",
                   "advance time, and the left arrow key <- to go back in time."});
            line1(m + 15, m + 90, "** Press ENTER to continue or ESC to return to main menu **");
            break;
        case 2:
            // Repaints only the inside of page 1's box: the inset of 3 pixels spares the white
            // outline at 0 and the red one at 2.
            setfillstyle(SOLID_FILL, CYAN);
            bar(m + 3, m + 3, W - m - 3, m + 97);
            lines(m + 15, m + 10,
                  {"The blue vertical bars placed above the time bar represent",
                   "rain + irrigation water received during the period.",
                   "The green stars indicate when fertilizer N was applied.",
                   "The number in the box on the left shows the cumulative",
                   "amount of N fertilizer applied at any point in time.",
                   "Try pressing -> or <- and observe how the amount of N",
                   "fertilizer changes when the slide bar reaches a green star."});
            line1(m + 15, m + 90, "** Press ENTER to continue or ESC to return to main menu **");
            // These parts stay on the screen from here on. The amount itself is not drawn here but
            // by the key loop.
            p.drawFertilizerBox();
            p.drawRain();
            p.drawFertilizerStars();
            break;
        case 3:
            // The new box starts further right than the old one, so the strip on the left has to
            // be cleared for the plot.
            clearBox(m, m, W - m, m + 100);
            textBox(m + g, m, W - m, m + 100);
            lines(m + g + 15, m + 10,
                  {"The plot on the left shows", "nitrate concentration in", "different soil layers. Try",
                   "pressing -> or <- to see", "how the values change when", "fertilizer N is applied."});
            continueHint(m + g + 15, m + 80);
            // The axes are drawn once, here; the profile is drawn for the current record and again
            // by the key loop whenever the record changes.
            p.drawProfileAxes();
            p.drawProfile(record);
            break;
        case 4:
            clearBox(m + g, m, W - m, m + 100);
            textBox(m + g + 35, m + 50, W - m + 35, m + 150);
            lines(m + g + 45, m + 60,
                  {"The center plot shows plant", "extractable soil water in", "the profile. Try pressing",
                   " -> or <- to see the value", "change as time changes."});
            continueHint(m + g + 45, m + 130);
            p.drawWaterAxes();
            p.drawWaterBar(record);
            break;
        case 5:
            // Page 5 puts its box on the left side, so the place of page 4's box is cleared for
            // the nitrogen plot.
            clearBox(m + g + 35, m + 50, W - m + 35, m + 150);
            textBox(m / 2, m + 50, g, m + 150);
            lines(m / 2 + 10, m + 60,
                  {"The plot on the right shows", "Nitrate-N in soil, Plant N,", "and total Nitrogen leached.",
                   "Press -> or <- to see the", "values change with time.", "This concludes the tutorial."});
            line1(m / 2 + 10, m + 130, "*  Press ENTER to return *");
            line1(m / 2 + 10, m + 140, " to Menu and select a case ");
            p.drawNitrogenAxes();
            p.drawNitrogenBars(record);
            break;
        default: break;
    }
}

}  // namespace

void runTutorial(Session& s) {
    OutputReader& r = s.reader;
    // A failure left over from an earlier read would otherwise be taken for one of this read.
    r.readFailed = false;
    const std::vector<std::string> titles = r.readRunTitles(s.dataDir);
    // An empty list without a failure means the file was read but has no "*RUN" line, and no
    // message has been shown yet.
    if (titles.empty() && !r.readFailed) {
        r.readFailed = true;
        s.show("OVERVIEW.OUT holds no run.");
        return;
    }
    // The first run of the file, whatever run was chosen.
    const std::string run = "*" + (titles.empty() ? std::string() : titles.front());
    r.readFailed = false;
    // The session's own run data is filled, so the run chosen before is overwritten, in part even
    // when a reader fails. Each reader runs only if the one before it succeeded.
    r.readSoilSummary(s.dataDir, run, s.run);
    if (!r.readFailed) r.readNitrogenRecords(s.dataDir, run, s.run);
    if (!r.readFailed) r.readWaterRecords(s.dataDir, run, s.run);
    if (!r.readFailed) r.readRunSummary(s.dataDir, run, s.run);
    if (r.readFailed) return;
    // The readers accept an empty soil table or daily block without failing, so this is checked
    // before anything is drawn from it.
    if (s.run.layerCount < 1 || s.run.recordCount < 1) {
        r.readFailed = true;
        s.show("The run has no soil layers or daily records to show.");
        return;
    }
    // The switch comes after all reading and checking, so those messages appear while the text
    // screen is still up.
    if (!s.graphicsStart()) {
        s.show(s.graphicsError() + ".");
        return;
    }
    RunPicture p(s.run, false);
    p.drawFrame();
    p.drawTimeBar();
    p.drawDaysBox();
    p.drawDayTicks();
    p.drawMarks(false);

    // Before the first record: nothing shown until the first arrow key.
    RunPicture::Step step;
    step.record = 0;
    step.sliderEnd = p.m + 1;
    // Both counters of what is shown start level with the step, so the first key that reaches a
    // record or an amount triggers a redraw.
    int page = 1, shown = 0;
    double appliedShown = 0;
    bool profile = false, waterBar = false, nitrogenBars = false;
    openPage(p, page, step.record);
    for (;;) {
        int key = readkey();
        if (key == 27) break;
        if (key == 13) {
            if (page == 5) break;
            ++page;
            // From here on the key loop redraws the part; its first drawing is done by openPage
            // below.
            if (page == 3) profile = true;
            if (page == 4) waterBar = true;
            if (page == 5) {
                nitrogenBars = true;
                // The profile lies on the left, where page 5 places its text box, so it is no
                // longer redrawn.
                profile = false;
            }
            openPage(p, page, step.record);
            if (page == 2) appliedShown = 0;
            continue;
        }
        // readkey returns 0 for an extended key and its scan code on the next call: 77 is the
        // right arrow, 75 the left. Other keys leave the step as it is, so the comparisons below
        // find nothing new.
        if (key == 0) key = readkey();
        if (key == 77) p.stepRight(step);
        else if (key == 75) p.stepLeft(step);
        p.showDays(step.dayOffset, false);
        // Page 1 has no fertilizer box yet. If the slider passed an application there,
        // appliedShown is still 0, and the amount appears at the first arrow key on page 2.
        if (page >= 2 && step.applied != appliedShown) {
            p.showFertilizer(step.applied);
            appliedShown = step.applied;
        }
        // Plots are redrawn only when another record is reached. `shown` is kept up on pages
        // without plots too, which is correct because openPage draws a new part for the current
        // record.
        if (step.record != shown) {
            if (profile) p.drawProfile(step.record);
            if (waterBar) p.drawWaterBar(step.record);
            if (nitrogenBars) p.drawNitrogenBars(step.record);
            shown = step.record;
        }
    }
    // The drawing area is set back to the whole screen before clearing, and graphics is left last,
    // to balance the start above.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    cleardevice();
    s.graphicsStop();
}

}  // namespace tarvo
