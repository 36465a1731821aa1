#pragma once
// A token that callbacks hold weakly, so that a listener or timer whose owner
// has been destroyed is skipped instead of called on a dangling object.
#include <memory>

namespace rt {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    // An assignment keeps this object's own token: what waits on either
    // object goes on waiting on that object alone.
    Lifetime& operator=(const Lifetime&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Lifetime() = default;
    std::weak_ptr<char> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

}  // namespace rt
