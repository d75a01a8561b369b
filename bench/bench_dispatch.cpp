// What one guest instruction's dispatch costs on this host, without the
// interpreter around it: one indirect call per step, through a table of
// executors, with the targets following each other in a fixed cycle of 1, 2
// or 8. The interpreter's speed is bounded by the cycle-of-many figure when
// the host's indirect-branch predictor cannot learn such cycles.
#include <benchmark/benchmark.h>
#include <array>
#include <cstdint>

namespace {

volatile uint32_t sink;
__attribute__((noinline)) void op0() { sink = sink + 1; }
__attribute__((noinline)) void op1() { sink = sink + 2; }
__attribute__((noinline)) void op2() { sink = sink + 3; }
__attribute__((noinline)) void op3() { sink = sink + 4; }
__attribute__((noinline)) void op4() { sink = sink ^ 5; }
__attribute__((noinline)) void op5() { sink = sink ^ 6; }
__attribute__((noinline)) void op6() { sink = sink - 7; }
__attribute__((noinline)) void op7() { sink = sink - 8; }

constexpr std::array<void (*)(), 8> ops = {op0, op1, op2, op3, op4, op5, op6, op7};

void BM_IndirectCallCycle(benchmark::State& state) {
    const uint32_t cycle = uint32_t(state.range(0));
    std::array<void (*)(), 4096> program{};
    for (uint32_t i = 0; i < program.size(); i++) program[i] = ops[i % cycle];
    for (auto _ : state)
        for (auto* f : program) f();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(program.size()));
}

BENCHMARK(BM_IndirectCallCycle)->Arg(1)->Arg(2)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
