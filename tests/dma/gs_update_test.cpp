// Frame pacing and the speed meter, with the clock, the instruction count and
// the video pane played by the test.
#include <gtest/gtest.h>
#include <string>
#include <SDL/SDL.h>
#include <vector>
#include "dma/gs_update.h"
#include "gs/gs_display.h"
#include "gs/gs_settings.h"
#include "memory/services.h"

namespace {

// Everything the code under test reads from outside is held in these variables, and the hooks that
// return them are captureless lambdas, so the state has to live at namespace scope. A test sets a
// count or a time, calls GSUpdate or the speed meter, then compares the frames, the sleeps and the
// code's own globals. Those globals outlive a test, which is why the fixture sets them anew before
// each one.
uint32_t fakeNow = 0;
uint64_t fakeUs = 0;             // the pacing clock, moved on by the sleeps
std::vector<uint64_t> sleeps;
uint64_t fakeCount = 0;
bool fakeHidden = false;
int frames = 0;

class GsUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the hooks are installed, or it would replace them. The
        // pacing clock starts at 5 s rather than 0, so a start time taken from it differs from a
        // freshly cleared pacer.
        ServicesReset();
        Services.instructionCount = [] { return fakeCount; };
        Services.setInstructionCount = [](uint64_t c) { fakeCount = c; };
        Services.videoHidden = [] { return fakeHidden; };
        Services.videoChanged = [] { frames++; };
        gsUpdateClock = [] { return fakeNow; };
        gsPacingClockUs = [] { return fakeUs; };
        // Sleeping moves the clock by the time asked for, so the next blank sees the wait as spent
        // and no test really waits.
        gsPacingSleepUs = [](uint64_t us) {
            sleeps.push_back(us);
            fakeUs += us;
        };
        gsFrameRateLimit = 0;
        gsFramePacer = FramePacer{0, 0, false};
        fakeUs = 5000000;
        sleeps.clear();
        fakeNow = 0;
        fakeCount = 0;
        fakeHidden = false;
        frames = 0;
        PreviousTime = 0;
        PreviousNbInstruction = 0;
        LastRefresh = 0;
    }
    void TearDown() override {
        ServicesReset();
        gsUpdateClock = SDL_GetTicks;
        gsPacingClockUs = savedPacingClock;
        gsPacingSleepUs = savedPacingSleep;
        gsFrameRateLimit = 0;
    }
    // Member initialisers run when the fixture is constructed, before SetUp swaps the pointers, so
    // these hold the real functions for TearDown. Calling SetUp again within a test leaves them as
    // they are.
    uint64_t (*const savedPacingClock)() = gsPacingClockUs;
    void (*const savedPacingSleep)(uint64_t) = gsPacingSleepUs;
    // What one speed meter call prints.
    std::string meter() {
        testing::internal::CaptureStdout();
        ComputeInstructionsPerSec();
        return testing::internal::GetCapturedStdout();
    }
};

