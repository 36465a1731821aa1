#pragma once
// What the audio device and its loader thread share, in one place under one
// mutex: the sounds waiting to be decoded, the one being decoded, and the
// decoded ones not yet taken. The device queues sounds, takes one back off
// the queue when it wants it now or no longer, and collects what is done;
// the loader takes the next sound and hands back what it made of it.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt::sdl {

template <class Result> class DecodeQueue {
public:
    struct Job {
        std::string sound, file;
    };

    // The device's side.

    void push(std::string sound, std::string file) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.push_back({std::move(sound), std::move(file)});
        }
        wake_.notify_one();
    }
    // Takes `sound` off the queue: false when it is not waiting there (being
    // decoded, decoded, or never queued).
    bool withdraw(const std::string& sound) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.sound == sound; });
        if (it == waiting_.end()) return false;
        waiting_.erase(it);
        return true;
    }
    // Waits while the loader decodes `sound`.
    void waitNotDecoding(const std::string& sound) {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return decoding_ != sound; });
    }
    // Waits until no sound is waiting or being decoded.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return waiting_.empty() && decoding_.empty(); });
    }
    // What the loader has made since the last call.
    std::vector<Result> takeDone() {
        std::vector<Result> got;
        std::lock_guard<std::mutex> lock(mutex_);
        got.swap(done_);
        return got;
    }
    // Whether any sound is waiting, being decoded, or decoded and not taken.
    bool busy() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return !waiting_.empty() || !decoding_.empty() || !done_.empty();
    }
    // Ends the loader's wait for good; the sounds still waiting are dropped.
    void quit() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
            waiting_.clear();
        }
        wake_.notify_all();
    }

    // The loader's side.

    // The next sound to decode, marked as being decoded; nothing once quit.
    std::optional<Job> next() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || !waiting_.empty(); });
        if (quit_) return std::nullopt;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        decoding_ = job.sound;
        return job;
    }
    // Hands back what the sound being decoded came to.
    void finish(Result r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            decoding_.clear();
            done_.push_back(std::move(r));
        }
        finished_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Job> waiting_;
    std::string decoding_;
    std::vector<Result> done_;
    bool quit_ = false;
};

}  // namespace rt::sdl
