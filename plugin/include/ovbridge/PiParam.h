// The 20 filter parameters as one fixed 144-byte block, copied by value between
// the host's parameter handle, the run record, the editor, history, snapshots and presets.
// `piParam` and its upper-case field codes follow the host's names for the block, as actions and presets store it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct piParam {
    std::int32_t OMD;  // output: 0 combined, 1 base, 2 edges only
    std::int32_t SCS;  // smoothing colour space: 0 RGB, 1 YCbCr
    double BVSZ;
    double FTBT;
    double DTK;
    double DTBT;
    double DTLG;
    double DTSM;
    double DTTH;
    double LB;
    double LK;
    double SAT;
    double STBT;
    std::int32_t DMD;   // edge kind 0..7
    std::int32_t DINV;  // 1: edges on black
    double DK;
    double DBRV;
    double DT;
    double DS;
    double EFTN;
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<piParam> && std::is_standard_layout_v<piParam>);
static_assert(sizeof(piParam) == 144);
static_assert(offsetof(piParam, OMD) == 0 && offsetof(piParam, SCS) == 4);
static_assert(offsetof(piParam, BVSZ) == 8 && offsetof(piParam, FTBT) == 16 && offsetof(piParam, DTK) == 24);
static_assert(offsetof(piParam, DTBT) == 32 && offsetof(piParam, DTLG) == 40 && offsetof(piParam, DTSM) == 48);
static_assert(offsetof(piParam, DTTH) == 56 && offsetof(piParam, LB) == 64 && offsetof(piParam, LK) == 72);
static_assert(offsetof(piParam, SAT) == 80 && offsetof(piParam, STBT) == 88);
static_assert(offsetof(piParam, DMD) == 96 && offsetof(piParam, DINV) == 100);
static_assert(offsetof(piParam, DK) == 104 && offsetof(piParam, DBRV) == 112 && offsetof(piParam, DT) == 120);
static_assert(offsetof(piParam, DS) == 128 && offsetof(piParam, EFTN) == 136);