// The rows run on from one another: each adds to the clock and the count left by the row before.
// Elapsed time is cut to whole seconds, so 60000000 instructions in 2500 ms are divided by 2 and
// give 30 MIPS.
TEST_F(GsUpdateTest, SpeedMeterCountsWholeSeconds) {
    struct Case { const char* what; uint32_t afterMs; uint64_t instructions; const char* line; };
    const Case cases[] = {
        {"1500 ms count as one second", 1500, 30000000, "\rCPU Speed: 30.000000 MIPS"},
        {"2500 ms count as two", 2500, 60000000, "\rCPU Speed: 30.000000 MIPS"},
        {"a paused CPU", 1001, 0, "\rCPU Speed:  0.000000 MIPS"},
        {"exactly one second is not yet due", 1000, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t before = fakeNow;
        const uint64_t count = fakeCount;
        fakeNow += c.afterMs;
        fakeCount += c.instructions;
        EXPECT_EQ(meter(), c.line);
        // A printed line moves both bases to the present. An empty one must leave them alone, so
        // that the interval keeps growing until it is due.
        if (*c.line) {
            EXPECT_EQ(PreviousTime, fakeNow);
            EXPECT_EQ(PreviousNbInstruction, fakeCount);
        } else {
            EXPECT_EQ(PreviousTime, before);
            EXPECT_EQ(PreviousNbInstruction, count);
        }
    }
}

TEST_F(GsUpdateTest, SpeedMeterPastFourBillionInstructions) {
    // Three times 2^32 does not fit in 32 bits, so a count cut to that width anywhere would spoil
    // the difference of 25000000.
    fakeCount = 4294967296ull * 3;
    PreviousNbInstruction = fakeCount - 25000000;
    fakeNow = 1200;
    EXPECT_EQ(meter(), "\rCPU Speed: 25.000000 MIPS");
    // The millisecond clock wrapping around still measures the difference.
    PreviousTime = 0xFFFFFF00u;
    // In 32-bit unsigned arithmetic 0x500 - 0xFFFFFF00 is 0x600, which is 1536 ms and counts as
    // one second. The instruction base was left at fakeCount by the call above, so the 7000000
    // added next are the whole difference.
    fakeNow = 0x00000500u;   // 1536 ms later
    fakeCount += 7000000;
    EXPECT_EQ(meter(), "\rCPU Speed:  7.000000 MIPS");
}

TEST_F(GsUpdateTest, AFrameOnceMoreThan100000InstructionsHaveRun) {
    // Each row is measured from the LastRefresh the row before left behind, so their order
    // matters. The collapsed row moves it to 302002 without a frame; reopening at 402003 is 100001
    // later and just enough for one.
    struct Turn { const char* what; uint64_t count; bool hidden; int frames; uint64_t lastRefresh; };
    const Turn turns[] = {
        {"exactly 100000 is not more", 100000, false, 0, 0},
        {"the turn to 101000", 101000, false, 1, 101000},
        {"100000 after that is not more", 201000, false, 1, 101000},
        {"the trace's one step more", 201001, false, 2, 201001},
        {"collapsed pane: no frame, the count still moves", 302002, true, 2, 302002},
        {"open again", 402003, false, 3, 402003},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        fakeCount = t.count;
        fakeHidden = t.hidden;
        GSUpdate();
        EXPECT_EQ(frames, t.frames);
        EXPECT_EQ(LastRefresh, t.lastRefresh);
    }
}

TEST_F(GsUpdateTest, RunningTurnsPresentAFrameEvery101000Instructions) {
    for (uint64_t perTurn : {uint64_t(1000), uint64_t(1)}) {
        SCOPED_TRACE(perTurn == 1 ? "trace on" : "trace off");
        // Starts the second pass from a count, a LastRefresh and a frame total of zero, as the
        // first pass has moved them.
        SetUp();
        std::vector<uint64_t> at;
        while (at.size() < 3) {
            fakeCount += perTurn;
            const int before = frames;
            GSUpdate();
            if (frames != before) at.push_back(fakeCount);
        }
        // The period is the first multiple of the step above 100000: 101000 in steps of 1000,
        // 100001 in steps of 1. The excess is not carried over, as LastRefresh takes the count at
        // the frame, so the periods add up exactly.
        const uint64_t period = perTurn == 1 ? 100001 : 101000;
        EXPECT_EQ(at[0], period);
        EXPECT_EQ(at[1], 2 * period);
        EXPECT_EQ(at[2], 3 * period);
    }
}

TEST_F(GsUpdateTest, TheCountWrapsToZeroNearItsTop) {
    // This is 65535 below 2^64. GSUpdate presents the frame that is due and also sets the count
    // back through the setInstructionCount hook; LastRefresh must go to zero with it, so the next
    // frame is due at 100001 again.
    fakeCount = 0xFFFFFFFFFFFF0001ull;
    GSUpdate();
    EXPECT_EQ(fakeCount, 0u);
    EXPECT_EQ(LastRefresh, 0u);
    EXPECT_EQ(frames, 1);
    fakeCount = 100001;
    GSUpdate();
    EXPECT_EQ(frames, 2);
}

// The vertical blank reaches the display output: the frame is converted.
TEST_F(GsUpdateTest, AFrameConvertsTheDisplay) {
    // These globals are about to point at locals of this test, so the old values are put back
    // before the locals go out of scope.
    uint32_t* const savedVram = vRamUL;
    DisplayMode* const savedMode = gsmode;
    DisplayFb* const savedFb = gsdspfb;
    std::vector<uint32_t> vram(VRAM_WORDS, 0);
    // The value fills the low byte of the first pixel, while the surface below has its red mask at
    // 0xFF0000. The expected 0xFF0000 therefore shows that the conversion reorders the channels
    // and does not just copy the word.
    vram[0] = 0x000000FF;
    vRamUL = vram.data();
    DisplayMode mode{0, 0, 2, 2};
    DisplayFb fb{0, 64, 16384, 0, 0, 0};
    gsmode = &mode;
    gsdspfb = &fb;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(s, nullptr);
    buffer = s;
    conf = DisplayConfig{2, 2, 32, 0, 0, 0, 0};
    ASSERT_EQ(DXopen(), 0);
    fakeCount = 100001;
    GSUpdate();
    EXPECT_EQ(static_cast<uint32_t*>(s->pixels)[0] & 0xFFFFFF, 0xFF0000u);
    DXclose();
    SDL_FreeSurface(s);
    vRamUL = savedVram;
    gsmode = savedMode;
    gsdspfb = savedFb;
    conf = DisplayConfig{};
}

// The wait after each vertical blank, at 60 a second (frame n due at
// start + n * 16 666.67 us), on one pacer from case to case.
TEST(FramePacing, WaitsOnlyForBlanksThatCameTooSoon) {
    // Due times are cut to whole microseconds: frame 1 at 16666, so a blank at 5000 waits 11666,
    // and frame 4 at 66666, so one at 60000 waits 6666. The late frame 3 does not shift the
    // schedule, whereas the long gap before t0 + 900000 replaces the start. The last row would
    // wait over 900 ms without the cap of one frame.
    struct Case { const char* what; uint64_t now; uint32_t limit; uint64_t wait; };
    constexpr uint64_t t0 = 1000000;
    const Case cases[] = {
        {"the first blank starts the pacing", t0, 60, 0},
        {"early: waits until frame 1 is due", t0 + 5000, 60, 11666},
        {"exactly when frame 2 is due", t0 + 33333, 60, 0},
        {"half a frame late: no wait", t0 + 58000, 60, 0},
        {"frame 4 keeps its time after the late one", t0 + 60000, 60, 6666},
        {"far behind (after a pause): starts again, no burst", t0 + 900000, 60, 0},
        {"the next frame counts from the new start", t0 + 901000, 60, 15666},
        {"a limit of 0 never waits", t0 + 901001, 0, 0},
        {"a limit again starts afresh", t0 + 901002, 60, 0},
        {"a clock gone back: never more than a frame", t0, 60, 16666},
    };
    FramePacer pacer{0, 0, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FramePacingWaitUs(pacer, c.now, c.limit), c.wait);
    }
}

