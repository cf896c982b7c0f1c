/*
 * Shares one mutex over the slot stack, the tile states, the next tile and the closed flag.
 * Workers call take() and then finish(), the writer calls awaitTile() and then release(), and
 * close() ends the taking. slotFreed_ wakes workers waiting in take() whenever a slot comes back
 * or taking stops, and tileFinished_ wakes the writer in awaitTile().
 */
#include "tiledfilter/TileQueue.h"

#include <utility>

namespace ov {

TileQueue::TileQueue(int32_t tiles, int32_t slots) : tiles_(static_cast<size_t>(tiles > 0 ? tiles : 0))
{
    // Slots are pushed from the highest down, so slot 0 sits at the back and is lent first: with 3
    // slots the stack is [2, 1, 0].
    for (int32_t slot = slots - 1; slot >= 0; --slot)
        freeSlots_.push_back(slot);
}

std::optional<TileQueue::Taken> TileQueue::take() noexcept
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto count = static_cast<int32_t>(tiles_.size());
    slotFreed_.wait(lock, [&] { return closed_ || nextTile_ >= count || !freeSlots_.empty(); });
    if (closed_ || nextTile_ >= count)
        return std::nullopt;
    const Taken taken{nextTile_++, freeSlots_.back()};
    freeSlots_.pop_back();
    tiles_[static_cast<size_t>(taken.tile)].slot = taken.slot;
    if (nextTile_ >= count)
        slotFreed_.notify_all();  // workers still waiting for a slot have nothing left to take
    return taken;
}

void TileQueue::finish(int32_t tile, std::exception_ptr failure) noexcept
{
    const bool failed = static_cast<bool>(failure);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        TileState& state = tiles_[static_cast<size_t>(tile)];
        state.finished = true;
        if (failed) {
            state.failure = std::move(failure);
            closed_ = true;  // the tiles after a failure are never written
        }
    }
    tileFinished_.notify_one();  // the one writer
    // A failure closes the queue, so workers blocked in take() must wake to see closed_ and return
    // nothing.
    if (failed)
        slotFreed_.notify_all();
}

TileQueue::Finished TileQueue::awaitTile(int32_t tile) noexcept
{
    std::unique_lock<std::mutex> lock(mutex_);
    TileState& state = tiles_[static_cast<size_t>(tile)];
    tileFinished_.wait(lock, [&] { return state.finished; });
    return {state.slot, state.failure};
}

void TileQueue::release(int32_t slot) noexcept
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        freeSlots_.push_back(slot);
    }
    slotFreed_.notify_one();
}

void TileQueue::close() noexcept
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    slotFreed_.notify_all();
}

}  // namespace ov
