/*
 * Stands in for a sound card by holding queued blocks until FinishBlock is called, which copies
 * the oldest one into Output and reports it done. Open must succeed before Queue has any effect.
 * One mutex guards the queue, so one thread can sit in WaitQueued while another adds blocks.
 */
#include "platform/Audio.h"

#include <chrono>

namespace platform {

bool TFakeAudioDevice::Open(int32_t rate, TBlockDone done) {
    ++OpenCount;
    if (!OpenSucceeds) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    Rate = rate;
    done_ = std::move(done);
    open_ = true;
    return true;
}

void TFakeAudioDevice::Queue(const int16_t* samples, int32_t count, int32_t user) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_) return;
        // Only the pointer is kept, so the samples must stay valid until FinishBlock has copied
        // them.
        queue_.push_back({samples, count, user});
        lengths_.push_back(count);
    }
    queued_.notify_all();
}

void TFakeAudioDevice::Close() {
    ++CloseCount;
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    queue_.clear();
}

bool TFakeAudioDevice::FinishBlock() {
    TQueued block;
    TBlockDone done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        block = queue_.front();
        queue_.pop_front();
        done = done_;
    }
    Output.insert(Output.end(), block.Samples, block.Samples + block.Count);
    // Called with the mutex released, so the callback can queue the next block without
    // deadlocking.
    done(block.User);
    return true;
}

bool TFakeAudioDevice::WaitQueued(size_t count, double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return queued_.wait_for(lock, std::chrono::duration<double>(seconds),
                            [&] { return queue_.size() >= count; });
}

size_t TFakeAudioDevice::QueuedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::vector<int32_t> TFakeAudioDevice::QueuedLengths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lengths_;
}

} // namespace platform
