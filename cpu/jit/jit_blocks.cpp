// Block records: lookup by guest pc, links between blocks, and dropping the
// blocks whose code the guest overwrote.
#include <cstring>
#include <unordered_map>
#include "cpu/jit/jit.h"
#include "cpu/jit/jit_internal.h"
#include "memory/code_watch.h"

JitBlockListener JitBlockAdded = nullptr;

namespace jit {

Table table;
JitStats stats;

namespace {

std::vector<Block> blocks;
// Blocks by watched page; an entry may name a block dropped since.
std::unordered_map<uint32_t, std::vector<int32_t>> blocksOfPage;
// The linkable exits of the blocks in the cache, by their jump.
std::unordered_map<const uint8_t*, ExitSite> exitSites;
// Translations built for handed-over states, by pc, with their states; an
// entry may name a block dropped since. An exit whose state has none is
// given one of its own while the pc has fewer than a few (a loop of blocks
// settles on a few states); past them its registers are moved into the
// state of one that counts on no more than the exit knows, and failing
// that it goes through its write-back to the ordinary entry, so that exits
// whose states keep changing cannot fill the cache.
constexpr size_t kMaxHandedPerPc = 3;
struct Handed {
    int32_t id;
    HandOver state;
};
std::unordered_map<uint64_t, std::vector<Handed>> handedOfPc;

// How often stores have dropped translations in each 256-byte stretch of
// main RAM since the cache was last emptied. A stretch rewritten again and
// again (code that patches itself in a loop) is left to the interpreter,
// where a rewritten word costs one decode instead of a translation: the
// whole stretch, wider than a watched page, so that the loop around the
// rewritten words goes with them rather than passing between translated
// and interpreted code at every turn.
constexpr uint8_t kRewritesBeforeInterpreting = 4;
constexpr uint32_t kRewriteStretchBits = 8;
std::array<uint8_t, (MAIN_RAM_SIZE >> kRewriteStretchBits)> rewritesOfStretch{};
uint32_t stretchOf(uint64_t address) { return uint32_t(address & (MAIN_RAM_SIZE - 1)) >> kRewriteStretchBits; }

constexpr uint8_t WATCH_THIS = 1;   // the page holds translated words
constexpr uint8_t WATCH_NEXT = 2;   // the next page does: a store may run into it

uint32_t pageOf(uint64_t address) { return uint32_t(address & (MAIN_RAM_SIZE - 1)) >> CODE_WATCH_PAGE_BITS; }

// A patchable jump is a jmp rel32 (E9) or a conditional jump rel32 (0F 8x):
// its length, the distance being its last four bytes.
size_t jumpLength(const uint8_t* site) { return site[0] == 0x0F ? 6 : 5; }

void writeJump(uint8_t* site, const uint8_t* to) {
    const size_t n = jumpLength(site);
    const int32_t rel = int32_t(to - (site + n));
    std::memcpy(site + n - 4, &rel, 4);
}

const uint8_t* jumpTarget(const uint8_t* site) {
    const size_t n = jumpLength(site);
    int32_t rel;
    std::memcpy(&rel, site + n - 4, 4);
    return site + n + rel;
}

// Points the jump at `site` to block `id`, at its entry or at `to`, code
// that leads there; undone when the block is dropped.
void patch(uint8_t* site, int32_t id, const uint8_t* to = nullptr) {
    Block& b = blocks[size_t(id)];
    if (!to) to = b.entry;
    uint8_t* stub = const_cast<uint8_t*>(jumpTarget(site));
    if (stub == to) return;
    writeJump(site, to);
    b.incoming.push_back({site, stub});
    ++stats.links;
}

// Of the translations of pc for handed-over states, the one for `state`
// exactly (`same`), else the one counting on most of what `state` knows and
// on nothing it does not; null when none fits. `room` tells whether pc may
// have another.
const Handed* handedFor(uint64_t pc, const HandOver& state, bool& same, bool& room) {
    same = false;
    room = true;
    const auto it = handedOfPc.find(pc);
    if (it == handedOfPc.end()) return nullptr;
    std::vector<Handed>& all = it->second;
    size_t kept = 0;
    for (const Handed& h : all)
        if (blocks[size_t(h.id)].valid) all[kept++] = h;
    all.resize(kept);
    room = all.size() < kMaxHandedPerPc;
    const Handed* best = nullptr;
    for (const Handed& h : all) {
        // It counts on more than the exit knows.
        if ((h.state.known & ~state.known) != 0 || (h.state.regs.sext & ~state.regs.sext) != 0) continue;
        if (handOverSame(h.state, state)) {
            same = true;
            return &h;
        }
        if (!best || __builtin_popcountll(h.state.known) > __builtin_popcountll(best->state.known)) best = &h;
    }
    return best;
}

void forgetPage(uint32_t page) {
    MipsCodeWatch[page] &= uint8_t(~WATCH_THIS);
    if (page > 0) MipsCodeWatch[page - 1] &= uint8_t(~WATCH_NEXT);
    blocksOfPage.erase(page);
}

void dropBlock(int32_t id) {
    Block& b = blocks[size_t(id)];
    if (!b.valid) return;
    b.valid = false;
    for (const LinkSite& s : b.incoming) writeJump(s.jump, s.stub);
    b.incoming.clear();
    const int64_t i = wordIndex(b.startPc);
    if (i >= 0 && table.blockOfWord[size_t(i)] == id) {
        table.blockOfWord[size_t(i)] = -1;
        table.entryOfWord[size_t(i)] = nullptr;
    }
    ++stats.blocksInvalidated;
}

}  // namespace

void syncTable() {
    const MipsDecodedRange now = MipsCpuDecodedRange();
    if (now.generation == table.range.generation && now.records == table.range.records &&
        table.blockOfWord.size() == now.count)
        return;
    dropAllBlocks();
    table.range = now;
    table.blockOfWord.assign(now.count, -1);
    table.entryOfWord.assign(now.count, nullptr);
}

int64_t wordIndex(uint64_t pc) {
    const uint64_t offset = pc - table.range.start;
    if ((offset & 3) != 0 || (offset >> 2) >= table.range.count || !table.range.records) return -1;
    return int64_t(offset >> 2);
}

int32_t blockAt(uint64_t pc) {
    const int64_t i = wordIndex(pc);
    return i < 0 ? -1 : table.blockOfWord[size_t(i)];
}

Block& block(int32_t id) { return blocks[size_t(id)]; }

size_t blockCount() { return blocks.size(); }

int32_t addBlock(uint64_t startPc, uint64_t endPc, uint8_t* entry, const HandOver* handed) {
    const int32_t id = int32_t(blocks.size());
    blocks.push_back(Block{startPc, endPc, entry, true, {}, handed != nullptr});
    if (!handed) {
        const int64_t i = wordIndex(startPc);
        table.blockOfWord[size_t(i)] = id;
        table.entryOfWord[size_t(i)] = cacheRunAddress(entry);
    }
    for (uint32_t p = pageOf(startPc); p <= pageOf(endPc - 1); ++p) {
        MipsCodeWatch[p] |= WATCH_THIS;
        if (p > 0) MipsCodeWatch[p - 1] |= WATCH_NEXT;
        blocksOfPage[p].push_back(id);
    }
    ++stats.blocksCompiled;
    // The block's code was emitted just before: it ends at the cursor.
    if (JitBlockAdded) {
        const uint8_t* end = cacheCursor();
        JitBlockAdded(startPc, cacheRunAddress(entry), end > entry ? uint64_t(end - entry) : 0);
    }
    return id;
}

void noteExitSite(const ExitSite& e) { exitSites[e.site] = e; }

void linkCountdown(uint8_t* site, const uint8_t* countdown) {
    writeJump(site, countdown);
}

void link(uint8_t* site, int32_t id) {
    const auto it = exitSites.find(site);
    if (it == exitSites.end()) return patch(site, id);
    const ExitSite e = it->second;
    // A register jump goes this way for its first target only.
    if (e.guess) {
        const uint64_t pc = blocks[size_t(id)].startPc;
        std::memcpy(e.guess, &pc, sizeof pc);
        writeJump(e.guessMiss, e.guessOther);
    }
    // Linked already (the batch ended at the exit).
    if (jumpTarget(e.site) != e.stub || jumpTarget(e.spillJump) != e.spillJump + 5) return;
    if (handOverEmpty(e.state)) return patch(e.site, id);
    if (e.plain) return patch(e.spillJump, id);
    const uint64_t pc = blocks[size_t(id)].startPc;
    bool same, room;
    const Handed* h = handedFor(pc, e.state, same, room);
    if (h && same) return patch(e.site, h->id);
    if (!room) {
        if (h) {
            const Handed chosen = *h;
            if (uint8_t* moves = buildRehome(e.state, chosen.state, blocks[size_t(chosen.id)].entry))
                return patch(e.site, chosen.id, moves);
        }
        return patch(e.spillJump, id);
    }
    // Building may flush the cache, the exit with it.
    const uint64_t flushes = stats.flushes;
    const int32_t handed = compileHanded(pc, e.state);
    if (stats.flushes != flushes) return;
    if (handed < 0) return patch(e.spillJump, id);
    handedOfPc[pc].push_back(Handed{handed, e.state});
    patch(e.site, handed);
}

void stopGuessing(uint8_t* site) {
    const auto it = exitSites.find(site);
    if (it == exitSites.end() || !it->second.guess) return;
    const ExitSite& e = it->second;
    std::memcpy(e.guess, &kNoMoreGuesses, sizeof kNoMoreGuesses);
    writeJump(e.guessMiss, e.guessGivenUp);
}

void dropAllBlocks() {
    rt.guessSitesUsed = 0;
    blocks.clear();
    blocksOfPage.clear();
    exitSites.clear();
    handedOfPc.clear();
    std::memset(MipsCodeWatch, 0, sizeof MipsCodeWatch);
    rewritesOfStretch.fill(0);
    std::fill(table.blockOfWord.begin(), table.blockOfWord.end(), -1);
    std::fill(table.entryOfWord.begin(), table.entryOfWord.end(), nullptr);
    cacheDropBlocks();
}

// A store touched a watched page: drop the blocks whose words it overlaps.
// The block that made the store may be among them; it leaves as soon as its
// step is done, since its next words may be the ones just written.
// Drops every block on the pages of the stretch at `stretch`.
void dropStretch(uint32_t stretch) {
    constexpr uint32_t kPagesPerStretch = 1u << (kRewriteStretchBits - CODE_WATCH_PAGE_BITS);
    for (uint32_t p = stretch * kPagesPerStretch; p < (stretch + 1) * kPagesPerStretch; ++p) {
        auto it = blocksOfPage.find(p);
        if (it == blocksOfPage.end()) continue;
        for (int32_t id : it->second) dropBlock(id);
        forgetPage(p);
        rt.breakRequested = 1;
    }
}

void noteCodeWritten(uint32_t offset, uint32_t length) {
    const uint32_t first = pageOf(offset), last = pageOf(offset + length - 1);
    uint32_t turnedOver = ~0u;   // a stretch that has just become the interpreter's
    const uint64_t lo = offset & (MAIN_RAM_SIZE - 1), hi = lo + length;
    for (uint32_t p = first;; p = (p + 1) & (CODE_WATCH_PAGES - 1)) {
        auto it = blocksOfPage.find(p);
        if (it != blocksOfPage.end()) {
            std::vector<int32_t>& ids = it->second;
            size_t kept = 0;
            for (int32_t id : ids) {
                Block& b = blocks[size_t(id)];
                if (!b.valid) continue;
                // Block ranges are main RAM offsets too: the decoded table
                // never reaches past main RAM.
                if (b.startPc < hi && lo < b.endPc) {
                    uint8_t& rewrites = rewritesOfStretch[stretchOf(lo)];
                    if (rewrites < kRewritesBeforeInterpreting && ++rewrites == kRewritesBeforeInterpreting)
                        turnedOver = stretchOf(lo);
                    dropBlock(id);
                    rt.breakRequested = 1;
                    continue;
                }
                ids[kept++] = id;
            }
            ids.resize(kept);
            if (kept == 0) forgetPage(p);
        }
        if (p == last) break;
    }
    if (turnedOver != ~0u) dropStretch(turnedOver);
}

bool pageLeftToInterpreter(uint64_t pc) { return rewritesOfStretch[stretchOf(pc)] >= kRewritesBeforeInterpreting; }

}  // namespace jit
