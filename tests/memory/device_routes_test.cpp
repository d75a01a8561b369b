/*
 * Swaps the device routes for recorders that append to one list, makes guest accesses and compares
 * the list with what should have arrived. The DMA recorders also copy the special area's word at
 * the moment of the call, which makes the order of store and route visible. The GS read recorders
 * return fixed patterns, so a destination holding one must have been filled from the route.
 */
#include <cstring>
#include <vector>
#include "memory/device_routes.h"
#include "memory_fixture.h"

// The memory map's side of the devices: which accesses reach the DMA and GS
// routes, with what, and in which order against the backing store.
namespace {

// For the DMA kinds `where` is an offset into the special area, such as 0xA010; for the GS kinds
// it is the full guest address, and backingWord stays 0.
struct RouteCall {
    char kind;            // 'S' DMA store, 'L' DMA load, 'w' GSwrite32, 'W' GSwrite64, 'r'/'R' GS reads
    uint64_t where;
    uint64_t value;
    uint32_t backingWord;  // the special area's word at `where` when the route ran
};
// Shared by the recorders and emptied in SetUp; a test that loops over cases must also empty it
// for each case.
std::vector<RouteCall> calls;

// Copied with memcpy because the area is a byte array and the offset need not be aligned.
uint32_t backing(uint64_t off) {
    uint32_t w;
    memcpy(&w, SpecialAreaMemory + off, 4);
    return w;
}
void stored(uint64_t off, uint64_t v) { calls.push_back({'S', off, v, backing(off)}); }
void loaded(uint64_t off, uint64_t v) { calls.push_back({'L', off, v, backing(off)}); }
void gs32(uint32_t a, uint32_t v) { calls.push_back({'w', a, v, 0}); }
// The value arrives as two words and is joined for comparison: 0x11223344 high and 0x55667788 low
// give 0x1122334455667788. Widening must come before the shift, as shifting a 32-bit value by 32
// is undefined.
void gs64(uint32_t a, uint32_t lo, uint32_t hi) { calls.push_back({'W', a, uint64_t(hi) << 32 | lo, 0}); }
// The top bit of the pattern is set, so a sign-extended result would differ from the 0x89ABCDEF
// expected in the destination.
uint32_t gsRead32(uint32_t a) {
    calls.push_back({'r', a, 0, 0});
    return 0x89ABCDEF;
}
uint64_t gsRead64(uint32_t a) {
    calls.push_back({'R', a, 0, 0});
    return 0x0123456789ABCDEF;
}

class DeviceRoutes : public GuestMemory {
protected:
    // The base set-up runs first because the DMA recorders read the special area it allocates.
    void SetUp() override {
        GuestMemory::SetUp();
        saved = MipsDeviceRoutes;
        MipsDeviceRoutes = {stored, loaded, gs32, gs64, gsRead32, gsRead64};
        calls.clear();
    }
    // The routes are global to the process, so they are put back before the blocks are released;
    // later tests then do not call these recorders.
    void TearDown() override {
        MipsDeviceRoutes = saved;
        GuestMemory::TearDown();
    }
    MipsDeviceRoutesRecord saved{};
};

}  // namespace