// Blanks that always come early are held to the limit exactly: 600 frames at
// 60 a second take 10 s, not 600 x 16 666 us.
TEST(FramePacing, NoDriftOverManyFrames) {
    FramePacer pacer{0, 0, false};
    uint64_t now = 123456;
    const uint64_t start = now;
    // The first call starts the pacing, so 600 frame times follow it. The last round adds no work,
    // which leaves now exactly on the due time of frame 600. Summing rounded waits of 16666 us
    // would end 400 us early.
    for (int frame = 0; frame <= 600; frame++) {
        now += FramePacingWaitUs(pacer, now, 60);
        if (frame < 600) now += 700;   // the guest's work for the next frame
    }
    EXPECT_EQ(now, start + 10000000);
}

TEST_F(GsUpdateTest, TheLimitSleepsAfterABlankOnly) {
    gsFrameRateLimit = 50;   // 20 ms a frame
    struct Turn { const char* what; uint64_t count; uint64_t usLater; bool hidden; std::vector<uint64_t> sleeps; };
    const Turn turns[] = {
        {"no blank due: no clock, no sleep", 50000, 1000, false, {}},
        {"the first blank", 101000, 1000, false, {}},
        {"the next one 5 ms later waits 15", 202000, 5000, false, {15000}},
        {"a paused CPU makes no blank", 202000, 1000, false, {15000}},
        {"a collapsed pane: no blank shown, the wait all the same", 303000, 1000, true, {15000, 18000}},
        {"open again after a long while: no wait", 404000, 500000, false, {15000, 18000}},
        {"then 1 ms later waits 19", 505000, 1000, false, {15000, 18000, 19000}},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        fakeCount = t.count;
        fakeUs += t.usLater;
        fakeHidden = t.hidden;
        GSUpdate();
        EXPECT_EQ(sleeps, t.sleeps);
    }
    // The guest sees the same blanks as without a limit.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(LastRefresh, 505000u);
}

// The guest's pace does not depend on the video pane: whether it is open,
// collapsed all along or collapsed halfway, 10 s of wall-clock time at 60
// frames a second let 601 blanks' worth of instructions run (the first blank
// starts the grid), not the hundred times more the guest's own speed allows.
TEST_F(GsUpdateTest, ACollapsedPaneKeepsThePace) {
    struct Case { const char* what; bool hiddenBefore, hiddenAfter; int frames; };
    const Case cases[] = {
        {"open all along", false, false, 601},
        {"collapsed all along", true, true, 0},
        {"collapsed halfway", false, true, 301},
        {"opened halfway", true, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gsFrameRateLimit = 60;
        const uint64_t start = fakeUs;
        uint64_t atFirstBlank = 0;
        // Turns of 1000 instructions, 10 us of guest work each.
        while (atFirstBlank == 0 || fakeUs < atFirstBlank + 10000000) {
            if (atFirstBlank != 0) fakeHidden = fakeUs < atFirstBlank + 5000000 ? c.hiddenBefore : c.hiddenAfter;
            else fakeHidden = c.hiddenBefore;
            fakeCount += 1000;
            fakeUs += 10;
            GSUpdate();
            if (atFirstBlank == 0 && LastRefresh != 0) atFirstBlank = fakeUs;
        }
        EXPECT_GT(atFirstBlank, start);
        // Blank 601 is due exactly 10 s after the first; the turn that reaches
        // it may have run up to one blank's instructions more.
        EXPECT_GE(fakeCount, 601 * 101000u);
        EXPECT_LE(fakeCount, 602 * 101000u);
        EXPECT_NEAR(frames, c.frames, 1);
        // Every wait is a frame's time at most, so the keys keep answering.
        for (uint64_t us : sleeps) EXPECT_LE(us, 16666u);
    }
}

TEST_F(GsUpdateTest, WithoutALimitNothingWaits) {
    // The pacing clock stands still here because nothing sleeps, so with a limit set the second
    // blank would already have to wait.
    for (uint64_t count = 101000; count <= 1010000; count += 101000) {
        fakeCount = count;
        GSUpdate();
    }
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
