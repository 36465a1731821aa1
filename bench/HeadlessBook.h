#pragma once
// The program's host, headless, in the benchmark's own process: on a pack,
// started on its start screen with the app's classes, and the driver of
// scripts over it. Its store and screenshots go into a folder of its own
// under the temp dir, removed when it goes.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "AppClasses.h"
#include "headless/HeadlessRunner.h"
#include "sdl/Host.h"

namespace bench {

class HeadlessBook {
public:
    // `tag` names the folder: tiravel-bench-TAG-PID.
    explicit HeadlessBook(const std::string& tag)
        : work_(std::filesystem::temp_directory_path() / ("tiravel-bench-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(work_);
    }
    ~HeadlessBook() {
        runner_.reset();
        host_.reset();
        std::error_code ec;
        std::filesystem::remove_all(work_, ec);
    }
    HeadlessBook(const HeadlessBook&) = delete;
    HeadlessBook& operator=(const HeadlessBook&) = delete;

    // Starts the host on `pack`, which outlives it; false, with why, when SDL
    // or the host refuses.
    bool start(const rt::Pack& pack, std::string& error) {
        rt::sdl::HostOptions o;
        o.headless = true;
        o.storeDir = (work_ / "store").string();
        host_ = std::make_unique<rt::sdl::Host>(pack, o);
        if (!host_->init(error)) return false;
        host_->start(app::AppClasses::registry());
        runner_ = std::make_unique<rt::headless::HeadlessRunner>(*host_, (work_ / "shots").string());
        return true;
    }

    rt::sdl::Host& host() { return *host_; }
    rt::headless::HeadlessRunner& runner() { return *runner_; }

private:
    std::filesystem::path work_;
    std::unique_ptr<rt::sdl::Host> host_;
    std::unique_ptr<rt::headless::HeadlessRunner> runner_;
};

}  // namespace bench
