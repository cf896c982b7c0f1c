#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace ov {

// The hand-over between the threads that filter tiles and the one thread that writes them back.
// Tiles are taken strictly in order (0, 1, 2, ...), each together with a free output slot; a
// worker waits while no slot is free. A finished tile keeps its slot until the writer has
// written it and released the slot. Since tiles are taken in order, the slots in use always
// belong to the lowest tiles not yet written, so the tile that the writer waits for always has
// a slot and a worker: the queue cannot jam. A tile that fails, or close(), stops the taking of
// further tiles; tiles already taken still finish. Every operation is thread-safe.
class TileQueue {
public:
    TileQueue(int32_t tiles, int32_t slots);

    struct Taken {
        int32_t tile;
        int32_t slot;
    };
    // The next tile and a free slot for it (slot 0 comes first), waiting for a slot; nothing when
    // all tiles are taken or the queue is closed.
    std::optional<Taken> take() noexcept;

    // A worker is done with `tile`, with its failure if it failed (the queue then closes).
    void finish(int32_t tile, std::exception_ptr failure) noexcept;

    struct Finished {
        int32_t slot;
        std::exception_ptr failure;
    };
    // Waits until `tile` is finished. The tile must be taken or still to be taken by a worker:
    // the writer waits only for tiles up to the first failure it has not yet seen.
    Finished awaitTile(int32_t tile) noexcept;

    // The slot of a written tile is free again.
    void release(int32_t slot) noexcept;

    // No more tiles are taken; workers waiting for a slot give up.
    void close() noexcept;

private:
    struct TileState {
        int32_t slot = -1;
        bool finished = false;
        std::exception_ptr failure;
    };

    std::mutex mutex_;
    std::condition_variable slotFreed_;
    std::condition_variable tileFinished_;
    std::vector<int32_t> freeSlots_;  // a stack: the next slot lent is at the back
    std::vector<TileState> tiles_;
    int32_t nextTile_ = 0;
    bool closed_ = false;
};

}  // namespace ov