// The first two cases sit on either side of the boundary at 0x10008000. The special area keeps the
// word in both; only the route call depends on the address.
TEST_F(DeviceRoutes, StoresIntoTheDmaBlockReachTheControllerAfterTheBackingStore) {
    const struct { const char* what; uint32_t address; bool reachesDma; } cases[] = {
        {"last plain word", 0x10007FFC, false},
        {"first DMA register word", 0x10008000, true},
        {"channel 2 control", 0x1000A000, true},
        {"last word of the block", 0x1000FFFC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        store({0xCAFE, 0xFFFF}, DT_W, c.address);
        EXPECT_EQ(backing(c.address & 0xFFFF), 0xCAFEu);
        if (c.reachesDma) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, 'S');
            EXPECT_EQ(calls[0].where, c.address & 0xFFFF);
            EXPECT_EQ(calls[0].value, 0xCAFEu);
            EXPECT_EQ(calls[0].backingWord, 0xCAFEu) << "the controller must see the stored value in place";
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

// The 0x5C filling proves that the refused byte store wrote nothing. The route is still called,
// and with the whole low half of the register rather than a single byte.
TEST_F(DeviceRoutes, RefusedWidthStillReachesTheDmaController) {
    memset(SpecialAreaMemory + 0xA010, 0x5C, 8);
    const Printed p = store({0x1122334455667788, 0}, DT_B, 0x1000A010);
    EXPECT_EQ(p.out, "MemSpecial:Write DataType Not Handled\n");
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_EQ(0, memcmp(SpecialAreaMemory + 0xA010, "\x5C\x5C\x5C\x5C\x5C\x5C\x5C\x5C", 8));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].where, 0xA010u);
    EXPECT_EQ(calls[0].value, 0x1122334455667788u);
}

// Guest memory is little-endian, so bytes 01 02 03 04 load as 0x04030201. The byte load at 0xA018
// is refused and leaves that value in `q`, which is why the second call carries it too.
TEST_F(DeviceRoutes, LoadsFromTheDmaBlockAreReportedWithTheirValue) {
    memcpy(SpecialAreaMemory + 0xA010, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    Quad q{0xAAAAAAAAAAAAAAAA, 0xBBBB};
    load(&q, DT_W, 0x1000A010);
    EXPECT_EQ(q.lo, 0x04030201u);
    // A refused width reports the destination as it stands, untouched.
    load(&q, DT_B, 0x1000A018);
    // Lies below 0x10008000 and so adds no call; the count of two depends on it.
    load(&q, DT_W, 0x10007FF0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 'L');
    EXPECT_EQ(calls[0].where, 0xA010u);
    EXPECT_EQ(calls[0].value, 0x04030201u);
    EXPECT_EQ(calls[1].where, 0xA018u);
    EXPECT_EQ(calls[1].value, 0x04030201u);
}

// Base and offset are added before routing: 0x12001000 + 0x10 arrives as 0x12001010. On loads the
// route's value fills the low half and the high half keeps its 7.
TEST_F(DeviceRoutes, GsRegistersGoToTheGsRoutesByTheirFullAddress) {
    store({0x100000005, 0}, DT_W, 0x12001000, 0x10);
    store({0x1122334455667788, 0}, DT_DW, 0x12000000);
    Quad q{0, 7};
    load(&q, DT_W, 0x12001000);
    EXPECT_EQ(q.lo, 0x89ABCDEFu);
    load(&q, DT_DW, 0x12000010);
    EXPECT_EQ(q.lo, 0x0123456789ABCDEFu);
    EXPECT_EQ(q.hi, 7u);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, 'w');
    EXPECT_EQ(calls[0].where, 0x12001010u);
    EXPECT_EQ(calls[0].value, 5u) << "a 32-bit store passes the low word only";
    EXPECT_EQ(calls[1].kind, 'W');
    EXPECT_EQ(calls[1].value, 0x1122334455667788u);
    EXPECT_EQ(calls[2].kind, 'r');
    EXPECT_EQ(calls[3].kind, 'R');
    EXPECT_EQ(calls[3].where, 0x12000010u);
}

TEST_F(DeviceRoutes, UnconnectedMapKeepsStoresAndReadsTheGsAsZero) {
    // Drops the recorders installed by SetUp; TearDown still restores the saved routes afterwards.
    MipsDisconnectDevices();
    store({0x101, 0}, DT_W, 0x1000A000);
    EXPECT_EQ(backing(0xA000), 0x101u) << "nothing clears the start bit without a controller";
    // Starts at 0x55 so that a zero afterwards shows the load did write the destination.
    Quad q{0x55, 0};
    load(&q, DT_DW, 0x12001000);
    EXPECT_EQ(q.lo, 0u);
}
